// TrueType fonts through stb_truetype, and glyph atlases rasterised once per (font, pixel size).
// The fonts are DejaVu Sans and DejaVu Sans Bold, looked up at run time in the usual Debian place
// (or the folder in GS_FONT_DIR); when they are missing a clear error names the package
// fonts-dejavu-core and labels draw nothing.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/texture.h"

namespace gs {

struct Glyph {
  glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas texture (v up)
  glm::vec2 offset{0.0f};  // from the pen on the baseline to the bitmap's lower-left, px
  glm::vec2 size{0.0f};    // bitmap size, px
  float advance = 0.0f;    // px
};

// The glyphs of one font at one pixel size, packed into one coverage texture (alpha = coverage).
class FontAtlas {
 public:
  int pixelSize() const { return _pixelSize; }
  const TexturePtr& texture() const { return _texture; }
  float ascent() const { return _ascent; }    // px above the baseline
  float descent() const { return _descent; }  // px below the baseline (negative)
  float lineHeight() const { return _lineHeight; }
  // The glyph of a code point (a fallback box glyph for code points the atlas lacks).
  const Glyph& GlyphOf(std::uint32_t codepoint) const;
  float Kerning(std::uint32_t a, std::uint32_t b) const;

 private:
  friend class Font;
  int _pixelSize = 0;
  TexturePtr _texture;
  float _ascent = 0, _descent = 0, _lineHeight = 0;
  std::map<std::uint32_t, Glyph> _glyphs;
  Glyph _missing;
  const class Font* _font = nullptr;
  float _scale = 0;
};

class Font {
 public:
  // Loads a .ttf file; null (with the reason in ERROR) when it cannot.
  static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
  // The interface fonts (regular or bold), loaded once; null after one logged error if missing.
  static Font* Default(bool bold);
  // Loads FILE from the first folder of DIRS that has it; when none has it, ERROR says where it
  // looked and that the package fonts-dejavu-core provides the fonts.
  static std::shared_ptr<Font> Find(const std::string& file, const std::vector<std::string>& dirs,
                                    std::string* error = nullptr);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return _name; }
  // The atlas at a pixel size (clamped to 6..256), rasterised on first use.
  const FontAtlas& Atlas(int pixelSize);

 private:
  Font() = default;
  friend class FontAtlas;
  std::string _name;
  std::vector<unsigned char> _data;
  struct Info;
  std::unique_ptr<Info> _info;
  std::map<int, std::unique_ptr<FontAtlas>> _atlases;
};

// Decodes UTF-8 into code points (bad bytes become U+FFFD).
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace gs
