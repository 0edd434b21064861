// Look textures made from their names, and design masks.
#include "content/character/look_library.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "content/art/paint_colors.h"
#include "content/character/character_art.h"
#include "content/character/kept_hair.h"
#include "content/procedural/pixels.h"
#include "platform/core/bits_as.h"

namespace content::character {
namespace {

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(sep, start);
    out.push_back(
        s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

void BlendInto(gs::Rgba8& p, const glm::vec4& c) {
  if (c.a <= 0) return;
  glm::vec3 below(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f);
  glm::vec3 out = below + (glm::vec3(c) - below) * Clamp01(c.a);
  p = ToRgba8(glm::vec4(out, 1.0f));
}

// The rows of T's texels design D may draw on (its lids aside), as [first, end).
std::pair<int, int> DesignRows(const gs::Texture& t, const Design& d) {
  const glm::ivec4 tb =
      d.chart == Chart::Face ? FaceTexelBox(t.width(), d.box) : ChestTexelBox(t.width(), d.box);
  return {tb.y, tb.w + 1};
}

// Lays design D onto T in rows [FIRST, END) of its box, and its lids too if LIDS: a design laid
// in bands, in order, then its lids, gives the texels it gives laid at once (each texel blends
// only its own colour, and the lids come after the box as they do at once).
void LayerOntoRows(gs::Texture& t, const Design& d, int first, int end, bool lids) {
  const int n = t.width();
  gs::Rgba8* pixels = t.pixels().data();
  auto texel = [pixels, n](int x, int y) -> gs::Rgba8& {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(n) +
                  static_cast<std::size_t>(x)];
  };
  auto wanted = [first, end](int y) { return y >= first && y < end; };
  if (d.chart == Chart::Face) {
    ForFaceTexelsOfRows(n, d.box, wanted, [&](int x, int y, const FacePoint& fp) {
      BlendInto(texel(x, y), d.faceColor(fp));
    });
    if (lids && d.lids)
      for (int side = 0; side < 2; ++side) {
        const glm::ivec4 lb = LidTexelBox(n, side);
        for (int y = lb.y; y <= lb.w; ++y)
          for (int x = lb.x; x <= lb.z; ++x) {
            FacePoint p;
            if (LidPointAt(n, x, y, p)) BlendInto(texel(x, y), d.faceColor(p));
          }
      }
  } else {
    ForChestTexelsOfRows(n, d.box, wanted, [&](int x, int y, const ChestPoint& cp) {
      BlendInto(texel(x, y), d.chestColor(cp));
    });
  }
}

// Looks are kept while some scene uses them (a level scene holds the looks of its level).
std::map<std::string, std::weak_ptr<gs::Texture>, std::less<>>& Cache() {
  static std::map<std::string, std::weak_ptr<gs::Texture>, std::less<>> cache;
  return cache;
}

std::vector<glm::vec4> DefaultColors(std::string_view kind) {
  auto c = [](const char* name) { return *NamedColor(name); };
  if (kind == "Blush") return {c("Pink")};
  if (kind == "Lips") return {c("Red")};
  if (kind == "Eyeshadow") return {c("Purple"), c("Pink")};
  if (kind == "Butterfly") return {c("Blue"), c("Purple"), c("White")};
  if (kind == "Stars") return {c("Yellow"), c("White")};
  if (kind == "Freckles") return {c("Orange"), c("Pink")};
  if (kind == "Gradient") return {c("Purple"), c("Pink"), c("Orange")};
  if (kind == "Flames") return {c("Red"), c("Orange"), c("Yellow")};
  if (kind == "Wings") return {c("Blue"), c("Green"), c("White")};
  if (kind == "Hearts") return {c("Pink"), c("Red"), c("White")};
  if (kind == "Tattoo") return {c("Black"), c("Red")};
  if (kind == "Glitter") return {c("Yellow"), c("Purple")};
  return {c("Red"), c("Orange"), c("Yellow")};
}

}  // namespace

std::optional<ParsedLook> ParseLook(std::string_view name, std::string* error) {
  auto colon = name.find(':');
  if (colon == std::string_view::npos) {
    // A char, not a one-letter literal, comes first: GCC 12 -O3 warns falsely (-Wrestrict) on that.
    Fail(error, '\'' + std::string(name) + "' is no look name (Face:..., Body:... or Hair:...)");
    return std::nullopt;
  }
  std::string_view chart = name.substr(0, colon), rest = name.substr(colon + 1);
  ParsedLook parsed;
  auto color = [&](std::string_view c, glm::vec4& out) {
    if (auto v = NamedColor(c)) {
      out = *v;
      return true;
    }
    return Fail(error, "unknown colour '" + std::string(c) + "' in '" + std::string(name) + "'");
  };
  if (chart == "Hair") {
    parsed.kind = ParsedLook::Kind::Hair;
    auto parts = Split(rest, '-');
    if (parts.size() > 2 || !color(parts[0], parsed.root)) {
      if (parts.size() > 2)
        Fail(error, "a hair look has one or two colours: '" + std::string(name) + "'");
      return std::nullopt;
    }
    parsed.tips = parsed.root;
    if (parts.size() == 2 && !color(parts[1], parsed.tips)) return std::nullopt;
    return parsed;
  }
  Chart which;
  if (chart == "Face") {
    parsed.kind = ParsedLook::Kind::Face;
    which = Chart::Face;
  } else if (chart == "Body") {
    parsed.kind = ParsedLook::Kind::Body;
    which = Chart::Body;
  } else {
    Fail(error, "unknown chart '" + std::string(chart) + "' in '" + std::string(name) +
                    "' (Face, Body or Hair)");
    return std::nullopt;
  }
  if (rest.empty()) return parsed;
  auto kinds = DesignKinds(which);
  for (std::string_view layer : Split(rest, '+')) {
    auto parts = Split(layer, '-');
    LayerSpec ls;
    ls.kind = std::string(parts[0]);
    if (std::find(kinds.begin(), kinds.end(), ls.kind) == kinds.end()) {
      Fail(error, "unknown " + std::string(chart) + " design '" + ls.kind + "' in '" +
                      std::string(name) + "' (designs: " + Join(kinds) + ")");
      return std::nullopt;
    }
    if (parts.size() < 2) {
      Fail(error, "design '" + ls.kind + "' in '" + std::string(name) + "' names no colour");
      return std::nullopt;
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
      glm::vec4 c;
      if (!color(parts[i], c)) return std::nullopt;
      ls.colors.push_back(c);
    }
    parsed.layers.push_back(std::move(ls));
  }
  return parsed;
}

namespace {

// The cache's key of look NAME: a body look is kept per colour of the top.
std::string KeyOf(std::string_view name, const ParsedLook& parsed, glm::vec4 top) {
  std::string key(name);
  if (parsed.kind == ParsedLook::Kind::Body) {
    gs::Rgba8 t = ToRgba8(top);
    // A char, not a one-letter literal, comes first: GCC 12 -O3 warns falsely (-Wrestrict) on that.
    key += '@' + std::to_string(t.r) + "," + std::to_string(t.g) + "," + std::to_string(t.b);
  }
  return key;
}

// The rectangles of texels the layers of PARSED may draw on (x0, y0, x1, y1 inclusive): one
// round the designs' boxes and, when a layer also lies on the eyelids, one round each lid's
// island (far from the face's, so not in one rectangle with it).
std::vector<glm::ivec4> LayerRects(const ParsedLook& parsed, int n) {
  glm::ivec4 r{n, n, -1, -1};
  bool lids = false;
  auto add = [&r](glm::ivec4 b) {
    r = {std::min(r.x, b.x), std::min(r.y, b.y), std::max(r.z, b.z), std::max(r.w, b.w)};
  };
  const Chart chart = parsed.kind == ParsedLook::Kind::Face ? Chart::Face : Chart::Body;
  for (const LayerSpec& layer : parsed.layers) {
    auto d = MakeDesign(chart, layer.kind, layer.colors);
    if (!d) continue;
    add(chart == Chart::Body ? ChestTexelBox(n, d->box) : FaceTexelBox(n, d->box));
    lids = lids || (chart == Chart::Face && d->lids);
  }
  std::vector<glm::ivec4> rects;
  if (r.z >= r.x && r.w >= r.y) rects.push_back(r);
  if (lids)
    for (int side = 0; side < 2; ++side) rects.push_back(LidTexelBox(n, side));
  for (glm::ivec4& q : rects)
    q = {std::max(q.x, 0), std::max(q.y, 0), std::min(q.z, n - 1), std::min(q.w, n - 1)};
  return rects;
}

std::size_t TexelsIn(const std::vector<glm::ivec4>& rects) {
  std::size_t count = 0;
  for (const glm::ivec4& q : rects)
    if (q.z >= q.x && q.w >= q.y)
      count += static_cast<std::size_t>(q.z - q.x + 1) * static_cast<std::size_t>(q.w - q.y + 1);
  return count;
}

// Drawn face and body looks kept as the texels their designs changed on the chart they start
// from. The levels come back round in turn, and a look found here is the chart with these texels
// laid on it instead of the designs drawn again. Looks are kept until they take kKeptLookBytes;
// later ones are drawn every time.
struct KeptLook {
  // The runs of changed texels along the chart's rows: the first one's index (y * width + x) and
  // the count; their colours (red, green, blue: their alpha is the chart's) one after another.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
  std::vector<std::uint8_t> rgb;
  int layers = 0;  // the designs drawn, each marking the texture changed once
  std::size_t bytes = 0;
};

// Values kept under their keys until together they take LIMIT bytes; later ones are not kept.
// The levels come back round in the same order, so the values kept first are found every round,
// where letting the oldest go to make room would lose each one just before its level comes back.
template <class Key, class Value, std::size_t kLimit>
class KeptFirst {
 public:
  // The value kept under KEY (now the most recent), or nullptr.
  template <class Query>
  const Value* Find(const Query& key) {
    auto it = std::find_if(_entries.begin(), _entries.end(),
                           [&](const auto& entry) { return entry.first == key; });
    if (it == _entries.end()) return nullptr;
    ++_found;
    std::rotate(it, it + 1, _entries.end());
    return &_entries.back().second;
  }
  // Keeps VALUE, which takes BYTES, under KEY if it fits beside those kept.
  void Put(Key key, Value value, std::size_t bytes) {
    if (_bytes + bytes > kLimit) return;
    _bytes += bytes;
    _entries.emplace_back(std::move(key), std::move(value));
  }
  KeptArt Kept() const { return {_entries.size(), _bytes, _found}; }
  void Clear() {
    _entries.clear();
    _bytes = 0;
    _found = 0;
  }

