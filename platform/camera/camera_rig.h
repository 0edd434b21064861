// The camera rig service of an engine: knows every enabled virtual camera and brain and runs
// them in the camera step of each frame (virtual cameras first, then brains).
#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace gs {

class VirtualCamera;
class CameraBrain;

class CameraRigService : public EngineService {
 public:
  explicit CameraRigService(Engine& engine);
  ~CameraRigService() override;

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);

  const std::vector<VirtualCamera*>& cameras() const { return _cameras; }
  // The highest-priority enabled camera (ties: the most recently raised), or null.
  VirtualCamera* HighestPriority() const;

  // The work of the camera step: updates all cameras, then all brains.
  void Step(float dt);

 private:
  Engine& _engine;
  Engine::StepId _step;
  std::vector<VirtualCamera*> _cameras;
  std::vector<CameraBrain*> _brains;
  std::vector<VirtualCamera*> _stepCameras;
  std::vector<CameraBrain*> _stepBrains;
};

}  // namespace gs
