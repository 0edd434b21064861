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
  // Maps the texel's centre, not its corner: from 4 columns to 2, x = 1 gives 1.5 * 2 / 4 = 0.75,
  // column 0, and x = 2 gives 1.25, column 1. The min keeps a rounded-up result inside the
  // texture.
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
// The nearest texel by UV of a SIZE-texel row or column for texel I of a COUNT-texel one.
int Nearest(int i, int count, int size) {
  if (count == size) return i;
  return std::min(size - 1, static_cast<int>((static_cast<float>(i) + 0.5f) *
                                             static_cast<float>(size) / static_cast<float>(count)));
}
Rgb8 ColourOf(Rgba8 c) {
  return {c.r, c.g, c.b};
}
}  // namespace

// Copies the settings only. The snapshot, the prepared reference and the registration are left
// out, because Awake makes them for the copy.
ChangeCounter::ChangeCounter(const ChangeCounter& other)
    : Behaviour<ChangeCounter>(other),
      paintableTexture(other.paintableTexture),
      reference(other.reference),
      mask(other.mask),
      maskBits(other.maskBits),
      threshold(other.threshold) {}

// The copy constructor took over the original's pointer, so it is passed through the clone map;
// this has to happen before Awake, which fixes _watched from it.
void ChangeCounter::RemapReferences(const CloneMap& map) {
  paintableTexture = map.Map(paintableTexture);
}

// Checks the inputs, takes the snapshot of the starting colours, makes the first count and only
// then registers. Bad inputs throw before registration, with the object's name in the message.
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
  // Kept apart from the public field, so OnDestroy leaves the texture this counter joined even if
  // the field has been changed since.
  _watched = paintableTexture;
  const Texture& texture = *_watched->texture();
  _reference = {};
  _snapshotInReference = false;
  _maskedSnapshotInReference = false;
  _snapshotWidth = texture.width();
  _snapshotHeight = texture.height();
  _snapshot = {};
  _maskedSnapshot = {};
  // With no reference and mask bits of the texture's size, only the colours inside the mask are
  // kept. Otherwise the whole texture is copied, even when a reference is set, so that clearing
  // the reference later still has starting colours to fall back on.
  if (!reference && maskBits && !maskBits->empty() && maskBits->width() == texture.width() &&
      maskBits->height() == texture.height()) {
    _maskedSnapshot = MaskedColours(texture.width(), texture.height(), maskBits);
    auto& colours = _maskedSnapshot.colours();
    const Rgba8* pixels = texture.pixels().data();
    _maskedSnapshot.ForEachSlot(
        [&](std::size_t texel, std::size_t slot) { colours[slot] = ColourOf(pixels[texel]); });
  } else {
    _snapshot.resize(texture.pixels().size());
    std::transform(texture.pixels().begin(), texture.pixels().end(), _snapshot.begin(), ColourOf);
  }
  Rebuild();
  // Joins after Rebuild, so the first stamp finds a finished reference and count.
  _watched->AddCounter(*this);
  PaintService::Of(*this).Register(*this);
  _registered = true;
}

void ChangeCounter::OnDestroy() {
  if (_watched) _watched->RemoveCounter(*this);
  _watched = nullptr;
  // _registered is set last in Awake, so a counter whose Awake threw skips the service here.
  if (_registered)
    if (auto* service = gameObject().engine().FindService<PaintService>())
      service->Unregister(*this);
  _registered = false;
}

// Compares each input with what the last Rebuild recorded. Textures are checked by address and
// version, but maskBits by address alone, so new bits are noticed only when they come as another
// object.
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

std::size_t ChangeCounter::memoryBytes() const {
  // The flag is set only when the mask in use is not the one in maskBits, so shared bits are not
  // charged to this counter.
  const bool ownMask = _reference.inside() && _reference.inside() != maskBits;
  return _snapshot.capacity() * sizeof(Rgb8) + _maskedSnapshot.memoryBytes(false) +
         _reference.memoryBytes(ownMask);
}

