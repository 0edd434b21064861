// Internal storage of the tween service: a dense record per tween (what the frame step reads
// every frame) and a shared core per tween (what handles, callbacks and the rarer kinds need).
// Only the tween service and the Tween handle use these types.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "platform/tween/ease.h"

namespace gs {

class Object;
class Transform;
class TweenService;
enum class LoopType : std::uint8_t;

namespace tween_detail {

enum class Kind : std::uint8_t {
  FloatField,  // writes straight into a float (the fast path)
  Float,       // getter/setter, or a fixed start and a setter
  Int,
  Vec3,
  Vec4,
  Quat,
  Position,
  LocalPosition,
  PositionAxis,
  LocalPositionAxis,
  Rotation,
  LocalRotation,
  Scale,
  Jump,
  ShakePosition,
  ShakeRotation,
};

// Record flags.
enum : std::uint8_t {
  kStarted = 1 << 0,  // start values captured
  kKilled = 1 << 1,   // dead; removed at the end of the tween step
  kPaused = 1 << 2,
  kFinished = 1 << 3,  // reached its end (kept alive only when auto-kill is off)
  kRelative = 1 << 4,
  kSnap = 1 << 5,
  kAutoKill = 1 << 6,
  kSlow = 1 << 7,  // needs the core every frame: callbacks, a target or a rich kind
};

struct Core;

// What the frame step touches for every tween, kept small and contiguous.
struct Record {
  double begin = 0;        // game time at which playing starts (creation time + delay)
  float duration = 0;      // seconds of one loop
  std::int32_t loops = 1;  // < 0: endless
  float from = 0;          // scalar kinds: start value (captured when the tween starts)
  float to = 0;            // scalar kinds: end value
  float* field = nullptr;  // FloatField: the value written every frame
  Core* core = nullptr;
  Kind kind = Kind::Float;
  Ease ease = Ease::OutQuad;
  LoopType loopType{};
  std::uint8_t flags = 0;
};

// Everything else about one tween. Handles share it, so it outlives the record.
struct Core {
  TweenService* service = nullptr;  // null once the service is gone
  std::uint32_t index = 0;          // position of the record in the service's list
  bool alive = true;                // not killed yet
  bool complete = false;            // reached its end (stays true after the kill)
  bool hasTarget = false;
  double created = 0;  // game time of creation
  double pausedAt = 0;

  // Accessors of value tweens (only the one of the tween's kind is set).
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<int()> getInt;
  std::function<void(int)> setInt;
  std::function<glm::vec3()> getVec3;
  std::function<void(glm::vec3)> setVec3;
  std::function<glm::vec4()> getVec4;
  std::function<void(glm::vec4)> setVec4;
  std::function<glm::quat()> getQuat;
  std::function<void(glm::quat)> setQuat;
  bool fixedFrom = false;  // the start value was given, not read

  // Vector, integer and rotation kinds.
  glm::vec4 from{0.0f};
  glm::vec4 to{0.0f};
  int intFrom = 0;
  int intTo = 0;
  glm::quat quatFrom{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat quatTo{1.0f, 0.0f, 0.0f, 0.0f};

  // Transform kinds; only touched after the target was found alive.
  Transform* transform = nullptr;
  int axis = 0;
  float jumpPower = 0;
  int jumpCount = 1;
  glm::vec3 shakeStrength{0.0f};
  int shakeVibrato = 10;
  float shakeRandomness = 90;
  bool shakeFadeOut = true;
  std::uint64_t shakeSeed = 0;
  std::vector<glm::vec3> shakePath;  // offsets from the start, first and last are zero

  // The object whose destruction kills the tween (silently, without touching it).
  std::weak_ptr<Object> target;
  const Object* targetRaw = nullptr;

  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  std::function<void()> onKill;

  void Release() {
    getFloat = nullptr;
    setFloat = nullptr;
    getInt = nullptr;
    setInt = nullptr;
    getVec3 = nullptr;
    setVec3 = nullptr;
    getVec4 = nullptr;
    setVec4 = nullptr;
    getQuat = nullptr;
    setQuat = nullptr;
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    shakePath = {};
    transform = nullptr;
  }
};

}  // namespace tween_detail
}  // namespace gs
