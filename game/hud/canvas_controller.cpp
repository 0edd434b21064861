// CanvasController: lifecycle, level labels, the start numbers and the tap to start.
#include "game/hud/canvas_controller.h"

#include <cmath>
#include <string>

#include "framework/data_helper.h"
#include "framework/game.h"
#include "game/hud/number_format.h"
#include "game/show/game_engine.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/image.h"
#include "platform/ui/particles.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace glam {

CanvasController* CanvasController::Instance = nullptr;

// Runtime state such as the counts, flags, tween handles and the subscription is left at its
// defaults, so a clone starts fresh. Copying the subscription would let a clone's OnDisable remove
// the original's handler. The pointers copied here still lead to the original's objects until
// RemapReferences runs.
CanvasController::CanvasController(const CanvasController& other)
    : Behaviour(other),
      Win(other.Win),
      levelText(other.levelText),
      winButton(other.winButton),
      loseButton(other.loseButton),
      endText(other.endText),
      endPanel(other.endPanel),
      countText(other.countText),
      gemIcon(other.gemIcon),
      goldIcon(other.goldIcon),
      gemStat(other.gemStat),
      goldStat(other.goldStat),
      totalValueText(other.totalValueText),
      gemObjects(other.gemObjects),
      goldObjects(other.goldObjects),
      ribbons(other.ribbons),
      backgrounds(other.backgrounds),
      winText(other.winText),
      loseText(other.loseText),
      confettiesParent(other.confettiesParent),
      inLevelText(other.inLevelText),
      currentLevelText(other.currentLevelText),
      nextLevelText(other.nextLevelText),
      inLevelUIParent(other.inLevelUIParent),
      tapToStartButton(other.tapToStartButton),
      commentImageDefault(other.commentImageDefault),
      commentBig(other.commentBig),
      stageParentList(other.stageParentList),
      stageFillBGList(other.stageFillBGList),
      stageFillList(other.stageFillList),
      viewerCountText(other.viewerCountText),
      donateCountText(other.donateCountText),
      commentCountText(other.commentCountText),
      heartBurstParticle(other.heartBurstParticle),
      donateEndCountText(other.donateEndCountText),
      subEndCountText(other.subEndCountText) {}

CanvasController::~CanvasController() {
  // A newer HUD may already have taken over Instance by the time an old one is destroyed, so only
  // the current holder clears it.
  if (Instance == this) Instance = nullptr;
}

void CanvasController::Awake() {
  Instance = this;
}

// Loads the level number and the stored coin total, with 0 when nothing is stored.
// GoldCollectedTotal later counts up from this total, so it has to be read before coins are
// collected.
void CanvasController::OnEnable() {
  _prefIndex = quorvel::DataHelper::LevelNo();
  _countTotal = gs::StoredSettings::GetInt("Gold", 0);
  const std::string level = "LEVEL " + std::to_string(_prefIndex);
  if (levelText) levelText->SetText(level);
  if (totalValueText) totalValueText->SetText(std::to_string(_countTotal));
  if (inLevelText) inLevelText->SetText(level);
  if (currentLevelText) currentLevelText->SetText(std::to_string(_prefIndex));
  if (nextLevelText)
    nextLevelText->SetText(std::to_string(quorvel::DataHelper::NextLevelNo(_prefIndex)));
  if (heartBurstParticle) heartBurstParticle->Stop();
}

void CanvasController::Start() {
  _ge = GameEngine::Instance;
  if (_ge) {
    _actionSubscription = _ge->OnActionDone.Subscribe([this](int s) { OnActionDone(s); });
    // Remembers which engine holds the subscription, so that OnDisable removes it from that same
    // object.
    _subscribedTo = _ge;
  }
}

void CanvasController::OnDisable() {
  // The remembered pointer is compared before it is used: if another engine has become current, or
  // none is left, the old one may be gone and is not touched.
  if (_subscribedTo && GameEngine::Instance == _subscribedTo)
    _subscribedTo->OnActionDone.Unsubscribe(_actionSubscription);
  _subscribedTo = nullptr;
}

namespace {
// The counter's start: within half of the level's start number on either side.
float StartValue(int v) {
  // Integer division and an exclusive upper bound set the range: 101 gives h = 50, an offset of
  // -50 to 49 and a start of 51 to 150. For 0 or 1, h is 0 and the number is used as it is,
  // without drawing from an empty range.
  const int h = v / 2;
  const int r = h == 0 ? 0 : gs::Random::Global().Range(-h, h);
  return static_cast<float>(v + r);
}
}  // namespace

// The start numbers are read in the order viewers, donations, comments. A level with fewer than
// three makes at() throw.
void CanvasController::SetUI(const LevelDetail& level) {
  SetStagePositions(static_cast<int>(level.stages.size()));
  _viewerCount = StartValue(level.canvasStartNumbers.at(0));
  if (viewerCountText) viewerCountText->SetText(WholeNumber(_viewerCount));
  _donateCount = StartValue(level.canvasStartNumbers.at(1));
  // A char, not a one-letter literal, comes first: GCC 12 -O3 warns falsely (-Wrestrict) on that.
  if (donateCountText) donateCountText->SetText('$' + WholeNumber(_donateCount));
  _commentCount = StartValue(level.canvasStartNumbers.at(2));
  if (commentCountText) commentCountText->SetText(WholeNumber(_commentCount));
}

