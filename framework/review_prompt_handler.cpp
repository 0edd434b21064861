// Recording that the review prompt is due.
#include "framework/review_prompt_handler.h"

#include "framework/data_helper.h"
#include "framework/game.h"

namespace quorvel {
namespace {
// Sets the review flag when a level whose number has reached the threshold is loaded. Init
// subscribes to StateChanged, and these two variables remember where, so a repeated Init does not
// subscribe twice to the same LevelData.
LevelData* gSubscribedTo = nullptr;
gs::SubscriptionId gSubscription = 0;
}  // namespace

void ReviewPromptHandler::Init() {
  if (DataHelper::ReviewPromptRequested()) return;
  LevelData& levelData = Game::LevelData();
  if (gSubscribedTo != &levelData) {
    gSubscribedTo = &levelData;
    gSubscription = levelData.StateChanged.Subscribe(
        [](LevelState state, const LevelData& data) { OnLevelStateChange(state, data); });
  }
  ReviewRequestLevel = DataHelper::Settings().reviewPromptLevel;
}

void ReviewPromptHandler::OnLevelStateChange(LevelState levelState, const LevelData& levelData) {
  if (levelState != LevelState::Loaded) return;
  // With a threshold of 3, level 2 does nothing and level 3 sets the flag; a player already at
  // level 7 qualifies too.
  if (!DataHelper::ReviewPromptRequested() && levelData.LevelNo() >= ReviewRequestLevel)
    DataHelper::SetReviewPromptRequested(true);
}

void ReviewPromptHandler::ResetRunState() {
  gSubscribedTo = nullptr;
  gSubscription = 0;
  ReviewRequestLevel = 0;
}

}  // namespace quorvel
