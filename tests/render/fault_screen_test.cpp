// The fault screen a window shows once the game has stopped: its own engine with the panel over a
// dark backdrop, the message shown as written (no markup, bad bytes replaced, cut when too long),
// and the stopped game's engine current again once the screen goes.
#include "content/scenes/fault_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/object.h"
#include "platform/core/utf8.h"
#include "platform/ui/text.h"
#include "render_fixture.h"

namespace gs::rendertest {
namespace {

class FaultScreenTest : public OffscreenTest {
 protected:
  std::unique_ptr<Engine> Screen(const std::string& message) {
    return content::MakeFaultScreen(message, {1, kWidth, kHeight});
  }
  static std::string ShownMessage(Engine& screen) {
    Object* o = screen.Find("faultMessage");
    return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text() : "<no message>";
  }
};

TEST_F(FaultScreenTest, ThePanelShowsTheMessageAsWrittenOverADarkBackdrop) {
  Engine* game = engine.get();
  {
    auto screen = Screen("levels/Level03.json: stages[1].look <b>'Red\xFF'</b> is not a look");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(&Engine::Current(), screen.get());
    EXPECT_EQ(ShownMessage(*screen),
              "levels/Level03.json: stages[1].look <b>'Red\xEF\xBF\xBD'</b> is not a look");
    ASSERT_NE(screen->Find("faultTitle"), nullptr);
    EXPECT_EQ(screen->Find("faultTitle")->GetComponent<Text>()->text(), "Something went wrong");

    screen->Frame({}, kStep);
    target->Render(*screen);
    ASSERT_TRUE(target->ReadPixels(pixels));
    EXPECT_PRED3(Near, Centre(), (Pixel{240, 226, 234}), 12) << "the message box: " << Centre();
    Pixel top = At(kWidth / 2, kHeight - 2);
    EXPECT_PRED3(Near, top, (Pixel{30, 18, 38}), 6) << "the backdrop: " << top;
  }
  EXPECT_EQ(&Engine::Current(), game) << "the stopped game's engine is current again";
}

TEST_F(FaultScreenTest, AMessageTooLongForTheBoxIsCutWithAnEllipsis) {
  std::string longMessage;
  while (longMessage.size() < 3000) longMessage += "stages[4].paintColors \xC3\xA9 ";
  auto screen = Screen(longMessage);
  ASSERT_NE(screen, nullptr);
  std::string shown = ShownMessage(*screen);
  EXPECT_LT(shown.size(), 700u);
  EXPECT_EQ(shown.substr(shown.size() - 3), "\xE2\x80\xA6");
  EXPECT_TRUE(IsValidUtf8(shown)) << "cut on a character boundary";
  EXPECT_EQ(longMessage.compare(0, shown.size() - 3, shown, 0, shown.size() - 3), 0)
      << "the start is kept";
}

}  // namespace
}  // namespace gs::rendertest
