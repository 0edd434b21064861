// LevelData: the level being played. It listens to the level data source, keeps the level's
// number, scene, progress, result and play time, moves through the LevelState values and
// announces every state assignment with StateChanged (also when the state does not change).
// An unexpected order of calls only logs a warning; no transition is refused:
//   loaded while Started          -> warning "Level loaded. Previous state: <Started in red>"
//   started while Started         -> warning "Level started. Previous state: <Started in red>"
//   progress while not Started    -> warning "You should start the game before updating the
//   progress." progress outside 0..100       -> warning "Value must between [0-100]", clamped
//   completed while not Started   -> warning "Level completed. Previous state: <state in red>"
// Every state assignment is also written to the run trace:
//   {"event":"state","state":"Loaded","levelNo":1,"result":"None"}
#pragma once

#include <optional>

#include "framework/level_data_source.h"
#include "framework/level_state.h"
#include "framework/owned_event.h"
#include "framework/scenes/scene_data.h"
#include "platform/services/app_settings.h"

namespace quorvel {

class LevelData {
 public:
  // Game makes the one LevelData of a run over its data source; the constructor subscribes the
  // four handlers (Loaded, Started, Progress, Ended, in this order), the destructor removes them.
  explicit LevelData(ILevelDataSource& dataSource);
  ~LevelData();
  LevelData(const LevelData&) = delete;
  LevelData& operator=(const LevelData&) = delete;

  OwnedEvent<LevelData, LevelState, const LevelData&> StateChanged;

  // The stored level number read when the level was loaded (0 before the first load).
  int LevelNo() const { return _levelNo; }
  // The catalogue entry of the loaded level scene, or nullptr before the first load.
  const quorvel::SceneData* SceneData() const { return _sceneData ? &*_sceneData : nullptr; }
  int Progress() const { return _progress; }
  GameResult Result() const { return _result; }
  // Seconds of play: zero and stopped after Loaded, running from Started until Ended.
  float Playtime() const { return static_cast<float>(_stopwatch.ElapsedSeconds()); }

 private:
  void OnLoaded(const quorvel::SceneData& data);
  void OnStart();
  void UpdateProgress(int progress);
  void LevelCompleted(GameResult gameResult);
  void SetState(LevelState state);

  ILevelDataSource& _dataSource;
  gs::SubscriptionId _loadedId = 0, _startedId = 0, _progressId = 0, _endedId = 0;

  int _levelNo = 0;
  std::optional<quorvel::SceneData> _sceneData;
  int _progress = 0;
  GameResult _result = GameResult::None;
  LevelState _state = LevelState::None;
  gs::Stopwatch _stopwatch;
};

}  // namespace quorvel
