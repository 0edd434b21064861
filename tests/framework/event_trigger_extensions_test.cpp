// Adding and removing event-trigger callbacks.
#include "framework/scenes/event_trigger_extensions.h"

#include <gtest/gtest.h>

#include "tests/framework/framework_fixture.h"

namespace fwtest {
namespace {

using gs::EventTriggerType;
namespace ext = quorvel::ExtensionMethods;

// Drives an event trigger on a live button object through the helpers that add and remove
// callbacks, and observes the result by sending it events directly. Writes makes a callback that
// appends one character to _calls, and Send clears that string first, so what Send returns shows
// which callbacks ran for one event and in which order. The tests also look at the trigger's entry
// list, since one entry can hold several callbacks.
class EventTriggerExtensionsTest : public FrameworkTest {
 protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    // The component lives on an object of the fixture's engine, so _trigger is of no use once
    // TearDown has reset _engine.
    _trigger = &_engine->CreateObject("button").AddComponent<gs::EventTrigger>();
  }
  // Sends one event of TYPE and returns what the callbacks wrote.
  std::string Send(EventTriggerType type) {
    _calls.clear();
    _trigger->OnPointerEvent(type, gs::PointerEventData{});
    return _calls;
  }
  // Two calls with the same character give two different callbacks, so a test that wants to remove
  // one later must keep the returned object.
  gs::EventCallback Writes(char c) {
    return gs::EventCallback([this, c] { _calls += c; });
  }
  gs::EventTrigger* _trigger = nullptr;
  std::string _calls;
};

TEST_F(EventTriggerExtensionsTest, CallbacksOfOneTypeShareTheFirstEntry) {
  ext::AddListener(*_trigger, EventTriggerType::PointerDown, Writes('a'));
  ext::AddListener(*_trigger, EventTriggerType::PointerDown, Writes('b'));
  ext::AddListener(*_trigger, EventTriggerType::PointerUp, Writes('u'));
  ASSERT_EQ(_trigger->triggers.size(), 2u);
  EXPECT_EQ(_trigger->triggers[0].callback.size(), 2u);
  EXPECT_EQ(_trigger->triggers[1].eventID, EventTriggerType::PointerUp);
  EXPECT_EQ(Send(EventTriggerType::PointerDown), "ab");
}

TEST_F(EventTriggerExtensionsTest, OnlyTheFirstEntryOfATypeIsTouched) {
  auto first = Writes('1');
  auto second = Writes('2');
  // Pushed by hand because AddListener would put both callbacks into one entry.
  _trigger->triggers.push_back({EventTriggerType::PointerClick, {first}});
  _trigger->triggers.push_back({EventTriggerType::PointerClick, {second}});

  ext::AddListener(*_trigger, EventTriggerType::PointerClick, Writes('x'));
  EXPECT_EQ(_trigger->triggers[0].callback.size(), 2u);
  EXPECT_EQ(_trigger->triggers[1].callback.size(), 1u);

  // Only the second entry holds this callback and removal looks no further than the first, so
  // nothing goes and the order stays 1, x, 2.
  ext::RemoveListener(*_trigger, EventTriggerType::PointerClick, second);
  EXPECT_EQ(Send(EventTriggerType::PointerClick), "1x2") << "the second entry keeps its callback";

  ext::RemoveListener(*_trigger, EventTriggerType::PointerClick, first);
  ASSERT_EQ(_trigger->triggers.size(), 2u) << "an entry stays, even emptied";
  EXPECT_EQ(Send(EventTriggerType::PointerClick), "x2");
}

TEST_F(EventTriggerExtensionsTest, RemovingAStrangerOrFromAMissingTypeChangesNothing) {
  auto held = Writes('h');
  ext::AddListener(*_trigger, EventTriggerType::Drag, held);
  ext::RemoveListener(*_trigger, EventTriggerType::Drag, Writes('h'));  // a different callback
  ext::RemoveListener(*_trigger, EventTriggerType::BeginDrag, held);    // no entry of that type
  ASSERT_EQ(_trigger->triggers.size(), 1u);
  EXPECT_EQ(Send(EventTriggerType::Drag), "h");

  // Unlike RemoveListener, this drops the entries themselves, so the list ends up empty.
  ext::RemoveAllListeners(*_trigger);
  EXPECT_TRUE(_trigger->triggers.empty());
  EXPECT_EQ(Send(EventTriggerType::Drag), "");
}

}  // namespace
}  // namespace fwtest
