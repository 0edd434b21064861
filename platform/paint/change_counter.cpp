// Change counters: reference and mask preparation, incremental updates and full counts.
#include "platform/paint/change_counter.h"

#include <cmath>
#include <stdexcept>

#include "platform/core/object.h"
#include "platform/paint/paint_service.h"
#include "platform/paint/paintable_texture.h"

namespace gs {
namespace {
// Texel (x, y) of a WIDTH x HEIGHT grid looked up by UV in TEXTURE (nearest texel).
Rgba8 SampleAt(const Texture& texture, int x, int y, int width, int height) {
  if (texture.width() == width && texture.height() == height) return texture.Get(x, y);
  int tx = std::min(texture.width() - 1, static_cast<int>((static_cast<float>(x) + 0.5f) *
                                                          static_cast<float>(texture.width()) /
                                                          static_cast<float>(width)));
  int ty = std::min(texture.height() - 1, static_cast<int>((static_cast<float>(y) + 0.5f) *
                                                           static_cast<float>(texture.height()) /
                                                           static_cast<float>(height)));
  return texture.Get(tx, ty);
}
bool Usable(const TexturePtr& t) {
  return t && t->width() > 0 && t->height() > 0;
}
}  // namespace

ChangeCounter::ChangeCounter(const ChangeCounter& other)
    : Behaviour<ChangeCounter>(other),
      paintableTexture(other.paintableTexture),
      reference(other.reference),
      mask(other.mask),
      maskBits(other.maskBits),
      threshold(other.threshold) {}

void ChangeCounter::RemapReferences(const CloneMap& map) {
  paintableTexture = map.Map(paintableTexture);
}

void ChangeCounter::Awake() {
  std::string where = "change counter on '" + gameObject().name() + "': ";
  if (!paintableTexture) throw std::invalid_argument(where + "it watches no paintable texture");
  try {
    paintableTexture->Prepare();
  } catch (const std::exception& e) {
    throw std::invalid_argument(where + "the texture it watches is not paintable (" + e.what() +
                                ")");
  }
  if (mask && !Usable(mask))
    throw std::invalid_argument(where + "mask texture '" + mask->name() + "' has zero size");
  if (reference && !Usable(reference))
    throw std::invalid_argument(where + "reference texture '" + reference->name() +
                                "' has zero size");
  _watched = paintableTexture;
  const Texture& texture = *_watched->texture();
  _snapshot = texture.pixels();
  _snapshotInReference = false;
  _snapshotWidth = texture.width();
  _snapshotHeight = texture.height();
  Rebuild();
  _watched->AddCounter(*this);
  PaintService::Of(*this).Register(*this);
  _registered = true;
}

void ChangeCounter::OnDestroy() {
  if (_watched) _watched->RemoveCounter(*this);
  _watched = nullptr;
  if (_registered)
    if (auto* service = gameObject().engine().FindService<PaintService>())
      service->Unregister(*this);
  _registered = false;
}

bool ChangeCounter::Stale() const {
  if (!_watched || !_watched->texture()) return false;
  const Texture& t = *_watched->texture();
  if (_generation != _watched->generation() || t.width() != _width || t.height() != _height)
    return true;
  if (threshold != _thresholdUsed) return true;
  if (maskBits.get() != _maskBitsUsed) return true;
  if (mask.get() != _maskUsed || (mask && mask->version() != _maskVersion)) return true;
  if (reference.get() != _referenceUsed || (reference && reference->version() != _referenceVersion))
    return true;
  return false;
}

void ChangeCounter::Rebuild() {
  const Texture& texture = *_watched->texture();
  const bool sameSize = _snapshotWidth == texture.width() && _snapshotHeight == texture.height();
  if (_snapshotInReference && (Usable(reference) || !sameSize)) {
    _snapshot = std::move(_reference);
    _reference.clear();
    _snapshotInReference = false;
  }
  _width = texture.width();
  _height = texture.height();
  const std::size_t n = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
  // Reference: the given texture, else the snapshot taken on creation. The snapshot moves in
  // whole when the sizes match, so a second texture-sized array is never held next to it.
  _referenceUsed = reference.get();
  _referenceVersion = reference ? reference->version() : 0;
  if (Usable(reference) || !sameSize) _reference.resize(n);
  if (Usable(reference)) {
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x)
        _reference[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                   static_cast<std::size_t>(x)] = SampleAt(*reference, x, y, _width, _height);
  } else if (sameSize) {
    if (!_snapshotInReference) {
      _reference = std::move(_snapshot);
      _snapshot = {};
      _snapshotInReference = true;
    }
  } else {
    Texture snapshot("snapshot", _snapshotWidth, _snapshotHeight);
    snapshot.pixels() = _snapshot;
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x)
        _reference[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                   static_cast<std::size_t>(x)] = SampleAt(snapshot, x, y, _width, _height);
  }
  // Mask, into the reference's alpha.
  _maskUsed = mask.get();
  _maskVersion = mask ? mask->version() : 0;
  _maskBitsUsed = maskBits.get();
  _total = 0;
  if (maskBits && !maskBits->empty()) {
    // Bits: texel for texel at the same size, else the nearest mask texel by UV.
    const TexelMask& bits = *maskBits;
    const bool same = bits.width() == _width && bits.height() == _height;
    for (int y = 0; y < _height; ++y) {
      const int my =
          same ? y
               : std::min(bits.height() - 1, static_cast<int>((static_cast<float>(y) + 0.5f) *
                                                              static_cast<float>(bits.height()) /
                                                              static_cast<float>(_height)));
      for (int x = 0; x < _width; ++x) {
        const int mx =
            same ? x
                 : std::min(bits.width() - 1, static_cast<int>((static_cast<float>(x) + 0.5f) *
                                                               static_cast<float>(bits.width()) /
                                                               static_cast<float>(_width)));
        const bool in = bits.Get(mx, my);
        _reference[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                   static_cast<std::size_t>(x)]
            .a = in ? 1 : 0;
        _total += in;
      }
    }
  } else if (Usable(mask) && mask->width() == _width && mask->height() == _height) {
    // Same size: texel for texel, without the lookup.
    const Rgba8* m = mask->pixels().data();
    for (std::size_t i = 0; i < n; ++i) {
      const bool in = m[i].r >= 128;
      _reference[i].a = in ? 1 : 0;
      _total += in;
    }
  } else {
    for (int y = 0; y < _height; ++y)
      for (int x = 0; x < _width; ++x) {
        bool in = !Usable(mask) || SampleAt(*mask, x, y, _width, _height).r >= 128;
        _reference[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                   static_cast<std::size_t>(x)]
            .a = in ? 1 : 0;
        _total += in;
      }
  }
  _thresholdUsed = threshold;
  _limit = static_cast<int>(std::floor(std::clamp(threshold, 0.0f, 1.0f) * 255.0f));
  _generation = _watched->generation();
  _count = FullCount();
}