 private:
  std::vector<std::pair<Key, Value>> _entries;  // oldest first
  std::size_t _bytes = 0;
  std::size_t _found = 0;
};

using KeptLooks = KeptFirst<std::string, KeptLook, kKeptLookBytes>;

KeptLooks& Kept() {
  static KeptLooks kept;
  return kept;
}

// The kept looks' key of look NAME: a body look is kept per exact colour of the top, as the
// chart it is drawn on is (two tops of the same 8-bit colour may still give other charts).
std::string KeptKeyOf(std::string_view name, const ParsedLook& parsed, glm::vec4 top) {
  std::string key(name);
  if (parsed.kind == ParsedLook::Kind::Body)
    for (float c : {top.r, top.g, top.b}) {
      std::uint32_t bits;
      std::memcpy(&bits, &c, sizeof bits);
      key += '@' + std::to_string(bits);
    }
  return key;
}

// The texels of T inside RECTS (which lie inside it), rect after rect, row after row.
std::vector<gs::Rgba8> TexelsOf(const gs::Texture& t, const std::vector<glm::ivec4>& rects) {
  std::vector<gs::Rgba8> out;
  out.reserve(TexelsIn(rects));
  for (const glm::ivec4& q : rects)
    for (int y = q.y; y <= q.w && q.z >= q.x; ++y) {
      const auto row = t.pixels().begin() + static_cast<std::ptrdiff_t>(y) * t.width();
      out.insert(out.end(), row + q.x, row + q.z + 1);
    }
  return out;
}

// The texels of LOOK inside RECTS that differ from UNDER (TexelsOf the chart before the designs);
// nothing if one of them has another alpha than the chart.
std::optional<KeptLook> KeepLook(const std::vector<glm::ivec4>& rects,
                                 const std::vector<gs::Rgba8>& under, const gs::Texture& look,
                                 int layers) {
  const auto n = static_cast<std::uint32_t>(look.width());
  // Two passes, the first counting, so that each array is made once at its size (arrays grown
  // and cut to size leave holes in the heap beside a level's big pixel arrays).
  std::size_t runs = 0, texels = 0;
  for (bool count : {true, false}) {
    KeptLook kept;
    kept.layers = layers;
    if (!count) {
      kept.runs.reserve(runs);
      kept.rgb.reserve(3 * texels);
    }
    std::uint32_t runEnd = std::numeric_limits<std::uint32_t>::max();
    auto from = under.begin();
    for (const glm::ivec4& q : rects)
      for (int y = q.y; y <= q.w && q.z >= q.x; ++y) {
        const gs::Rgba8* row = look.pixels().data() + static_cast<std::ptrdiff_t>(y) * look.width();
        for (int x = q.x; x <= q.z; ++x, ++from) {
          // Texels the designs left alone are passed over four at a time, as bytes.
          while (x + 3 <= q.z && std::memcmp(row + x, &*from, 4 * sizeof(gs::Rgba8)) == 0) {
            x += 4;
            from += 4;
          }
          if (x > q.z) break;
          const gs::Rgba8 p = row[x];
          if (p == *from) continue;
          if (p.a != from->a) return std::nullopt;
          const std::uint32_t at =
              static_cast<std::uint32_t>(y) * n + static_cast<std::uint32_t>(x);
          if (count) {
            runs += at != runEnd;
            ++texels;
          } else if (at == runEnd) {
            ++kept.runs.back().second;
          } else {
            kept.runs.emplace_back(at, 1u);
          }
          runEnd = at + 1;
          if (!count) kept.rgb.insert(kept.rgb.end(), {p.r, p.g, p.b});
        }
      }
    if (count) continue;
    kept.bytes = kept.runs.capacity() * sizeof(kept.runs[0]) + kept.rgb.capacity() + sizeof(kept);
    return kept;
  }
  return std::nullopt;
}

// Lays the texels of KEPT onto PIXELS; false if they do not fit there.
bool UnpackOnto(const KeptLook& kept, std::vector<gs::Rgba8>& pixels) {
  const std::uint8_t* rgb = kept.rgb.data();
  for (const auto& [first, count] : kept.runs) {
    if (std::size_t{first} + count > pixels.size()) return false;
    for (gs::Rgba8* p = pixels.data() + first; p != pixels.data() + first + count; ++p, rgb += 3) {
      p->r = rgb[0];
      p->g = rgb[1];
      p->b = rgb[2];
    }
  }
  return true;
}

}  // namespace

KeptArt KeptLookArt() {
  return Kept().Kept();
}

// A face or body look being drawn: its texture, what its designs may change of the chart under
// them (to keep it), and where the drawing is.
struct LookInSteps::Work {
  std::string key;                   // in the kept looks
  std::weak_ptr<gs::Texture>* slot;  // in the cache of looks (a map's nodes stay put)
  gs::TexturePtr texture;
  std::vector<glm::ivec4> rects;
  std::vector<gs::Rgba8> under;
  std::vector<Design> designs;
  std::size_t design = 0;  // the design being laid
  int row = 0, end = 0;    // its rows still to lay, [row, end)
  bool started = false;    // whether the design's rows are known
};

LookInSteps::LookInSteps(std::string_view name, glm::vec4 top, std::string* error) {
  auto parsed = ParseLook(name, error);
  if (!parsed) return;
  auto& slot = Cache()[KeyOf(name, *parsed, top)];
  if ((_texture = slot.lock())) return;
  if (parsed->kind == ParsedLook::Kind::Hair) {
    _texture = HairTexture(parsed->root, parsed->tips);
    slot = _texture;
    return;
  }
  // A face look starts from the bare face unpacked straight into its pixels.
  const bool face = parsed->kind == ParsedLook::Kind::Face;
  const gs::TexturePtr base = face ? nullptr : BodyBaseTexture(top);
  const int n = face ? BareFace().width() : base->width();
  const int height = face ? BareFace().height() : base->height();
  // The bare face is copied from its texture while someone holds that (a level build's first
  // face stage does), which is quicker than unpacking it.
  const gs::TexturePtr heldFace = face ? HeldFaceBaseTexture() : nullptr;
  auto chartInto = [&](std::vector<gs::Rgba8>& pixels) {
    if (heldFace && heldFace->width() == n && heldFace->height() == height)
      pixels = heldFace->pixels();
    else if (face)
      BareFace().UnpackInto(pixels);
    else
      pixels = base->pixels();
  };
  std::string key = KeptKeyOf(name, *parsed, top);
  if (const KeptLook* kept = n == height ? Kept().Find(key) : nullptr) {
    bool fits = true;
    auto texture = std::make_shared<gs::Texture>(std::string(name), n, height, gs::Texture::kDrawn,
                                                 [&](std::vector<gs::Rgba8>& pixels) {
                                                   chartInto(pixels);
                                                   fits = UnpackOnto(*kept, pixels);
                                                 });
    if (fits) {
      // Marked changed as often as drawing the designs marks it.
      for (int i = 0; i <= kept->layers; ++i) texture->MarkAllDirty();
      slot = texture;
      _texture = std::move(texture);
      return;
    }
  }
  auto work = std::make_unique<Work>();
  work->key = std::move(key);
  work->slot = &slot;
  work->texture =
      std::make_shared<gs::Texture>(std::string(name), n, height, gs::Texture::kDrawn, chartInto);
  // The chart under the designs, where they may draw, to keep what they change (while there is
  // room to keep it).
  if (n == height && Kept().Kept().bytes < kKeptLookBytes) {
    work->rects = LayerRects(*parsed, n);
    work->under = TexelsOf(*work->texture, work->rects);
  }
  const Chart chart = face ? Chart::Face : Chart::Body;
  for (const LayerSpec& layer : parsed->layers)
    if (auto d = MakeDesign(chart, layer.kind, layer.colors)) work->designs.push_back(*d);
  _work = std::move(work);
}

LookInSteps::~LookInSteps() = default;
LookInSteps::LookInSteps(LookInSteps&&) noexcept = default;

bool LookInSteps::Step() {
  if (!_work) return true;
  Work& w = *_work;
  gs::Texture& texture = *w.texture;
  for (std::int64_t budget = kTexelsPerStep; budget > 0 && w.design < w.designs.size();) {
    const Design& d = w.designs[w.design];
    if (!w.started) {
      std::tie(w.row, w.end) = DesignRows(texture, d);
      w.started = true;
    }
    const int rows = std::max<std::int64_t>(1, budget / std::max(1, texture.width()));
    const int until = std::max(
        w.row, static_cast<int>(std::min<std::int64_t>(w.end, std::int64_t{w.row} + rows)));
    LayerOntoRows(texture, d, w.row, until, until >= w.end);
    budget -= std::int64_t{until - w.row} * texture.width();
    w.row = until;
    if (w.row >= w.end) {
      // Marked changed once a design, as a design laid at once marks it.
      texture.MarkAllDirty();
      ++w.design;
      w.started = false;
    }
  }
  if (w.design < w.designs.size()) return false;
  texture.MarkAllDirty();
  if (!w.under.empty())
    if (auto kept = KeepLook(w.rects, w.under, texture, static_cast<int>(w.designs.size()))) {
      const std::size_t bytes = kept->bytes;
      Kept().Put(w.key, std::move(*kept), bytes);
    }
  *w.slot = w.texture;
  _texture = std::move(w.texture);
  _work.reset();
  return true;
}

gs::TexturePtr LookTexture(std::string_view name, glm::vec4 top, std::string* error) {
  LookInSteps look(name, top, error);
  while (!look.Step()) {
  }
  return look.texture();
}

gs::TexturePtr KeptLookTexture(std::string_view name, glm::vec4 top, std::string* error) {
  gs::TexturePtr made = LookTexture(name, top, error);
  auto parsed = made ? ParseLook(name) : std::nullopt;
  if (parsed && parsed->kind == ParsedLook::Kind::Hair)
    return KeptHair(parsed->root, parsed->tips, std::move(made));
  return made;
}

PackedLook PackLook(std::string_view name, glm::vec4 top, const gs::Texture& look) {
  PackedLook packed{std::string(name), top, {}, {}};
  auto parsed = ParseLook(name);
  if (!parsed || parsed->kind == ParsedLook::Kind::Hair) return packed;
  packed.rects = LayerRects(*parsed, look.width());
  packed.pixels.reserve(TexelsIn(packed.rects));
  const auto& pixels = look.pixels();
  for (const glm::ivec4& q : packed.rects)
    for (int y = q.y; y <= q.w; ++y) {
      const auto row = pixels.begin() + static_cast<std::ptrdiff_t>(y) * look.width();
      packed.pixels.insert(packed.pixels.end(), row + q.x, row + q.z + 1);
    }
  return packed;
}

gs::TexturePtr UnpackLook(const PackedLook& packed) {
  auto parsed = ParseLook(packed.name);
  if (!parsed || parsed->kind == ParsedLook::Kind::Hair)
    return LookTexture(packed.name, packed.top);
  auto& slot = Cache()[KeyOf(packed.name, *parsed, packed.top)];
  if (auto made = slot.lock()) return made;
  // The chart the designs were drawn on, straight into the look's pixels: a body chart nobody
  // holds is drawn there rather than made whole beside the look only to be copied.
  const bool face = parsed->kind == ParsedLook::Kind::Face;
  const int n = face ? BareFace().width() : kBodyTextureSize;
  // Packed for another chart size or damaged: drawn instead.
  if (LayerRects(*parsed, n) != packed.rects || TexelsIn(packed.rects) != packed.pixels.size())
    return LookTexture(packed.name, packed.top);
  int drawn = n;
  auto texture = std::make_shared<gs::Texture>(
      packed.name, n, n, gs::Texture::kDrawn, [&](std::vector<gs::Rgba8>& pixels) {
        if (face)
          BareFace().UnpackInto(pixels);
        else
          drawn = DrawBodyBaseInto(packed.top, pixels);
        if (drawn != n) return;
        // Rectangles that overlap are laid down twice with the same colours.
        auto from = packed.pixels.begin();
        for (const glm::ivec4& q : packed.rects) {
          const std::ptrdiff_t w = q.z - q.x + 1;
          for (int y = q.y; y <= q.w; ++y, from += w)
            std::copy(from, from + w,
                      pixels.begin() + static_cast<std::ptrdiff_t>(y) * n +
                          static_cast<std::ptrdiff_t>(q.x));
        }
      });
  if (drawn != n) return LookTexture(packed.name, packed.top);
  slot = texture;
  return texture;
}

gs::TexturePtr StandInTexture() {
  static const gs::TexturePtr texture = [] {
    auto t = std::make_shared<gs::Texture>("StandIn", 4, 4, gs::Rgba8{252, 215, 194, 255});
    return t;
  }();
  return texture;
}

gs::TexturePtr NamedStandIn(std::string_view name) {
  return std::make_shared<gs::Texture>(std::string(name), 4, 4, gs::Rgba8{252, 215, 194, 255});
}

namespace {

// The texel rectangles a stage mask of DESIGN reads on a chart N texels square.
std::vector<glm::ivec4> MaskRects(const Design& design, int n) {
  std::vector<glm::ivec4> rects{design.chart == Chart::Face ? FaceTexelBox(n, design.box)
                                                            : ChestTexelBox(n, design.box)};
  if (design.chart == Chart::Face && design.lids)
    for (int side = 0; side < 2; ++side) rects.push_back(LidTexelBox(n, side));
  return rects;
}

typedef std::uint8_t U8x16 __attribute__((vector_size(16)));

// The red, green and blue bytes of four texels.
constexpr U8x16 kColourBytes = {255, 255, 255, 0, 255, 255, 255, 0,
                                255, 255, 255, 0, 255, 255, 255, 0};

using gs::BitsAs;

// A 64-bit digest of the texels of T inside RECTS (which lie inside it).
std::uint64_t DigestOf(const gs::Texture& t, const std::vector<glm::ivec4>& rects) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  auto mix = [&h](std::uint64_t v) {
    h = (h ^ v) * 0x100000001B3ull;
    h ^= h >> 29;
  };
  const auto& pixels = t.pixels();
  for (const glm::ivec4& q : rects)
    for (int y = q.y; y <= q.w && q.z >= q.x; ++y) {
      // Two texels a step (their eight bytes as one word), and the last one alone when the row
      // has an odd count.
      const auto* bytes = reinterpret_cast<const unsigned char*>(
          pixels.data() + static_cast<std::ptrdiff_t>(y) * t.width() + q.x);
      const std::size_t count = static_cast<std::size_t>(q.z - q.x + 1);
      std::size_t i = 0;
      for (; i + 2 <= count; i += 2) {
        std::uint64_t two;
        std::memcpy(&two, bytes + 4 * i, sizeof two);
        mix(two);
      }
      if (i < count) {
        std::uint32_t one;
        std::memcpy(&one, bytes + 4 * i, sizeof one);
        mix(one);
      }
    }
  return h;
}

// Stage masks kept by what they are made from: the design, the size, the difference and the
// digests of the texels they read in the looks before and after. A mask is kept as the runs of
// its texels along the rows, until the masks kept take kKeptMaskBytes.
struct MaskKey {
  Chart chart;
  std::string kind;
  int size, limit;
  std::uint64_t before, after;
  bool operator==(const MaskKey&) const = default;
};

struct KeptMask {
  // The runs of texels inside along the rows: the first texel's index (y * size + x), the count.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
  int chartTexels = 0;
  std::size_t bytes() const { return runs.capacity() * sizeof(runs[0]) + sizeof(*this); }
};

using KeptMasks = KeptFirst<MaskKey, KeptMask, kKeptMaskBytes>;

KeptMasks& Masks() {
  static KeptMasks kept;
  return kept;
}

// The runs of texels inside BITS, all of which lie in R.
KeptMask KeepMask(const gs::TexelMask& bits, glm::ivec4 r, int chartTexels) {
  KeptMask kept;
  kept.chartTexels = chartTexels;
  const auto n = static_cast<std::uint32_t>(bits.width());
  for (int y = r.y; y <= r.w; ++y)
    for (int x = r.x; x <= r.z; ++x) {
      if (!bits.Get(x, y)) continue;
      const auto at = static_cast<std::uint32_t>(y) * n + static_cast<std::uint32_t>(x);
      if (!kept.runs.empty() && kept.runs.back().first + kept.runs.back().second == at)
        ++kept.runs.back().second;
      else
        kept.runs.emplace_back(at, 1u);
    }
  kept.runs.shrink_to_fit();
  return kept;
}

void SetKept(const KeptMask& kept, gs::TexelMask& bits) {
  const auto n = static_cast<std::uint32_t>(bits.width());
  for (const auto& [first, count] : kept.runs)
    for (std::uint32_t i = first; i < first + count; ++i)
      bits.Set(static_cast<int>(i % n), static_cast<int>(i / n), true);
}

}  // namespace

