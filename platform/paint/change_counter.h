// Change counter: how many texels of one paintable texture, inside a mask, differ from a
// reference state by more than a threshold.
//
// The reference is a snapshot of the texture taken when the counter is created, or a given
// texture; the mask is a texel mask or a texture in the same UV space (texels whose mask colour
// has a red channel of at least 128 count) or, without either, every texel. Colour distance is the
// largest difference of the red, green and blue channels, on a 0..1 scale; a texel counts when it
// is more than `threshold`.
//
// `count` is kept up to date from the texels each stamp changed, never by rescanning the
// texture every frame. Only when the texture changed in a way stamps do not report (another
// texture taken over, someone else writing into it) or the counter's own settings change does
// the paint step count afresh. FullCount() counts from scratch for checking.
//
// The reference colours are held for the texels inside the mask only, with the mask as bits
// (the given bits themselves when their size matches). So is the snapshot when the counter wakes
// with mask bits of the texture's size and no reference texture (a paint target's counter): a
// mask given later then counts its texels outside those bits against the texture as it is when
// that mask comes. Otherwise the snapshot is kept whole, red, green and blue, as a later mask may
// take in any texel of it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/paint/masked_colours.h"
#include "platform/paint/stamp.h"
#include "platform/paint/texel_mask.h"
#include "platform/render/texture.h"

namespace gs {

class PaintableTexture;

class ChangeCounter : public Behaviour<ChangeCounter> {
 public:
  ChangeCounter() = default;
  explicit ChangeCounter(PaintableTexture* watched) : paintableTexture(watched) {}
  // Copies the design-time values only.
  ChangeCounter(const ChangeCounter& other);

  // ---- design-time values
  PaintableTexture* paintableTexture = nullptr;  // the texture watched
  TexturePtr reference;  // none: a snapshot of the texture when the counter is created
  TexturePtr mask;       // none: every texel counts
  // The mask as one bit a texel; when set (and not empty) it is used instead of `mask`. It is
  // never changed once given: give a new one to change the mask.
  std::shared_ptr<const TexelMask> maskBits;
  float threshold = 0.1f;

  // ---- run-time state
  int count() const { return _count; }
  // Texels inside the mask.
  int total() const { return _total; }
  // count() over total(), 0 when the mask is empty.
  float ratio() const {
    return _total > 0 ? static_cast<float>(_count) / static_cast<float>(_total) : 0.0f;
  }
  // Bytes held by the counter's own arrays (reference colours, their counts, a mask it made
  // itself, snapshot); not the `maskBits` it was given.
  std::size_t memoryBytes() const;
  // The watched texture, or null once it is gone (the count then stays as it was).
  PaintableTexture* watched() const { return _watched; }

  // Counts every texel from scratch, without changing count().
  int FullCount() const;
  // Sets count() from a full count.
  void Recount();
  // The paint step: counts afresh if the texture or the settings changed behind the stamps.
  void Refresh();

  // Called by the watched texture after a stamp changed CHANGES.
  void OnStamp(std::span<const TexelChange> changes);
  // Called by the watched texture when it goes away.
  void Unwatch() { _watched = nullptr; }

  void RemapReferences(const CloneMap& map) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool Stale() const;
  void Rebuild();  // reference and mask at the texture's size, then a full count
  // Whether C differs from reference colour R by more than the threshold. A difference x is
  // more than the limit L (never below 0) either way just when x + L, taken unsigned, is more
  // than 2 L: one comparison a channel instead of its absolute value and the largest of three.
  bool Differs(Rgb8 r, Rgba8 c) const { return Differs(r, c, static_cast<unsigned>(_limit)); }
  static bool Differs(Rgb8 r, Rgba8 c, unsigned limit) {
    const auto over = [limit](int from, int to) -> unsigned {
      return static_cast<unsigned>(to - from) + limit > 2 * limit;
    };
    return (over(r.r, c.r) | over(r.g, c.g) | over(r.b, c.b)) != 0;
  }

  PaintableTexture* _watched = nullptr;
  bool _registered = false;
  // The snapshot taken on creation (red, green and blue of every texel at the size the texture
  // had then) and the reference colours at the texture's size. While no reference texture is used
  // and the sizes match, the snapshot lives in `_reference` (dense) and `_snapshot` is empty, so
  // a counter holds one copy.
  std::vector<Rgb8> _snapshot;
  int _snapshotWidth = 0, _snapshotHeight = 0;
  bool _snapshotInReference = false;
  // The snapshot inside the mask bits the counter woke with (empty when it is kept whole); while
  // those bits are the mask it lives in `_reference` instead.
  MaskedColours _maskedSnapshot;
  bool _maskedSnapshotInReference = false;
  MaskedColours _reference;
  int _width = 0, _height = 0;
  int _limit = 0;  // largest channel difference that still counts as unchanged
  // What the prepared arrays were made from.
  std::uint64_t _generation = 0;
  const Texture* _maskUsed = nullptr;
  const TexelMask* _maskBitsUsed = nullptr;
  std::uint64_t _maskVersion = 0;
  const Texture* _referenceUsed = nullptr;
  std::uint64_t _referenceVersion = 0;
  float _thresholdUsed = -1;
  int _count = 0;
  int _total = 0;
};

}  // namespace gs
