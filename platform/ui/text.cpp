// Text labels: rich-text parsing, line layout with wrapping and alignment, glyph quads.
#include "platform/ui/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/trace.h"
#include "platform/core/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"

namespace gs {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast matters: std::tolower is undefined for negative values, which bytes of UTF-8 text can
  // be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Style {
  glm::vec4 color;
  bool bold;
};

}  // namespace

// Accepts #RRGGBB, #RRGGBBAA or a listed name in any letter case, optionally inside matching
// quotes. On failure the output colour is left untouched.
bool ParseColorValue(std::string_view value, glm::vec4& color) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  if (!value.empty() && value[0] == '#') {
    std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    // Alpha starts at 1 and is only overwritten by the eight-digit form. For example #ff8000 gives
    // 255/255, 128/255 and 0, with alpha 1.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
      int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
      if (hi < 0 || lo < 0) return false;
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    color = glm::vec4(c[0], c[1], c[2], c[3]);
    return true;
  }
  struct Named {
    const char* name;
    glm::vec4 color;
  };
  static const Named kNames[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
      {"blue", {0, 0, 1, 1}},          {"white", {1, 1, 1, 1}},
      {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.647f, 0, 1}},   {"purple", {0.5f, 0, 0.5f, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  std::string v = Lower(value);
  for (const auto& n : kNames)
    if (v == n.name) {
      color = n.color;
      return true;
    }
  return false;
}

// Walks the text once, gathering characters and closing a run when the effective style changes:
// "a<b>b</b>c" gives three runs, the middle one bold. Colours nest on a stack whose bottom entry
// is the base colour.
std::vector<TextRun> ParseRichText(std::string_view text, glm::vec4 baseColor, bool baseBold) {
  std::vector<TextRun> runs;
  std::vector<glm::vec4> colors{baseColor};
  int boldDepth = 0;
  std::string current;
  auto style = [&]() { return Style{colors.back(), baseBold || boldDepth > 0}; };
  Style currentStyle = style();
  // Uses currentStyle, the style the gathered characters were read under, and not the one a tag
  // has just set. Neighbouring runs of equal style are merged.
  auto flush = [&]() {
    if (current.empty()) return;
    if (!runs.empty() && runs.back().color == currentStyle.color &&
        runs.back().bold == currentStyle.bold)
      runs.back().text += current;
    else
      runs.push_back({current, currentStyle.color, currentStyle.bold});
    current.clear();
  };
  auto restyle = [&]() {
    Style next = style();
    if (next.color != currentStyle.color || next.bold != currentStyle.bold) {
      flush();
      currentStyle = next;
    }
  };

  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '<') {
      // Without a closing '>' the '<' is ordinary text. An unrecognised tag likewise falls
      // through: its '<' is kept and the scan goes on with the next character.
      std::size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        std::string_view tag = text.substr(i + 1, close - i - 1);
        std::string lower = Lower(tag);
        bool known = true;
        if (lower == "b") {
          ++boldDepth;
        } else if (lower == "/b") {
          if (boldDepth > 0) --boldDepth;
        } else if (lower == "i" || lower == "/i" || lower == "/size") {
          // accepted and ignored
        } else if (lower.rfind("size=", 0) == 0) {
          // accepted and ignored
        } else if (lower.rfind("color=", 0) == 0) {
          glm::vec4 col;
          // The value is cut from the tag after the six characters of "color=". If it does not
          // parse, the tag is shown as text.
          if (ParseColorValue(tag.substr(6), col))
            colors.push_back(col);
          else
            known = false;
        } else if (lower == "/color") {
          // The base colour is never popped, so an extra closing tag is harmless and colors.back()
          // stays valid.
          if (colors.size() > 1) colors.pop_back();
        } else {
          known = false;
        }
        if (known) {
          restyle();
          i = close + 1;
          continue;
        }
      }
    }
    current += c;
    ++i;
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const auto& run : ParseRichText(text, glm::vec4(1.0f), false)) out += run.text;
  return out;
}

