// TrueType fonts and their glyph atlases (stb_truetype, compiled privately into this file).
#include "platform/ui/font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace gs {

// Loads TrueType files and turns each requested pixel size into a texture of packed glyphs with
// their metrics. Load keeps the file's bytes and the parsed stb_truetype state together in the
// font; Atlas measures, packs and draws from that state on first use and caches the result by
// size. Text is decoded into code points, which look up glyphs and kerning in an atlas. An atlas
// points back to its font for kerning, so the font must outlive any use of it.
struct Font::Info {
  stbtt_fontinfo info;
};

namespace {

// The code points every atlas holds: printable ASCII, Latin-1 and a few symbols labels use.
std::vector<int> AtlasCodepoints() {
  // The packed results come back at the same indexes as these code points, so Atlas must keep the
  // list's order. It holds 209 entries: 95 ASCII, 96 Latin-1 and 18 symbols; the control codes 127
  // to 159 are left out.
  std::vector<int> cps;
  for (int c = 32; c < 127; ++c) cps.push_back(c);
  for (int c = 160; c < 256; ++c) cps.push_back(c);
  for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2665,
                0x2605, 0x2713, 0x2714, 0x2716, 0x25B6, 0x2190, 0x2192, 0xFFFD})
    cps.push_back(c);
  return cps;
}

}  // namespace

std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  std::size_t i = 0, n = s.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    std::uint32_t cp = b;
    if (b < 0x80) {
      out.push_back(cp);
      ++i;
      continue;
    } else if ((b >> 5) == 6) {
      extra = 1;
      cp = b & 0x1Fu;
    } else if ((b >> 4) == 14) {
      extra = 2;
      cp = b & 0x0Fu;
    } else if ((b >> 3) == 30) {
      extra = 3;
      cp = b & 0x07u;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The last continuation byte must lie inside the text, so a sequence cut off at the end is
    // rejected without reading past it.
    bool ok = i + static_cast<std::size_t>(extra) < n;
    for (int k = 1; ok && k <= extra; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c >> 6) != 2) ok = false;
      // Each continuation byte adds six bits: for C3 A9, 0x03 shifted by six and joined with 0x29
      // gives U+00E9.
      cp = (cp << 6) | (c & 0x3Fu);
    }
    // Only the lead byte is skipped, so decoding resumes right after it: the bytes E2 41 give
    // U+FFFD and then A.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

const Glyph& FontAtlas::GlyphOf(std::uint32_t codepoint) const {
  auto it = _glyphs.find(codepoint);
  return it == _glyphs.end() ? _missing : it->second;
}

float FontAtlas::Kerning(std::uint32_t a, std::uint32_t b) const {
  if (!_font) return 0.0f;
  // The font gives kerning in its own design units; _scale turns it into pixels of this atlas. A
  // negative result pulls the pair together.
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&_font->_info->info, static_cast<int>(a),
                                                          static_cast<int>(b))) *
         _scale;
}

// Defined here, where Info is a complete type, because the unique_ptr in the header cannot delete
// a type that is only declared.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  // stb_truetype keeps a pointer into these bytes instead of copying them, so _data must not
  // change or move while _info is in use.
  font->_data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->_info = std::make_unique<Info>();
  // stb_truetype trusts the file: refuse what cannot even hold the table directory.
  if (font->_data.size() < 256) {
    if (error) *error = path + " is not a TrueType font";
    return nullptr;
  }
  int offset = stbtt_GetFontOffsetForIndex(font->_data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->_info->info, font->_data.data(), offset)) {
    if (error) *error = path + " is not a TrueType font";
    return nullptr;
  }
  auto slash = path.find_last_of('/');
  font->_name = slash == std::string::npos ? path : path.substr(slash + 1);
  return font;
}

std::shared_ptr<Font> Font::Find(const std::string& file, const std::vector<std::string>& dirs,
                                 std::string* error) {
  std::string looked;
  for (const auto& dir : dirs) {
    if (auto f = Font::Load(dir + "/" + file)) return f;
    looked += (looked.empty() ? "" : ", ") + dir;
  }
  if (error)
    *error = "font " + file + " not found (looked in " + looked +
             "): install the package fonts-dejavu-core";
  return nullptr;
}

Font* Font::Default(bool bold) {
  static std::shared_ptr<Font> fonts[2];
  static bool tried[2] = {false, false};
  int k = bold ? 1 : 0;
  if (tried[k]) return fonts[k].get();
  tried[k] = true;
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::string> dirs;
  if (const char* env = std::getenv("GS_FONT_DIR")) dirs.emplace_back(env);
  dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
  dirs.emplace_back("/usr/share/fonts/dejavu");
  dirs.emplace_back("/usr/local/share/fonts");
  std::string error;
  fonts[k] = Find(file, dirs, &error);
  if (fonts[k]) return fonts[k].get();
  if (bold && Default(false)) {
    Log::Warning(error + "; bold text uses the regular face");
    return Default(false);
  }
  Log::Error(error + "; labels are not drawn");
  return nullptr;
}

