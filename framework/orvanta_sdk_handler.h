// OrvantaSDKHandler: reports level starts and ends to the publisher SDK. On creation it sets the
// SDK up and makes its object persistent across scene loads; it listens to the level state while
// enabled. One instance is expected for the whole run, placed in the first scene.
//   start of level n: level_up(1) only when n is 1, then mission_started(n);
//   win: mission_complete, then level_up(n + 1); loss: mission_failed; result None: nothing.
#pragma once

#include "framework/level_data.h"
#include "platform/core/component.h"

namespace quorvel {

class OrvantaSDKHandler : public gs::Behaviour<OrvantaSDKHandler> {
 public:
  OrvantaSDKHandler() = default;
  OrvantaSDKHandler(const OrvantaSDKHandler& other) : Behaviour(other) {}

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnLevelStateChange(LevelState state, const LevelData& levelData);
  void OnGameStart(const LevelData& levelData);
  void OnGameEnd(const LevelData& levelData);

  LevelData* _subscribedTo = nullptr;
  gs::SubscriptionId _subscription = 0;
};

}  // namespace quorvel