KeptArt KeptMaskArt() {
  return Masks().Kept();
}

void ForgetKeptLooksAndMasks() {
  Kept().Clear();
  Masks().Clear();
}

DesignMask StageMask(Chart chart, std::string_view kind, const gs::Texture& before,
                     const gs::Texture& after, float minDifference) {
  DesignMask mask;
  const int n = after.width();
  auto design = MakeDesign(chart, kind, DefaultColors(kind));
  // Straight into bits: a mask is only ever read as inside or outside.
  auto bits = std::make_shared<gs::TexelMask>(n, n);
  mask.bits = bits;
  if (!design || before.width() != n || before.height() != after.height()) return mask;
  const int limit = static_cast<int>(minDifference * 255.0f);
  std::optional<MaskKey> key;
  if (after.height() == n) {
    const auto rects = MaskRects(*design, n);
    key = MaskKey{chart, std::string(kind),       n,
                  limit, DigestOf(before, rects), DigestOf(after, rects)};
    if (const KeptMask* kept = Masks().Find(*key)) {
      SetKept(*kept, *bits);
      mask.chartTexels = kept->chartTexels;
      return mask;
    }
  }
  glm::ivec4 inside{n, n, -1, -1};  // the rectangle round the texels inside
  // Whether a texel changes by more than the limit: asked before the zone, which takes much
  // longer to work out and matters only for the texels that change.
  auto changes = [limit](gs::Rgba8 a, gs::Rgba8 b) {
    int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    return d > limit;
  };
  auto mark = [&](int x, int y) {
    bits->Set(x, y, true);
    ++mask.chartTexels;
    inside = {std::min(inside.x, x), std::min(inside.y, y), std::max(inside.z, x),
              std::max(inside.w, y)};
  };
  const gs::Rgba8* afterPixels = after.pixels().data();
  const gs::Rgba8* beforePixels = before.pixels().data();
  auto at = [n](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x);
  };
  // The rows of the design's texel box are told apart first: a row where nothing changes is
  // passed over without working out its chart points, and in the others the zone is asked only
  // where the texel changes.
  const glm::ivec4 tb =
      chart == Chart::Face ? FaceTexelBox(n, design->box) : ChestTexelBox(n, design->box);
  std::vector<std::uint8_t> changed(static_cast<std::size_t>(std::max(0, tb.z - tb.x + 1)));
  auto rowChanges = [&](int y) {
    bool any = false;
    int x = tb.x;
    // Four texels at once where the limit is a byte: each channel's difference as the larger
    // byte less the smaller, against the limit, the alpha left out.
    if (limit >= 0 && limit <= 255)
      for (; x + 3 <= tb.z; x += 4) {
        U8x16 a, b;
        std::memcpy(&a, afterPixels + at(x, y), sizeof a);
        std::memcpy(&b, beforePixels + at(x, y), sizeof b);
        const U8x16 larger = BitsAs<U8x16>(a > b);
        const U8x16 d = ((a - b) & larger) | ((b - a) & ~larger);
        const U8x16 over = BitsAs<U8x16>(d > static_cast<std::uint8_t>(limit)) & kColourBytes;
        std::uint32_t four[4];
        std::memcpy(four, &over, sizeof four);
        for (int i = 0; i < 4; ++i) {
          const bool c = four[i] != 0;
          changed[static_cast<std::size_t>(x + i - tb.x)] = c;
          any |= c;
        }
      }
    for (; x <= tb.z; ++x) {
      const bool c = changes(afterPixels[at(x, y)], beforePixels[at(x, y)]);
      changed[static_cast<std::size_t>(x - tb.x)] = c;
      any |= c;
    }
    return any;
  };
  auto changedAt = [&](int x) { return changed[static_cast<std::size_t>(x - tb.x)] != 0; };
  if (chart == Chart::Face) {
    ForFaceTexelsOfRows(n, design->box, rowChanges, [&](int x, int y, const FacePoint& fp) {
      if (changedAt(x) && design->zone(fp.xy) < 0) mark(x, y);
    });
    // Every texel on a lid is inside the zone of a design that lays colour there.
    if (design->lids)
      for (int side = 0; side < 2; ++side) {
        const glm::ivec4 lb = LidTexelBox(n, side);
        for (int y = lb.y; y <= lb.w; ++y)
          for (int x = lb.x; x <= lb.z; ++x)
            if (changes(afterPixels[at(x, y)], beforePixels[at(x, y)]) && OnLid(n, x, y))
              mark(x, y);
      }
  } else {
    ForChestTexelsOfRows(n, design->box, rowChanges, [&](int x, int y, const ChestPoint& cp) {
      if (changedAt(x) && design->zone(cp.xy) < 0) mark(x, y);
    });
  }
  if (key) {
    KeptMask kept = KeepMask(*bits, inside, mask.chartTexels);
    const std::size_t bytes = kept.bytes();
    Masks().Put(std::move(*key), std::move(kept), bytes);
  }
  return mask;
}

}  // namespace content::character
