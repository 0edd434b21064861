// The splash and loading-screen scenes.
#include "content/scenes/framework_scenes.h"

#include <iterator>
#include <string>
#include <string_view>

#include "content/art/hud_art.h"
#include "content/procedural/pixels.h"
#include "content/scenes/hud_decor.h"
#include "content/scenes/ui_build.h"
#include "framework/data_helper.h"
#include "framework/orvanta_sdk_handler.h"
#include "framework/scenes/loading_screen.h"
#include "framework/scenes/scene_catalogue_check.h"
#include "framework/scenes/splash_timeline.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/particles.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace content {
namespace {

using namespace content::ui;

// The splash's sequence: the logo pops in, the timeline's two calls are scheduled.
class SplashSequence : public gs::Behaviour<SplashSequence> {
 public:
  // These three point at objects of the same scene and are filled in by BuildSplash after the
  // component is added. Each may be null, and Start then skips its part.
  quorvel::SplashTimeline* timeline = nullptr;
  gs::Object* logo = nullptr;
  gs::Object* tagline = nullptr;
  // A cloned sequence must drive the clone's own timeline, logo and tagline, so each pointer is
  // passed through the map; a new pointer field has to be added here as well.
  void RemapReferences(const gs::CloneMap& map) override {
    timeline = map.Map(timeline);
    logo = map.Map(logo);
    tagline = map.Map(tagline);
  }

