// The level lifecycle's state machine.
#include "framework/level_data.h"

#include <algorithm>
#include <string>

#include "framework/data_helper.h"
#include "framework/extension_methods.h"
#include "platform/core/log.h"
#include "platform/core/trace.h"

namespace quorvel {
namespace {
// Keeps the level's fields in step with its data source. The constructor subscribes one handler to
// each of the four events; the handlers update the fields, and all but the progress one finish
// through SetState, which stores the state, writes the trace and raises StateChanged. Listeners
// get this object by reference, so what they are to read must be set before SetState is called.
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

std::string RedName(LevelState state) {
  return ExtensionMethods::WithColor(LevelStateName(state), kRed);
}
}  // namespace

LevelData::LevelData(ILevelDataSource& dataSource) : _dataSource(dataSource) {
  _loadedId = _dataSource.SubscribeLoaded([this](const quorvel::SceneData& d) { OnLoaded(d); });
  _startedId = _dataSource.SubscribeStarted([this] { OnStart(); });
  _progressId = _dataSource.SubscribeProgress([this](int p) { UpdateProgress(p); });
  _endedId = _dataSource.SubscribeEnded([this](GameResult r) { LevelCompleted(r); });
}

LevelData::~LevelData() {
  // The handlers capture this, so they must be removed before the object goes; the data source
  // therefore has to outlive it.
  _dataSource.UnsubscribeLoaded(_loadedId);
  _dataSource.UnsubscribeStarted(_startedId);
  _dataSource.UnsubscribeProgress(_progressId);
  _dataSource.UnsubscribeEnded(_endedId);
}

void LevelData::OnLoaded(const quorvel::SceneData& data) {
  if (_state == LevelState::Started)
    gs::Log::Warning("Level loaded. Previous state: " + RedName(LevelState::Started));
  // Read once per load from the player record, not from the scene; a later change of the stored
  // level shows here only after the next load.
  _levelNo = DataHelper::Data().level;
  _sceneData = data;
  _progress = 0;
  _result = GameResult::None;
  _stopwatch.Reset();
  SetState(LevelState::Loaded);
}

void LevelData::OnStart() {
  if (_state == LevelState::Started)
    gs::Log::Warning("Level started. Previous state: " + RedName(LevelState::Started));
  SetState(LevelState::Started);
  // Started after SetState, so after a normal load the time listeners spend on Started is not
  // counted.
  _stopwatch.Start();
}

void LevelData::UpdateProgress(int progress) {
  if (_state != LevelState::Started)
    gs::Log::Warning("You should start the game before updating the progress.");
  if (progress < 0 || progress > 100) {
    gs::Log::Warning("Value must between [0-100]");
    // For example, 130 is stored as 100 and -5 as 0.
    progress = std::clamp(progress, 0, 100);
  }
  _progress = progress;
}

void LevelData::LevelCompleted(GameResult gameResult) {
  if (_state != LevelState::Started)
    gs::Log::Warning("Level completed. Previous state: " + RedName(_state));
  // Stopped and given its result before SetState, so listeners to Ended see the final play time
  // and the trace shows the right result.
  _stopwatch.Stop();
  _result = gameResult;
  SetState(LevelState::Ended);
}

void LevelData::SetState(LevelState state) {
  _state = state;
  gs::Trace::Emit("state", {{"state", std::string(LevelStateName(state))},
                            {"levelNo", _levelNo},
                            {"result", std::string(GameResultName(_result))}});
  StateChanged.Raise(state, *this);
}

}  // namespace quorvel