// Takes back a lent snapshot, resolves the mask, fills the reference colours and counts from
// scratch, recording along the way the values that Stale compares.
void ChangeCounter::Rebuild() {
  const Texture& texture = *_watched->texture();
  // The snapshot may have been moved into _reference last time. It must come back before
  // _reference is overwritten, or the starting colours would be lost.
  if (_snapshotInReference) {
    _snapshot = _reference.TakeColours();
    _snapshotInReference = false;
  }
  if (_maskedSnapshotInReference) {
    _maskedSnapshot = std::move(_reference);
    _reference = {};
    _maskedSnapshotInReference = false;
  }
  const bool maskedSnapshot = !_maskedSnapshot.empty();
  _width = texture.width();
  _height = texture.height();
  // The mask at the texture's size: the given bits themselves when their size matches, else
  // made here from the bits or the mask texture (nearest mask texel by UV), or none.
  _maskUsed = mask.get();
  _maskVersion = mask ? mask->version() : 0;
  _maskBitsUsed = maskBits.get();
  std::shared_ptr<const TexelMask> inside;
  if (maskBits && !maskBits->empty()) {
    // Mask bits take precedence over the mask texture. Sharing the pointer instead of copying also
    // lets the packed snapshot be recognised below by its mask's address.
    if (maskBits->width() == _width && maskBits->height() == _height) {
      inside = maskBits;
    } else {
      TexelMask bits(_width, _height);
      for (int y = 0; y < _height; ++y) {
        const int my = Nearest(y, _height, maskBits->height());
        for (int x = 0; x < _width; ++x)
          if (maskBits->Get(Nearest(x, _width, maskBits->width()), my)) bits.Set(x, y, true);
      }
      inside = std::make_shared<const TexelMask>(std::move(bits));
    }
  } else if (Usable(mask)) {
    if (mask->width() == _width && mask->height() == _height) {
      inside = std::make_shared<const TexelMask>(TexelMask::FromTexture(*mask));
    } else {
      // A texel is inside when the red of its nearest mask texel is 128 or more.
      TexelMask bits(_width, _height);
      for (int y = 0; y < _height; ++y)
        for (int x = 0; x < _width; ++x)
          if (SampleAt(*mask, x, y, _width, _height).r >= 128) bits.Set(x, y, true);
      inside = std::make_shared<const TexelMask>(std::move(bits));
    }
  }
  // Reference colours of the texels inside: the given texture, else the snapshot taken on
  // creation, which moves in whole when the sizes match (nearest snapshot texel by UV when not).
  _referenceUsed = reference.get();
  _referenceVersion = reference ? reference->version() : 0;
  const bool sameSize = _snapshotWidth == _width && _snapshotHeight == _height;
  // The packed snapshot can serve as the reference only with the very mask it was packed with;
  // under another mask its slots would belong to other texels.
  if (!Usable(reference) && maskedSnapshot && sameSize && inside == _maskedSnapshot.inside()) {
    _reference = std::move(_maskedSnapshot);
    _maskedSnapshot = {};
    _maskedSnapshotInReference = true;
  } else if (!Usable(reference) && sameSize && !maskedSnapshot) {
    // Moves the full snapshot instead of copying it. The flag makes the next Rebuild fetch it
    // back, so a later mask can still reach every texel.
    _reference = MaskedColours::Dense(_width, _height, std::move(inside), std::move(_snapshot));
    _snapshot = {};
    _snapshotInReference = true;
  } else {
    MaskedColours prepared(_width, _height, std::move(inside));
    auto& colours = prepared.colours();
    const auto& now = texture.pixels();
    const std::size_t width = static_cast<std::size_t>(_width);
    prepared.ForEachSlot([&](std::size_t texel, std::size_t slot) {
      const int x = static_cast<int>(texel % width), y = static_cast<int>(texel / width);
      if (Usable(reference)) {
        colours[slot] = ColourOf(SampleAt(*reference, x, y, _width, _height));
      } else {
        const std::size_t from = static_cast<std::size_t>(Nearest(y, _height, _snapshotHeight)) *
                                     static_cast<std::size_t>(_snapshotWidth) +
                                 static_cast<std::size_t>(Nearest(x, _width, _snapshotWidth));
        if (maskedSnapshot) {
          const Rgb8* taken = _maskedSnapshot.Find(from);
          // A new mask may reach texels the packed snapshot never held. They take the current
          // colour and so start out as unchanged.
          colours[slot] = taken ? *taken : ColourOf(now[texel]);
        } else if (_snapshot.empty()) {
          colours[slot] = ColourOf(now[texel]);
        } else {
          colours[slot] = _snapshot[from];
        }
      }
    });
    _reference = std::move(prepared);
  }
  _total = static_cast<int>(_reference.size());
  _thresholdUsed = threshold;
  // The threshold becomes a whole number of byte steps from 0 to 255: 0.1 gives 25.5, cut to 25.
  _limit = static_cast<int>(std::floor(std::clamp(threshold, 0.0f, 1.0f) * 255.0f));
  _generation = _watched->generation();
  // Comes last, since it reads the size and the reference prepared above.
  _count = FullCount();
}

