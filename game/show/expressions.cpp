// The character's expressions (face blend-shape tweens) and the camera shake of GameEngine.
#include "framework/haptic_manager.h"
#include "game/show/game_engine.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/object.h"
#include "platform/render/renderers.h"
#include "platform/tween/tween.h"

namespace glam {

namespace {
// Animates the face by tweening integer weights and copying them into blend shapes, and shakes the
// live camera. The tween callbacks share ownership of the integer, so it outlives the call that
// started it. TweenBlendShape begins at a fresh 0, while TweenEyesShut goes on from the weight its
// caller passes, which lets one caller close the eyes and later reopen them.
constexpr int kShapeSad = 0;
constexpr int kShapeEyesShut = 1;
constexpr int kShapeSmile = 2;
constexpr int kShapeSurprise = 4;
}  // namespace

void GameEngine::TweenBlendShape(int index, int target, float duration, int loops, float delay,
                                 std::function<void()> onComplete) {
  // Each call owns a fresh integer weight starting at 0, whatever the shape shows now.
  auto weight = std::make_shared<int>(0);
  gs::SkinnedMeshRenderer* face = faceRenderer;
  auto tween = gs::Tween::To([weight] { return *weight; }, [weight](int v) { *weight = v; }, target,
                             duration)
                   .SetTarget(gameObject())
                   .OnUpdate([weight, face, index] {
                     if (face) face->SetBlendShapeWeight(index, static_cast<float>(*weight));
                   });
  // Yoyo runs every second loop backwards: target 100 with 2 loops of 0.25 s goes 0 to 100 to 0 in
  // 0.5 s. With loops at 0 the weight stays at the target.
  if (loops != 0) tween.SetLoops(loops, gs::LoopType::Yoyo);
  if (delay > 0) tween.SetDelay(delay);
  if (onComplete) tween.OnComplete(std::move(onComplete));
}

void GameEngine::TweenEyesShut(std::shared_ptr<int> weight, int target, float duration) {
  gs::SkinnedMeshRenderer* face = faceRenderer;
  gs::Tween::To([weight] { return *weight; }, [weight](int v) { *weight = v; }, target, duration)
      .SetTarget(gameObject())
      .OnUpdate([weight, face] {
        if (face) face->SetBlendShapeWeight(kShapeEyesShut, static_cast<float>(*weight));
      });
}

void GameEngine::Blink(int loop) {
  // Only -1 repeats, each completed blink starting the next one after a 1 s delay. Other values
  // are not counts: Blink(2) closes and opens the eyes once, at once.
  if (loop == -1) {
    TweenBlendShape(kShapeEyesShut, 100, 0.25f, 2, 1.0f, [this] { Blink(-1); });
  } else {
    TweenBlendShape(kShapeEyesShut, 100, 0.25f, 2, 0.0f, nullptr);
  }
}

void GameEngine::GetHappy(bool back) {
  TweenBlendShape(kShapeSmile, back ? 0 : 50, 0.5f, 0, 0.0f, nullptr);
}

void GameEngine::GetSad() {
  TweenBlendShape(kShapeSad, 50, 0.5f, 0, 0.0f, nullptr);
}

void GameEngine::Surprised() {
  TweenBlendShape(kShapeSurprise, 100, 0.5f, 2, 0.0f, nullptr);
}

gs::Routine GameEngine::ShakeCam() {
  // The list is read as the routine goes, one live camera at a time.
  for (std::size_t i = 0; i < stageCameras.size(); ++i) {
    gs::VirtualCamera* cam = stageCameras[i];
    if (!cam || cam->priority() != kPriorityLive) continue;
    cam->noise.amplitudeGain = 0.25f;
    co_await gs::Wait{0.25};
    // The list may have changed during the wait, so the slot is checked again before the gain is
    // reset.
    if (i < stageCameras.size() && stageCameras[i] == cam) cam->noise.amplitudeGain = 0.0f;
  }
  quorvel::HapticManager::Play(quorvel::HapticKind::Warning);
  // Raised even when no camera was live, so listeners get their 0 for each finished shake.
  RaiseActionDone(0);
}

}  // namespace glam
