// The engine demo scene.
#include "content/demo/demo_scene.h"

#include "content/procedural/meshes.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/render/renderers.h"

namespace content {
namespace {

// Turns its object slowly and reports pointer presses and releases.
class TapReporter : public gs::Behaviour<TapReporter> {
 public:
  // Turn rate about the local y axis; at 30 a full turn takes 12 seconds.
  float degreesPerSecond = 30.0f;

 protected:
  void Update() override {
    auto e = transform().localEulerAngles();
    // Scaling by the frame's time keeps the speed the same at any frame rate: at 30 degrees a
    // second, a frame of 0.02 s adds 0.6 degrees.
    e.y += degreesPerSecond * gs::Time::Delta();
    transform().SetLocalEulerAngles(e);
    // Two separate tests, so a press and a release seen in the same frame are both reported, the
    // press first.
    if (gs::Input::GetPointerDown(0)) Report("pressed");
    if (gs::Input::GetPointerUp(0)) Report("released");
  }

 private:
  void Report(const char* what) {
    glm::vec2 p = gs::Input::PointerPosition();
    gs::Trace::Emit("demo", {{"pointer", what}, {"x", p.x}, {"y", p.y}});
  }
};

}  // namespace

void RegisterDemoScene() {
  // The builder looks up the current engine when it runs instead of capturing one here, so the
  // objects go to whichever engine is building the scene.
  gs::SceneManager::Register("demo", [] {
    auto& engine = gs::Engine::Current();
    auto& cam = engine.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<gs::Camera>();
    // The ball is given no position of its own; the camera is moved back along z to look at it
    // from outside.
    cam.transform().SetPosition({0, 0, -3});

    auto& ball = engine.CreateObject("Ball");
    auto& r = ball.AddComponent<gs::MeshRenderer>();
    r.mesh = MakeUvSphere(0.8f, 48, 24);
    r.materials.push_back(gs::MakeMaterial("Ball", {0.95f, 0.55f, 0.7f, 1.0f}));
    ball.AddComponent<TapReporter>();
  });
}

}  // namespace content