int ChangeCounter::FullCount() const {
  if (!_watched || !_watched->texture()) return _count;
  const auto& pixels = _watched->texture()->pixels();
  // The reference is indexed by texel at the prepared size. If the texture has another size, the
  // last count stands rather than reading outside the pixels.
  if (pixels.size() != static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height))
    return _count;
  int n = 0;
  const Rgba8* now = pixels.data();
  const Rgb8* colours = _reference.colours().data();
  _reference.ForEachSlot(
      [&](std::size_t texel, std::size_t slot) { n += Differs(colours[slot], now[texel]); });
  return n;
}

void ChangeCounter::Recount() {
  if (!_watched) return;
  // Rebuild already ends with a full count, so nothing is left to do after it.
  if (Stale()) {
    Rebuild();
    return;
  }
  _count = FullCount();
}

void ChangeCounter::Refresh() {
  if (!_watched) return;
  // Syncs first, so the staleness test judges the state that leaves behind. A counter that is
  // still current keeps its running count.
  _watched->Sync();
  if (Stale()) Rebuild();
}

// Adjusts the count by the stamp's changes alone. The texture must already hold the new colours,
// with the old ones in before, and a texel should appear once per stamp, as a repeat would add its
// difference twice.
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
  const MaskedColours& reference = _reference;
  const unsigned limit = static_cast<unsigned>(_limit);
  int delta = 0;
  // A stamp hands its changes tile row by tile row, mostly runs of neighbouring texels: the
  // colour of a texel inside just after one inside is held just after that one's (packed or
  // dense, whatever came between), so past the mask bit only the first of a run needs the
  // running count.
  const std::uint64_t* const words =
      reference.inside() ? reference.inside()->words().data() : nullptr;
  // No texel has this index, so the first one inside goes through Find and the null nextColour is
  // not read.
  std::uint32_t next = ~0u;
  const Rgb8* nextColour = nullptr;
  for (const TexelChange& c : changes) {
    const std::uint32_t texel = c.texel;
    // One bit per texel, 64 to a word: texel 70 is bit 6 of word 1.
    if (words && !(words[texel >> 6] >> (texel & 63) & 1)) continue;  // outside the mask
    const Rgb8* const r = texel == next ? nextColour : reference.Find(texel);
    // Only texels inside get this far. If 5 is inside, 6 outside and 7 inside, next is still 6 at
    // texel 7, so 7 is looked up afresh. The pointer may run one past the last colour, but it is
    // read only when the following texel is inside too.
    next = texel + 1;
    nextColour = r + 1;
    // Adds 1 when a texel starts to differ from its reference, takes 1 away when it is painted
    // back, and adds 0 when its state stays the same.
    delta += static_cast<int>(Differs(*r, pixels[c.texel], limit)) -
             static_cast<int>(Differs(*r, c.before, limit));
  }
  _count += delta;
}

}  // namespace gs
