// Animation clips: small curves over time of a transform's local position, rotation (Euler
// degrees) and scale and of skinned-mesh blend-shape weights, addressed by the path of the
// animated object below the animator ("" is the animator's own object). Clips are made in code.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace gs {

enum class CurveInterpolation { Step, Linear, Smooth };

template <class T>
struct Keyframe {
  float time = 0;
  T value{};
};

// Keys sorted by time. Smooth runs a Catmull-Rom spline through the keys (flat at the ends);
// before the first key and after the last the end values hold.
template <class T>
struct AnimationCurve {
  std::vector<Keyframe<T>> keys;
  CurveInterpolation interpolation = CurveInterpolation::Smooth;
  T Evaluate(float t) const;
  float length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

extern template struct AnimationCurve<float>;
extern template struct AnimationCurve<glm::vec3>;

enum class TransformProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct TransformTrack {
  std::string path;
  TransformProperty property = TransformProperty::LocalPosition;
  AnimationCurve<glm::vec3> curve;
};

struct BlendShapeTrack {
  std::string path;
  int blendShape = 0;
  AnimationCurve<float> curve;  // weights 0..100
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds; 0 = the end of the last key
  bool loop = false;
  std::vector<TransformTrack> transforms;
  std::vector<BlendShapeTrack> blendShapes;

  float Length() const;
  // Builders: add a track and return the clip.
  AnimationClip& Position(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                          CurveInterpolation interpolation = CurveInterpolation::Smooth);
  AnimationClip& Rotation(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                          CurveInterpolation interpolation = CurveInterpolation::Smooth);
  AnimationClip& Scale(std::string path, std::vector<Keyframe<glm::vec3>> keys,
                       CurveInterpolation interpolation = CurveInterpolation::Smooth);
  AnimationClip& BlendShape(std::string path, int index, std::vector<Keyframe<float>> keys,
                            CurveInterpolation interpolation = CurveInterpolation::Smooth);
};

}  // namespace gs
