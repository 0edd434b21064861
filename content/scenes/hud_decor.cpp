// Stream interface dressing: pulse, bob, chat and the end panel's decoration.
#include "content/scenes/hud_decor.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/art/paint_colors.h"
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {
namespace {

constexpr float kTau = 6.2831853f;

constexpr std::array<const char*, 10> kNames = {"lulu",       "kiki_22", "beautyfan", "sam.j",
                                                "mira",       "joy",     "nina<3",    "theo",
                                                "glitterbug", "ana.b"};
constexpr std::array<const char*, 6> kNameColors = {"#FF5FA8", "#FFD21F", "#7FE3C4",
                                                    "#8CC8FF", "#C7A6FF", "#FF8A1F"};
constexpr std::array<const char*, 10> kCheers = {
    "omg so pretty", "yesss queen",   "that colour!!", "slay",        "10/10",
    "obsessed",      "perfect match", "so good",       "wow wow wow", "teach me pls"};
constexpr std::array<const char*, 6> kGroans = {"noo wrong one", "lol oops", "hmm not that one",
                                                "other colour!", "close...", "try again"};
constexpr std::array<const char*, 10> kChatter = {
    "hi from Brazil!",  "what brush is that?", "love this stream", "first time here",
    "more glitter pls", "your hair tho",       "hello hello",      "just followed",
    "can you do blue?", "so relaxing"};

gs::Random& ChatRandom() {
  static gs::Random random(20240611);
  return random;
}

template <std::size_t N>
const char* Pick(const std::array<const char*, N>& list) {
  return list[static_cast<std::size_t>(ChatRandom().Range(0, static_cast<int>(N)))];
}

}  // namespace

void Pulse::OnEnable() {
  if (!_hasBase) {
    _base = transform().localScale();
    _hasBase = true;
  }
  _t = 0;
}

void Pulse::Update() {
  _t += gs::Time::Delta();
  float k = 1.0f + amplitude * std::sin(kTau * _t / period);
  transform().SetLocalScale(_base * k);
}

void Bob::OnEnable() {
  if (!_hasBase) {
    _base = transform().localPosition();
    _hasBase = true;
  }
  _t = 0;
}

void Bob::Update() {
  _t += gs::Time::Delta();
  float s = 0.5f - 0.5f * std::cos(kTau * _t / period);
  transform().SetLocalPosition(_base + glm::vec3(0, -distance * s * s, 0));
}

void ChatFeed::Start() {
  _ge = glam::GameEngine::Instance;
  if (_ge) _subscription = _ge->OnActionDone.Subscribe([this](int s) { OnAction(s); });
  Post(std::string("<color=#FF5FA8>mia</color> hiii chat! we're live"));
}

void ChatFeed::OnDisable() {
  if (_ge && glam::GameEngine::Instance == _ge) _ge->OnActionDone.Unsubscribe(_subscription);
  _ge = nullptr;
}

void ChatFeed::Update() {
  _idle += gs::Time::Delta();
  if (_idle < idleInterval) return;
  _idle = 0;
  Post(std::string("<color=") + Pick(kNameColors) + ">" + Pick(kNames) + "</color> " +
       Pick(kChatter));
}

void ChatFeed::OnAction(int success) {
  _idle = 0;
  const char* text = success == 0 ? Pick(kGroans) : Pick(kCheers);
  std::string extra = success >= 3 ? " <color=#FF4F8B>\u2665\u2665\u2665</color>" : "";
  Post(std::string("<color=") + Pick(kNameColors) + ">" + Pick(kNames) + "</color> " + text +
       extra);
}

void ChatFeed::Post(const std::string& line) {
  _shown.insert(_shown.begin(), line);
  if (_shown.size() > lines.size()) _shown.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i]) lines[i]->SetText(i < _shown.size() ? _shown[i] : std::string());
  ++_next;
}

void ChatFeed::RemapReferences(const gs::CloneMap& map) {
  for (auto*& l : lines) l = map.Map(l);
}

void OrderSwatches::Update() {
  glam::GameEngine* ge = glam::GameEngine::Instance;
  if (!ge) return;
  const auto& asked = ge->CurrentStage().paintColors;
  // Which of the asked colours are still to pick (a colour asked twice needs two picks).
  std::vector<std::string> left = ge->OrderColorList();
  std::vector<bool> picked(asked.size(), true);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    auto it = std::find(left.begin(), left.end(), std::string(glam::NameOf(asked[i])));
    if (it != left.end()) {
      picked[i] = false;
      left.erase(it);
    }
  }
  const float pitch = 84.0f;
  for (std::size_t i = 0; i < swatches.size(); ++i) {
    gs::Object* s = swatches[i];
    if (!s) continue;
    bool shown = i < asked.size();
    if (s->activeSelf() != shown) s->SetActive(shown);
    if (!shown) continue;
    if (auto* rt = s->GetComponent<gs::RectTransform>())
      rt->SetAnchoredPosition(
          {pitch * (static_cast<float>(i) - 0.5f * static_cast<float>(asked.size() - 1)),
           rt->anchoredPosition().y});
    if (auto* image = s->GetComponent<gs::Image>()) {
      glm::vec4 c = PaintColorValue(asked[i]);
      c.a = picked[i] ? 0.45f : 1.0f;
      image->color = c;
    }
    if (s->childCount() > 0 && s->GetChild(0)->activeSelf() != picked[i])
      s->GetChild(0)->SetActive(picked[i]);
  }
}

void OrderSwatches::RemapReferences(const gs::CloneMap& map) {
  for (auto*& s : swatches) s = map.Map(s);
}

void EndPanelDecor::OnEnable() {
  if (!hud) return;
  if (subtitle) subtitle->SetText(hud->Win ? winSubtitle : loseSubtitle);
  if (stars) stars->SetActive(hud->Win);
  if (rewardBadge) rewardBadge->SetActive(hud->Win);
  if (collectRow) collectRow->SetActive(hud->Win && !hud->GoldCollected());
  if (wallet) wallet->SetActive(true);
  int k = std::max(0, hud->PrefIndex() - 1) % 3 + 1;
  for (int i = 0; i < k; ++i) {
    hud->ChangeRibbon();
    hud->ChangeBackground();
  }
}

void EndPanelDecor::Update() {
  if (hud && collectRow && hud->GoldCollected() && collectRow->activeSelf())
    collectRow->SetActive(false);
}

void EndPanelDecor::RemapReferences(const gs::CloneMap& map) {
  hud = map.Map(hud);
  rewardBadge = map.Map(rewardBadge);
  collectRow = map.Map(collectRow);
  wallet = map.Map(wallet);
  subtitle = map.Map(subtitle);
  stars = map.Map(stars);
}

}  // namespace content
