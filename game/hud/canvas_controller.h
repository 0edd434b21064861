// CanvasController: the stream HUD of a level scene. Level labels and the tap to start
// (canvas_controller.cpp), the stage bar (stage_bar.cpp), the audience counters with hearts and
// badge pulses (audience_counters.cpp), the end screen with level navigation (end_screen.cpp) and
// the currency rewards (rewards.cpp).
//
// Scene objects behind the design-time references are named after the field ("tapToStartButton",
// "winButton", "loseButton", "commentBig", ...). The controls call TappedToStart,
// NextButtonTapped and TryAgainButtonTapped (bind them with a Button listener or by name through
// CallMethod).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/show/level_detail.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"

namespace gs {
class Image;
class Object;
class ParticleSystem;
class RectTransform;
class RoundedImage;
class Text;
}  // namespace gs

namespace glam {

class GameEngine;

class CanvasController : public gs::Behaviour<CanvasController> {
 public:
  // Raised once, when the start animation ends; GameEngine starts stage 0 on it.
  gs::Event<> LevelStarted;
  // The HUD of the current level scene; set on creation, replaced by the next scene's.
  static CanvasController* Instance;
  // The outcome LevelCompleted shows and reports; only the developer key F clears it.
  bool Win = true;

  // ---- design-time references
  gs::Text* levelText = nullptr;  // optional
  gs::Object* winButton = nullptr;
  gs::Object* loseButton = nullptr;
  gs::Text* endText = nullptr;
  gs::Object* endPanel = nullptr;
  gs::Text* countText = nullptr;
  gs::Image* gemIcon = nullptr;
  gs::Image* goldIcon = nullptr;
  gs::Object* gemStat = nullptr;
  gs::Object* goldStat = nullptr;
  gs::Text* totalValueText = nullptr;  // optional
  std::vector<gs::Object*> gemObjects;
  std::vector<gs::Object*> goldObjects;
  std::vector<gs::Object*> ribbons;
  std::vector<gs::Object*> backgrounds;
  std::string winText = "YOU WIN";
  // Whether Next and Try again show the loading screen while the next level's scene loads.
  bool loadWithLoadingScreen = false;
  std::string loseText = "YOU LOSE";
  gs::Object* confettiesParent = nullptr;
  gs::Text* inLevelText = nullptr;        // optional
  gs::Text* currentLevelText = nullptr;   // optional
  gs::Text* nextLevelText = nullptr;      // optional
  gs::Object* inLevelUIParent = nullptr;  // optional
  gs::Object* tapToStartButton = nullptr;
  gs::Object* commentImageDefault = nullptr;  // holds a text label among its children
  gs::Object* commentBig = nullptr;
  std::vector<gs::RectTransform*> stageParentList;
  std::vector<gs::RoundedImage*> stageFillBGList;
  std::vector<gs::RoundedImage*> stageFillList;
  gs::Text* viewerCountText = nullptr;   // its parent pulses
  gs::Text* donateCountText = nullptr;   // its parent pulses
  gs::Text* commentCountText = nullptr;  // re-pointed at the small comment icon's label at start
  gs::ParticleSystem* heartBurstParticle = nullptr;
  gs::Text* donateEndCountText = nullptr;  // its parent pulses
  gs::Text* subEndCountText = nullptr;     // its parent pulses

  CanvasController() = default;
  CanvasController(const CanvasController& other);
  ~CanvasController() override;

  // ---- level start
  void SetUI(const LevelDetail& level);
  void TappedToStart();

  // ---- stage bar
  void SetStagePositions(int count);
  void FillStage(bool started, bool finished, float perc);

  // ---- audience counters
  void OnActionDone(int success);
  void StageCompleted(float success, float time);
  void DefaultUIActions();

  // ---- end screen
  void LevelCompleted(bool win);
  void NextButtonTapped();
  void TryAgainButtonTapped();
  void ChangeRibbon();
  void ChangeBackground();

  // ---- currency rewards
  // Adds to what this level earns (shown in countText); the collect controls pay it out.
  void GoldCollectedThisLevel(int number);
  void CollectButtonTapped();
  void DoubleCollectButtonTapped();
  // Switch the currency look: goldObjects shown and gemObjects hidden, or the other way round.
  void ChangeToGold();
  void ChangeToGem();

  // ---- state, read by tests and tools
  float ViewerCount() const { return _viewerCount; }
  float DonateCount() const { return _donateCount; }
  float CommentCount() const { return _commentCount; }
  bool LevelPlaying() const { return _levelPlaying; }
  bool PlayerMoved() const { return _playerMoved; }
  bool LevelIsCompleted() const { return _levelCompleted; }
  bool LevelButtonTapped() const { return _levelButtonTapped; }
  int PrefIndex() const { return _prefIndex; }
  int CountTotal() const { return _countTotal; }
  int CountLevel() const { return _countLevel; }
  bool GoldCollected() const { return _goldCollected; }
  // The interval of the idle drift drawn at the start of play (0 before).
  float DriftInterval() const { return _driftInterval; }

  // "TappedToStart", "NextButtonTapped", "TryAgainButtonTapped", "ChangeRibbon",
  // "ChangeBackground", "DefaultUIActions", "CollectButtonTapped", "DoubleCollectButtonTapped",
  // "ChangeToGold", "ChangeToGem".
  bool CallMethod(std::string_view name) override;
  void RemapReferences(const gs::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  void ViewerAdded(float success, float time);
  void Donated(float success, float time);
  void Commented(float success, float time);
  // One audience counter: its value, its label (read on every update: commentCountText is
  // re-pointed at start) and how the label reads.
  struct AudienceCounter {
    float CanvasController::*value;
    gs::Text* CanvasController::*label;
    const char* prefix;
    bool floorAtZero;
  };
  static const AudienceCounter kViewers;
  static const AudienceCounter kDonations;
  static const AudienceCounter kComments;
  gs::Tween CounterTween(const AudienceCounter& counter, float success, float time, int low,
                         int high, gs::Tween& handle);
  gs::Routine AnimateHearts();
  void ScaleUpDown(gs::Object* objTr);
  gs::Routine ShowEndButton(bool win);
  void ShowConfetties();
  void OnBubbleArrived();
  // A ring of SPAWNCOUNT icons (at most 10 for a single, 20 for a double collection) bursts out
  // of the finger, wobbles and flies into the total display.
  void SpawnCollectables(float spawnCount, bool single);
  void CollectCollectables(gs::Image* collectable);
  // Counts the total up by NUMBER and stores it; a cut-short count still stores the full total.
  void GoldCollectedTotal(int number);

  GameEngine* _ge = nullptr;
  int _countLevel = 0;
  int _countTotal = 0;
  int _ribbonNumber = 0;
  int _backgroundNumber = 0;
  int _prefIndex = 0;
  float _viewerCount = 0;
  float _donateCount = 0;
  float _commentCount = 0;
  bool _goldCollected = false;
  bool _levelButtonTapped = false;
  long long _coinSoundFrame = -1;  // the frame a landing icon last rang in
  bool _levelPlaying = false;
  bool _playerMoved = false;
  bool _levelCompleted = false;
  gs::Tween _twViewerIncrease;
  gs::Tween _twDonateIncrease;
  gs::Tween _twCommentIncrease;
  gs::SubscriptionId _actionSubscription = 0;
  GameEngine* _subscribedTo = nullptr;
  float _driftInterval = 0;
};

}  // namespace glam
