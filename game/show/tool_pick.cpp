// The pick animation the lens and spray stages share: the tapped lens or can rises; the right
// one is taken, a wrong one shakes while the camera shakes, drops back, and the order card
// comes back. A pick keeps the next one out for 1 s (right) or 1.5 s (wrong).
#include "framework/haptic_manager.h"
#include "framework/sound_manager.h"
#include "game/show/game_engine.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace glam {

using quorvel::HapticKind;
using quorvel::HapticManager;

namespace {
constexpr float kLiftTime = 0.5f;        // seconds up
constexpr float kDropTime = 0.25f;       // seconds back down after a wrong pick
constexpr float kSettleTime = 0.5f;      // the pause before the next pick may start
constexpr float kShakeTime = 0.25f;      // a wrong pick shakes this long...
constexpr float kShakeStrength = 0.01f;  // ...this far (local units)
}  // namespace

void GameEngine::PlayToolPick(gs::Object& tool, bool right, float lift,
                              std::function<void()> onRight) {
  if (_onBrushAnimation) return;  // a pick is still being played out
  _onBrushAnimation = true;
  if (_orderTextParent) _orderTextParent->SetActive(false);
  gs::Transform* t = &tool.transform();
  // Tween callbacks only run while the tool lives (a tween of a destroyed object is dropped).
  gs::Tween::LocalMoveY(*t, lift, kLiftTime)
      .SetRelative()
      .OnComplete([this, t, right, lift, onRight = std::move(onRight)] {
        if (right) {
          HapticManager::Play(HapticKind::MediumImpact);
          quorvel::SoundManager::Play(gs::Sound::RightPick);
          RaiseActionDone(2);
          onRight();
          gs::Tween::ScaleBy(*t, 0.0f, kSettleTime).OnComplete([this] {
            _onBrushAnimation = false;
          });
          return;
        }
        quorvel::SoundManager::Play(gs::Sound::WrongPick);
        StartRoutine(ShakeCam());
        gs::Tween::ShakePosition(*t, kShakeTime, kShakeStrength, 10, 90.0f, false, true)
            .OnComplete([this, t, lift] {
              gs::Tween::LocalMoveY(*t, -lift, kDropTime).SetRelative().OnComplete([this, t] {
                gs::Tween::ScaleBy(*t, 0.0f, kSettleTime).OnComplete([this] {
                  _onBrushAnimation = false;
                });
                if (_orderTextParent) _orderTextParent->SetActive(true);
              });
            });
      });
}

void GameEngine::PlacePaintTarget() {
  if (!_currentStage.paintLine) return;
  gs::Object& dot =
      gameObject().engine().Instantiate(*_currentStage.paintLine, transform().position(),
                                        _currentStage.paintLine->transform().rotation());
  _currentDotObj = dot.Weak();
}

}  // namespace glam
