// The camera brain: live-camera choice, eased blends and the "camera" trace event.
#include "platform/camera/camera_brain.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/camera_rig.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/trace.h"
#include "platform/core/transform.h"

namespace gs {

// Drives the real camera object from the highest-priority virtual camera, easing over switches
// that are not cuts. UpdateBrain compares the rig's choice with the live camera, starts or
// advances a blend, and puts the pose into _output, the transform and the Camera. _output is also
// where the next blend starts, so a switch halfway through another blend carries on without a
// jump. CameraBlendWeight gives the new camera's share: ease-in-out at t = 0.25 yields 0.0625 *
// 2.5, about 0.16.
float CameraBlendWeight(CameraBlendStyle style, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (style) {
    case CameraBlendStyle::Cut:
      return 1.0f;
    case CameraBlendStyle::Linear:
      return t;
    case CameraBlendStyle::EaseInOut:
      return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

VirtualCamera* CameraBrain::LiveCamera() const {
  // The raw _live pointer does not keep its camera alive, so the weak reference is checked before
  // it is handed out.
  auto o = _liveObject.lock();
  return o && !o->IsDestroyed() ? _live : nullptr;
}

float CameraBrain::BlendProgress() const {
  if (!_blending || _blendDuration <= 0.0f) return 1.0f;
  return std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
}

void CameraBrain::OnEnable() {
  gameObject().engine().Service<CameraRigService>().Add(*this);
}

void CameraBrain::OnDisable() {
  if (auto* rig = gameObject().engine().FindService<CameraRigService>()) rig->Remove(*this);
}

void CameraBrain::UpdateBrain(float dt) {
  auto& rig = gameObject().engine().Service<CameraRigService>();
  VirtualCamera* next = rig.HighestPriority();
  VirtualCamera* current = LiveCamera();
  // A camera that left the rig (disabled or its component removed) is no longer live.
  if (current &&
      std::find(rig.cameras().begin(), rig.cameras().end(), current) == rig.cameras().end())
    current = nullptr;
  Transform& self = transform();
  Camera* camera = gameObject().GetComponent<Camera>();

  if (next != current) {
    CameraPose from;
    if (_hasOutput) {
      from = _output;
    } else {
      from.position = self.position();
      from.rotation = self.rotation();
      from.fieldOfView = camera ? camera->fieldOfView : 60.0f;
    }
    _live = next;
    _liveObject = next ? next->gameObject().Weak() : std::weak_ptr<Object>();
    float duration = DefaultBlendTime();
    // The first camera to go live (and every switch with a zero blend time) is a cut.
    if (_hasOutput && next && duration > 0.0f) {
      _blending = true;
      _blendElapsed = 0.0f;
      // Duration and style are copied, so changing the defaults during a blend affects only the
      // next switch.
      _blendDuration = duration;
      _blendStyle = defaultBlendStyle;
      _blendFrom = from;
    } else {
      _blending = false;
    }
    if (next) {
      Trace::Emit("camera", {{"live", next->traceId}, {"name", next->gameObject().name()}});
    }
  } else if (_blending) {
    // The switch frame itself adds no time and shows weight 0. With a 2 s blend and 0.5 s frames,
    // the fourth frame after it reaches the target.
    _blendElapsed += dt;
    // A small margin keeps float sums of frame times from adding a frame.
    if (_blendElapsed + 1e-5f >= _blendDuration) _blending = false;
  }

  if (!_live) return;
  // Read anew each frame, so a blend heads for where the new camera is now, not where it was at
  // the switch.
  const CameraPose& target = _live->State();
  if (_blending) {
    float w = CameraBlendWeight(_blendStyle, _blendElapsed / _blendDuration);
    _output.position = glm::mix(_blendFrom.position, target.position, w);
    _output.rotation = glm::normalize(glm::slerp(_blendFrom.rotation, target.rotation, w));
    _output.fieldOfView =
        _blendFrom.fieldOfView + (target.fieldOfView - _blendFrom.fieldOfView) * w;
  } else {
    _output = target;
  }
  _hasOutput = true;
  self.SetPosition(_output.position);
  self.SetRotation(_output.rotation);
  if (camera) camera->fieldOfView = _output.fieldOfView;
}

}  // namespace gs
