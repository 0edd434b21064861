// The HUD's currency rewards: what a level earns, the collect and double-collect controls that
// burst a ring of coins (or gems) out of the finger, the flight of the icons into the total
// display, and the count-up of the total, which is stored under "Gold".
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "framework/sound_manager.h"
#include "game/hud/canvas_controller.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/core/transform.h"
#include "platform/services/stored_settings.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace glam {
namespace {

constexpr const char* kGoldKey = "Gold";
constexpr float kBurstRadius = 100.0f;  // screen pixels around the touch point
constexpr int kSingleMaxIcons = 10;
constexpr int kDoubleMaxIcons = 20;

// Each new stored total is traced, so a run shows what the player was credited. The icons of one
// burst all store the same final total; only the first of those stores writes and is traced.
void StoreTotal(int total) {
  if (gs::StoredSettings::HasKey(kGoldKey) && gs::StoredSettings::GetInt(kGoldKey) == total) return;
  gs::StoredSettings::SetInt(kGoldKey, total);
  gs::Trace::Emit("gold", {{"total", total}});
}

}  // namespace

void CanvasController::GoldCollectedThisLevel(int number) {
  _countLevel += number;
  if (countText) countText->SetText(std::to_string(_countLevel));
}

void CanvasController::CollectButtonTapped() {
  if (_goldCollected) return;
  _goldCollected = true;
  SpawnCollectables(static_cast<float>(_countLevel), true);
}

void CanvasController::DoubleCollectButtonTapped() {
  if (_goldCollected) return;
  _goldCollected = true;
  _countLevel = 2 * _countLevel;  // the label keeps showing the single amount
  SpawnCollectables(static_cast<float>(_countLevel), false);
}

void CanvasController::SpawnCollectables(float spawnCount, bool single) {
  const bool gems = gemIcon && gemIcon->gameObject().activeSelf();
  float n = spawnCount;
  if (single && _countLevel > kSingleMaxIcons) n = static_cast<float>(kSingleMaxIcons);
  if (!single && _countLevel > kDoubleMaxIcons) n = static_cast<float>(kDoubleMaxIcons);
  if (n <= 0) return;
  gs::Image* icon = gems ? gemIcon : goldIcon;
  if (!icon) return;
  // The collection is stored at once, at the total the count-up will reach: a player who closes
  // the game while the icons still fly keeps what was collected. The count-up and its kill
  // callbacks then store the same value again, which writes nothing.
  StoreTotal(_countTotal + _countLevel);

  quorvel::SoundManager::Play(gs::Sound::Coin);
  gs::Engine& engine = gs::Engine::Current();
  gs::Random& random = engine.random();
  for (int i = 0; static_cast<float>(i) < n; ++i) {
    const glm::vec2 pointer = gs::Input::PointerPosition();
    const glm::vec3 p(pointer, 0.0f);
    const glm::quat rot =
        glm::angleAxis(glm::radians(360.0f / n * static_cast<float>(i)), glm::vec3(0, 0, 1));
    const glm::vec3 dir = rot * glm::vec3(0, 1, 0);

    gs::Object& copy = engine.Instantiate(icon->gameObject(), p, rot);
    copy.transform().SetParent(&gameObject(), true);
    gs::Image* flying = copy.GetComponent<gs::Image>();
    gs::Tween::Scale(copy.transform(), 1.0f, 0.0f);
    const float k = static_cast<float>(random.Range(-25, 25));  // -25 .. 24
    gs::Tween::Move(copy.transform(), p + kBurstRadius * dir + glm::vec3(k), 0.25f, false);
    // Leaving the level while the icons still wobble kills the wobble before the flight starts;
    // the collection is then credited at once, as it is when the flight itself is cut short.
    auto wobbled = std::make_shared<bool>(false);
    gs::Tween::ShakeRotation(copy.transform(), 0.5f, 50.0f, 10, 90.0f, true)
        .OnComplete([this, flying, wobbled] {
          *wobbled = true;
          CollectCollectables(flying);
        })
        .OnKill([this, wobbled] {
          if (!*wobbled) GoldCollectedTotal(_countLevel);
        });
  }
}

void CanvasController::CollectCollectables(gs::Image* collectable) {
  if (!collectable) return;
  gs::Object* target = gemStat && gemStat->activeSelf() ? gemStat : goldStat;
  if (!target) return;
  gs::Object* icon = &collectable->gameObject();
  gs::Tween::Move(icon->transform(), target->transform().position(), 0.5f, false)
      .SetEase(gs::Ease::InCubic)
      .OnComplete([this, icon] {
        // Icons that land together ring once.
        if (gs::Time::Frame() != _coinSoundFrame) {
          _coinSoundFrame = gs::Time::Frame();
          quorvel::SoundManager::Play(gs::Sound::Coin, 0.8f, 1.12f);
        }
        gs::Engine::Current().Destroy(*icon);
        GoldCollectedTotal(_countLevel);
      })
      .OnKill([this] { GoldCollectedTotal(_countLevel); });
}

void CanvasController::GoldCollectedTotal(int number) {
  const int oldCount = _countTotal;
  gs::Tween::To([this] { return _countTotal; }, [this](int v) { _countTotal = v; },
                _countTotal + number, 0.5f)
      .SetTarget(gameObject())
      .OnUpdate([this] {
        if (totalValueText) totalValueText->SetText(std::to_string(_countTotal));
      })
      .OnComplete([this] { StoreTotal(_countTotal); })
      .OnKill([this, oldCount, number] {
        _countTotal = oldCount + number;
        StoreTotal(_countTotal);
      });
}

void CanvasController::ChangeToGold() {
  for (gs::Object* o : goldObjects)
    if (o) o->SetActive(true);
  for (gs::Object* o : gemObjects)
    if (o) o->SetActive(false);
}

void CanvasController::ChangeToGem() {
  for (gs::Object* o : goldObjects)
    if (o) o->SetActive(false);
  for (gs::Object* o : gemObjects)
    if (o) o->SetActive(true);
}

}  // namespace glam
