// Animation curves (step, linear, Catmull-Rom) and the clip builders.
#include "platform/anim/animation_clip.h"

#include <algorithm>

namespace gs {

// Samples keyframe curves and assembles clips from them. Evaluate clamps outside the key range,
// finds the two keys around t and blends them by the curve's interpolation; an empty curve gives a
// zero value. The builders append one track each and return the clip for chaining, storing keys as
// given, so callers must pass them sorted by time.
template <class T>
T AnimationCurve<T>::Evaluate(float t) const {
  if (keys.empty()) return T{};
  if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // Stops with k0.time <= t < k1.time when the keys are sorted. For keys at 0, 1, 2 and 3, t = 1.5
  // gives i = 1; of two keys at the same time, the later one becomes k0.
  std::size_t i = 0;
  while (i + 2 < keys.size() && t >= keys[i + 1].time) ++i;
  const auto& k0 = keys[i];
  const auto& k1 = keys[i + 1];
  float span = k1.time - k0.time;
  if (span <= 0.0f) return k1.value;
  float u = (t - k0.time) / span;
  switch (interpolation) {
    case CurveInterpolation::Step:
      return k0.value;
    case CurveInterpolation::Linear:
      return k0.value + (k1.value - k0.value) * u;
    case CurveInterpolation::Smooth:
      break;
  }
  // Catmull-Rom tangents, flat at the first and last key.
  auto tangent = [&](std::size_t k) -> T {
    if (k == 0 || k + 1 >= keys.size()) return T{};
    // Dividing by the real time between the neighbours lets keys be unevenly spaced. The slope is
    // per second, hence the factor span in the final sum.
    float dt = keys[k + 1].time - keys[k - 1].time;
    return dt > 0.0f ? (keys[k + 1].value - keys[k - 1].value) / dt : T{};
  };
  T m0 = tangent(i), m1 = tangent(i + 1);
  float u2 = u * u, u3 = u2 * u;
  float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2, h11 = u3 - u2;
  // The curve can overshoot its keys: values 0, 10, 10 at 0, 1, 2 s give 10.625 at 1.5 s.
  return k0.value * h00 + m0 * (h10 * span) + k1.value * h01 + m1 * (h11 * span);
}

// Evaluate is defined only in this source file, so a curve of another value type needs its own
// instantiation here.
template struct AnimationCurve<float>;
template struct AnimationCurve<glm::vec3>;

float AnimationClip::Length() const {
  // An explicit length wins even when it is shorter than the last key.
  if (length > 0.0f) return length;
  float end = 0.0f;
  for (const auto& t : transforms) end = std::max(end, t.curve.length());
  for (const auto& b : blendShapes) end = std::max(end, b.curve.length());
  return end;
}

AnimationClip& AnimationClip::Position(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                                       CurveInterpolation interpolation) {
  transforms.push_back(
      {std::move(path), TransformProperty::LocalPosition, {std::move(keys), interpolation}});
  return *this;
}

// Angles are blended per component, not by the shortest turn: linear keys 350 and 10 pass through
// 180 halfway.
AnimationClip& AnimationClip::Rotation(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                                       CurveInterpolation interpolation) {
  transforms.push_back(
      {std::move(path), TransformProperty::LocalEulerAngles, {std::move(keys), interpolation}});
  return *this;
}

AnimationClip& AnimationClip::Scale(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                                    CurveInterpolation interpolation) {
  transforms.push_back(
      {std::move(path), TransformProperty::LocalScale, {std::move(keys), interpolation}});
  return *this;
}

AnimationClip& AnimationClip::BlendShape(std::string path, int index,
                                         std::vector<Keyframe<float>> keys,
                                         CurveInterpolation interpolation) {
  blendShapes.push_back({std::move(path), index, {std::move(keys), interpolation}});
  return *this;
}

}  // namespace gs
