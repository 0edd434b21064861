// Pointer events of the interface: hit-testing order, event-trigger entries, buttons, drags,
// hover, sliders, and what hidden or masked elements do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace gs {
namespace {

using testing::Centered;

// Checks who receives the pointer: which graphic a point hits, which trigger callbacks run and in
// what order, and how buttons and sliders react. The hit tests ask the UI service directly, while
// the others send one input frame after another and then read a log, a counter or a value. A hold
// or release refers back to the press before it, so the order of the calls is part of each test.
// The screen is 540x960 with a canvas scale of 0.5, so 400 units cover 200 pixels and (270, 480)
// is the centre.
class HitTest : public testing::UiTest {
 protected:
  UiService& ui() { return engine.Service<UiService>(); }
  // Returns the object that owns the hit graphic so that tests can compare addresses; null means
  // that no graphic was hit.
  Object* HitAt(glm::vec2 p) {
    Graphic* g = ui().Raycast(p);
    return g ? &g->gameObject() : nullptr;
  }
};

// The squares are 200, 100 and 50 pixels wide, so to the right of the centre they end at x = 370,
// 320 and 295. The probe at 310 leaves c, and the one at 350 leaves b as well.
TEST_F(HitTest, TheTopmostRaycastTargetWins) {
  Image& a = ImageElement("a", Centered({400, 400}));
  Image& b = ImageElement("b", Centered({200, 200}));  // later sibling: drawn over a
  Image& c = ImageElement("c", Centered({100, 100}), &b.gameObject());
  glm::vec2 centre(270, 480);
  EXPECT_EQ(HitAt(centre), &c.gameObject());
  EXPECT_EQ(HitAt({270 + 40, 480}), &b.gameObject());  // outside c, inside b
  EXPECT_EQ(HitAt({270 + 80, 480}), &a.gameObject());
  EXPECT_EQ(HitAt({10, 10}), nullptr);

  // No frame runs between a change and the next probe, so Raycast has to work from the current
  // state of the elements.
  c.raycastTarget = false;
  EXPECT_EQ(HitAt(centre), &b.gameObject());
  b.gameObject().SetActive(false);  // hides b and its child
  EXPECT_EQ(HitAt(centre), &a.gameObject());
  b.gameObject().SetActive(true);
  b.SetEnabled(false);  // a disabled graphic is not hit, its children still are
  c.raycastTarget = true;
  EXPECT_EQ(HitAt({270 + 40, 480}), &a.gameObject());
  EXPECT_EQ(HitAt(centre), &c.gameObject());
}

TEST_F(HitTest, CanvasGroupsMasksAndCanvasOrder) {
  Image& a = ImageElement("a", Centered({400, 400}));
  Object& group = Element("group", Centered({400, 400}));
  Image& inGroup = ImageElement("inGroup", Centered({200, 200}), &group);
  auto& cg = group.AddComponent<CanvasGroup>();
  EXPECT_EQ(HitAt({270, 480}), &inGroup.gameObject());
  // Takes the group's child out of hit-testing, so the point falls through to a, the earlier
  // sibling underneath.
  cg.blocksRaycasts = false;
  EXPECT_EQ(HitAt({270, 480}), &a.gameObject());
  cg.blocksRaycasts = true;

  // A mask clips its children: the part of the child outside the mask is not hit.
  group.AddComponent<RectMask>();
  // 100 units are 50 pixels, so the mask spans x 245 to 295 while the child still spans 220 to
  // 320. The probe at 310 lies between the two edges.
  group.GetComponent<RectTransform>()->SetSizeDelta({100, 100});
  EXPECT_EQ(HitAt({270, 480}), &inGroup.gameObject());
  EXPECT_EQ(HitAt({270 + 40, 480}), &a.gameObject());  // inside the child, outside the mask

  // A canvas with a higher sorting order is on top whatever the creation order.
  Object& overlayRoot = engine.CreateObject("overlay");
  auto& overlay = overlayRoot.AddComponent<Canvas>();
  Object& top = engine.CreateObject("top", &overlayRoot);
  AddRectTransform(top, Centered({50, 50}));
  top.AddComponent<Image>();
  Frame();
  EXPECT_EQ(HitAt({270, 480}), &top);
  // Counts from the next probe on, without a frame: the overlay now sorts below the fixture's
  // canvas although it was created later.
  overlay.sortingOrder = -1;
  EXPECT_EQ(HitAt({270, 480}), &inGroup.gameObject());
}

class EventTriggerTest : public testing::UiTest {
 protected:
  // The base SetUp has to run first, because ImageElement puts the target under the canvas made
  // there.
  void SetUp() override {
    UiTest::SetUp();
    Image& img = ImageElement("target", Centered({200, 200}));
    trigger = &img.gameObject().AddComponent<EventTrigger>();
  }
  // The label is copied into the callback, but the log is reached through the fixture, so
  // callbacks from several entries write into one sequence.
  EventCallback Record(std::string what) {
    return EventCallback([this, what](const PointerEventData&) { log.push_back(what); });
  }
  // Appends a separate entry even when the type is already listed, which lets a test split
  // PointerDown over two entries.
  void Add(EventTriggerType type, std::vector<EventCallback> callbacks) {
    trigger->triggers.push_back({type, std::move(callbacks)});
  }
  EventTrigger* trigger = nullptr;
  std::vector<std::string> log;
};

TEST_F(EventTriggerTest, EntriesOfTheEventTypeFireInListOrder) {
  Add(EventTriggerType::PointerDown, {Record("down1"), Record("down2")});
  Add(EventTriggerType::PointerClick, {Record("click")});
  Add(EventTriggerType::PointerDown, {Record("down3")});
  Add(EventTriggerType::PointerUp, {Record("up")});
  Press({270, 480});
  EXPECT_EQ(log, (std::vector<std::string>{"down1", "down2", "down3"}));
  // Up comes before click although the click entry was added first: list order counts only among
  // entries of the same type.
  Release({270, 480});
  EXPECT_EQ(log, (std::vector<std::string>{"down1", "down2", "down3", "up", "click"}));
}

TEST_F(EventTriggerTest, ReleasingElsewhereIsNoClickAndMissesNothingElse) {
  Add(EventTriggerType::PointerClick, {Record("click")});
  Add(EventTriggerType::PointerUp, {Record("up")});
  Press({270, 480});
  Release({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"up"}));  // up goes to the pressed element
  // Nothing lies under (10, 10), so a whole tap there leaves the log at its one entry.
  Tap({10, 10});
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(EventTriggerTest, DragsBeginPastTheThresholdAndEndOnRelease) {
  Add(EventTriggerType::BeginDrag, {Record("begin")});
  Add(EventTriggerType::Drag, {Record("drag")});
  Add(EventTriggerType::EndDrag, {Record("end")});
  std::vector<glm::vec2> positions;
  // A second Drag entry that records positions: the first event comes at (290, 480), the second at
  // (300, 500).
  trigger->triggers.push_back({EventTriggerType::Drag, {[&](const PointerEventData& d) {
                                 positions.push_back(d.position);
                               }}});
  Press({270, 480});
  Hold({275, 480});  // 5 px: still a press
  EXPECT_TRUE(log.empty());
  // 20 px from the press is past the threshold, so this single frame sends both begin and drag.
  Hold({290, 480});
  Hold({290, 480});  // no movement: no drag event
  Hold({300, 500});
  Release({300, 500});
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(positions[1], glm::vec2(300, 500));
}

TEST_F(EventTriggerTest, EventsBubbleToTheNearestHandlerAndCallbacksCanBeRemoved) {
  // A plain image on top of the trigger's element, as its child: events reach the trigger.
  ImageElement("icon", Centered({50, 50}), &trigger->gameObject());
  EventCallback keep = Record("a");
  EventCallback drop = Record("b");
  Add(EventTriggerType::PointerClick, {keep, drop});
  auto& cbs = trigger->triggers[0].callback;
  // The copy stored in the list still compares equal to drop, so the search finds it. Erasing
  // needs a match, since the end iterator can't be erased.
  cbs.erase(std::find(cbs.begin(), cbs.end(), drop));
  EXPECT_FALSE(Record("a") == keep) << "two callbacks made alike are still two callbacks";
  Tap({270, 480});
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(EventTriggerTest, HoverSendsEnterAndExit) {
  Add(EventTriggerType::PointerEnter, {Record("enter")});
  Add(EventTriggerType::PointerExit, {Record("exit")});
  // Without a press before it, Hold only places the pointer. The step from 270 to 271 stays inside
  // the target and so must not send a second enter.
  Hold({10, 10});
  Hold({270, 480});
  Hold({271, 480});
  Hold({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "exit"}));
}

class ButtonTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    image = &ImageElement("tapToStartButton", Centered({300, 120}));
    // Not plain white, so the check after the release shows that the image gets its own colour
    // back.
    image->color = glm::vec4(1.0f, 0.5f, 0.5f, 1.0f);
    button = &image->gameObject().AddComponent<Button>();
    button->AddListener([this] { ++taps; });
  }
  Image* image = nullptr;
  Button* button = nullptr;
  int taps = 0;
};

