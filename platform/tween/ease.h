// Easing curves: how a tween's progress (0..1 in time) maps to progress in value.
//
// Every curve starts at exactly 0 and ends at exactly 1; the Back and Elastic curves overshoot
// in between. The tween service applies them per loop; anyone else may use EaseValue directly.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace gs {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress for time progress t; t is clamped to 0..1 (0 gives 0, 1 gives 1 exactly).
// Inline: the tween step calls it for every tween every frame.
inline float EaseValue(Ease ease, float t);

// The member name ("OutQuad"), for logs and test names.
const char* EaseName(Ease ease);

namespace ease_detail {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

inline float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace ease_detail

inline float EaseValue(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * ease_detail::kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * ease_detail::kPi * 0.5f);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(ease_detail::kPi * t));
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic: {
      float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart: {
      float u = 1.0f - t;
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      float u = 1.0f - t;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InExpo:
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f)
                      : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
    case Ease::InBack:
      return t * t * ((ease_detail::kBack + 1.0f) * t - ease_detail::kBack);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return 1.0f + u * u * ((ease_detail::kBack + 1.0f) * u + ease_detail::kBack);
    }
    case Ease::InOutBack: {
      if (t < 0.5f) {
        float u = 2.0f * t;
        return 0.5f * u * u * ((ease_detail::kBackInOut + 1.0f) * u - ease_detail::kBackInOut);
      }
      float u = 2.0f * t - 2.0f;
      return 0.5f *
             (u * u * ((ease_detail::kBackInOut + 1.0f) * u + ease_detail::kBackInOut) + 2.0f);
    }
    case Ease::InElastic:
      return -std::exp2(10.0f * t - 10.0f) *
             std::sin((10.0f * t - 10.75f) * (2.0f * ease_detail::kPi / 3.0f));
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) *
                 std::sin((10.0f * t - 0.75f) * (2.0f * ease_detail::kPi / 3.0f)) +
             1.0f;
    case Ease::InBounce:
      return 1.0f - ease_detail::OutBounce(1.0f - t);
    case Ease::OutBounce:
      return ease_detail::OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * (1.0f - ease_detail::OutBounce(1.0f - 2.0f * t))
                      : 0.5f * (1.0f + ease_detail::OutBounce(2.0f * t - 1.0f));
  }
  return t;
}

}  // namespace gs