int ChangeCounter::FullCount() const {
  if (!_watched || !_watched->texture()) return _count;
  const auto& pixels = _watched->texture()->pixels();
  if (pixels.size() != _reference.size()) return _count;
  int n = 0;
  const Rgba8* reference = _reference.data();
  const Rgba8* now = pixels.data();
  for (std::size_t i = 0; i < pixels.size(); ++i)
    n += reference[i].a != 0 && Differs(reference[i], now[i]);
  return n;
}

void ChangeCounter::Recount() {
  if (!_watched) return;
  if (Stale()) {
    Rebuild();
    return;
  }
  _count = FullCount();
}

void ChangeCounter::Refresh() {
  if (!_watched) return;
  _watched->Sync();
  if (Stale()) Rebuild();
}

void ChangeCounter::OnStamp(std::span<const TexelChange> changes) {
  if (!_watched) return;
  if (Stale()) {
    Rebuild();  // the full count includes this stamp
    return;
  }
  const auto& now = _watched->texture()->pixels();
  // A stamp that changed a large share of the texture is counted faster from scratch.
  if (changes.size() * 4 > now.size()) {
    _count = FullCount();
    return;
  }
  const Rgba8* pixels = now.data();
  const Rgba8* reference = _reference.data();
  int delta = 0;
  for (const TexelChange& c : changes) {
    const Rgba8 r = reference[c.texel];
    if (r.a == 0) continue;  // alpha holds "inside the mask"
    delta += static_cast<int>(Differs(r, pixels[c.texel])) - static_cast<int>(Differs(r, c.before));
  }
  _count += delta;
}

}  // namespace gs
