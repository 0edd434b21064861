// The HUD's end screen: the result reported to the framework, the panel with the final numbers
// 3 s later, the Next or Try again control 1 s after that, and the level navigation. A win adds a
// coin bonus to what the level earned.
#include <memory>
#include <string>

#include "framework/game.h"
#include "framework/scenes/scene_handler.h"
#include "framework/sound_manager.h"
#include "game/hud/canvas_controller.h"
#include "game/hud/number_format.h"
#include "game/show/game_engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"

namespace glam {
namespace {
// Coins a won show earns on top of its stages'.
constexpr int kWinBonus = 20;
}  // namespace

// The outcome comes from Win, not from the argument. It is read once into a local, so the bonus,
// text, report and delayed end screen agree even if Win changes during the wait. Stages worth 20
// and 30 coins plus the bonus make 70 on a win.
void CanvasController::LevelCompleted(bool) {
  // Keeps a repeated call from paying the bonus again, reporting a second result or starting
  // another end screen.
  if (_levelCompleted) return;
  const bool w = Win;
  _levelCompleted = true;
  _levelPlaying = false;
  if (w) GoldCollectedThisLevel(kWinBonus);
  StartRoutine(ShowEndButton(w));
  if (endText) endText->SetText(w ? winText : loseText);
  quorvel::Game::End(w ? quorvel::GameResult::Win : quorvel::GameResult::Lose);
}

namespace {
// Out and back takes 1 s, the same as one count-up. The donation pulse is delayed by 1 s to match
// the delay of its count.
void PulseParent(gs::Text* label, float delay) {
  if (!label || !label->gameObject().parent()) return;
  auto tween = gs::Tween::ScaleBy(label->gameObject().parent()->transform(), 1.0f, 0.5f)
                   .SetLoops(2, gs::LoopType::Yoyo)
                   .SetEase(gs::Ease::InOutSine);
  if (delay > 0) tween.SetDelay(delay);
}
}  // namespace

gs::Routine CanvasController::ShowEndButton(bool win) {
  // The running numbers live on the heap and are shared with the tween callbacks, because the
  // donation count outlasts this routine: it ends 2 s after the panel appears, while the routine
  // finishes after about 1 s.
  auto subCount = std::make_shared<float>(0.0f);
  auto donateCount = std::make_shared<float>(0.0f);
  co_await gs::Wait{3.0};

  if (inLevelUIParent) inLevelUIParent->SetActive(false);
  PulseParent(subEndCountText, 0.0f);
  PulseParent(donateEndCountText, 1.0f);
  *subCount = 0;
  *donateCount = 0;
  if (win) {
    ShowConfetties();
    gs::Text* sub = subEndCountText;
    // The target is read after the 3 s wait, so it includes what counter tweens still running at
    // the end of the level added in the meantime.
    gs::Tween::To([subCount] { return *subCount; }, [subCount](float v) { *subCount = v; },
                  _viewerCount, 1.0f)
        .SetTarget(gameObject())
        .OnUpdate([subCount, sub] {
          if (sub) sub->SetText(WholeNumber(*subCount));
        });
    gs::Text* donate = donateEndCountText;
    gs::Tween::To([donateCount] { return *donateCount; },
                  [donateCount](float v) { *donateCount = v; }, _donateCount, 1.0f)
        .SetDelay(1.0f)
        .SetTarget(gameObject())
        .OnUpdate([donateCount, donate] {
          // A char, not a one-letter literal, comes first: GCC 12 -O3 warns falsely (-Wrestrict) on
          // that.
          if (donate) donate->SetText('$' + WholeNumber(*donateCount));
        });
  } else {
    // A loss clears the counters themselves as well as the labels, so ViewerCount and DonateCount
    // read 0 from here on.
    _viewerCount = 0;
    _donateCount = 0;
    if (subEndCountText) subEndCountText->SetText("0");
    if (donateEndCountText) donateEndCountText->SetText("$0");
  }
  if (endPanel) endPanel->SetActive(true);
  quorvel::SoundManager::Play(win ? gs::Sound::Win : gs::Sound::Lose);
  co_await gs::Wait{1.0};

  if (win) {
    if (winButton) winButton->SetActive(true);
  } else {
    if (loseButton) loseButton->SetActive(true);
    if (GameEngine::Instance) StartRoutine(GameEngine::Instance->ShakeCam());
  }
}

void CanvasController::ShowConfetties() {
  if (confettiesParent) confettiesParent->SetActive(true);
}

// The flag is set before loading and not reset here, so a second tap on either control cannot load
// another level.
void CanvasController::NextButtonTapped() {
  if (_levelButtonTapped) return;
  _levelButtonTapped = true;
  quorvel::SceneHandler::LoadLevel(loadWithLoadingScreen);
  // Also cuts short coin icons in flight and a running count-up. Their kill callbacks credit and
  // store the total, so leaving early does not lose the collected coins.
  gs::Tween::KillAll(false);
}

void CanvasController::TryAgainButtonTapped() {
  NextButtonTapped();
}

// Hides the whole list, shows the current entry and steps on, wrapping at the end: three ribbons
// appear as 0, 1, 2, 0. The list must not be empty, or at() throws.
void CanvasController::ChangeRibbon() {
  for (gs::Object* r : ribbons)
    if (r) r->SetActive(false);
  ribbons.at(static_cast<std::size_t>(_ribbonNumber))->SetActive(true);
  if (++_ribbonNumber >= static_cast<int>(ribbons.size())) _ribbonNumber = 0;
}

// Cycles like ChangeRibbon but with its own index, so the two advance independently.
void CanvasController::ChangeBackground() {
  for (gs::Object* b : backgrounds)
    if (b) b->SetActive(false);
  backgrounds.at(static_cast<std::size_t>(_backgroundNumber))->SetActive(true);
  if (++_backgroundNumber >= static_cast<int>(backgrounds.size())) _backgroundNumber = 0;
}

}  // namespace glam