TEST_F(ButtonTest, TapCallsTheActionOnceAndPressTints) {
  Press({270, 480});
  EXPECT_TRUE(button->pressed());
  EXPECT_LT(image->color.r, 1.0f);
  EXPECT_EQ(taps, 0);
  Release({270, 480});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(image->color, glm::vec4(1.0f, 0.5f, 0.5f, 1.0f));
  // A tap within one frame (scripts do this) counts too.
  Pointer(true, true, true, {280, 490});
  EXPECT_EQ(taps, 2);
  button->interactable = false;
  Tap({270, 480});
  EXPECT_EQ(taps, 2);
}

TEST_F(ButtonTest, HiddenButtonsAndButtonsHiddenByTheirActionAreSafe) {
  // The button hides itself from inside its own click, and that tap must still be counted exactly
  // once.
  button->AddListener([this] { button->gameObject().SetActive(false); });
  Tap({270, 480});
  EXPECT_EQ(taps, 1);
  Tap({270, 480});  // hidden now
  EXPECT_EQ(taps, 1);
  button->gameObject().SetActive(true);
  Tap({270, 480});
  EXPECT_EQ(taps, 2);
}

TEST_F(ButtonTest, ADragThatGoesToAnotherHandlerCancelsTheClick) {
  // The button sits in a draggable panel (say, a scroll area).
  Object& panel = Element("panel", Centered({600, 600}));
  // The panel has no graphic of its own, so the press lands on the button's image. Being a child
  // of the panel is what lets the drag reach the panel's trigger.
  button->transform().SetParent(&panel, true);
  std::vector<std::string> log;
  auto& trigger = panel.AddComponent<EventTrigger>();
  trigger.triggers.push_back({EventTriggerType::BeginDrag, {[&] { log.push_back("begin"); }}});
  Press({270, 480});
  Hold({270, 520});
  Release({270, 520});
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(taps, 0);
}

