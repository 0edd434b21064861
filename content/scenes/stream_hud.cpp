// The stream HUD of a level scene.
#include "content/scenes/stream_hud.h"

#include <array>
#include <cstddef>
#include <string>

#include "content/art/hud_art.h"
#include "content/procedural/pixels.h"
#include "content/scenes/busy_hint.h"
#include "content/scenes/hud_decor.h"
#include "content/scenes/hud_play_guard.h"
#include "content/scenes/sound_switch.h"
#include "content/scenes/ui_build.h"
#include "game/hud/canvas_controller.h"
#include "game/hud/scale_up_down.h"
#include "game/hud/shake.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/particles.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace content {
namespace {

using namespace content::ui;

const glm::vec4 kWhite = Hex(0xFFFFFF);
const glm::vec4 kInk = Hex(0x3A1C34);
const glm::vec4 kGlass = Hex(0x1A0F1F, 0.42f);

// The end card's three backgrounds (a pattern of two colours each) and its three ribbons.
using CardColors = std::array<std::array<glm::vec4, 2>, 3>;
using RibbonColors = std::array<glm::vec4, 3>;
const CardColors& EndCardColors() {
  static const CardColors colors{{{Hex(0xFFE0EE), Hex(0xFFB3D6)},
                                  {Hex(0xE6DBFF), Hex(0xB9A4FF)},
                                  {Hex(0xD9FFF4), Hex(0x9FE6D8)}}};
  return colors;
}
const RibbonColors& EndRibbonColors() {
  static const RibbonColors colors{Hex(0xFF4F9A), Hex(0x9B4DFF), Hex(0x19C3A6)};
  return colors;
}

TextStyle Style(float size, glm::vec4 color = Hex(0xFFFFFF), bool outline = false,
                gs::TextAnchor align = gs::TextAnchor::MiddleCenter) {
  TextStyle s;
  s.size = size;
  s.color = color;
  s.outline = outline;
  s.alignment = align;
  return s;
}

// Makes OBJECT breathe endlessly up to SCALE, one breath every PERIOD seconds.
void Breathe(gs::Object& object, float scale, float period) {
  auto& breath = object.AddComponent<glam::ScaleUpDown>();
  breath.numberOfLoops = -1;
  breath.endScaleValue = scale;
  breath.duration = period;
}

// A coin image in the gold look and a gem image in the gem look, in the same place; each goes
// into its look's list so the HUD's currency switch swaps them.
void CurrencyIcon(gs::Engine& e, glam::CanvasController& hud, const std::string& name,
                  gs::Object& parent, const gs::RectLayout& layout) {
  gs::Image& coin = Image(e, name + "Coin", parent, layout, Hex(0xFFFFFF), art::CoinIcon());
  gs::Image& gem = Image(e, name + "Gem", parent, layout, Hex(0xFFFFFF), art::GemIcon());
  coin.raycastTarget = false;
  gem.raycastTarget = false;
  gem.gameObject().SetActive(false);
  hud.goldObjects.push_back(&coin.gameObject());
  hud.gemObjects.push_back(&gem.gameObject());
}

// A rounded dark-glass badge with an icon and a number label; the badge is the label's parent.
gs::Text& CounterBadge(gs::Engine& e, gs::Object& parent, const std::string& badgeName,
                       const std::string& labelName, glm::vec2 position, gs::TexturePtr icon,
                       glm::vec4 iconTint) {
  gs::Object& badge = Element(e, badgeName, parent, At(kTopRight, position, {270, 84}));
  Image(e, badgeName + "Back", badge, Stretched(), kGlass, nullptr, 42);
  Image(e, badgeName + "Icon", badge, At(kLeft, {14, 0}, {60, 60}), iconTint, std::move(icon));
  gs::Text& label = Label(e, labelName, badge, At(kLeft, {84, 0}, {176, 70}), "0",
                          Style(42, kWhite, false, gs::TextAnchor::MiddleLeft));
  label.wrap = false;
  return label;
}

// Moves OBJECT's pivot to its middle without moving its rectangle, so a pulse grows it evenly
// instead of down over what lies below it.
void PulseFromCentre(gs::Object& object) {
  auto* rt = object.GetComponent<gs::RectTransform>();
  const glm::vec2 pivot = rt->pivot();
  const glm::vec2 size = rt->sizeDelta();
  rt->SetPivot({0.5f, 0.5f});
  rt->SetAnchoredPosition(rt->anchoredPosition() + (glm::vec2(0.5f) - pivot) * size);
}

gs::ParticleSystem& Hearts(gs::Engine& e, gs::Object& parent) {
  gs::Object& o = Element(e, "heartBurstParticle", parent, At(kBottomRight, {-88, 940}, {10, 10}));
  auto& p = o.AddComponent<gs::ParticleSystem>();
  p.space = gs::ParticleSpace::Ui;
  p.playOnAwake = false;
  p.looping = true;
  p.duration = 1.0f;
  p.rateOverTime = 18.0f;
  p.bursts = {{0.0f, 6, 1, 0.1f}};
  p.startLifetime = {1.4f, 2.1f};
  p.startSpeed = {260.0f, 380.0f};
  p.startSize = {44.0f, 76.0f};
  p.startRotation = {-20.0f, 20.0f};
  p.angularVelocity = {-30.0f, 30.0f};
  p.startColorA = Hex(0xFF3D7F);
  p.startColorB = Hex(0xFFB3D1);
  p.shape = gs::ParticleShape::Cone;
  p.shapeAngle = 22.0f;
  p.shapeDirection = {0, 1, 0};
  p.gravity = {-40.0f, 30.0f, 0.0f};
  p.drag = 0.4f;
  p.sprite = gs::ParticleSprite::Heart;
  p.colorOverLifetime.keys = {
      {0.0f, {1, 1, 1, 0}}, {0.1f, {1, 1, 1, 1}}, {0.7f, {1, 1, 1, 0.9f}}, {1.0f, {1, 1, 1, 0}}};
  p.sizeOverLifetime.keys = {{0.0f, 0.4f}, {0.15f, 1.1f}, {1.0f, 0.8f}};
  p.seed = 7;
  return p;
}

gs::ParticleSystem& Confetti(gs::Engine& e, gs::Object& parent, const std::string& name,
                             glm::vec2 anchor, glm::vec2 position, glm::vec3 direction,
                             std::uint64_t seed) {
  gs::Object& o = Element(e, name, parent, At(anchor, position, {10, 10}));
  auto& p = o.AddComponent<gs::ParticleSystem>();
  p.space = gs::ParticleSpace::Ui;
  p.playOnAwake = true;
  p.looping = true;
  p.duration = 2.0f;
  p.rateOverTime = 26.0f;
  p.bursts = {{0.0f, 60, 1, 0.1f}};
  p.startLifetime = {2.4f, 3.6f};
  p.startSpeed = {700.0f, 1300.0f};
  p.startSize = {18.0f, 34.0f};
  p.startRotation = {0.0f, 360.0f};
  p.angularVelocity = {-360.0f, 360.0f};
  p.startColorA = Hex(0xFF4F9A);
  p.startColorB = Hex(0x3DF2FF);
  p.shape = gs::ParticleShape::Cone;
  p.shapeAngle = 28.0f;
  p.shapeDirection = direction;
  p.gravity = {0.0f, -900.0f, 0.0f};
  p.drag = 1.6f;
  p.sprite = seed % 2 ? gs::ParticleSprite::Square : gs::ParticleSprite::Star;
  p.colorOverLifetime.keys = {{0.0f, {1, 1, 1, 1}}, {0.85f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}};
  p.seed = seed;
  return p;
}

}  // namespace

