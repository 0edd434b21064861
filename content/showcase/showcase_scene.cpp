// The showcase scene builder: the 3D set (backdrop, bust, head, sparkles), the
// camera rig and a stream-style interface with one of every widget.
#include <cmath>

#include "content/procedural/meshes.h"
#include "content/showcase/showcase.h"
#include "content/showcase/showcase_art.h"
#include "content/showcase/showcase_director.h"
#include "platform/anim/animator.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/render/renderers.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/particles.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace content {
namespace {

using namespace gs;
using showcase::ShowcaseDirector;

// Builds the whole showcase scene in code and registers the builder under the name "showcase".
// BuildStage makes the 3D part and returns pointers to what has to be driven later. BuildShowcase
// then creates the canvas and the ShowcaseDirector, and fills in the director's fields as it makes
// each widget. The director comes before the widgets because the drag callbacks and those
// assignments refer to it. The builder sets layouts and starting values; the motion comes from the
// director, the animator, the camera brain and the particle systems.
const glm::vec4 kWhite{1.0f};
const glm::vec4 kPink{1.0f, 0.45f, 0.66f, 1.0f};
const glm::vec4 kPanel{0.16f, 0.09f, 0.22f, 0.55f};

MaterialPtr Lit(std::string name, glm::vec4 color, TexturePtr texture = nullptr, float rim = 0.3f) {
  MaterialPtr m = MakeMaterial(std::move(name), color, std::move(texture));
  m->rimLight = rim;
  return m;
}

// Returns the renderer, through which a caller can still reach the new object, as the ring light
// does to rotate itself.
MeshRenderer& AddMeshObject(Engine& engine, const char* name, Object* parent, MeshPtr mesh,
                            MaterialPtr material, glm::vec3 position,
                            glm::vec3 scale = glm::vec3(1.0f)) {
  Object& o = engine.CreateObject(name, parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalScale(scale);
  auto& r = o.AddComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.SetMaterial(std::move(material));
  return r;
}

// The pivot is separate from the anchor and decides which point of the element POSITION places.
// With the default it is the centre; the top bar uses {0.5, 1} and -40, so its upper edge lies 40
// units below the canvas's top.
RectLayout Place(glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                 glm::vec2 pivot = glm::vec2(0.5f)) {
  RectLayout l;
  l.anchorMin = l.anchorMax = anchor;
  l.pivot = pivot;
  l.anchoredPosition = position;
  l.sizeDelta = size;
  return l;
}

// The anchors span the parent, so sizeDelta is the difference from its size, and INSET counts once
// for each side: {18, 18} in a 164-unit square leaves 128.
RectLayout Fill(glm::vec2 inset = glm::vec2(0.0f)) {
  RectLayout l;
  l.anchorMin = glm::vec2(0.0f);
  l.anchorMax = glm::vec2(1.0f);
  l.sizeDelta = -2.0f * inset;
  return l;
}

Object& Element(Engine& engine, const char* name, Object& parent, const RectLayout& layout) {
  Object& o = engine.CreateObject(name, &parent);
  AddRectTransform(o, layout);
  return o;
}

// Leaves raycastTarget at the component's own default, unlike the Image helper in content::ui,
// which turns it off.
Image& AddImage(Object& o, glm::vec4 color, float radius = 0, TexturePtr sprite = nullptr) {
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = radius;
  image.sprite = std::move(sprite);
  return image;
}

Text& AddLabel(Object& o, std::string text, float size,
               TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false) {
  auto& label = o.AddComponent<Text>(std::move(text));
  label.fontSize = size;
  label.alignment = alignment;
  label.bold = bold;
  label.color = kWhite;
  return label;
}

// The first and last keys are equal on both tracks, so the four-second loop closes without a jump.
// Paths start from the animator's object: "" turns headPivot itself, and "head" must match the
// name of its child that carries the mesh.
AnimationClip IdleClip() {
  AnimationClip clip;
  clip.name = "Idle";
  clip.loop = true;
  clip.Rotation("", {{0.0f, {0, 0, -2.5f}}, {2.0f, {-1.5f, 2, 2.5f}}, {4.0f, {0, 0, -2.5f}}});
  clip.BlendShape("head", showcase::kPuff, {{0.0f, 0.0f}, {2.0f, 30.0f}, {4.0f, 0.0f}});
  return clip;
}

// Dips 14 degrees, swings back past level to -6 and settles at zero after 0.95 seconds, with the
// cheeks fullest at 0.3 seconds. The loop flag isn't set, unlike in IdleClip.
AnimationClip NodClip() {
  AnimationClip clip;
  clip.name = "Nod";
  clip.Rotation("",
                {{0.0f, {0, 0, 0}}, {0.25f, {14, 0, 4}}, {0.55f, {-6, 0, -3}}, {0.95f, {0, 0, 0}}});
  clip.BlendShape("head", showcase::kPuff, {{0.0f, 0.0f}, {0.3f, 70.0f}, {0.95f, 0.0f}});
  return clip;
}

// Plain pointers to objects and components created through the engine, passed from BuildStage to
// the director; the struct owns none of them.
struct Set3d {
  Object* turntable;
  Animator* animator;
  SkinnedMeshRenderer* face;
  VirtualCamera* wide;
  VirtualCamera* close;
};

// What should turn with a drag hangs under the turntable: body, neck, head and sparkles. Backdrop,
// ring light and cameras stay outside it and keep still.
Set3d BuildStage(Engine& engine) {
  Set3d set{};
  Object& cameraObject = engine.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.transform().SetPosition({0, 0, -7});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 36;
  camera.backgroundColor = {0.93f, 0.84f, 0.93f, 1.0f};
  auto& brain = cameraObject.AddComponent<CameraBrain>();
  // Shorter than the director's 3.5-second camera turn, so a blend can finish and the shot rests
  // for about 1.9 seconds before the next switch.
  brain.defaultBlendTime = 1.6f;

  // The quad faces -Z, where the cameras stand, so it needs no rotation; z = 5 puts it behind
  // everything else in the set.
  AddMeshObject(
      engine, "backdrop", nullptr,
      showcase::MakeGradientBackdrop(16, 24, {0.78f, 0.70f, 0.96f, 1}, {1.0f, 0.82f, 0.90f, 1}),
      [] {
        auto m = MakeMaterial("Backdrop");
        // Unlit keeps the vertex-colour gradient free of shading from the scene's light.
        m->look = MaterialLook::Unlit;
        return m;
      }(),
      {0, 0, 5});
  // A soft disc of light behind the character, like a ring light on the wall.
  {
    auto glow = MakeMaterial("Glow", {1.0f, 0.97f, 1.0f, 0.4f});
    glow->look = MaterialLook::Unlit;
    // Needed for the 0.4 alpha in the colour to blend with the backdrop.
    glow->transparent = true;
    // A cylinder only 0.01 high serves as the disc. It is tipped 90 degrees about x to turn its
    // flat side to the cameras, and stands half a unit in front of the backdrop.
    AddMeshObject(engine, "ringLight", nullptr, MakeCylinder(2.1f, 0.01f, 64), glow,
                  {0, 0.6f, 4.5f}, glm::vec3(1.0f))
        .gameObject()
        .transform()
        .SetLocalEulerAngles({90, 0, 0});
  }

  Object& turntable = engine.CreateObject("turntable");
  set.turntable = &turntable;
  // The unit sphere is squashed into shoulders: 1.45 to each side, 0.85 up and down, so its top
  // reaches y = -0.9.
  AddMeshObject(engine, "body", &turntable, MakeUvSphere(1, 48, 24),
                Lit("Top", {0.99f, 0.64f, 0.78f, 1}), {0, -1.75f, 0.15f}, {1.45f, 0.85f, 0.85f});
  AddMeshObject(engine, "neck", &turntable, MakeCylinder(0.3f, 0.8f, 32),
                Lit("Neck", {0.95f, 0.78f, 0.72f, 1}, nullptr, 0.15f), {0, -0.8f, 0.05f});

  // The pivot carries the animation and the head below it carries the scale. The bun hangs on the
  // pivot too, so it nods along without taking on the head's uneven scale.
  Object& headPivot = engine.CreateObject("headPivot", &turntable);
  headPivot.transform().SetLocalPosition({0, 0.3f, 0});
  Object& head = engine.CreateObject("head", &headPivot);
  head.transform().SetLocalScale({0.9f, 1.0f, 0.92f});
  auto& face = head.AddComponent<SkinnedMeshRenderer>();
  // The clips address the puff shape by index and the director writes the smile shape, so the two
  // never compete for one weight. The indexes kSmile and kPuff have to match the order in which
  // MakeHeadMesh stores its shapes.
  face.mesh = showcase::MakeHeadMesh();
  face.SetMaterial(Lit("Face", kWhite, showcase::MakeFaceTexture(), 0.28f));
  AddMeshObject(engine, "hairBun", &headPivot, MakeUvSphere(0.36f, 32, 16),
                Lit("Hair", {0.42f, 0.25f, 0.22f, 1}), {0, 0.95f, 0.3f});

  // The head's controller: an idle sway with a breathing puff of the cheeks, and a nod with
  // puffed cheeks on the trigger "Nod".
  auto& animator = headPivot.AddComponent<Animator>();
  // Both states exist before the trigger, the default and Play refer to them by name. The director
  // fires the trigger by the same string, so a rename has to be made there too.
  animator.AddState("Idle", IdleClip());
  animator.AddState("Nod", NodClip());
  animator.AddTrigger("Nod", "Nod");
  animator.SetDefaultState("Idle");
  // Softens the switch between clips: the nod starts from zero rotation, while the idle sway may
  // be up to 2.5 degrees to the side at that moment.
  animator.crossFadeTime = 0.2f;
  animator.Play("Idle");
  set.animator = &animator;
  set.face = &face;

  // Sparkles drifting around the head.
  Object& sparkles = engine.CreateObject("sparkles", &turntable);
  // The same offset as headPivot, so the sparkles surround the head, but they are not its child
  // and don't follow the nod.
  sparkles.transform().SetLocalPosition({0, 0.3f, 0});
  auto& ps = sparkles.AddComponent<ParticleSystem>();
  ps.space = ParticleSpace::World;
  ps.sprite = ParticleSprite::Sparkle;
  ps.shape = ParticleShape::Sphere;
  ps.shapeRadius = 1.6f;
  // At lifetimes of 1.4 to 2.2 seconds, seven a second keeps about 13 sparkles in view.
  ps.rateOverTime = 7;
  ps.startLifetime = {1.4f, 2.2f};
  ps.startSpeed = {0.05f, 0.2f};
  ps.startSize = {0.12f, 0.24f};
  ps.angularVelocity = {-90, 90};
  ps.startColorA = {1.0f, 1.0f, 1.0f, 1};
  ps.startColorB = {1.0f, 0.9f, 0.6f, 1};
  // Alpha rises over the first 30% of a sparkle's life and falls to zero at its end, so none pops
  // in or out.
  ps.colorOverLifetime.keys = {{0, {1, 1, 1, 0}}, {0.3f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  ps.sizeOverLifetime.keys = {{0, 0.4f}, {0.4f, 1.0f}, {1, 0.6f}};
  ps.seed = 7;

  // Two virtual cameras: a wide shot of the bust and a close, three-quarter
  // shot of the face.
  Object& lookPoint = engine.CreateObject("wideLookPoint");
  // Aiming below the head, whose centre is at y = 0.3, brings the shoulders into the frame.
  lookPoint.transform().SetPosition({0, -0.5f, 0});
  Object& wide = engine.CreateObject("WideCam");
  wide.transform().SetPosition({0, 0.2f, -10.5f});
  auto& wideCam = wide.AddComponent<VirtualCamera>();
  wideCam.fieldOfView = 36;
  wideCam.lookAt = &lookPoint;
  wideCam.noise.enabled = true;
  // Matches the slider's starting value of 1. The director's Start then writes the slider's value
  // to both cameras, so a different number here wouldn't last.
  wideCam.noise.amplitudeGain = 1;
  wideCam.traceId = 0;
  // The director's TakeTurns swaps these same two numbers, 11 and 9, between the cameras. The wide
  // shot starts with the higher one.
  wideCam.SetPriority(11);
  set.wide = &wideCam;

  Object& closeLookPoint = engine.CreateObject("closeLookPoint");
  closeLookPoint.transform().SetPosition({0, -0.42f, 0});
  Object& close = engine.CreateObject("CloseCam");
  // About 19 degrees to the side of the head's axis and a little above it, which gives the angled
  // view.
  close.transform().SetPosition({2.7f, 1.1f, -7.7f});
  auto& closeCam = close.AddComponent<VirtualCamera>();
  closeCam.fieldOfView = 30;
  closeCam.lookAt = &closeLookPoint;
  closeCam.noise.enabled = true;
  closeCam.noise.amplitudeGain = 1;
  closeCam.traceId = 1;
  closeCam.SetPriority(9);
  set.close = &closeCam;
  return set;
}

void BuildShowcase() {
  Engine& engine = Engine::Current();
  Set3d set = BuildStage(engine);

  Object& canvasObject = engine.CreateObject("Canvas");
  canvasObject.AddComponent<Canvas>();
  Object& root = canvasObject;

  Object& directorObject = engine.CreateObject("showcaseDirector");
  // The drag callbacks below keep a reference to this component, so it must live as long as the
  // drag area does.
  auto& director = directorObject.AddComponent<ShowcaseDirector>();
  director.wideCamera = set.wide;
  director.closeCamera = set.close;
  director.turntable = set.turntable;
  director.headAnimator = set.animator;
  director.face = set.face;

  // Dragging anywhere on the stage turns the character.
  {
    // Made first among the canvas's children, so the widgets added later lie over it and can take
    // the pointer before it does.
    Object& area = Element(engine, "dragArea", root, Fill());
    // Fully transparent: it draws nothing visible but gives the area a surface for the pointer to
    // hit.
    AddImage(area, glm::vec4(0.0f));
    auto& trigger = area.AddComponent<EventTrigger>();
    // Begin and end set and clear the director's turning flag, which holds off the drift back to
    // the front while a drag lasts.
    trigger.triggers.push_back(
        {EventTriggerType::BeginDrag, {EventCallback([&director] { director.BeginTurn(); })}});
    trigger.triggers.push_back(
        {EventTriggerType::Drag,
         {EventCallback([&director](const PointerEventData& d) { director.Turn(d.delta.x); })}});
    trigger.triggers.push_back(
        {EventTriggerType::EndDrag, {EventCallback([&director] { director.EndTurn(); })}});
  }

  // Top bar: avatar, title, viewers and the live badge.
  {
    Object& bar =
        Element(engine, "topBar", root, Place({0.5f, 1}, {0, -40}, {1000, 176}, {0.5f, 1}));
    AddImage(bar, kPanel, 52);
    Object& avatar = Element(engine, "avatar", bar, Place({0, 0.5f}, {98, 0}, {128, 128}));
    // A radius of 64, half the 128-unit side, makes the square picture round.
    AddImage(avatar, kWhite, 64, showcase::MakeAvatarTexture());
    auto& press = avatar.AddComponent<EventTrigger>();
    Object* avatarPtr = &avatar;
    // Grows the picture by 12% while it is held; the PointerUp handler sets the scale back to 1.
    // Both handlers copy the pointer, so they don't depend on the local variable after the builder
    // returns.
    press.triggers.push_back({EventTriggerType::PointerDown, {EventCallback([avatarPtr] {
                                avatarPtr->transform().SetLocalScale(glm::vec3(1.12f));
                              })}});
    press.triggers.push_back({EventTriggerType::PointerUp, {EventCallback([avatarPtr] {
                                avatarPtr->transform().SetLocalScale(glm::vec3(1.0f));
                              })}});

    // With the pivot on the left edge the text box starts at x = 184, which is 22 units clear of
    // the avatar, whose right edge is at 98 + 64 = 162.
    Object& title =
        Element(engine, "titleLabel", bar, Place({0, 0.5f}, {184, 26}, {560, 80}, {0, 0.5f}));
    auto& titleText = AddLabel(title, "Glam Stream", 64, TextAnchor::MiddleLeft, true);
    titleText.outline = true;
    titleText.outlineColor = {0.55f, 0.18f, 0.42f, 1};
    titleText.outlineWidth = 4;
    Object& viewers =
        Element(engine, "viewersLabel", bar, Place({0, 0.5f}, {186, -42}, {560, 56}, {0, 0.5f}));
    // The text matches the director's starting count of 1204 in its own format, because
    // CountViewers first writes the label after a second.
    director.viewersLabel =
        &AddLabel(viewers, "\xE2\x99\xA5 1,204 watching", 40, TextAnchor::MiddleLeft);
    director.viewersLabel->color = {1.0f, 0.86f, 0.93f, 1};

    Object& badge = Element(engine, "liveBadge", bar, Place({1, 0.5f}, {-112, 0}, {156, 76}));
    AddImage(badge, {0.97f, 0.25f, 0.42f, 1}, 38);
    AddLabel(Element(engine, "liveLabel", badge, Fill()), "LIVE", 42, TextAnchor::MiddleCenter,
             true);
  }

  // Timer ring: a radial fill counting down.
  {
    // Built in layers from the back: a dim disc, the coloured fill, a smaller disc and the number.
    // The smaller disc hides the middle of the fill, so only a band 18 units wide shows as the
    // ring.
    Object& ring = Element(engine, "timerRing", root, Place({0, 1}, {132, -330}, {164, 164}));
    AddImage(ring, {0.16f, 0.09f, 0.22f, 0.35f}, 82);
    Object& fill = Element(engine, "timerFill", ring, Fill());
    auto& fillImage = fill.AddComponent<RoundedImage>();
    fillImage.color = {1.0f, 0.80f, 0.30f, 1};
    fillImage.cornerRadius = 82;
    // The director lowers fillAmount from 1 to 0 over each five-second round, and this method
    // turns that into a shrinking arc.
    fillImage.fillMethod = FillMode::Radial360;
    director.timerRing = &fillImage;
    Object& hole = Element(engine, "timerHole", ring, Fill({18, 18}));
    // The inset leaves 164 - 36 = 128 units, so 64 is the radius that keeps the hole round. Change
    // the ring's size and all these numbers must follow.
    AddImage(hole, {0.35f, 0.18f, 0.42f, 0.92f}, 64);
    director.timerLabel = &AddLabel(Element(engine, "timerLabel", ring, Fill()), "5", 64,
                                    TextAnchor::MiddleCenter, true);
  }

  // Chat: comments rising through a masked panel.
  {
    Object& chat = Element(engine, "chatPanel", root, Place({0, 0}, {40, 600}, {640, 290}, {0, 0}));
    AddImage(chat, {0.16f, 0.09f, 0.22f, 0.22f}, 36);
    // The director moves the bubbles between 0 and 480 units, but the panel is 290 high. The mask
    // hides the rest, so a bubble's jump from the top back to zero starts out of sight.
    chat.AddComponent<RectMask>();
    // Five bubbles, 96 units apart in the director, make up the 480-unit loop. With fewer than
    // four the loop would be shorter than the panel, and lines would vanish in plain view.
    for (int i = 0; i < 5; ++i) {
      // All the bubbles start at y = 0, and the director's first Update spreads them out. The
      // pivot in the lower left corner makes y the bubble's bottom edge.
      RectLayout l = Place({0, 0}, {18, 0}, {604, 80}, {0, 0});
      Object& bubble = Element(engine, ("chatBubble" + std::to_string(i)).c_str(), chat, l);
      AddImage(bubble, {1, 1, 1, 0.82f}, 30);
      Object& line =
          Element(engine, ("chatLine" + std::to_string(i)).c_str(), bubble, Fill({24, 4}));
      // Left empty because the director's Start gives each line its first comment.
      auto& text = AddLabel(line, "", 36, TextAnchor::MiddleLeft);
      text.color = {0.30f, 0.16f, 0.34f, 1};
      text.wrap = false;
      // Bubble and line are added as a pair, because the director uses one index for both vectors
      // when it changes the text of a bubble that wraps.
      director.chatBubbles.push_back(bubble.GetComponent<RectTransform>());
      director.chatLines.push_back(&text);
    }
  }

  // The hearts button.
  {
    Object& button = Element(engine, "heartsButton", root, Place({1, 0}, {-190, 660}, {290, 118}));
    AddImage(button, kPink, 59);
    // No action is attached here; the director adds its own listener in Start.
    director.heartsButton = &button.AddComponent<Button>();
    AddLabel(Element(engine, "heartsLabel", button, Fill()), "Send \xE2\x99\xA5", 46,
             TextAnchor::MiddleCenter, true);
  }

  // Stage progress: a rounded bar with a horizontal fill.
  {
    Object& stage = Element(engine, "stageLabel", root, Place({0.5f, 0}, {0, 470}, {900, 64}));
    auto& stageText = AddLabel(stage, "Stage 2 of 3", 44, TextAnchor::MiddleCenter, true);
    stageText.outline = true;
    stageText.outlineColor = {0.45f, 0.2f, 0.45f, 1};
    Object& bar = Element(engine, "progressBar", root, Place({0.5f, 0}, {0, 400}, {900, 58}));
    AddImage(bar, {1, 1, 1, 0.5f}, 29);
    Object& fill = Element(engine, "progressFill", bar, Fill({7, 7}));
    auto& fillImage = fill.AddComponent<RoundedImage>();
    fillImage.color = kPink;
    // The inset of 7 leaves a height of 58 - 14 = 44, so a radius of 22 gives the fill round ends
    // that follow those of the bar.
    fillImage.cornerRadius = 22;
    director.progressFill = &fillImage;
  }

  // Camera shake slider and its value.
  {
    Object& sliderObject =
        Element(engine, "shakeSlider", root, Place({0.5f, 0}, {-120, 250}, {640, 80}));
    AddImage(sliderObject, glm::vec4(0.0f));  // the whole row takes the pointer
    Object& track = Element(engine, "track", sliderObject, Place({0.5f, 0.5f}, {0, 0}, {640, 22}));
    // Makes the track follow the row's width. The size must be set again after this, because
    // sizeDelta now adds to the parent's width: the old 640 would make the track 1280 wide.
    track.GetComponent<RectTransform>()->SetAnchors({0, 0.5f}, {1, 0.5f});
    track.GetComponent<RectTransform>()->SetSizeDelta({0, 22});
    AddImage(track, {1, 1, 1, 0.55f}, 11);
    // Starts with no width; the slider receives this rect as fillRect and works out its extent
    // from the value.
    Object& fill = Element(engine, "fill", sliderObject, Place({0, 0.5f}, {0, 0}, {0, 22}));
    AddImage(fill, {0.62f, 0.45f, 1.0f, 1}, 11);
    Object& handle = Element(engine, "handle", sliderObject, Place({0, 0.5f}, {0, 0}, {64, 64}));
    AddImage(handle, kWhite, 32);
    auto& slider = sliderObject.AddComponent<Slider>();
    slider.minValue = 0;
    // A gain of 0 stops the handheld noise and 2 doubles it; the starting value of 1 lies in the
    // middle.
    slider.maxValue = 2;
    slider.interactable = true;
    slider.fillRect = fill.GetComponent<RectTransform>();
    slider.handleRect = handle.GetComponent<RectTransform>();
    // Set after the range and the two rects, so the value falls within its limits and both parts
    // are already known. No notification is needed, because the director reads the value itself in
    // Start.
    slider.SetValueWithoutNotify(1.0f);
    director.shakeSlider = &slider;
    Object& value = Element(engine, "shakeLabel", root, Place({0.5f, 0}, {330, 250}, {240, 70}));
    // The same wording and single decimal that ApplyShake writes, so the text doesn't change when
    // the director starts.
    director.shakeLabel = &AddLabel(value, "shake 1.0", 42, TextAnchor::MiddleLeft);
  }

  // Interface particles: hearts from the button, and confetti now and then.
  {
    // Covers the whole canvas, because the hearts start at a point the director passes in, the
    // centre of the button, and not at this element's own place.
    Object& hearts = Element(engine, "heartBurst", root, Fill());
    auto& ps = hearts.AddComponent<ParticleSystem>();
    ps.space = ParticleSpace::Ui;
    ps.sprite = ParticleSprite::Heart;
    // With no steady rate and no bursts, hearts appear only when the director calls EmitAt.
    ps.rateOverTime = 0;
    ps.looping = true;
    ps.shape = ParticleShape::Cone;
    ps.shapeAngle = 35;
    ps.startLifetime = {1.2f, 1.9f};
    ps.startSpeed = {380, 720};
    ps.startSize = {46, 84};
    ps.startRotation = {-20, 20};
    ps.startColorA = {1.0f, 0.35f, 0.55f, 1};
    ps.startColorB = {1.0f, 0.62f, 0.78f, 1};
    // Weak against the start speeds: even without drag, a heart sent straight up at 520 would
    // climb for two seconds, longer than the longest lifetime of 1.9.
    ps.gravity = {0, -260, 0};
    ps.drag = 0.6f;
    ps.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    ps.sizeOverLifetime.keys = {{0, 0.5f}, {0.15f, 1.1f}, {1, 0.8f}};
    ps.seed = 11;
    director.heartBurst = &ps;

    Object& confetti = Element(engine, "confetti", root, Place({0.5f, 1}, {0, -260}, {10, 10}));
    auto& cs = confetti.AddComponent<ParticleSystem>();
    cs.space = ParticleSpace::Ui;
    cs.sprite = ParticleSprite::Square;
    cs.rateOverTime = 0;
    cs.looping = true;
    // The loop length sets the rhythm: the rate is zero, so confetti comes from the one burst
    // entry, replayed each time the seven seconds start over.
    cs.duration = 7;
    cs.bursts = {{0.3f, 36, 1, 0.1f}};
    cs.shape = ParticleShape::Cone;
    cs.shapeAngle = 70;
    cs.startLifetime = {2.0f, 3.0f};
    cs.startSpeed = {500, 950};
    cs.startSize = {18, 30};
    cs.startRotation = {0, 360};
    cs.angularVelocity = {-360, 360};
    cs.startColorA = {0.55f, 0.8f, 1.0f, 1};
    cs.startColorB = {1.0f, 0.55f, 0.75f, 1};
    // Much stronger than for the hearts: a piece thrown straight up at 900 turns within a second,
    // so the confetti falls for much of its life.
    cs.gravity = {0, -900, 0};
    cs.drag = 1.0f;
    cs.colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {0.8f, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
    cs.seed = 5;
  }
}

}  // namespace

// Hands over the builder function without running it, so the scene's objects don't exist until the
// scene manager builds the scene by this name.
void RegisterShowcaseScene() {
  SceneManager::Register("showcase", SceneManager::SimpleBuilder(BuildShowcase));
}

}  // namespace content
