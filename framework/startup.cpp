// Registering the framework's start-up hooks, and forgetting its run state.
#include "framework/startup.h"

#include "framework/game.h"
#include "framework/haptic_manager.h"
#include "framework/quorvel_settings.h"
#include "framework/review_prompt_handler.h"
#include "framework/scenes/scene_data_container.h"
#include "framework/scenes/scene_handler.h"
#include "framework/scenes/scene_helper.h"
#include "framework/sound_manager.h"
#include "platform/core/startup.h"
#include "platform/services/addressables.h"
#include "platform/services/haptics.h"
#include "platform/services/publisher_sdk.h"

namespace quorvel {

// Ties the framework's static facades to the life of a run: one function registers their start-up
// calls by phase, the other puts their state back so that a run can begin again in the same
// process.
void RegisterFrameworkStartup() {
  gs::Startup::Register(gs::StartupPhase::BeforeAnything, "Game.Init", [] { Game::Init(); });
  gs::Startup::Register(gs::StartupPhase::AfterCodeLoaded, "ReviewPromptHandler.Init",
                        [] { ReviewPromptHandler::Init(); });
  gs::Startup::Register(gs::StartupPhase::AfterFirstScene, "SceneHelper.Init",
                        [] { SceneHelper::Init(); });
  gs::Startup::Register(gs::StartupPhase::AfterFirstScene, "HapticManager.Init",
                        [] { HapticManager::Init(); });
  gs::Startup::Register(gs::StartupPhase::AfterFirstScene, "SoundManager.Init",
                        [] { SoundManager::Init(); });
}

void ResetFrameworkState() {
  // Listeners first, then the events they listen to.
  ReviewPromptHandler::ResetRunState();
  // SceneHelper remembers the address of the level data it subscribed to. If that were kept, Init
  // would return early should the next level data have the same address, and won tutorials would
  // go unrecorded.
  SceneHelper::ResetRunState();
  Game::ResetRunState();
  SceneHandler::ResetRunState();
  QuorvelSettings::SetInstance(nullptr);
  // SceneHelper holds its own copy of the catalogue, so a changed one is picked up only when both
  // are cleared.
  SceneDataContainer::SetInstance(nullptr);
  gs::PublisherSdk::Reset();
  gs::Haptics::Reset();
  gs::Audio::Shutdown();
  // Goes to the audio service directly, because SoundManager::SetMuted would also overwrite the
  // player's stored switch.
  gs::Audio::SetMuted(false);
  gs::Addressables::ReloadCatalog();
}

}  // namespace quorvel
