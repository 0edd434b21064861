// The camera rig service: runs virtual cameras and brains in the camera step of the frame.
#include "platform/camera/camera_rig.h"

#include <algorithm>

#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/object.h"

namespace gs {

CameraRigService::CameraRigService(Engine& engine) : _engine(engine) {
  _step = engine.AddFrameStep(FrameStep::Camera, [this] { Step(_engine.deltaTime()); });
}

CameraRigService::~CameraRigService() {
  _engine.RemoveFrameStep(_step);
}

void CameraRigService::Add(VirtualCamera& camera) {
  if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end())
    _cameras.push_back(&camera);
}
void CameraRigService::Remove(VirtualCamera& camera) {
  _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), &camera), _cameras.end());
}
void CameraRigService::Add(CameraBrain& brain) {
  if (std::find(_brains.begin(), _brains.end(), &brain) == _brains.end()) _brains.push_back(&brain);
}
void CameraRigService::Remove(CameraBrain& brain) {
  _brains.erase(std::remove(_brains.begin(), _brains.end(), &brain), _brains.end());
}

VirtualCamera* CameraRigService::HighestPriority() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : _cameras) {
    if (!c->isActiveAndEnabled() || c->gameObject().IsDestroyed()) continue;
    if (!best || c->priority() > best->priority() ||
        (c->priority() == best->priority() && c->raisedStamp() > best->raisedStamp()))
      best = c;
  }
  return best;
}

void CameraRigService::Step(float dt) {
  // Walks copies (an update may add or remove cameras), kept between frames so that the
  // copying allocates nothing once they have grown.
  _stepCameras.assign(_cameras.begin(), _cameras.end());
  for (VirtualCamera* c : _stepCameras)
    if (c->isActiveAndEnabled()) c->UpdateState(dt);
  _stepBrains.assign(_brains.begin(), _brains.end());
  for (CameraBrain* b : _stepBrains)
    if (b->isActiveAndEnabled()) b->UpdateBrain(dt);
}

}  // namespace gs