// Reports the start to the framework at once, but play begins only in OnBubbleArrived: straight
// away without a big bubble, otherwise when its 0.5 s flight ends.
void CanvasController::TappedToStart() {
  if (tapToStartButton) tapToStartButton->SetActive(false);
  if (inLevelUIParent) inLevelUIParent->SetActive(true);
  quorvel::Game::Start();
  if (!commentBig) {
    OnBubbleArrived();
    return;
  }
  // The shrink lasts 0.05 s longer than the flight, so the bubble disappears because
  // OnBubbleArrived hides it, not because its scale has reached zero.
  gs::Tween::Scale(commentBig->transform(), 0.0f, 0.55f);
  const glm::vec3 target =
      commentImageDefault ? commentImageDefault->transform().position() : glm::vec3(0.0f);
  gs::Tween::Move(commentBig->transform(), target, 0.5f, false).OnComplete([this] {
    OnBubbleArrived();
  });
}

void CanvasController::OnBubbleArrived() {
  if (commentImageDefault) {
    // The current text is copied before the field is re-pointed, so the number carries over to the
    // icon's label. CounterTween reads the field on every update, so later changes appear there
    // too.
    if (auto* label = commentImageDefault->GetComponentInChildren<gs::Text>()) {
      label->SetText(commentCountText ? commentCountText->text() : std::string());
      commentCountText = label;
    }
    commentImageDefault->SetActive(true);
  }
  if (commentBig) commentBig->SetActive(false);
  // Listeners that run inside this call still see _levelPlaying as false, so a counter change they
  // ask for is dropped by the guards.
  LevelStarted.Raise();
  _levelPlaying = true;
  _driftInterval = gs::Random::Global().Range(0.5f, 1.0f);
  // The first drift comes after 1 s, then one at every interval, which is drawn once per start.
  // Ticks after the level has ended do nothing, as DefaultUIActions checks _levelPlaying itself.
  InvokeRepeating("DefaultUIActions", 1.0, _driftInterval);
}

// Names must match exactly, including case. Renaming a method means keeping its string here in
// step with whatever calls it by name; an unknown name returns false and changes nothing.
bool CanvasController::CallMethod(std::string_view name) {
  if (name == "TappedToStart")
    TappedToStart();
  else if (name == "NextButtonTapped")
    NextButtonTapped();
  else if (name == "TryAgainButtonTapped")
    TryAgainButtonTapped();
  else if (name == "ChangeRibbon")
    ChangeRibbon();
  else if (name == "ChangeBackground")
    ChangeBackground();
  else if (name == "DefaultUIActions")
    DefaultUIActions();
  else if (name == "CollectButtonTapped")
    CollectButtonTapped();
  else if (name == "DoubleCollectButtonTapped")
    DoubleCollectButtonTapped();
  else if (name == "ChangeToGold")
    ChangeToGold();
  else if (name == "ChangeToGem")
    ChangeToGem();
  else
    return false;
  return true;
}

// Swaps the references a clone took from the original for their counterparts in the map. A new
// scene reference needs a line here as well as in the copy constructor, or the clone keeps driving
// the original's object.
void CanvasController::RemapReferences(const gs::CloneMap& map) {
  // Takes the list and its entries by reference, so the pointers are replaced in place.
  auto remapAll = [&map](auto& list) {
    for (auto*& p : list) p = map.Map(p);
  };
  levelText = map.Map(levelText);
  winButton = map.Map(winButton);
  loseButton = map.Map(loseButton);
  endText = map.Map(endText);
  endPanel = map.Map(endPanel);
  countText = map.Map(countText);
  gemIcon = map.Map(gemIcon);
  goldIcon = map.Map(goldIcon);
  gemStat = map.Map(gemStat);
  goldStat = map.Map(goldStat);
  totalValueText = map.Map(totalValueText);
  remapAll(gemObjects);
  remapAll(goldObjects);
  remapAll(ribbons);
  remapAll(backgrounds);
  confettiesParent = map.Map(confettiesParent);
  inLevelText = map.Map(inLevelText);
  currentLevelText = map.Map(currentLevelText);
  nextLevelText = map.Map(nextLevelText);
  inLevelUIParent = map.Map(inLevelUIParent);
  tapToStartButton = map.Map(tapToStartButton);
  commentImageDefault = map.Map(commentImageDefault);
  commentBig = map.Map(commentBig);
  remapAll(stageParentList);
  remapAll(stageFillBGList);
  remapAll(stageFillList);
  viewerCountText = map.Map(viewerCountText);
  donateCountText = map.Map(donateCountText);
  commentCountText = map.Map(commentCountText);
  heartBurstParticle = map.Map(heartBurstParticle);
  donateEndCountText = map.Map(donateEndCountText);
  subEndCountText = map.Map(subEndCountText);
}

}  // namespace glam
