// Game-progression analytics from the level state.
#include "framework/orvanta_sdk_handler.h"

#include "framework/data_helper.h"
#include "framework/game.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/publisher_sdk.h"

namespace quorvel {

// Turns level state changes into analytics calls. Awake prepares the SDK, OnEnable subscribes to
// the game's LevelData and OnDisable undoes that; in between, OnLevelStateChange sends Started to
// OnGameStart and Ended to OnGameEnd. The level number and result come from the LevelData passed
// with the event.
void OrvantaSDKHandler::Awake() {
  gs::PublisherSdk::Setup();
  gameObject().engine().DontDestroyOnLoad(gameObject());
}

void OrvantaSDKHandler::OnEnable() {
  LevelData& levelData = Game::LevelData();
  _subscribedTo = &levelData;
  _subscription = levelData.StateChanged.Subscribe(
      [this](LevelState state, const LevelData& data) { OnLevelStateChange(state, data); });
}

void OrvantaSDKHandler::OnDisable() {
  // The stored address is compared with the current LevelData before it is used, so a pointer to a
  // different, earlier object is never followed.
  if (_subscribedTo && _subscribedTo == &Game::LevelData())
    _subscribedTo->StateChanged.Unsubscribe(_subscription);
  _subscribedTo = nullptr;
  _subscription = 0;
}

void OrvantaSDKHandler::OnLevelStateChange(LevelState state, const LevelData& levelData) {
  switch (state) {
    case LevelState::Ended:
      OnGameEnd(levelData);
      break;
    case LevelState::Started:
      OnGameStart(levelData);
      break;
    case LevelState::None:
    case LevelState::Loaded:
      break;
  }
}

void OrvantaSDKHandler::OnGameStart(const LevelData& levelData) {
  // A win reports the level that follows, so no win announces level 1; this call does, at each
  // start of level 1.
  if (levelData.LevelNo() == 1) gs::PublisherSdk::Analytics::LevelUp(1, {});
  gs::PublisherSdk::Analytics::MissionStarted(levelData.LevelNo(), {});
}

void OrvantaSDKHandler::OnGameEnd(const LevelData& levelData) {
  switch (levelData.Result()) {
    case GameResult::Lose:
      gs::PublisherSdk::Analytics::MissionFailed({});
      break;
    case GameResult::Win:
      gs::PublisherSdk::GameProgression(gs::ProgressionStatus::MissionComplete, std::nullopt, {});
      // Winning level 4 reports level 5, taken from the level just played and not from the stored
      // record.
      gs::PublisherSdk::Analytics::LevelUp(DataHelper::NextLevelNo(levelData.LevelNo()), {});
      break;
    case GameResult::None:
      break;
  }
}

}  // namespace quorvel
