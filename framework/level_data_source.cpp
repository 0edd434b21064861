// The level lifecycle's event source.
#include "framework/level_data_source.h"

#include "framework/scenes/scene_handler.h"

namespace quorvel {

// Relays the level lifecycle to subscribers through four separate events. Start, UpdateProgress
// and End raise theirs when called, while Loaded is driven by the static SceneHandler event, which
// the constructor connects to OnLoad. No level state is kept or checked here.
LevelDataSource::LevelDataSource() {
  _sceneHandlerSubscription = SceneHandler::LevelLoadedAndActivated().Subscribe(
      [this](const SceneData& data) { OnLoad(data); });
}

LevelDataSource::~LevelDataSource() {
  // The handler captures this, so it must be removed before the object is gone.
  SceneHandler::LevelLoadedAndActivated().Unsubscribe(_sceneHandlerSubscription);
}

// The id belongs to this event alone and has to go back to the matching Unsubscribe; LevelData
// keeps four ids apart for that reason.
gs::SubscriptionId LevelDataSource::SubscribeLoaded(LoadedHandler handler) {
  return _loaded.Subscribe(std::move(handler));
}
void LevelDataSource::UnsubscribeLoaded(gs::SubscriptionId id) {
  _loaded.Unsubscribe(id);
}
gs::SubscriptionId LevelDataSource::SubscribeStarted(StartedHandler handler) {
  return _started.Subscribe(std::move(handler));
}
void LevelDataSource::UnsubscribeStarted(gs::SubscriptionId id) {
  _started.Unsubscribe(id);
}
gs::SubscriptionId LevelDataSource::SubscribeProgress(ProgressHandler handler) {
  return _progress.Subscribe(std::move(handler));
}
void LevelDataSource::UnsubscribeProgress(gs::SubscriptionId id) {
  _progress.Unsubscribe(id);
}
gs::SubscriptionId LevelDataSource::SubscribeEnded(EndedHandler handler) {
  return _ended.Subscribe(std::move(handler));
}
void LevelDataSource::UnsubscribeEnded(gs::SubscriptionId id) {
  _ended.Unsubscribe(id);
}

void LevelDataSource::Start() {
  if (_started.HasListeners()) _started.Raise();
}

void LevelDataSource::UpdateProgress(int progress) {
  // The value goes on unchanged: 130 reaches LevelData as 130 and is clamped there.
  if (_progress.HasListeners()) _progress.Raise(progress);
}

void LevelDataSource::End(GameResult gameResult) {
  if (_ended.HasListeners()) _ended.Raise(gameResult);
}

void LevelDataSource::OnLoad(const SceneData& data) {
  if (_loaded.HasListeners()) _loaded.Raise(data);
}

}  // namespace quorvel
