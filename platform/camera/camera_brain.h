// The camera brain: sits on the real (main) camera and keeps the highest-priority active virtual
// camera live. When the live camera changes it blends position, rotation (slerp) and field of
// view from the pose the camera had at the switch to the new live camera over the default blend
// time with an ease-in-out curve (a cut when the time is 0 or the style is Cut). It runs in the
// camera step of the frame, after everything else has moved.
#pragma once

#include <memory>

#include "platform/camera/virtual_camera.h"
#include "platform/core/component.h"

namespace gs {

enum class CameraBlendStyle { Cut, EaseInOut, Linear };

// The weight (0..1) of the new camera at progress T (0..1) of a blend of STYLE.
float CameraBlendWeight(CameraBlendStyle style, float t);

class CameraBrain : public Behaviour<CameraBrain> {
 public:
  float defaultBlendTime = 2.0f;  // seconds
  CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;

  // The blend time switches take: 0 when the default blend is a cut.
  float DefaultBlendTime() const {
    return defaultBlendStyle == CameraBlendStyle::Cut ? 0.0f : defaultBlendTime;
  }

  VirtualCamera* LiveCamera() const;
  bool IsBlending() const { return _blending; }
  // Progress 0..1 of the running blend (1 when not blending).
  float BlendProgress() const;
  // The pose given to the camera last frame.
  const CameraPose& OutputPose() const { return _output; }

  // Picks the live camera, advances the blend by DT and moves this object (and its Camera's field
  // of view). The camera rig calls it in the camera step.
  void UpdateBrain(float dt);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::weak_ptr<Object> _liveObject;
  VirtualCamera* _live = nullptr;
  bool _blending = false;
  float _blendElapsed = 0;
  float _blendDuration = 0;
  CameraBlendStyle _blendStyle = CameraBlendStyle::EaseInOut;
  CameraPose _blendFrom;
  CameraPose _output;
  bool _hasOutput = false;
};

}  // namespace gs
