// Text labels: rich-text markup, the "ui" trace event, and glyph layout (alignment, wrapping,
// outline) with the DejaVu fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/trace.h"
#include "platform/render/draw_list_service.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace gs {
namespace {

using testing::Centered;

// Checks text on its way from markup to glyphs: parsing into styled runs, decoding UTF-8,
// reporting changed labels, and placing glyph quads cut from a font atlas. The parser and decoder
// tests call plain functions, while the label tests build a Text element and read the quads that
// the draw lists collect. Tests that need real glyphs skip themselves when the default font isn't
// installed. These colours are compared exactly, so the parser has to produce the same floats.
const glm::vec4 kWhite(1.0f);
const glm::vec4 kRed(1, 0, 0, 1);
const glm::vec4 kGreen(0, 1, 0, 1);
const glm::vec4 kBlue(0, 0, 1, 1);

// Markup and the runs it must split into; a run is its text, its colour and whether it is bold.
struct RichCase {
  const char* name;
  const char* text;
  std::vector<TextRun> runs;
};

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

// White and not bold are the base style, which applies wherever no tag is open.
TEST_P(RichTextTest, Runs) {
  const RichCase& c = GetParam();
  EXPECT_EQ(ParseRichText(c.text, kWhite, false), c.runs);
}

// A closing tag returns to the enclosing style, so c is green again after the blue b. Markup that
// can't be read stays in the text as typed, yet the closer after a bad colour finds nothing open
// and is dropped. An alpha of 80 in hexadecimal is 128, hence 128 / 255. Empty text gives no runs
// at all, not one empty run.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextTest,
    ::testing::Values(
        RichCase{"plain", "Pick Red", {{"Pick Red", kWhite, false}}},
        RichCase{"colour_then_plain",
                 "<color=#FF0000>Red</color>, Blue",
                 {{"Red", kRed, false}, {", Blue", kWhite, false}}},
        RichCase{"nested_colours_pop_back",
                 "<color=#00ff00>a<color=#0000FF>b</color>c</color>d",
                 {{"a", kGreen, false},
                  {"b", kBlue, false},
                  {"c", kGreen, false},
                  {"d", kWhite, false}}},
        RichCase{"bold",
                 "x<b>y</b>z",
                 {{"x", kWhite, false}, {"y", kWhite, true}, {"z", kWhite, false}}},
        RichCase{"bold_colour", "<b><color=#FF0000>R</color></b>", {{"R", kRed, true}}},
        RichCase{
            "upper_case_tags_and_quotes", "<COLOR=\"#FF0000\">R</COLOR>", {{"R", kRed, false}}},
        RichCase{"named_and_alpha",
                 "<color=blue>b</color><color=#FF000080>h</color>",
                 {{"b", kBlue, false}, {"h", glm::vec4(1, 0, 0, 128.0f / 255.0f), false}}},
        RichCase{"unclosed_runs_to_the_end", "<color=#FF0000>abc", {{"abc", kRed, false}}},
        RichCase{"unknown_tag_stays", "<x>hi", {{"<x>hi", kWhite, false}}},
        RichCase{
            "bad_colour_stays", "<color=#GG0000>x</color>", {{"<color=#GG0000>x", kWhite, false}}},
        RichCase{"lone_brackets", "a < b > c", {{"a < b > c", kWhite, false}}},
        RichCase{"stray_closers_are_dropped", "</b></color>ok", {{"ok", kWhite, false}}},
        RichCase{"empty", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The final <3 opens no known tag, so it must survive the stripping.
TEST(RichTextStripTest, StripRemovesOnlyTheMarkup) {
  EXPECT_EQ(StripRichText("Order: <color=#FF0000>Red</color> <b>now</b> <3"), "Order: Red now <3");
}

// C3 A9 joins to E9 and E2 99 A5 to 2665. A sequence cut off at the end gives one replacement
// character, and after a byte that can't start a sequence decoding goes on with the next one, so z
// is kept.
TEST(Utf8Test, DecodesAndReplacesBadBytes) {
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x99\xA5"), (std::vector<std::uint32_t>{'a', 0xE9, 0x2665}));
  EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<std::uint32_t>{0xFFFD}));
  EXPECT_EQ(DecodeUtf8("\xFFz"), (std::vector<std::uint32_t>{0xFFFD, 'z'}));
}

class TextLabelTest : public testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Trace::SetListener([this](const nlohmann::ordered_json& line) {
      // The listener sees every trace line, so other events are filtered out here to keep the
      // counts exact.
      if (line["event"] == "ui") events.push_back(line);
    });
  }
  void TearDown() override {
    // The listener captures this fixture, so it has to be removed before the fixture goes away.
    Trace::SetListener(nullptr);
    UiTest::TearDown();
  }
  // The text goes through the constructor and not through SetText, so making a label leaves no
  // trace event.
  Text& Label(const std::string& name, glm::vec2 size, std::string text = "") {
    Object& o = Element(name, Centered(size));
    return o.AddComponent<Text>(std::move(text));
  }
  // Returns the quads of the whole scene, so counts and indices hold only while a test has a
  // single label.
  std::vector<UiQuad> Quads() {
    DrawLists lists;
    engine.Service<DrawListService>().Collect(lists);
    return lists.ui;
  }
  std::vector<nlohmann::ordered_json> events;
};

