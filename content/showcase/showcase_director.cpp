// The showcase's conductor.
#include "content/showcase/showcase_director.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/showcase/showcase_art.h"
#include "platform/anim/animator.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/render/renderers.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/particles.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace content::showcase {
namespace {

// Runs the live part of the showcase from three endless routines and a per-frame Update. Start
// connects the slider and the button, fills the chat lines and launches the routines, so the scene
// builder has to set the references before then. The routines and handlers mostly change plain
// state such as _smile, _yaw and _viewers; Update carries the smile and the turn to the scene, and
// CountViewers writes the viewer label. Single references may be null and are checked, but the
// entries of the chat vectors are used unchecked.
constexpr float kTimerSeconds = 5.0f;
constexpr float kBubbleStep = 96.0f;  // reference units between chat lines
constexpr float kChatSpeed = 36.0f;   // reference units per second

const char* const kComments[] = {
    "<b>mia</b>: so pretty!! <color=#ff5fa2>\xE2\x99\xA5</color>",
    "<b>jo</b>: that blush <color=#ffb347>\xE2\x98\x85</color>",
    "<b>sam</b>: do the lenses next",
    "<b>lu</b>: <color=#8fd3ff>hi from Lisbon!</color>",
    "<b>kai</b>: love the hair",
    "<b>noor</b>: teach me the wing",
};
constexpr int kCommentCount = static_cast<int>(sizeof(kComments) / sizeof(kComments[0]));

// A comma goes in wherever the digits still to come are a multiple of three: 1204 gets it at i =
// 1, with three left, and gives "1,204".
std::string Thousands(int n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

}  // namespace

// A pointer field added to the class needs a line here too, or a cloned director keeps the pointer
// it was copied with.
void ShowcaseDirector::RemapReferences(const gs::CloneMap& map) {
  wideCamera = map.Map(wideCamera);
  closeCamera = map.Map(closeCamera);
  turntable = map.Map(turntable);
  headAnimator = map.Map(headAnimator);
  face = map.Map(face);
  timerRing = map.Map(timerRing);
  timerLabel = map.Map(timerLabel);
  progressFill = map.Map(progressFill);
  viewersLabel = map.Map(viewersLabel);
  shakeSlider = map.Map(shakeSlider);
  shakeLabel = map.Map(shakeLabel);
  heartsButton = map.Map(heartsButton);
  heartBurst = map.Map(heartBurst);
  for (auto*& b : chatBubbles) b = map.Map(b);
  for (auto*& l : chatLines) l = map.Map(l);
}

void ShowcaseDirector::Start() {
  if (shakeSlider) {
    shakeSlider->onValueChanged.Subscribe([this](float v) { ApplyShake(v); });
    // The subscription reports later changes, so the starting value is applied by hand to bring
    // cameras and label in line with the slider.
    ApplyShake(shakeSlider->value());
  }
  if (heartsButton) heartsButton->AddListener([this] { SendHearts(); });
  for (std::size_t i = 0; i < chatLines.size(); ++i) {
    // Holds one comment index per line and must stay as long as chatLines, because Update writes
    // to it by line index. With five lines and six comments the lines take 0 to 4 and _nextComment
    // starts at 5.
    _chatLoop.push_back(static_cast<int>(i) % kCommentCount);
    chatLines[i]->SetText(kComments[_chatLoop.back()]);
  }
  _nextComment = static_cast<int>(chatLines.size()) % kCommentCount;
  StartRoutine(TakeTurns());
  StartRoutine(CountViewers());
  StartRoutine(Smile());
}

gs::Routine ShowcaseDirector::Smile() {
  for (;;) {
    co_await EaseSmile(92, 1.6f);
    co_await gs::Wait{1.0};
    co_await EaseSmile(8, 1.4f);
    co_await gs::Wait{0.6};
  }
}

// Starts from the current weight, so a new ease joins the last without a jump. The curve is a
// smoothstep: from 8 to 92, a quarter of the time gives about 21 and half gives 50. SECONDS must
// be above zero, since it divides.
gs::Routine ShowcaseDirector::EaseSmile(float target, float seconds) {
  float from = _smile;
  double start = gs::Time::Now();
  for (;;) {
    float t = std::clamp(static_cast<float>((gs::Time::Now() - start) / seconds), 0.0f, 1.0f);
    _smile = from + (target - from) * t * t * (3.0f - 2.0f * t);
    if (t >= 1.0f) co_return;
    co_await gs::NextFrame{};
  }
}

gs::Routine ShowcaseDirector::TakeTurns() {
  for (;;) {
    // The wait comes before the null check, so the continue below can't spin without giving up the
    // frame.
    co_await gs::Wait{cameraTurnSeconds};
    if (!wideCamera || !closeCamera) continue;
    // A tie counts as the wide camera being live. From the builder's 11 and 9 the first turn sets
    // 9 and 11, and the next sets them back.
    bool wideLive = wideCamera->priority() >= closeCamera->priority();
    wideCamera->SetPriority(wideLive ? 9 : 11);
    closeCamera->SetPriority(wideLive ? 11 : 9);
  }
}

gs::Routine ShowcaseDirector::CountViewers() {
  for (;;) {
    co_await gs::Wait{1.0};
    _viewers += gameObject().engine().random().Range(-3, 9);
    if (viewersLabel) viewersLabel->SetText("\xE2\x99\xA5 " + Thousands(_viewers) + " watching");
  }
}

void ShowcaseDirector::ApplyShake(float gain) {
  for (gs::VirtualCamera* cam : {wideCamera, closeCamera})
    if (cam) cam->noise.amplitudeGain = gain;
  if (shakeLabel) {
    // Rounding to whole tenths first keeps both digits consistent: 1.26 becomes 13 and shows as
    // "1.3".
    int tenths = static_cast<int>(std::lround(gain * 10.0f));
    shakeLabel->SetText("shake " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
  }
}

void ShowcaseDirector::SendHearts() {
  // The label is left alone here; the jump shows at the next tick of CountViewers.
  _viewers += 25;
  if (heartBurst && heartsButton) {
    if (auto* rt = heartsButton->gameObject().GetComponent<gs::RectTransform>()) {
      glm::vec2 c = rt->ScreenCenter();
      heartBurst->EmitAt(glm::vec3(c, 0.0f), 14);
    }
  }
  if (headAnimator) headAnimator->SetTrigger("Nod");
}

void ShowcaseDirector::Turn(float dxPixels) {
  // A drag across the full screen width is worth 240 degrees before the clamp, whatever the
  // resolution; the max avoids dividing by zero.
  float perPixel = 240.0f / static_cast<float>(std::max(1, gameObject().engine().screenWidth()));
  _yaw = std::clamp(_yaw - dxPixels * perPixel, -70.0f, 70.0f);
}

void ShowcaseDirector::Update() {
  float t = static_cast<float>(gs::Time::Now());
  float dt = gs::Time::Delta();

  // The exponential makes the drift independent of frame rate: about 30% of the angle is left
  // after one second, so 70 degrees becomes 21. It pauses during a drag, so a still finger holds
  // the pose.
  if (!_turning) _yaw *= std::exp(-dt * 1.2f);  // drifts back to face the audience
  if (turntable) turntable->transform().SetLocalEulerAngles({0.0f, _yaw, 0.0f});

  if (face) face->SetBlendShapeWeight(kSmile, _smile);

  float phase = std::fmod(t, kTimerSeconds) / kTimerSeconds;
  if (timerRing) timerRing->fillAmount = 1.0f - phase;
  if (timerLabel) {
    // Rounding up shows 5 through the first second: at 3.5 seconds the ring is 30% full and the
    // label reads 2. The clamp keeps 0 from showing.
    int left = static_cast<int>(std::ceil(kTimerSeconds * (1.0f - phase)));
    std::string text = std::to_string(std::clamp(left, 1, static_cast<int>(kTimerSeconds)));
    if (timerLabel->text() != text) timerLabel->SetText(text);
  }
  // Swings between 0.2 and 1.0, once in about nine seconds.
  if (progressFill)
    progressFill->fillAmount = 0.2f + 0.8f * (0.5f + 0.5f * std::sin(t * 0.7f - 1.2f));

  // Chat: lines rise through the masked panel; a line that leaves the top comes
  // back at the bottom with the next comment.
  _chatScroll += kChatSpeed * dt;
  // The height after which positions repeat: five bubbles give 480 units, about 13 seconds of
  // scrolling.
  float loop = kBubbleStep * static_cast<float>(chatBubbles.size());
  for (std::size_t i = 0; i < chatBubbles.size(); ++i) {
    float y = std::fmod(_chatScroll + kBubbleStep * static_cast<float>(i), loop);
    gs::RectTransform* bubble = chatBubbles[i];
    float before = bubble->anchoredPosition().y;
    bubble->SetAnchoredPosition({bubble->anchoredPosition().x, y});
    // Bubbles only rise, so a lower position than before means the fmod has wrapped. The builder
    // starts them at y = 0, so the first frame can't look like a wrap.
    if (y < before && i < chatLines.size()) {
      _chatLoop[i] = _nextComment;
      _nextComment = (_nextComment + 1) % kCommentCount;
      chatLines[i]->SetText(kComments[_chatLoop[i]]);
    }
  }
}

}  // namespace content::showcase
