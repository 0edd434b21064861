// Internal storage of the tween service: a dense record per tween (what the frame step reads
// every frame) and a shared core per tween (what handles, callbacks and the rarer kinds need).
// Only the tween service and the Tween handle use these types.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <variant>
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

// What the frame step touches for every tween, kept small and contiguous (40 bytes).
struct Record {
  double begin = 0;        // game time at which playing starts (creation time + delay)
  float* field = nullptr;  // FloatField: the value written every frame
  float duration = 0;      // seconds of one loop
  float perSecond = 0;     // 1 / duration (0 for a tween of no length)
  std::int32_t loops = 1;  // < 0: endless
  float from = 0;          // scalar kinds: start value (captured when the tween starts)
  float to = 0;            // scalar kinds: end value
  Kind kind = Kind::Float;
  Ease ease = Ease::OutQuad;
  LoopType loopType{};
  std::uint8_t flags = 0;
};
static_assert(sizeof(Record) <= 40, "the tween step streams through these: keep them small");

// Getter and setter of a value tween.
template <class T>
struct Access {
  std::function<T()> get;  // empty when the start value is given
  std::function<void(T)> set;
};

// Everything else about one tween. Handles share it, so it outlives the record.
struct Core {
  // Read every frame by tweens on the general path.
  bool alive = true;      // not killed yet
  bool complete = false;  // reached its end (stays true after the kill)
  bool hasTarget = false;
  std::uint32_t index = 0;          // position of the record in the service's list
  TweenService* service = nullptr;  // null once the service is gone
  // The object whose destruction kills the tween (silently, without touching it).
  const Object* targetRaw = nullptr;
  std::weak_ptr<Object> target;
  std::function<void()> onUpdate;
  // Transform kinds; only touched after the target was found alive.
  Transform* transform = nullptr;

  std::variant<std::monostate, Access<float>, Access<int>, Access<glm::vec3>, Access<glm::vec4>,
               Access<glm::quat>>
      access;

  // Vector, integer and rotation kinds.
  glm::vec4 from{0.0f};
  glm::vec4 to{0.0f};
  int intFrom = 0;
  int intTo = 0;
  glm::quat quatFrom{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat quatTo{1.0f, 0.0f, 0.0f, 0.0f};
  int axis = 0;
  float jumpPower = 0;
  int jumpCount = 1;

  // Shakes.
  glm::vec3 shakeStrength{0.0f};
  int shakeVibrato = 10;
  float shakeRandomness = 90;
  bool shakeFadeOut = true;
  std::uint64_t shakeSeed = 0;
  std::vector<glm::vec3> shakePath;  // offsets from the start, first and last are zero

  double created = 0;  // game time of creation
  double pausedAt = 0;
  std::function<void()> onComplete;
  std::function<void()> onKill;

  template <class T>
  Access<T>* Get() {
    return std::get_if<Access<T>>(&access);
  }

  void Release() {
    access = std::monostate{};
    onUpdate = nullptr;
    onComplete = nullptr;
    onKill = nullptr;
    shakePath = {};
    transform = nullptr;
  }
};

}  // namespace tween_detail
}  // namespace gs