TEST_F(TextLabelTest, SetTextTracesOnlyChanges) {
  Text& label = Label("orderText", {600, 100}, "initial");
  EXPECT_TRUE(events.empty()) << "the design-time text is not a change";
  label.SetText("Pick <color=#FF0000>Red</color>");
  // The same string again, so no event is expected; only the first and the last of the three calls
  // count.
  label.SetText("Pick <color=#FF0000>Red</color>");
  label.SetText("Loading...42%");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["widget"], "orderText");
  // The event carries the raw string with its markup, not the stripped text.
  EXPECT_EQ(events[0]["text"], "Pick <color=#FF0000>Red</color>");
  EXPECT_EQ(events[1]["text"], "Loading...42%");
}

TEST_F(TextLabelTest, GlyphsAreCoverageQuadsAlignedInTheRectangle) {
  if (!Font::Default(false)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  Text& label = Label("label", {800, 200}, "AB <color=#FF0000>C</color>");
  label.alignment = TextAnchor::MiddleLeft;
  auto quads = Quads();
  // Asserted before the indexing below: quads follow the order of the text, so index 2 is the red
  // C.
  ASSERT_EQ(quads.size(), 3u);  // the space draws nothing
  for (const auto& q : quads) {
    EXPECT_TRUE(q.textureIsCoverage);
    ASSERT_TRUE(q.texture);
    EXPECT_GE(q.uvMin.x, 0.0f);
    EXPECT_LE(q.uvMax.y, 1.0f);
  }
  EXPECT_EQ(quads[2].color, kRed);
  EXPECT_EQ(quads[0].color, kWhite);
  // The element spans x 70..470 on screen; left alignment starts at its left edge.
  EXPECT_NEAR(quads[0].min.x, 70.0f, 3.0f);
  // Neighbouring glyph boxes may overlap by up to a pixel.
  EXPECT_LT(quads[0].max.x, quads[1].min.x + 1.0f);

  label.alignment = TextAnchor::MiddleRight;
  quads = Quads();
  EXPECT_NEAR(quads[2].max.x, 470.0f, 3.0f);
  // Changing the alignment is enough, since the next collection lays the text out again. The
  // element is 100 pixels high around y = 480, so its upper edge is at 530.
  label.alignment = TextAnchor::UpperCenter;
  quads = Quads();
  float top = 0, left = 1e9f, right = 0;
  for (const auto& q : quads) {
    top = std::max(top, q.max.y);
    left = std::min(left, q.min.x);
    right = std::max(right, q.max.x);
  }
  EXPECT_LE(top, 530.0f);
  EXPECT_GT(top, 515.0f);
  EXPECT_NEAR((left + right) * 0.5f, 270.0f, 3.0f);

  label.outline = true;
  // Three glyphs, each with its own quad and eight copies, make 3 * 9 = 27.
  EXPECT_EQ(Quads().size(), 27u);  // eight outline copies under each glyph
}

TEST_F(TextLabelTest, LongTextWrapsAtSpacesAndKeepsWithinTheWidth) {
  if (!Font::Default(false)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  Text& label = Label("comment", {400, 600}, "so pretty omg love this look");
  label.fontSize = 60;
  auto quads = Quads();
  std::vector<float> rows;
  for (const auto& q : quads) {
    // 400 units are 200 pixels, so the lines must stay between x = 170 and 370, with one pixel of
    // slack.
    EXPECT_GE(q.min.x, 270.0f - 100.0f - 1.0f);
    EXPECT_LE(q.max.x, 270.0f + 100.0f + 1.0f);
    // Bottom edges are grouped into bands of 10 pixels, so small differences between letters don't
    // count as new rows: 402 and 404 both give 40.
    float baseline = std::round(q.min.y / 10.0f);
    if (std::find(rows.begin(), rows.end(), baseline) == rows.end()) rows.push_back(baseline);
  }
  EXPECT_GE(rows.size(), 3u);
  label.wrap = false;
  glm::vec2 one = label.PreferredSize();
  // With wrapping off a newline still breaks the line, so the text gets about twice as high but
  // narrower than the long single line.
  label.SetText("so pretty\nomg love");
  glm::vec2 two = label.PreferredSize();
  EXPECT_GT(two.y, one.y * 1.8f);
  EXPECT_LT(two.x, one.x);
}

TEST_F(TextLabelTest, AtlasIsMadeOncePerPixelSize) {
  Font* font = Font::Default(true);
  if (!font) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  const FontAtlas& a = font->Atlas(40);
  const FontAtlas& b = font->Atlas(40);
  EXPECT_EQ(&a, &b);
  // The first atlas is used again further down, so making another size must not invalidate
  // references handed out earlier.
  EXPECT_NE(&a, &font->Atlas(41));
  const Glyph& g = a.GlyphOf('W');
  EXPECT_GT(g.advance, 20.0f);
  EXPECT_GT(g.size.y, 20.0f);
  // The glyph's box in the atlas holds coverage.
  int covered = 0;
  const Texture& t = *a.texture();
  // The glyph's box is stored as fractions of the texture, so multiplying by the height and width
  // gives the texel range to scan; alpha holds the coverage.
  for (int y = static_cast<int>(g.uvMin.y * t.height());
       y < static_cast<int>(g.uvMax.y * t.height()); ++y)
    for (int x = static_cast<int>(g.uvMin.x * t.width());
         x < static_cast<int>(g.uvMax.x * t.width()); ++x)
      covered += t.Get(x, y).a > 128;
  EXPECT_GT(covered, 50);
  EXPECT_GT(a.GlyphOf(0x2665).advance, 0.0f);  // the heart is in the atlas
}

}  // namespace
}  // namespace gs

namespace gs {
namespace {

// Both failures return null and explain themselves through the error string. A failed search names
// the package to install and the directories it tried, here checked by the last one.
TEST(FontTest, AMissingFontNamesThePackageThatProvidesIt) {
  std::string error;
  EXPECT_EQ(Font::Find("DejaVuSans.ttf", {"/nonexistent/a", "/nonexistent/b"}, &error), nullptr);
  EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
  EXPECT_NE(error.find("/nonexistent/b"), std::string::npos) << error;
  // An output stream doesn't create missing directories, so the folder has to exist before the
  // file is written.
  std::filesystem::create_directories(GS_TEST_TMP);
  std::string path = std::string(GS_TEST_TMP) + "/not-a-font.ttf";
  // The temporary stream closes at the end of this statement, so the text is on disk before Load
  // reads it.
  std::ofstream(path) << "hello";
  std::string notAFont;
  EXPECT_EQ(Font::Load(path, &notAFont), nullptr);
  EXPECT_NE(notAFont.find("not a TrueType font"), std::string::npos);
}

}  // namespace
}  // namespace gs