class SliderTest : public testing::UiTest {};

TEST_F(SliderTest, ValueClampsAndMovesTheFill) {
  Object& bar = Element("slider", Centered({800, 40}));
  // Anchors at opposite corners with a zero size delta make the fill as large as the bar until the
  // slider changes it.
  Object& fill = Element("fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &bar);
  fill.AddComponent<Image>();
  auto& slider = bar.AddComponent<Slider>();
  slider.fillRect = fill.GetComponent<RectTransform>();
  std::vector<float> changes;
  slider.onValueChanged.Subscribe([&](float v) { changes.push_back(v); });
  // The bar is 400 pixels wide from x = 70, so 0.42 gives a fill of 168 pixels with its left edge
  // still at 70. No frame runs before the rectangle is read, so SetValue has to move the fill at
  // once.
  slider.SetValue(0.42f);
  glm::vec4 r;
  ASSERT_TRUE(ScreenRectOf(fill, r));
  EXPECT_NEAR(r.z - r.x, 400.0f * 0.42f, 1e-3f);
  EXPECT_NEAR(r.x, 70.0f, 1e-3f);
  // Clamped to 1, and the listener receives the clamped value, not 7.
  slider.SetValue(7.0f);
  EXPECT_EQ(slider.value(), 1.0f);
  slider.SetValue(1.0f);  // unchanged: no event
  EXPECT_EQ(changes, (std::vector<float>{0.42f, 1.0f}));

  slider.minValue = 0;
  slider.maxValue = 100;
  slider.wholeNumbers = true;
  slider.interactable = true;
  // (170 - 70) / 400 = 0.25 of the range 0 to 100 gives 25; the hold at 370 gives 300 / 400 =
  // 0.75, hence 75.
  Press({70 + 100, 480});  // a quarter of the way along
  EXPECT_EQ(slider.value(), 25.0f);
  Hold({70 + 300, 480});
  EXPECT_EQ(slider.value(), 75.0f);
  Release({70 + 300, 480});
}

}  // namespace
}  // namespace gs
