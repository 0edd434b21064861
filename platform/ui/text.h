// Text labels: a string drawn with a TrueType font inside the element's rectangle, with
// alignment, size, colour, an optional outline, word wrapping and simple rich text:
// <color=#RRGGBB>..</color> (also #RRGGBBAA and a few colour names) and <b>..</b>.
// Changing the text through SetText writes a "ui" trace event.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/graphic.h"

namespace gs {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

// One stretch of text with one look, after the markup has been taken out.
struct TextRun {
  std::string text;  // UTF-8
  glm::vec4 color{1.0f};
  bool bold = false;
  bool operator==(const TextRun&) const = default;
};

// Splits marked-up text into runs. Unknown or malformed tags stay in the text as they are;
// unclosed tags run to the end.
std::vector<TextRun> ParseRichText(std::string_view text, glm::vec4 baseColor, bool baseBold);
// The text with the markup taken out.
std::string StripRichText(std::string_view text);
// Parses "#RRGGBB", "#RRGGBBAA" or a colour name (red, green, blue, white, black, yellow, orange,
// purple, cyan, magenta, grey/gray). False if it is none of these.
bool ParseColorValue(std::string_view value, glm::vec4& color);

class Text : public Behaviour<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }
  explicit Text(std::string initial) : _text(std::move(initial)) { raycastTarget = false; }

  float fontSize = 48.0f;  // reference units (the height of a line is about 1.2 x this)
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool wrap = true;          // break lines at spaces to fit the width
  float lineSpacing = 1.0f;  // multiple of the font's line height
  bool outline = false;
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
  float outlineWidth = 3.0f;  // reference units

  const std::string& text() const { return _text; }
  // Sets the text; when it changes, writes {"event":"ui","widget":<object name>,"text":...}.
  void SetText(std::string_view text);

  // The size the text needs (reference units) without wrapping.
  glm::vec2 PreferredSize() const;

  void DrawUi(UiDrawContext& context) override;

 private:
  struct LayoutCache;
  std::string _text;
  // The last glyph layout and what it was made from; replaced (never changed) on a new layout,
  // so a clone may share it.
  std::shared_ptr<const LayoutCache> _layout;
};

}  // namespace gs