namespace {

struct LaidGlyph {
  // Glyph and atlas are borrowed pointers, so a stored layout is usable only while the atlas keeps
  // its glyphs in place.
  const Glyph* glyph;
  const FontAtlas* atlas;
  glm::vec2 pen;  // local units, on the baseline
  glm::vec4 color;
};

struct Layout {
  std::vector<LaidGlyph> glyphs;
  glm::vec2 size{0.0f};
  bool ok = false;
};

struct Item {
  std::uint32_t cp;
  glm::vec4 color;
  bool bold;
};

// Lays the text out in local units with the pen of line 0 at y = 0, then aligns it in RECT.
Layout LayoutText(const Text& label, std::string_view text, int pixelSize, float width,
                  const UiRect* rect) {
  // A null rect means measuring only: the size is filled in and no glyphs are placed. A width of 0
  // turns wrapping off.
  Layout out;
  Font* regular = Font::Default(false);
  if (!regular) return out;
  Font* boldFont = Font::Default(true);
  if (!boldFont) boldFont = regular;
  const FontAtlas& reg = regular->Atlas(pixelSize);
  const FontAtlas& bld = boldFont->Atlas(pixelSize);
  // Atlas metrics are in pixels: a font size of 40 on an 80-pixel atlas gives k = 0.5.
  float k = label.fontSize / static_cast<float>(reg.pixelSize());  // local units per atlas px

  std::vector<Item> items;
  if (label.richText) {
    for (const auto& run : ParseRichText(text, label.color, label.bold))
      for (std::uint32_t cp : DecodeUtf8(run.text)) items.push_back({cp, run.color, run.bold});
  } else {
    for (std::uint32_t cp : DecodeUtf8(text)) items.push_back({cp, label.color, label.bold});
  }

  auto atlasOf = [&](const Item& it) -> const FontAtlas& { return it.bold ? bld : reg; };
  auto advanceOf = [&](std::size_t i) {
    const FontAtlas& a = atlasOf(items[i]);
    float adv = a.GlyphOf(items[i].cp).advance;
    // Kerning applies only between neighbours of the same weight, because a pair is looked up in a
    // single atlas.
    if (i + 1 < items.size() && items[i + 1].bold == items[i].bold)
      adv += a.Kerning(items[i].cp, items[i + 1].cp);
    return adv * k;
  };

  // Break into lines: at newlines, and at the last space before the width runs out.
  struct Line {
    // Indices into items; end is exclusive.
    std::size_t begin, end;
    float width;
  };
  std::vector<Line> lines;
  std::size_t begin = 0;
  // The test includes the end so that empty text, or text after a final newline, still yields an
  // empty line. There is thus at least one line for the block height below.
  while (begin <= items.size()) {
    float x = 0;
    std::size_t i = begin, lastSpace = std::string::npos;
    float widthAtSpace = 0;
    bool broke = false;
    for (; i < items.size(); ++i) {
      if (items[i].cp == '\n') break;
      float adv = advanceOf(i);
      // The small tolerance keeps rounding from wrapping text that just fits. Requiring i > begin
      // leaves at least one character on each wrapped line, so the loop advances even when the
      // width is narrower than a glyph.
      if (label.wrap && width > 0 && x + adv > width + 1e-3f && i > begin) {
        // The space at the break belongs to neither line. With 20-unit characters and width 100,
        // "aaa bbb" overflows at the second b, so the first line is "aaa" with width 60 and the
        // next starts at the first b.
        if (lastSpace != std::string::npos) {
          lines.push_back({begin, lastSpace, widthAtSpace});
          begin = lastSpace + 1;
        } else {
          // A word longer than the line has no space to break at, so it is split before the
          // character that overflows.
          lines.push_back({begin, i, x});
          begin = i;
        }
        broke = true;
        break;
      }
      if (items[i].cp == ' ') {
        lastSpace = i;
        widthAtSpace = x;
      }
      x += adv;
    }
    if (broke) continue;
    lines.push_back({begin, i, x});
    if (i >= items.size()) break;
    begin = i + 1;  // past the newline
  }

  float lineHeight = reg.lineHeight() * k * label.lineSpacing;
  float ascent = reg.ascent() * k, descent = reg.descent() * k;
  // Line spacing counts only between baselines; one line is as tall as ascent minus descent,
  // descent being negative below the baseline.
  float blockHeight = static_cast<float>(lines.size() - 1) * lineHeight + (ascent - descent);
  float maxWidth = 0;
  for (const auto& l : lines) maxWidth = std::max(maxWidth, l.width);
  out.size = glm::vec2(maxWidth, blockHeight);
  out.ok = true;
  if (!rect) return out;

  // Relies on the order of TextAnchor: three columns per row, upper row first. Value 5, for
  // example, is row 1, column 2: middle right.
  int column = static_cast<int>(label.alignment) % 3;  // 0 left, 1 centre, 2 right
  int row = static_cast<int>(label.alignment) / 3;     // 0 upper, 1 middle, 2 lower
  float top = row == 0   ? rect->max.y
              : row == 1 ? rect->center().y + blockHeight * 0.5f
                         : rect->min.y + blockHeight;
  // Pens sit on baselines, so the first one lies an ascent below the top of the block, and y falls
  // with each line.
  float baseline = top - ascent;
  for (const auto& l : lines) {
    float x = column == 0   ? rect->min.x
              : column == 1 ? rect->center().x - l.width * 0.5f
                            : rect->max.x - l.width;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      const FontAtlas& a = atlasOf(items[i]);
      const Glyph& g = a.GlyphOf(items[i].cp);
      // Spaces and glyphs without width get no quad but still move the pen.
      if (items[i].cp != ' ' && g.size.x > 0)
        out.glyphs.push_back({&g, &a, glm::vec2(x, baseline), items[i].color});
      x += advanceOf(i);
    }
    baseline -= lineHeight;
  }
  return out;
}

