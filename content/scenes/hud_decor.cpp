// Stream interface dressing: pulse, bob, chat and the end panel's decoration.
#include "content/scenes/hud_decor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "content/art/paint_colors.h"
#include "game/hud/canvas_controller.h"
#include "game/show/game_engine.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {
namespace {
// The number of paint colours, which holds as long as Black is the last of the enumeration and the
// values run from 0 without gaps. OrderSwatches sizes its array with it.
constexpr std::size_t kPaintColors = static_cast<std::size_t>(glam::PaintColorEnum::Black) + 1;

constexpr float kTau = 6.2831853f;

// The length of each list sets the range of its draw, so adding or removing an entry changes the
// chat that a given seed writes.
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

// The list's length is taken from its type, so the draw follows the list when it changes. N must
// be excluded from the range, as it would be one past the end.
template <std::size_t N>
const char* Pick(gs::Random& random, const std::array<const char*, N>& list) {
  return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(N)))];
}

// A chat line from a viewer: the draws happen one a statement, in this order, so every compiler
// writes the same chat for the same seed.
std::string ViewerLine(gs::Random& random, std::string_view text) {
  const char* color = Pick(random, kNameColors);
  const char* name = Pick(random, kNames);
  return std::string("<color=") + color + ">" + name + "</color> " + std::string(text);
}

}  // namespace

// The base scale is taken only the first time. An object switched off in mid-beat keeps its
// swollen scale, and taking that as the new base would make it drift a little with every switch.
void Pulse::OnEnable() {
  if (!_hasBase) {
    _base = transform().localScale();
    _hasBase = true;
  }
  _t = 0;
}

void Pulse::Update() {
  _t += gs::Time::Delta();
  // One beat lasts period seconds, which must not be zero. With an amplitude of 0.06 the factor is
  // 1.06 after a quarter of the period and 0.94 after three quarters.
  float k = 1.0f + amplitude * std::sin(kTau * _t / period);
  transform().SetLocalScale(_base * k);
}

// As with Pulse, the resting position is taken once, so being switched off halfway down does not
// move it for good.
void Bob::OnEnable() {
  if (!_hasBase) {
    _base = transform().localPosition();
    _hasBase = true;
  }
  _t = 0;
}

void Bob::Update() {
  _t += gs::Time::Delta();
  // s runs from 0 to 1 and back within a period, and squaring it makes the object linger near the
  // top: after a quarter of the period s is 0.5 and the drop a quarter of distance, after half the
  // period the full distance.
  float s = 0.5f - 0.5f * std::cos(kTau * _t / period);
  transform().SetLocalPosition(_base + glm::vec3(0, -distance * s * s, 0));
}

// The chat steps aside while the player paints, so it listens again each time it comes back.
void ChatFeed::OnEnable() {
  if (!_seeded) {
    // The chat has a generator of its own (so it never shifts the show's numbers), following
    // --seed.
    _random.Seed(gs::Engine::HasCurrent() ? gs::Engine::Current().seed() ^ 0xC4A7F33Du : 1u);
    _seeded = true;
  }
  // The engine is looked up at each enabling and remembered, so that OnDisable can tell whether
  // the subscription belongs to the engine now running.
  _ge = glam::GameEngine::Instance;
  if (_ge) _subscription = _ge->OnActionDone.Subscribe([this](int s) { OnAction(s); });
  if (!_greeted) Post(std::string("<color=#FF5FA8>mia</color> hiii chat! we're live"));
  _greeted = true;
}

// Undoes the subscription from OnEnable; without this each return of the chat would add another
// and one action would post several lines. The remembered pointer is only used while it is still
// the current instance, since the engine may have gone first.
void ChatFeed::OnDisable() {
  if (_ge && glam::GameEngine::Instance == _ge) _ge->OnActionDone.Unsubscribe(_subscription);
  _ge = nullptr;
}

void ChatFeed::Update() {
  _idle += gs::Time::Delta();
  // OnAction also resets the idle time, so small talk comes only after a full interval without a
  // reaction or other chatter.
  if (_idle < idleInterval) return;
  _idle = 0;
  const char* chatter = Pick(_random, kChatter);
  Post(ViewerLine(_random, chatter));
}

// Zero counts as a miss and draws a groan, any other value a cheer, and 3 or more adds hearts. The
// text is drawn before ViewerLine draws colour and name, and that order is part of what a seed
// produces.
void ChatFeed::OnAction(int success) {
  _idle = 0;
  const char* text = success == 0 ? Pick(_random, kGroans) : Pick(_random, kCheers);
  std::string extra = success >= 3 ? " <color=#FF4F8B>\u2665\u2665\u2665</color>" : "";
  Post(ViewerLine(_random, text) + extra);
}

