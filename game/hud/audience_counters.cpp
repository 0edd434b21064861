// The HUD's audience counters: viewers, donations and comments react to actions and finished
// stages, drift while the level plays, with heart bursts and badge pulses. A finished stage also
// earns coins by its grade.
#include <cmath>
#include <string>

#include "game/hud/canvas_controller.h"
#include "game/hud/number_format.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/ui/particles.h"
#include "platform/ui/text.h"

namespace glam {

gs::Tween CanvasController::CounterTween(float& value, float success, float time, int low, int high,
                                         gs::Tween& handle, bool floorAtZero,
                                         gs::Text* const& label, const char* prefix) {
  const int a = gs::Random::Global().Range(low, high);
  handle.Kill(false);
  const float target = value + static_cast<float>(a) * success;
  float* v = &value;
  gs::Text* const* labelRef = &label;
  std::string pre = prefix;
  handle = gs::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, target, time)
               .SetAutoKill(false)
               .SetTarget(gameObject())
               .OnUpdate([v, labelRef, pre, floorAtZero] {
                 if (floorAtZero && *v <= 0.0f) *v = 0.0f;
                 if (*labelRef) (*labelRef)->SetText(pre + WholeNumber(*v));
               })
               .OnComplete([this] { _playerMoved = false; });
  return handle;
}

void CanvasController::ViewerAdded(float success, float time) {
  if (_playerMoved || !_levelPlaying) return;
  CounterTween(_viewerCount, success, time, 300, 500, _twViewerIncrease, true, viewerCountText, "");
}

void CanvasController::Donated(float success, float time) {
  if (_playerMoved || !_levelPlaying) return;
  CounterTween(_donateCount, success, time, 500, 750, _twDonateIncrease, false, donateCountText,
               "$");
}

void CanvasController::Commented(float success, float time) {
  if (_playerMoved || !_levelPlaying) return;
  // commentCountText is read on every update: it is re-pointed at the small icon's label.
  CounterTween(_commentCount, success, time, 5, 10, _twCommentIncrease, false, commentCountText,
               "");
}

void CanvasController::OnActionDone(int success) {
  gs::Random& random = gs::Random::Global();
  if (success != 0) {
    const float s = static_cast<float>(success);
    ViewerAdded(s, s * 0.5f);
    Donated(s, s * 0.5f);
    StartRoutine(AnimateHearts());
    Commented(s, s * 0.1f);
    if (donateCountText) ScaleUpDown(donateCountText->gameObject().parent());
  } else {
    ViewerAdded(-random.Range(0.1f, 0.5f), 0.5f);
    Commented(random.Range(0.1f, 0.5f), 0.5f);
  }
  ScaleUpDown(commentImageDefault);
  if (viewerCountText) ScaleUpDown(viewerCountText->gameObject().parent());
  _playerMoved = true;
}

void CanvasController::StageCompleted(float success, float) {
  // A finished stage earns 10 coins a grade point: 10, 20 or 30.
  GoldCollectedThisLevel(10 * static_cast<int>(success));
  ViewerAdded(success, 0.5f);
  Donated(success, 0.5f);
  StartRoutine(AnimateHearts());
}

gs::Routine CanvasController::AnimateHearts() {
  if (_playerMoved || !_levelPlaying || !heartBurstParticle) co_return;
  heartBurstParticle->Play();
  co_await gs::Wait{0.75};
  heartBurstParticle->Stop();
}

void CanvasController::DefaultUIActions() {
  if (!_levelPlaying || _playerMoved) return;
  gs::Random& random = gs::Random::Global();
  ViewerAdded(random.Range(-0.01f, 0.05f), 0.5f);
  Donated(random.Range(0.01f, 0.05f), 0.5f);
  Commented(random.Range(0.01f, 0.05f), 0.5f);
}

void CanvasController::ScaleUpDown(gs::Object* objTr) {
  if (!objTr) return;
  gs::Tween::ScaleBy(objTr->transform(), 0.25f, 0.25f).SetLoops(2, gs::LoopType::Yoyo);
}

}  // namespace glam