int PixelSizeFor(const Text& label) {
  float scale = 1.0f;
  if (auto* rt = label.rectTransform())
    if (auto* canvas = rt->canvas()) scale = canvas->scaleFactor();
  // Glyphs are requested at their size on screen, so a font size of 40 on a canvas scaled by 0.5
  // uses 20 pixels. The floor of 6 also covers tiny or zero sizes.
  return std::max(6, static_cast<int>(std::lround(label.fontSize * scale)));
}

}  // namespace

// The last layout together with the inputs it was made from. A new label field that affects
// LayoutText must be added here and in Matches, or changing it would leave the old layout on
// screen. The element's position is not part of the key because pens are in local units.
struct Text::LayoutCache {
  std::string text;
  float fontSize;
  bool bold, richText, wrap;
  TextAnchor alignment;
  float lineSpacing;
  glm::vec4 color;
  int pixelSize;
  glm::vec2 rectMin, rectMax;
  Layout layout;
  bool Matches(const Text& t, int px, const UiRect& r) const {
    return text == t.text() && fontSize == t.fontSize && bold == t.bold && richText == t.richText &&
           wrap == t.wrap && alignment == t.alignment && lineSpacing == t.lineSpacing &&
           color == t.color && pixelSize == px && rectMin == r.min && rectMax == r.max;
  }
};

void Text::SetText(std::string_view text) {
  // Unchanged text returns early, so no trace line is written for it. A real change needs no reset
  // of the layout, as DrawUi compares the text itself.
  if (text == _text) return;
  _text.assign(text);
  // The counters change their text every frame while they run: the trace line is only made
  // when a trace is being written.
  if (Trace::Active()) Trace::Emit("ui", {{"widget", gameObject().name()}, {"text", _text}});
}

glm::vec2 Text::PreferredSize() const {
  // Width 0 disables wrapping, so only newlines in the text break lines in this measurement.
  Layout l = LayoutText(*this, _text, PixelSizeFor(*this), 0.0f, nullptr);
  return l.size;
}

void Text::DrawUi(UiDrawContext& context) {
  auto* rt = rectTransform();
  if (!rt || _text.empty() || color.a <= 0.0f) return;
  UiRect r = rt->rect();
  int px = PixelSizeFor(*this);
  if (!_layout || !_layout->Matches(*this, px, r)) {
    // The fields are filled by position, so this list must follow the declaration order in
    // LayoutCache; swapping two of the bools would still compile.
    _layout = std::make_shared<const LayoutCache>(
        LayoutCache{_text, fontSize, bold, richText, wrap, alignment, lineSpacing, color, px, r.min,
                    r.max, LayoutText(*this, _text, px, r.size().x, &r)});
  }
  const Layout& l = _layout->layout;
  if (!l.ok) return;
  // The transform is applied on each draw, so moving, rotating or scaling the label reuses the
  // cached layout.
  glm::mat4 m = transform().localToWorld();
  float k = fontSize / static_cast<float>(px);
  auto emit = [&](glm::vec2 shift, const glm::vec4* tint) {
    for (const auto& g : l.glyphs) {
      glm::vec2 lo = g.pen + (g.glyph->offset) * k + shift;
      UiRect local{lo, lo + g.glyph->size * k};
      UiQuad q = context.QuadFor(m, local);
      q.texture = g.atlas->texture();
      q.textureIsCoverage = true;
      q.uvMin = g.glyph->uvMin;
      q.uvMax = g.glyph->uvMax;
      // A tint replaces the glyph's colour but multiplies its alpha, so the outline fades along
      // with the text.
      q.color = tint ? glm::vec4(glm::vec3(*tint), tint->a * g.color.a) : g.color;
      context.Add(std::move(q));
    }
  };
  if (outline && outlineWidth > 0.0f && outlineColor.a > 0.0f) {
    // Eight copies shifted in 45-degree steps (pi / 4 radians) form the outline. They are added
    // before the untinted glyphs, and an outlined label costs nine quads per glyph instead of one.
    for (int i = 0; i < 8; ++i) {
      float a = static_cast<float>(i) * 0.785398163f;
      emit(glm::vec2(std::cos(a), std::sin(a)) * outlineWidth, &outlineColor);
    }
  }
  emit(glm::vec2(0.0f), nullptr);
}

}  // namespace gs
