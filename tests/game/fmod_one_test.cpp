// FmodOne agrees with std::fmod(x, 1.0f) to the bit, over a sweep of every order of magnitude the
// art feeds it and the edges of its quick path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "content/procedural/pixels.h"

namespace {

std::uint32_t Bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

float FromBits(std::uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

TEST(FmodOne, MatchesFmodToTheBit) {
  int mismatches = 0;
  auto check = [&mismatches](float x) {
    const float want = std::fmod(x, 1.0f), got = content::FmodOne(x);
    const bool same = std::isnan(want) ? std::isnan(got) : Bits(want) == Bits(got);
    if (!same && ++mismatches <= 5) ADD_FAILURE() << x << ": " << got << " instead of " << want;
  };
  // Every 331st float of both signs up to 2^26 (past where every float is an integer).
  for (std::uint32_t u = 0; u <= Bits(67108864.0f); u += 331) {
    check(FromBits(u));
    check(-FromBits(u));
  }
  const float edges[] = {0.0f,
                         -0.0f,
                         1.0f,
                         std::nextafter(1.0f, 0.0f),
                         std::nextafter(1.0f, 2.0f),
                         100.0f,
                         std::nextafter(100.0f, 0.0f),
                         8388608.0f,
                         std::nextafter(16777216.0f, 0.0f),
                         16777216.0f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
  for (float x : edges) check(x);
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