const FontAtlas& Font::Atlas(int pixelSize) {
  // The clamped size is also the cache key, so requests for 3 and 6 share one atlas.
  pixelSize = std::clamp(pixelSize, 6, 256);
  auto it = _atlases.find(pixelSize);
  if (it != _atlases.end()) return *it->second;

  auto atlas = std::make_unique<FontAtlas>();
  atlas->_pixelSize = pixelSize;
  atlas->_font = this;
  const stbtt_fontinfo& info = _info->info;
  float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  atlas->_scale = scale;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->_ascent = static_cast<float>(ascent) * scale;
  atlas->_descent = static_cast<float>(descent) * scale;
  atlas->_lineHeight = static_cast<float>(ascent - descent + gap) * scale;

  std::vector<int> cps = AtlasCodepoints();
  std::vector<stbtt_packedchar> packed(cps.size());
  int width = pixelSize <= 24 ? 256 : pixelSize <= 48 ? 512 : pixelSize <= 100 ? 1024 : 2048;
  // Pages start at a quarter of the width and double: a 32 px atlas is 512 wide and tries heights
  // 128, 256, 512 and so on up to 4096.
  int height = width / 4;
  std::vector<unsigned char> bitmap;
  std::vector<stbrp_rect> rects(cps.size());
  stbtt_pack_range range{};
  // The macro negates the size, which tells stb_truetype to map the em square to it. That matches
  // the em scale used above for the ascent, descent and kerning; a plain positive size would scale
  // the glyphs by ascent minus descent instead.
  range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
  range.array_of_unicode_codepoints = cps.data();
  range.num_chars = static_cast<int>(cps.size());
  range.chardata_for_range = packed.data();
  // The glyphs' boxes are measured once and placed on ever taller pages until they all fit; only
  // then are the glyphs drawn, once.
  int boxes = -1;
  bool done = false;
  for (; height <= 4096; height *= 2) {
    bitmap.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, bitmap.data(), width, height, 0, 2, nullptr)) break;
    if (boxes < 0) boxes = stbtt_PackFontRangesGatherRects(&pc, &info, &range, 1, rects.data());
    for (int i = 0; i < boxes; ++i) rects[static_cast<std::size_t>(i)].was_packed = 0;
    stbtt_PackFontRangesPackRects(&pc, rects.data(), boxes);
    const bool fits = std::all_of(rects.begin(), rects.begin() + boxes,
                                  [](const stbrp_rect& r) { return r.was_packed != 0; });
    if (fits) done = stbtt_PackFontRangesRenderIntoRects(&pc, &info, &range, 1, rects.data()) != 0;
    stbtt_PackEnd(&pc);
    if (fits) break;
  }
  // If no page up to 4096 fits, the loop ends with height already doubled to 8192, so the real
  // height is worked out from the buffer.
  height =
      static_cast<int>(bitmap.size() / static_cast<std::size_t>(width));  // the last page tried
  if (!done)
    Log::Warning("font atlas of " + _name + " at " + std::to_string(pixelSize) +
                 " px does not fit; some glyphs are missing");

  // Coverage goes into alpha; row 0 of the texture is the bottom row.
  auto texture = std::make_shared<Texture>(_name + "@" + std::to_string(pixelSize), width, height,
                                           Rgba8{255, 255, 255, 0});
  auto& pixels = texture->pixels();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      pixels[static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(x)]
          .a = bitmap[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
  texture->MarkAllDirty();
  atlas->_texture = texture;

  float w = static_cast<float>(width), h = static_cast<float>(height);
  for (std::size_t i = 0; i < cps.size(); ++i) {
    const stbtt_packedchar& p = packed[i];
    // Glyph index 0 means the font lacks the code point. Leaving it out of the map makes GlyphOf
    // return _missing for it. U+FFFD is kept regardless, so the search for a fallback below has an
    // entry to find.
    if (stbtt_FindGlyphIndex(&info, cps[i]) == 0 && cps[i] != 0xFFFD) continue;
    Glyph g;
    float gw = static_cast<float>(p.x1 - p.x0), gh = static_cast<float>(p.y1 - p.y0);
    // Packed rows count down from the top while v counts up, so the bottom edge y1 gives the
    // smaller v. On a page 256 high, rows 10 to 30 become v 226/256 to 246/256.
    g.uvMin = glm::vec2(static_cast<float>(p.x0) / w, (h - static_cast<float>(p.y1)) / h);
    g.uvMax = glm::vec2(static_cast<float>(p.x1) / w, (h - static_cast<float>(p.y0)) / h);
    g.size = glm::vec2(gw, gh);
    // yoff runs downwards from the baseline to the bitmap's top, so the lower edge is found by
    // negating it and taking off the height: yoff -20 with height 24 gives -4, four pixels below
    // the baseline.
    g.offset = glm::vec2(p.xoff, -p.yoff - gh);
    g.advance = p.xadvance;
    atlas->_glyphs[static_cast<std::uint32_t>(cps[i])] = g;
  }
  auto fallback = atlas->_glyphs.find(0xFFFD);
  if (fallback == atlas->_glyphs.end()) fallback = atlas->_glyphs.find('?');
  if (fallback != atlas->_glyphs.end()) atlas->_missing = fallback->second;
  // Moving the unique_ptr into the map does not move the atlas itself, so this reference stays
  // valid for as long as the font keeps the entry.
  FontAtlas& ref = *atlas;
  _atlases.emplace(pixelSize, std::move(atlas));
  return ref;
}

}  // namespace gs