 protected:
  void Start() override {
    // The timeline's methods are asked for by name, so these strings must match the names it
    // knows. The load is set for 0.1 s and the activation for 0.8 s, which leaves the level 0.7 s
    // to load behind the animation.
    if (timeline) {
      timeline->Invoke("LoadLevel", kSplashLoadAt);
      timeline->Invoke("ActivateLevel", kSplashActivateAt);
    }
    if (logo) {
      // The logo starts at a fifth of its size and grows to full size in 0.45 s; OutBack carries
      // it a little past 1 before it settles. The title words and the live badge are children of
      // the logo, so they grow with it.
      logo->transform().SetLocalScale(glm::vec3(0.2f));
      gs::Tween::Scale(logo->transform(), 1.0f, 0.45f).SetEase(gs::Ease::OutBack);
    }
    if (tagline) {
      // The laid-out position is kept as the goal before the tagline is moved 60 units down, so
      // the tween ends exactly where the layout put it. With the delay it arrives at 0.15 + 0.5 =
      // 0.65 s, before the activation at 0.8 s.
      glm::vec3 p = tagline->transform().localPosition();
      tagline->transform().SetLocalPosition(p - glm::vec3(0, 60, 0));
      gs::Tween::LocalMove(tagline->transform(), p, 0.5f)
          .SetDelay(0.15f)
          .SetEase(gs::Ease::OutCubic);
    }
  }
};

// Both scenes begin with this camera, canvas and full-size gradient. The camera clears to the
// gradient's bottom colour, and the returned root is the parent for the rest of the scene's
// interface.
gs::Object& Backdrop(gs::Engine& e, glm::vec4 bottom, glm::vec4 top) {
  gs::Object& camera = e.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<gs::Camera>().backgroundColor = bottom;
  gs::Object& canvas = e.CreateObject("Canvas");
  canvas.AddComponent<gs::Canvas>();
  gs::Object& root = Element(e, "root", canvas, Stretched());
  Image(e, "background", root, Stretched(), Hex(0xFFFFFF), art::Gradient(bottom, top));
  return root;
}

// The system is returned so that a scene can adjust it after the shared set-up, as the loading
// screen does with the rate.
gs::ParticleSystem& Sparkles(gs::Engine& e, gs::Object& parent) {
  gs::Object& o = Element(e, "sparkles", parent, At(kCenter, {0, 0}, {10, 10}));
  auto& p = o.AddComponent<gs::ParticleSystem>();
  p.space = gs::ParticleSpace::Ui;
  p.rateOverTime = 30;
  p.bursts = {{0.0f, 30, 1, 0.1f}};
  p.startLifetime = {0.8f, 1.6f};
  p.startSpeed = {60, 260};
  p.startSize = {18, 46};
  p.startRotation = {0, 90};
  p.startColorA = Hex(0xFFFFFF);
  p.startColorB = Hex(0xFFE066);
  p.shape = gs::ParticleShape::Box;
  p.boxSize = {900, 1400, 0};
  p.shapeDirection = {0, 1, 0};
  p.sprite = gs::ParticleSprite::Sparkle;
  // The keys are a share of each sparkle's life: it is transparent at birth, fully visible at 0.3
  // and transparent again at the end, so none appears or vanishes abruptly.
  p.colorOverLifetime.keys = {{0, {1, 1, 1, 0}}, {0.3f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  p.sizeOverLifetime.keys = {{0, 0.3f}, {0.4f, 1.0f}, {1, 0.2f}};
  p.seed = 3;
  return p;
}

// Where one square piece of the logo sits: its centre and side, and for the glow its strength.
struct LogoPiece {
  glm::vec2 centre;
  float side;
  float alpha = 1.0f;
};

// The stream's logo, as the splash and the loading screen show it: a soft glow, the heart and
// the streamer's avatar on it; the pieces are named PREFIX + "Glow", "Heart" and "Avatar".
void HeartLogo(gs::Engine& e, const std::string& prefix, gs::Object& parent, LogoPiece glow,
               LogoPiece heart, LogoPiece avatar) {
  Image(e, prefix + "Glow", parent, Centered(glow.centre, {glow.side, glow.side}),
        Hex(0xFFFFFF, glow.alpha), art::GlowTexture());
  Image(e, prefix + "Heart", parent, Centered(heart.centre, {heart.side, heart.side}),
        Hex(0xFFFFFF), art::HeartIcon());
  Image(e, prefix + "Avatar", parent, Centered(avatar.centre, {avatar.side, avatar.side}),
        Hex(0xFFFFFF), art::AvatarIcon(Hex(0x7A3F2A), Hex(0xFFB3CF)));
}

// Builds the splash into the current engine. Everything that should pop in together hangs from the
// logo object, while the tagline hangs from the root because it slides in by itself.
void BuildSplash() {
  gs::Engine& e = gs::Engine::Current();
  // The publisher's analytics live for the whole run: the handler keeps its object across loads.
  e.CreateObject("OrvantaSDK").AddComponent<quorvel::OrvantaSDKHandler>();
  gs::Object& root = Backdrop(e, Hex(0xFF4F9A), Hex(0xFFC1E0));
  Sparkles(e, root);
  gs::Object& logo = Element(e, "logo", root, Centered({0, 160}, {900, 700}));
  HeartLogo(e, "logo", logo, {{0, 40}, 760, 0.55f}, {{0, 150}, 360}, {{0, 160}, 190});
  TextStyle title;
  title.size = 150;
  title.outline = true;
  title.outlineWidth = 9;
  title.outlineColor = Hex(0xB0125B);
  Label(e, "logoTitle", logo, Centered({0, -110}, {1000, 180}), "GLAM", title);
  // Only the size changes for the second word; the outline settings carry over from the first, so
  // both words keep the same look.
  title.size = 118;
  Label(e, "logoTitle2", logo, Centered({0, -240}, {1000, 150}), "STREAM", title);
  gs::Object& live = Element(e, "logoLive", logo, Centered({250, 30}, {170, 74}));
  Image(e, "logoLiveBack", live, Stretched(), Hex(0xFF2D55), nullptr, 18);
  TextStyle liveStyle;
  liveStyle.size = 50;
  Label(e, "logoLiveText", live, Stretched(), "LIVE", liveStyle);
  // Pulse works on the badge's own local scale, so its beat multiplies with the logo's growth and
  // neither animation overwrites the other.
  live.AddComponent<Pulse>();
  TextStyle tag;
  tag.size = 50;
  tag.color = Hex(0x7A1046);
  tag.bold = false;
  gs::Text& tagline = Label(e, "tagline", root, At(kBottom, {0, 300}, {1000, 80}),
                            "the makeup show your chat controls", tag);
  auto& timeline = root.AddComponent<quorvel::SplashTimeline>();
  auto& sequence = root.AddComponent<SplashSequence>();
  // SplashSequence reads these pointers in its Start, so they must be set here, before it first
  // runs; one left null would silently drop its part of the opening.
  sequence.timeline = &timeline;
  sequence.logo = &logo;
  sequence.tagline = &tagline.gameObject();
}

// A tip for the show to come, a different one for each level.
std::string_view TipFor(int level) {
  static constexpr std::string_view kTips[] = {
      "Tip: tap every colour the order card names, then paint",
      "Tip: paint inside the dashed line until it turns green",
      "Tip: drag each lens onto an eye",
      "Tip: sweep the can over all of the hair",
      "Tip: a wrong colour costs viewers, not the show",
      "Tip: collect your coins doubled on the end card",
  };
  const auto count = static_cast<int>(std::size(kTips));
  // The remainder is taken twice because in C++ it is negative for a negative level. With six
  // tips, level 7 gives 1, level 6 wraps to 0, and level -1 gives -1, then 5, the last tip, so the
  // index stays in range.
  return kTips[static_cast<std::size_t>(((level % count) + count) % count)];
}

void BuildLoading() {
  gs::Engine& e = gs::Engine::Current();
  gs::Object& root = Backdrop(e, Hex(0x3B2260), Hex(0xFF7FB6));
  // The steady stream drops from 30 to 14 sparkles a second; the opening burst of 30 from the
  // shared set-up stays.
  Sparkles(e, root).rateOverTime = 14;
  // The stream's logo: the heart with the streamer's avatar, glowing and beating.
  gs::Object& logo = Element(e, "loadingLogo", root, Centered({0, 330}, {640, 640}));
  HeartLogo(e, "loading", logo, {{0, 0}, 680, 0.45f}, {{0, 0}, 400}, {{0, 12}, 200});
  // The logo beats between 0.94 and 1.06 of its laid-out size.
  logo.AddComponent<Pulse>().amplitude = 0.06f;
  // "Going live" on a red pill.
  gs::Object& live = Element(e, "loadingLive", root, Centered({0, 40}, {420, 86}));
  Image(e, "loadingLiveBack", live, Stretched(), Hex(0xFF2D55), nullptr, 43);
  TextStyle liveStyle;
  liveStyle.size = 48;
  Label(e, "loadingLiveText", live, Stretched(), "GOING LIVE", liveStyle);
  live.AddComponent<Pulse>();
  TextStyle title;
  title.size = 70;
  title.outline = true;
  title.outlineColor = Hex(0x7A1046);
  Label(e, "loadingTitle", root, Centered({0, -90}, {1000, 100}), "setting up the stream", title);
  // The progress on a soft card.
  Image(e, "loadingCard", root, Centered({0, -275}, {880, 250}), Hex(0xFFFFFF, 0.16f), nullptr, 40);
  gs::Object& bar = Element(e, "loadingSlider", root, Centered({0, -230}, {760, 54}));
  Image(e, "loadingSliderBack", bar, Stretched(), Hex(0x2A1038, 0.35f), nullptr, 27);
  // The inset of 6 on each side leaves 748 by 42 of the 760 by 54 bar. The corner radii follow
  // from that, 27 for the back and 21 for the fill, half of each height, so both have round ends;
  // change them along with the bar's height.
  gs::Object& fillArea = Element(e, "loadingFill", bar, Stretched({6, 6, 6, 6}));
  Image(e, "loadingFillImage", fillArea, Stretched(), Hex(0xFFFFFF),
        art::Gradient(Hex(0xFF4F9A), Hex(0xFFB3D6)), 21);
  auto& slider = bar.AddComponent<gs::Slider>();
  // The slider drives the fill area, not the image. The gradient image is stretched over that area
  // as its child, so it follows the size the area is given.
  slider.fillRect = fillArea.GetComponent<gs::RectTransform>();
  TextStyle label;
  label.size = 52;
  gs::Text& text =
      Label(e, "loadingText", root, Centered({0, -325}, {800, 80}), "Loading...0%", label);
  TextStyle tip;
  tip.size = 40;
  tip.bold = false;
  tip.color = Hex(0xFFE9F4);
  // The level number is read once, while the scene is built, so the tip stays the same for as long
  // as this screen is up.
  Label(e, "loadingTip", root, At(kBottom, {0, 220}, {1000, 70}),
        std::string(TipFor(quorvel::DataHelper::LevelNo())), tip);
  auto& screen = root.AddComponent<quorvel::LoadingScreen>();
  screen.slider = &slider;
  screen.text = &text;
  // The same words open the label's first text above, "Loading...0%"; keep the two alike so the
  // wording does not jump.
  screen.loadingText = "Loading...";
}

}  // namespace

// Hands over the builder under the scene's name; it has to be called before the splash is loaded
// by that name.
void RegisterSplashScene() {
  gs::SceneManager::Register(kSplashScene, BuildSplash);
  // The splash loads the level: a catalogue that lists it as a level would loop for ever.
  quorvel::ReserveSceneName(kSplashScene);
}
void RegisterLoadingScene() {
  gs::SceneManager::Register(kLoadingScene, BuildLoading);
}

}  // namespace content
