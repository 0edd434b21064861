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

// Pointers to members let one tween builder serve all three counters. Of the three, only viewers
// is held at zero from below, and it is also the one that the idle drift and a failed action can
// push down.
const CanvasController::AudienceCounter CanvasController::kViewers{
    &CanvasController::_viewerCount, &CanvasController::viewerCountText, "", true};
const CanvasController::AudienceCounter CanvasController::kDonations{
    &CanvasController::_donateCount, &CanvasController::donateCountText, "$", false};
const CanvasController::AudienceCounter CanvasController::kComments{
    &CanvasController::_commentCount, &CanvasController::commentCountText, "", false};

// Draws a whole number from low up to high - 1, scales it by success and moves the counter that
// far from where it stands once the previous tween is killed. With 1000 viewers, a draw of 400 and
// a success of 0.5 the target is 1200; a success of -0.5 gives 800.
gs::Tween CanvasController::CounterTween(const AudienceCounter& counter, float success, float time,
                                         int low, int high, gs::Tween& handle) {
  const int a = gs::Random::Global().Range(low, high);
  handle.Kill(false);
  float* v = &(this->*counter.value);
  const float target = *v + static_cast<float>(a) * success;
  // The callback keeps this pointer after the method returns, so the counter passed in must
  // outlive the tween. The three static descriptors do; a temporary would not.
  const AudienceCounter* c = &counter;
  // The update runs every frame while the counter moves: its closure holds two pointers, which
  // the callback keeps without allocating, and the label's text fits a short string.
  handle = gs::Tween::To([v] { return *v; }, [v](float x) { *v = x; }, target, time)
               .SetAutoKill(false)
               .SetTarget(gameObject())
               .OnUpdate([this, c] {
                 float& value = this->*c->value;
                 // The clamp writes to the counter itself before the label is built, so a target
                 // below zero shows as 0 and the next change starts from 0.
                 if (c->floorAtZero && value <= 0.0f) value = 0.0f;
                 if (gs::Text* label = this->*c->label) {
                   std::string text = c->prefix;
                   text += WholeNumber(value);
                   label->SetText(text);
                 }
               })
               .OnComplete([this] { _playerMoved = false; });
  return handle;
}

void CanvasController::ViewerAdded(float success, float time) {
  if (_playerMoved || !_levelPlaying) return;
  CounterTween(kViewers, success, time, 300, 500, _twViewerIncrease);
}

void CanvasController::Donated(float success, float time) {
  if (_playerMoved || !_levelPlaying) return;
  CounterTween(kDonations, success, time, 500, 750, _twDonateIncrease);
}

void CanvasController::Commented(float success, float time) {
  if (_playerMoved || !_levelPlaying) return;
  CounterTween(kComments, success, time, 5, 10, _twCommentIncrease);
}

// A success of 2 doubles the amounts and stretches the tweens: viewers and donations run 1 s,
// comments 0.2 s. A zero counts as a failed action: viewers drop by a tenth to a half of the draw,
// while comments still rise.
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
  // This must stay last, because the three counter methods and AnimateHearts return early once the
  // flag is set. The first counter tween to complete clears it again, which lets the idle drift
  // resume.
  _playerMoved = true;
}

// The coins are added whatever the flags say, while the counters and hearts skip the stage if the
// player has just moved or the level is not playing.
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

// Runs on the repeating timer set up in OnBubbleArrived. The steps are small: a draw of 400
// viewers gives between -4 and +20. Comments gain less than one at a time, so their label changes
// only once the fractions add up to a whole number.
void CanvasController::DefaultUIActions() {
  if (!_levelPlaying || _playerMoved) return;
  gs::Random& random = gs::Random::Global();
  ViewerAdded(random.Range(-0.01f, 0.05f), 0.5f);
  Donated(random.Range(0.01f, 0.05f), 0.5f);
  Commented(random.Range(0.01f, 0.05f), 0.5f);
}

// Two yoyo loops of 0.25 s grow the object and bring it back to its starting scale. Callers may
// pass a null parent.
void CanvasController::ScaleUpDown(gs::Object* objTr) {
  if (!objTr) return;
  gs::Tween::ScaleBy(objTr->transform(), 0.25f, 0.25f).SetLoops(2, gs::LoopType::Yoyo);
}

}  // namespace glam