void ChatFeed::Post(const std::string& line) {
  // The newest line goes first and the oldest falls off the end: with three labels showing c, b,
  // a, posting d leaves d, c, b. Labels without a line yet are blanked.
  _shown.insert(_shown.begin(), line);
  if (_shown.size() > lines.size()) _shown.resize(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i]) lines[i]->SetText(i < _shown.size() ? _shown[i] : std::string());
  ++_next;
}

void ChatFeed::RemapReferences(const gs::CloneMap& map) {
  // The loop variable is a reference to the pointer, so the mapped label is written back into the
  // list.
  for (auto*& l : lines) l = map.Map(l);
}

void OrderSwatches::Update() {
  glam::GameEngine* ge = glam::GameEngine::Instance;
  if (!ge) return;
  // The asked colours, each once in the order first asked, with how often it is asked and how
  // many of it are still to pick.
  struct Group {
    glam::PaintColorEnum color;
    int asked = 0;
    int left = 0;
  };
  // Runs every frame: a fixed array, one place per colour there is.
  std::array<Group, kPaintColors> all{};
  std::size_t count = 0;
  // Repeats are gathered into one group: A, B, A becomes A asked twice, then B asked once. Only
  // the first count places of the array are in use, so the search stops there.
  for (glam::PaintColorEnum c : ge->CurrentStage().paintColors) {
    auto it = std::find_if(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(count),
                           [c](const Group& g) { return g.color == c; });
    if (it == all.begin() + static_cast<std::ptrdiff_t>(count)) {
      if (count == all.size()) continue;  // not a colour of the enumeration
      all[count] = Group{c};
      it = all.begin() + static_cast<std::ptrdiff_t>(count++);
    }
    ++it->asked;
  }
  // The list holds a name for each pick still to come, so left counts down to 0 as the colour is
  // picked. If A was asked twice and one is picked, left is 1 and the dot is not ticked yet.
  const std::span<Group> groups(all.data(), count);
  for (const std::string& name : ge->OrderColorList())
    for (Group& g : groups)
      if (name == glam::NameOf(g.color)) ++g.left;
  for (std::size_t i = 0; i < dots.size(); ++i) {
    Dot& d = dots[i];
    if (!d.root) continue;
    const bool shown = i < groups.size();
    // State and text are compared before they are set, here and below, so a frame in which nothing
    // changed switches no object and sets no label.
    if (d.root->activeSelf() != shown) d.root->SetActive(shown);
    if (!shown) continue;
    const Group& g = groups[i];
    const bool done = g.left == 0;
    // The row is centred on x = 0 whatever its length: with a pitch of 100, three groups sit at
    // -100, 0 and 100, two at -50 and 50. The height from the layout is kept.
    if (auto* rt = d.root->GetComponent<gs::RectTransform>())
      rt->SetAnchoredPosition(
          {pitch * (static_cast<float>(i) - 0.5f * static_cast<float>(groups.size() - 1)),
           rt->anchoredPosition().y});
    if (d.fill) {
      glm::vec4 c = PaintColorValue(g.color);
      c.a = done ? 0.45f : 1.0f;
      d.fill->color = c;
    }
    if (d.tick && d.tick->activeSelf() != done) d.tick->SetActive(done);
    if (d.name) {
      std::string label(glam::NameOf(g.color));
      if (g.asked > 1) label += " \u00d7" + std::to_string(g.asked);
      if (d.name->text() != label) d.name->SetText(label);
    }
  }
}

void OrderSwatches::RemapReferences(const gs::CloneMap& map) {
  for (Dot& d : dots) {
    d.root = map.Map(d.root);
    d.fill = map.Map(d.fill);
    d.tick = map.Map(d.tick);
    d.name = map.Map(d.name);
  }
}

// Dresses the panel each time it opens, from the result the hud holds at that moment, so Win must
// be settled before the panel is enabled.
void EndPanelDecor::OnEnable() {
  if (!hud) return;
  if (subtitle) subtitle->SetText(hud->Win ? winSubtitle : loseSubtitle);
  if (stars) stars->SetActive(hud->Win);
  if (rewardBadge) rewardBadge->SetActive(hud->Win);
  if (collectRow) collectRow->SetActive(hud->Win && !hud->GoldCollected());
  if (wallet) wallet->SetActive(true);
  // The number of ribbon and background changes cycles through 1, 2 and 3: an index of 0 or 1
  // gives 1, 2 gives 2, 3 gives 3, and 4 starts again at 1.
  int k = std::max(0, hud->PrefIndex() - 1) % 3 + 1;
  for (int i = 0; i < k; ++i) {
    hud->ChangeRibbon();
    hud->ChangeBackground();
  }
}

// The coins can be collected while the panel is open, after OnEnable has made its choice, so the
// row is watched and hidden here.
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