bool MakeHudArtPiece(std::size_t piece) {
  const std::size_t ribbons = EndRibbonColors().size(), cards = EndCardColors().size();
  if (piece < ribbons) {
    art::RibbonTexture(EndRibbonColors()[piece]);
  } else if (piece < ribbons + cards) {
    const auto& card = EndCardColors()[piece - ribbons];
    art::CardPattern(card[0], card[1]);
  } else if (piece == ribbons + cards) {
    art::HandImage();
  } else if (piece == ribbons + cards + 1) {
    for (auto icon : {&art::HeartIcon, &art::EyeIcon, &art::CoinIcon, &art::GemIcon,
                      &art::CommentIcon, &art::ShareIcon, &art::GiftIcon, &art::StarIcon})
      icon();
  } else {
    return false;
  }
  return true;
}

HudParts BuildStreamHud(gs::Engine& e, const SceneLook& look) {
  HudParts parts;
  gs::Object& canvasObject = e.CreateObject("HUD Canvas");
  canvasObject.AddComponent<gs::Canvas>();
  gs::Object& root = Element(e, "HUD", canvasObject, Stretched());
  auto& hud = root.AddComponent<glam::CanvasController>();
  parts.hud = &hud;
  // A level change shows the loading screen (the next set is built meanwhile).
  hud.loadWithLoadingScreen = true;
  const glm::vec4 accent = look.hudAccent;

  // ---- stream chrome, always on screen
  // The shades behind the top and bottom chrome go away with the chat while the player works.
  gs::Image& topShade = Image(e, "topShade", root, At(kTop, {0, 0}, {1080, 420}), kWhite,
                              art::Gradient(Hex(0x12081A, 0.0f), Hex(0x12081A, 0.5f)));
  gs::Image& bottomShade = Image(e, "bottomShade", root, At(kBottom, {0, 0}, {1080, 620}), kWhite,
                                 art::Gradient(Hex(0x12081A, 0.55f), Hex(0x12081A, 0.0f)));
  topShade.gameObject().AddComponent<gs::CanvasGroup>();
  bottomShade.gameObject().AddComponent<gs::CanvasGroup>();
  gs::Object& streamer = Element(e, "streamerBadge", root, At(kTopLeft, {28, -44}, {520, 112}));
  Image(e, "streamerBack", streamer, Stretched(), kGlass, nullptr, 56);
  Image(e, "avatar", streamer, At(kLeft, {8, 0}, {96, 96}), kWhite,
        art::AvatarIcon(Hex(0x7A3F2A), Mix(accent, kWhite, 0.35f)));
  Label(e, "streamerName", streamer, At(kTopLeft, {116, -10}, {290, 50}), look.streamer,
        Style(34, kWhite, false, gs::TextAnchor::MiddleLeft))
      .wrap = false;
  Label(e, "streamerTitle", streamer, At(kBottomLeft, {116, 10}, {290, 42}), "makeup live",
        Style(28, Hex(0xFFD6EA), false, gs::TextAnchor::MiddleLeft));
  gs::Object& live = Element(e, "liveBadge", streamer, At(kRight, {-14, 0}, {104, 56}));
  Image(e, "liveBack", live, Stretched(), Hex(0xFF2D55), nullptr, 14);
  Label(e, "liveText", live, Stretched(), "LIVE", Style(34));
  Breathe(live, 1.05f, 1.1f);

  hud.viewerCountText =
      &CounterBadge(e, root, "viewerBadge", "viewerCountText", {-28, -44}, art::EyeIcon(), kWhite);
  hud.donateCountText = &CounterBadge(e, root, "donateBadge", "donateCountText", {-28, -140},
                                      art::CoinIcon(), kWhite);
  // The level pill and the stage bar sit in the top-left corner under the streamer's badge, where
  // neither the face (seen whole in body stages) nor a paint target ever is.
  gs::Object& levelBadge = Element(e, "levelBadge", root, At(kTopLeft, {22, -170}, {172, 56}));
  Image(e, "levelBack", levelBadge, Stretched(), WithAlpha(accent, 0.92f), nullptr, 28);
  hud.levelText = &Label(e, "levelText", levelBadge, Stretched(), "LEVEL 1", Style(30));

  // ---- the in-level interface, shown at the tap to start
  gs::Object& inLevel = Element(e, "inLevelUIParent", root, Stretched());
  inLevel.SetActive(false);
  hud.inLevelUIParent = &inLevel;
  // The segments keep the controller's spacing; the whole bar is drawn at a quarter of its size.
  gs::Object& bar = Element(e, "stageBar", inLevel, At(kTopLeft, {22, -238}, {700, 72}));
  bar.transform().SetLocalScale(glm::vec3(0.246f));
  Image(e, "stageBarBack", bar, Stretched(), kGlass, nullptr, 36);
  for (int i = 0; i < 5; ++i) {
    std::string n = std::to_string(i);
    gs::Object& seg = Element(e, "stage" + n, bar, Centered({125.0f * (i - 2), 0}, {112, 40}));
    Image(e, "stageSlot" + n, seg, Stretched(), Hex(0xFFFFFF, 0.22f), nullptr, 20);
    auto& bg = Element(e, "stageFillBG" + n, seg, Stretched()).AddComponent<gs::RoundedImage>();
    bg.color = Hex(0xFFFFFF, 0.92f);
    bg.cornerRadius = 20;
    bg.fillAmount = 0.0f;
    bg.raycastTarget = false;
    auto& fill =
        Element(e, "stageFill" + n, seg, Stretched({3, 3, 3, 3})).AddComponent<gs::RoundedImage>();
    fill.color = kWhite;
    fill.sprite = art::Gradient(accent, Mix(accent, kWhite, 0.4f));
    fill.cornerRadius = 17;
    fill.fillAmount = 0.0f;
    fill.raycastTarget = false;
    seg.SetActive(false);
    hud.stageParentList.push_back(seg.GetComponent<gs::RectTransform>());
    hud.stageFillBGList.push_back(&bg);
    hud.stageFillList.push_back(&fill);
  }
  // The live chat.
  gs::Object& chat = Element(e, "chatFeed", inLevel, At(kBottomLeft, {30, 300}, {760, 300}));
  chat.AddComponent<gs::CanvasGroup>();
  auto& feed = chat.AddComponent<ChatFeed>();
  for (int i = 0; i < 5; ++i) {
    gs::Text& line =
        Label(e, "chatLine" + std::to_string(i), chat, At(kBottomLeft, {0, 56.0f * i}, {760, 54}),
              "", Style(32, Hex(0xFFFFFF, 1.0f - 0.14f * i), true, gs::TextAnchor::MiddleLeft));
    line.outlineWidth = 3;
    line.outlineColor = Hex(0x1A0A18, 0.8f);
    line.wrap = false;
    feed.lines.push_back(&line);
  }

  // ---- the order card (shown while colours are picked)
  gs::Object& orderPanel = Element(e, "orderTextParent", root, At(kTop, {0, -340}, {900, 250}));
  orderPanel.SetActive(false);
  gs::Object& orderCard = Element(e, "orderCard", orderPanel, Stretched());
  Image(e, "orderCardShadow", orderCard, Stretched({-6, -14, -6, 2}), Hex(0x2A0A22, 0.25f), nullptr,
        46);
  Image(e, "orderCardBack", orderCard, Stretched(), kWhite, nullptr, 44);
  Image(e, "orderCardBand", orderCard, At(kTop, {0, 0}, {900, 60}), WithAlpha(accent, 0.95f),
        nullptr, 30);
  Label(e, "orderTitle", orderCard, At(kTop, {0, -2}, {860, 56}), "the chat wants...", Style(34));
  parts.orderText =
      &Label(e, "orderText", orderCard, At(kTop, {0, -66}, {860, 90}), "", Style(58, kInk, false));
  gs::Object& dots = Element(e, "orderSwatches", orderCard, At(kBottom, {0, 16}, {860, 68}));
  auto& swatches = dots.AddComponent<OrderSwatches>();
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i);
    OrderSwatches::Dot dot;
    dot.root = &Element(e, "orderSwatch" + n, dots, Centered({0, 0}, {250, 68}));
    // A dark rim, a thin white gap, then the colour: white reads on the white card.
    Image(e, "orderSwatchRing" + n, *dot.root, At(kLeft, {0, 0}, {64, 64}), kInk, nullptr, 32);
    Image(e, "orderSwatchGap" + n, *dot.root, At(kLeft, {5, 0}, {54, 54}), kWhite, nullptr, 27);
    dot.fill = &Image(e, "orderSwatchFill" + n, *dot.root, At(kLeft, {8, 0}, {48, 48}), kWhite,
                      nullptr, 24);
    gs::Image& tick = Image(e, "orderSwatchTick" + n, dot.fill->gameObject(),
                            Centered({0, 0}, {36, 36}), kWhite, art::StarIcon());
    dot.tick = &tick.gameObject();
    dot.tick->SetActive(false);
    dot.name = &Label(e, "orderSwatchName" + n, *dot.root, At(kLeft, {74, 0}, {176, 60}), "",
                      Style(34, kInk, false, gs::TextAnchor::MiddleLeft));
    dot.name->wrap = false;
    dot.root->SetActive(false);
    swatches.dots.push_back(dot);
  }

  // ---- the big opening comment
  gs::Object& bubble = Element(e, "commentBig", root, At(kBottomLeft, {36, 330}, {840, 250}));
  Image(e, "commentBigShadow", bubble, Stretched({-4, -12, -4, 0}), Hex(0x2A0A22, 0.3f), nullptr,
        60);
  Image(e, "commentBigBack", bubble, Stretched(), kWhite, nullptr, 56);
  Image(e, "commentBigAvatar", bubble, At(kLeft, {22, 6}, {150, 150}), kWhite,
        art::AvatarIcon(Hex(0x7A3F2A), Mix(accent, kWhite, 0.35f)));
  Label(e, "commentBigName", bubble, At(kTopLeft, {196, -18}, {600, 50}), look.streamer,
        Style(34, accent, false, gs::TextAnchor::MiddleLeft));
  parts.startComment = &Label(e, "startComment", bubble, At(kTopLeft, {196, -70}, {620, 160}), "",
                              Style(42, kInk, false, gs::TextAnchor::UpperLeft));
  parts.startComment->bold = false;
  hud.commentBig = &bubble;
  hud.commentCountText =
      &Label(e, "commentCountText", bubble, At(kBottomRight, {-30, 12}, {200, 40}), "0",
             Style(28, Hex(0xB07AA8), false, gs::TextAnchor::MiddleRight));

  // ---- the hand that holds the brush
  gs::Object& hand = Element(e, "handImage", root, At(kCenter, {0, 0}, {330, 330}));
  hand.GetComponent<gs::RectTransform>()->SetPivot({0.2f, 0.8f});
  Image(e, "handSprite", hand, Stretched(), kWhite, art::HandImage());
  hand.SetActive(false);
  parts.handImage = hand.GetComponent<gs::RectTransform>();

  // ---- the end panel
  // A light veil (it still takes every tap) and a card in the lower part of the screen, so the
  // finished look stays in view above it; the confetti flies between the two, behind the card.
  gs::Object& panel = Element(e, "endPanel", root, Stretched());
  auto& dim = Image(e, "endDim", panel, Stretched(), kWhite,
                    art::Gradient(Hex(0x12061A, 0.55f), Hex(0x12061A, 0.0f)));
  dim.raycastTarget = true;
  gs::Object& confetti = Element(e, "confettiesParent", panel, Stretched());
  Confetti(e, confetti, "confettiLeft", kBottomLeft, {-20, 700},
           glm::normalize(glm::vec3(0.6f, 1, 0)), 11);
  Confetti(e, confetti, "confettiRight", kBottomRight, {20, 700},
           glm::normalize(glm::vec3(-0.6f, 1, 0)), 12);
  // From under the top badges it rains down the sides, leaving the face above the card and the
  // badges clear.
  Confetti(e, confetti, "confettiTopLeft", kTopLeft, {60, -300},
           glm::normalize(glm::vec3(0.12f, -1, 0)), 13)
      .shapeAngle = 14.0f;
  Confetti(e, confetti, "confettiTopRight", kTopRight, {-60, -300},
           glm::normalize(glm::vec3(-0.12f, -1, 0)), 14)
      .shapeAngle = 14.0f;
  confetti.SetActive(false);
  hud.confettiesParent = &confetti;
  gs::Object& card = Element(e, "endCard", panel, At(kBottom, {0, 36}, {940, 1060}));
  const CardColors& cards = EndCardColors();
  for (int i = 0; i < 3; ++i) {
    gs::Object& bgObj = Element(e, "background" + std::to_string(i), card, Stretched());
    Image(e, "backgroundImage" + std::to_string(i), bgObj, Stretched(), kWhite,
          art::CardPattern(cards[i][0], cards[i][1]), 60);
    bgObj.SetActive(i == 0);
    hud.backgrounds.push_back(&bgObj);
  }
  const RibbonColors& ribbonColors = EndRibbonColors();
  for (int i = 0; i < 3; ++i) {
    gs::Object& r = Element(e, "ribbon" + std::to_string(i), card, At(kTop, {0, 110}, {980, 306}));
    Image(e, "ribbonImage" + std::to_string(i), r, Stretched(), kWhite,
          art::RibbonTexture(ribbonColors[i]));
    r.SetActive(i == 0);
    hud.ribbons.push_back(&r);
  }
  hud.endText =
      &Label(e, "endText", card, At(kTop, {0, 40}, {760, 130}), "YOU WIN", Style(96, kWhite, true));
  hud.endText->outlineWidth = 6;
  gs::Text& subtitle = Label(e, "endSubtitle", card, At(kTop, {0, -168}, {800, 56}), "what a show!",
                             Style(44, kInk));
  gs::Object& stars = Element(e, "endStars", card, At(kTop, {0, -228}, {420, 120}));
  stars.AddComponent<glam::Shake>();
  for (int i = 0; i < 3; ++i)
    Image(e, "endStar" + std::to_string(i), stars,
          Centered({-130.0f + 130 * i, i == 1 ? 14.0f : 0.0f}, glm::vec2(i == 1 ? 120.0f : 96.0f)),
          kWhite, art::StarIcon());
  // Viewers and donations side by side, each caption above its number. Each number's group is
  // narrow and pulses from its middle, so at twice its size it still stays on its half of the
  // card.
  Label(e, "viewersCaption", card, At(kTop, {-220, -346}, {400, 50}), "VIEWERS",
        Style(36, Hex(0x9A4A86)));
  gs::Object& subGroup = Element(e, "subEndCount", card, At(kTop, {-220, -440}, {250, 96}));
  PulseFromCentre(subGroup);
  Image(e, "subEndIcon", subGroup, At(kLeft, {0, 0}, {58, 58}), Hex(0x7A3CFF), art::EyeIcon());
  hud.subEndCountText = &Label(e, "subEndCountText", subGroup, At(kLeft, {64, 0}, {186, 96}), "0",
                               Style(66, kInk, false, gs::TextAnchor::MiddleLeft));
  hud.subEndCountText->wrap = false;
  Label(e, "donationsCaption", card, At(kTop, {220, -346}, {400, 50}), "DONATIONS",
        Style(36, Hex(0x9A4A86)));
  gs::Object& donateGroup = Element(e, "donateEndCount", card, At(kTop, {220, -440}, {250, 96}));
  PulseFromCentre(donateGroup);
  Image(e, "donateEndIcon", donateGroup, At(kLeft, {0, 0}, {58, 58}), kWhite, art::CoinIcon());
  hud.donateEndCountText =
      &Label(e, "donateEndCountText", donateGroup, At(kLeft, {64, 0}, {186, 96}), "$0",
             Style(66, kInk, false, gs::TextAnchor::MiddleLeft));
  hud.donateEndCountText->wrap = false;
  glam::CanvasController* controller = &hud;

  // What the show earned, and the two ways to collect it (a win shows them with the panel).
  gs::Object& rewardBadge = Element(e, "rewardBadge", card, At(kTop, {0, -580}, {330, 96}));
  Image(e, "rewardBack", rewardBadge, Stretched(), Hex(0x3A1C34, 0.85f), nullptr, 48);
  CurrencyIcon(e, hud, "rewardIcon", rewardBadge, At(kLeft, {14, 0}, {76, 76}));
  hud.countText = &Label(e, "countText", rewardBadge, At(kLeft, {104, 0}, {210, 90}), "0",
                         Style(64, Hex(0xFFD34D), false, gs::TextAnchor::MiddleLeft));
  hud.countText->wrap = false;
  rewardBadge.SetActive(false);
  gs::Object& collectRow = Element(e, "collectRow", card, At(kTop, {0, -702}, {840, 130}));
  auto& collect = PillButton(
      e, "collectButton", collectRow, Centered({-212, 0}, {396, 124}), Hex(0xFFB020), "COLLECT",
      [controller] { controller->CollectButtonTapped(); }, 50);
  CurrencyIcon(e, hud, "collectIcon", collect.gameObject(), At(kLeft, {14, 0}, {72, 72}));
  // The label moves right of the icon.
  if (auto* label = collect.gameObject().GetComponentInChildren<gs::Text>())
    label->gameObject().GetComponent<gs::RectTransform>()->Stretch({72, 0, 0, 0});
  Breathe(collect.gameObject(), 1.05f, 1.2f);
  auto& doubleCollect = PillButton(
      e, "doubleCollectButton", collectRow, Centered({212, 0}, {396, 124}), Hex(0xB04DFF),
      "COLLECT x2", [controller] { controller->DoubleCollectButtonTapped(); }, 50);
  Breathe(doubleCollect.gameObject(), 1.05f, 1.2f);
  collectRow.SetActive(false);

  auto& next = PillButton(
      e, "winButton", card, At(kTop, {0, -872}, {520, 150}), Hex(0x2FCB5A), "NEXT",
      [controller] { controller->NextButtonTapped(); }, 72);
  Breathe(next.gameObject(), 1.04f, 1.1f);
  next.gameObject().SetActive(false);
  hud.winButton = &next.gameObject();
  auto& retry = PillButton(
      e, "loseButton", card, At(kTop, {0, -702}, {560, 150}), Hex(0xFF8A1F), "TRY AGAIN",
      [controller] { controller->TryAgainButtonTapped(); }, 64);
  retry.gameObject().SetActive(false);
  hud.loseButton = &retry.gameObject();

  auto& decor = panel.AddComponent<EndPanelDecor>();
  decor.hud = &hud;
  decor.subtitle = &subtitle;
  decor.stars = &stars;
  decor.rewardBadge = &rewardBadge;
  decor.collectRow = &collectRow;
  panel.SetActive(false);
  hud.endPanel = &panel;

  // ---- the player's total: a wallet badge at the top of the screen that the icons fly into, shown
  // before the show starts (so a player sees what they have) and with the end panel (above the
  // confetti, so the number stays readable). Its coin (goldStat) or
  // gem (gemStat) is the target, and the image inside each is the template of one flying icon.
  gs::Object& wallet = Element(e, "walletBadge", root, At(kTop, {0, -262}, {360, 100}));
  Image(e, "walletBack", wallet, Stretched(), Hex(0x1A0F1F, 0.8f), nullptr, 55);
  Image(e, "walletRim", wallet, Stretched({4, 4, 4, 4}), Hex(0xFFD34D, 0.18f), nullptr, 51);
  // Pivots in the middle: the icons fly to the centre of the coin or gem.
  gs::Object& goldStat = Element(e, "goldStat", wallet, At(kLeft, {56, 0}, {84, 84}));
  gs::Object& gemStat = Element(e, "gemStat", wallet, At(kLeft, {56, 0}, {84, 84}));
  goldStat.GetComponent<gs::RectTransform>()->SetPivot({0.5f, 0.5f});
  gemStat.GetComponent<gs::RectTransform>()->SetPivot({0.5f, 0.5f});
  hud.goldIcon =
      &Image(e, "goldIcon", goldStat, Centered({0, 0}, {84, 84}), Hex(0xFFFFFF), art::CoinIcon());
  hud.gemIcon =
      &Image(e, "gemIcon", gemStat, Centered({0, 0}, {84, 84}), Hex(0xFFFFFF), art::GemIcon());
  hud.goldIcon->raycastTarget = false;
  hud.gemIcon->raycastTarget = false;
  hud.goldStat = &goldStat;
  hud.gemStat = &gemStat;
  hud.goldObjects.push_back(&goldStat);
  hud.goldObjects.push_back(&hud.goldIcon->gameObject());
  hud.gemObjects.push_back(&gemStat);
  hud.gemObjects.push_back(&hud.gemIcon->gameObject());
  gemStat.SetActive(false);  // the gold look is on at the start
  hud.gemIcon->gameObject().SetActive(false);
  hud.totalValueText = &Label(e, "totalValueText", wallet, At(kLeft, {118, 0}, {230, 96}), "0",
                              Style(60, Hex(0xFFFFFF), false, gs::TextAnchor::MiddleLeft));
  hud.totalValueText->wrap = false;
  wallet.AddComponent<glam::Shake>();
  decor.wallet = &wallet;

  // ---- the full-screen tap to start, on top of everything
  gs::Object& tap = Element(e, "tapToStartButton", root, Stretched());
  auto& catcher = tap.AddComponent<gs::Image>();
  catcher.color = Hex(0x000000, 0.004f);
  catcher.raycastTarget = true;
  gs::Object* walletObject = &wallet;
  tap.AddComponent<gs::Button>().AddListener([controller, walletObject] {
    walletObject->SetActive(false);  // the show takes the top of the screen
    controller->TappedToStart();
  });
  gs::Text& tapText = Label(e, "tapToStartText", tap, At(kBottomLeft, {36, 640}, {840, 130}),
                            "TAP TO START", Style(86, kWhite, true));
  tapText.outlineWidth = 6;
  tapText.outlineColor = Mix(accent, Hex(0x200818), 0.5f);
  Breathe(tapText.gameObject(), 1.06f, 1.1f);
  gs::Object& finger = Element(e, "tapHint", tap, At(kBottomLeft, {516, 560}, {150, 150}));
  Image(e, "tapHintHand", finger, Stretched(), kWhite, art::HandImage());
  finger.AddComponent<Bob>();
  hud.tapToStartButton = &tap;

  // ---- the right column: hearts (the burst rises from here), comments, share, gift. It lies over
  // the tap to start, so a tap on one of its buttons is that button's and never starts the show;
  // it stands aside while the player works.
  gs::Object& column = Element(e, "sideColumn", root, Stretched());
  column.AddComponent<gs::CanvasGroup>();
  gs::ParticleSystem& hearts = Hearts(e, column);
  hud.heartBurstParticle = &hearts;
  struct Side {
    const char* name;
    gs::TexturePtr icon;
    const char* count;
    float y;
  };
  const Side side[] = {{"heartButton", art::HeartIcon(), "0", 880},
                       {"commentImageDefault", art::CommentIcon(), "0", 740},
                       {"shareButton", art::ShareIcon(), "share", 600},
                       {"giftButton", art::GiftIcon(), "gift", 460}};
  for (const Side& s : side) {
    gs::Object& o = Element(e, s.name, column, At(kBottomRight, {-34, s.y - 50}, {116, 140}));
    gs::Image& back = Image(e, std::string(s.name) + "Back", o, At(kTop, {0, 0}, {108, 108}),
                            Hex(0x1A0F1F, 0.35f), nullptr, 54);
    back.raycastTarget = true;
    Image(e, std::string(s.name) + "Icon", o, At(kTop, {0, -14}, {80, 80}), kWhite, s.icon);
    gs::Text& count = Label(e, std::string(s.name) + "Count", o, At(kBottom, {0, 0}, {140, 40}),
                            s.count, Style(30, kWhite, true));
    count.outlineWidth = 3;
    o.AddComponent<gs::Button>();
    auto& button = o.AddComponent<SideButton>();
    if (std::string(s.name) == "heartButton") {
      button.countLabel = &count;
      button.hearts = &hearts;
    }
    if (std::string(s.name) == "commentImageDefault") hud.commentImageDefault = &o;
  }
  // The sound switch tops the column: it stands aside with it while the player works.
  gs::Object& sound = Element(e, "soundButton", column, At(kBottomRight, {-38, 990}, {108, 108}));
  Image(e, "soundButtonBack", sound, Stretched(), Hex(0x1A0F1F, 0.35f), nullptr, 54).raycastTarget =
      true;
  sound.AddComponent<gs::Button>();
  sound.AddComponent<SoundSwitch>().icon =
      &Image(e, "soundButtonIcon", sound, Centered({0, 0}, {72, 72}), kWhite, nullptr);
  // ---- the pill that answers a tap made while a pick still plays out, between the top badges
  // and the order card (below the card lie the cans and the lenses)
  gs::Object& busy = Element(e, "busyHint", root, At(kTop, {0, -256}, {700, 80}));
  auto& busyGroup = busy.AddComponent<gs::CanvasGroup>();
  busyGroup.blocksRaycasts = false;
  Image(e, "busyHintBack", busy, Stretched(), Hex(0x1A0F1F, 0.72f), nullptr, 48).raycastTarget =
      false;
  auto& hint = busy.AddComponent<BusyHint>();
  hint.label = &Label(e, "busyHintText", busy, Stretched({24, 0, 24, 0}), "", Style(40, kWhite));
  hint.group = &busyGroup;

  auto& guard = root.AddComponent<PlayAreaGuard>();
  guard.hud = &hud;
  guard.hideWhilePlaying = {&column, &chat, &topShade.gameObject(), &bottomShade.gameObject()};
  auto* levelRect = levelBadge.GetComponent<gs::RectTransform>();
  auto* barRect = bar.GetComponent<gs::RectTransform>();
  guard.movedInBodyStages = {
      {levelRect, levelRect->layout(), At(kBottomLeft, {22, 70}, levelRect->sizeDelta())},
      {barRect, barRect->layout(), At(kBottomLeft, {22, 30}, barRect->sizeDelta())}};
  return parts;
}

}  // namespace content
