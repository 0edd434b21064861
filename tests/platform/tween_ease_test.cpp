// Easing curves: exact end points, known middle values, and the in/out mirror relation.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/ease.h"

namespace gs {
namespace {

// Checks the easing curves through EaseValue and names a failing curve with EaseName. The table
// test pins both ends, the clamping outside 0..1 and one middle value for each curve listed, while
// the other two tests compare curves at several times. Together they catch a wrong shape that a
// single sample can miss.
struct EaseCase {
  Ease ease;
  float mid;  // value at t = 0.5
};

const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},        {Ease::InSine, 0.2928932f},    {Ease::OutSine, 0.7071068f},
    {Ease::InOutSine, 0.5f},     {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},    {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},    {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},     {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},     {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InBounce, 0.234375f}, {Ease::OutBounce, 0.765625f},  {Ease::InOutBounce, 0.5f},
};

TEST(Ease, EndPointsAreExactAndTheMiddleIsKnown) {
  for (const EaseCase& c : kCases) {
    SCOPED_TRACE(EaseName(c.ease));
    EXPECT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(c.ease, -0.5f), 0.0f) << "clamped below";
    EXPECT_EQ(EaseValue(c.ease, 1.5f), 1.0f) << "clamped above";
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.mid, 2e-6f);
  }
}

TEST(Ease, InAndOutMirrorEachOther) {
  const Ease pairs[][2] = {{Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},
                           {Ease::InCubic, Ease::OutCubic},     {Ease::InQuart, Ease::OutQuart},
                           {Ease::InExpo, Ease::OutExpo},       {Ease::InBack, Ease::OutBack},
                           {Ease::InElastic, Ease::OutElastic}, {Ease::InBounce, Ease::OutBounce}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(EaseName(p[0]));
    // For InQuad at t = 0.3 the two sides are 0.09 and 1 - OutQuad(0.7) = 1 - 0.91.
    for (float t : {0.1f, 0.3f, 0.45f, 0.7f, 0.9f})
      EXPECT_NEAR(EaseValue(p[0], t), 1.0f - EaseValue(p[1], 1.0f - t), 2e-6f) << "t " << t;
  }
}

TEST(Ease, InOutCurvesArePointSymmetricAboutTheMiddle) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart,
                 Ease::InOutExpo, Ease::InOutBack, Ease::InOutBounce}) {
    SCOPED_TRACE(EaseName(e));
    // Times in the first half suffice, since t = 0.1 also fixes the value at 0.9.
    for (float t : {0.1f, 0.25f, 0.4f})
      EXPECT_NEAR(EaseValue(e, t), 1.0f - EaseValue(e, 1.0f - t), 2e-6f) << "t " << t;
  }
}

}  // namespace
}  // namespace gs
