// The source of the level lifecycle's four events. Game turns its calls (Start, UpdateProgress,
// End) into them, and the scene loading's SceneHandler::LevelLoadedAndActivated into Loaded;
// LevelData listens to them.
#pragma once

#include <functional>

#include "framework/level_state.h"
#include "framework/scenes/scene_data.h"
#include "platform/core/event.h"

namespace quorvel {

class ILevelDataSource {
 public:
  using LoadedHandler = std::function<void(const SceneData& data)>;
  using StartedHandler = std::function<void()>;
  using ProgressHandler = std::function<void(int progress)>;
  using EndedHandler = std::function<void(GameResult result)>;

  virtual ~ILevelDataSource() = default;
  virtual gs::SubscriptionId SubscribeLoaded(LoadedHandler handler) = 0;
  virtual void UnsubscribeLoaded(gs::SubscriptionId id) = 0;
  virtual gs::SubscriptionId SubscribeStarted(StartedHandler handler) = 0;
  virtual void UnsubscribeStarted(gs::SubscriptionId id) = 0;
  virtual gs::SubscriptionId SubscribeProgress(ProgressHandler handler) = 0;
  virtual void UnsubscribeProgress(gs::SubscriptionId id) = 0;
  virtual gs::SubscriptionId SubscribeEnded(EndedHandler handler) = 0;
  virtual void UnsubscribeEnded(gs::SubscriptionId id) = 0;
};

// Game makes the one source of a run; the constructor subscribes it to
// SceneHandler::LevelLoadedAndActivated, the destructor unsubscribes it.
class LevelDataSource final : public ILevelDataSource {
 public:
  LevelDataSource();
  ~LevelDataSource() override;
  LevelDataSource(const LevelDataSource&) = delete;
  LevelDataSource& operator=(const LevelDataSource&) = delete;

  gs::SubscriptionId SubscribeLoaded(LoadedHandler handler) override;
  void UnsubscribeLoaded(gs::SubscriptionId id) override;
  gs::SubscriptionId SubscribeStarted(StartedHandler handler) override;
  void UnsubscribeStarted(gs::SubscriptionId id) override;
  gs::SubscriptionId SubscribeProgress(ProgressHandler handler) override;
  void UnsubscribeProgress(gs::SubscriptionId id) override;
  gs::SubscriptionId SubscribeEnded(EndedHandler handler) override;
  void UnsubscribeEnded(gs::SubscriptionId id) override;

  // Each raises its event if it has subscribers.
  void Start();
  void UpdateProgress(int progress);
  void End(GameResult gameResult);

 private:
  void OnLoad(const SceneData& data);

  gs::Event<const SceneData&> _loaded;
  gs::Event<> _started;
  gs::Event<int> _progress;
  gs::Event<GameResult> _ended;
  gs::SubscriptionId _sceneHandlerSubscription = 0;
};

}  // namespace quorvel
