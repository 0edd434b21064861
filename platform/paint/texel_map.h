// The texel map of a paintable texture: for every texel that a mesh's UVs cover, the surface
// point and normal (in the mesh's own space) it shows, plus a uniform grid over those points so a
// brush touches only the texels near it.
//
// Built by rasterising every triangle in UV space (texel centres inside the triangle take the
// interpolated position and normal; where UV islands overlap, the first triangle wins), then
// padding each island outward by a few texels: a padding texel copies the surface point of its
// covered neighbour, so it is painted whenever that neighbour is and filtered sampling across a
// UV seam finds no unpainted texels. Building is pure work on plain data (no engine, no objects),
// so a loader may run it off the main thread.
//
// Only mapped texels are stored: the position as three 16-bit steps across the map's bounds (a
// step is the extent / 65535, a few hundredths of a millimetre on a body), the packed normal and
// where the texel lies in its tile. The texels are kept in squares of 16 x 16 (tiles, in blocks of
// 4 x 4 tiles), each with the box around its points, so a brush tests the points of the tiles its
// box meets; a texel's coordinates are its tile's corner plus one byte. Inside a tile each
// coordinate and normal byte is guessed from the texels to the left, above and above-left (the
// surface is flat inside a triangle, so the guess is off by a step or two) and only the residual
// is kept: in as few bits as most residuals of the tile need, the few larger ones (where a
// triangle's edge or an island's border crosses the tile) marked there and written again in
// full width after them. A full tile holds no places at all. So a map takes under two bytes a
// texel, a sixth of plain arrays, and a brush unpacks the tiles it meets into the very values they
// were made from.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/render/mesh.h"

namespace gs {

// One mapped texel: its surface point and its texel coordinates (row 0 is v = 0).
struct TexelPoint {
  glm::vec3 position;
  std::uint16_t x;
  std::uint16_t y;
};

// A unit normal stored as three signed bytes (value / 127).
struct PackedNormal {
  std::int8_t x, y, z;
  glm::vec3 Unpack() const { return glm::vec3(x, y, z) * (1.0f / 127.0f); }
};

// A square of TexelMap::kTile x kTile texels and the points it maps: [first, next tile's first).
struct TexelTile {
  glm::vec3 lo, hi;     // mesh-space box around its points, grown by a quantisation step
  std::uint32_t first;  // its first point
  std::uint16_t x, y;   // its first texel
};

class TexelMap {
 public:
  static constexpr int kTile = 16;       // texels along a tile's side
  static constexpr int kBlockTiles = 4;  // tiles along a block's side

  // Builds the map of WIDTH x HEIGHT texels for the triangles of PARTS (all triangles if PARTS is
  // empty). Throws std::invalid_argument when the mesh has no UVs or the size is not positive.
  static std::shared_ptr<const TexelMap> Build(const Mesh& mesh,
                                               std::span<const Mesh::SubMesh> parts, int width,
                                               int height, int padding);

  int width() const { return _width; }
  int height() const { return _height; }
  int padding() const { return _padding; }
  // The mapped points, tile by tile (texel order inside a tile). Coordinate c of a point is
  // quantOrigin()[c] + q[c] * quantStep()[c] for its quantised coordinates q.
  std::size_t size() const { return _count; }
  glm::vec3 quantOrigin() const { return _origin; }
  glm::vec3 quantStep() const { return _step; }
  // The tiles that map texels, in the order of their points (the last one only ends the one
  // before it).
  std::span<const TexelTile> tiles() const {
    return {_tiles.data(), _tiles.empty() ? 0 : _tiles.size() - 1};
  }
  // The points of one tile unpacked: quantised coordinates, normal and place in the tile
  // (y % kTile * kTile + x % kTile) of its points first, first + 1, ...
  struct TilePoints {
    static constexpr int kMost = kTile * kTile;
    std::uint16_t qx[kMost], qy[kMost], qz[kMost];
    PackedNormal normal[kMost];
    std::uint8_t inTile[kMost];
    std::uint32_t count = 0;
  };
  // Unpacks TILE (one of tiles(), by reference) into OUT: all of it, or only the quantised
  // coordinates (and count), or only the normals and places (and count).
  void Unpack(const TexelTile& tile, TilePoints& out) const;
  void UnpackPositions(const TexelTile& tile, TilePoints& out) const;
  void UnpackNormalsAndPlaces(const TexelTile& tile, TilePoints& out) const;

  // A map of the given tiles' points and nothing else (origin 0, a step of 1, no boxes, every
  // tile at texel 0, 0), packed as a build packs them: for checking the packing on points no mesh
  // makes easily. Empty tiles are left out. Throws std::invalid_argument for a tile of more than
  // kMost points or whose places do not increase.
  static std::shared_ptr<const TexelMap> FromTiles(std::span<const TilePoints> tiles);

  // Different for every map built in this process (never 0): tells a map from one built later at
  // the same address.
  std::uint64_t serial() const { return _serial; }

  // Calls FN(x, y, position, normal) for every point of the tiles [firstTile, endTile) of
  // tiles(), or of all of them, tile by tile and in the order of their points: each tile is
  // unpacked once.
  template <class Fn>
  void ForEachPoint(std::size_t firstTile, std::size_t endTile, Fn&& fn) const;
  template <class Fn>
  void ForEachPoint(Fn&& fn) const {
    ForEachPoint(0, tiles().size(), fn);
  }

  // Point i alone. Each call searches for the tile of i and unpacks all of it: for checks, tools
  // and tests; a walk over many points wants ForEachPoint.
  glm::vec3 position(std::size_t i) const;
  PackedNormal normal(std::size_t i) const;
  // The texel (y << 16 | x) of point i.
  std::uint32_t texel(std::size_t i) const;
  TexelPoint point(std::size_t i) const;
  // Bytes held by the map's arrays (what a level pays for it).
  std::size_t memoryBytes() const {
    return _bits.capacity() * sizeof(std::uint64_t) + _places.capacity() +
           _packing.capacity() * sizeof(Packing) + _tiles.capacity() * sizeof(TexelTile) +
           _blocks.capacity() * sizeof(Block);
  }
  // A digest of what the map packs (its bits, each tile's packing and places, the tiles' and
  // blocks' boxes): equal for maps packed alike, for pinning the packing in tests.
  std::uint64_t packedDigest() const;
  // Every point and every normal (copies, for checks and tools).
  std::vector<TexelPoint> Points() const;
  std::vector<PackedNormal> Normals() const;
  // Texels inside some triangle, and texels added by padding.
  int coveredTexels() const { return _covered; }
  int paddedTexels() const { return static_cast<int>(size()) - _covered; }

  glm::vec3 boundsMin() const { return _boundsMin; }
  glm::vec3 boundsMax() const { return _boundsMax; }

  // Calls RUN(begin, end, tile) for the tiles whose points, together, hold every point inside
  // the ellipsoid { p : |A (p - centre)| <= 1 } (A maps mesh space to the unit ball), plus some
  // near it: points [begin, end) of TILE. localFromUnit is the inverse of A.
  template <class Run>
  void ForEachCandidateRun(const glm::mat3& unitFromLocal, const glm::mat3& localFromUnit,
                           const glm::vec3& centre, Run&& run) const;

 private:
  // A square of kBlockTiles x kBlockTiles tiles: the box around their points and its first tile
  // (the next block's first ends it).
  struct Block {
    glm::vec3 lo, hi;
    std::uint32_t firstTile;
  };
  // How far past the ellipsoid's unit sphere, in unit space, a box may lie and still be handed
  // out: far more than rounding moves a point.
  static constexpr float kSlack = 1.001f;
  static bool Meets(const glm::vec3& lo, const glm::vec3& hi, const glm::vec3& boxLo,
                    const glm::vec3& boxHi) {
    return !(boxHi.x < lo.x || boxHi.y < lo.y || boxHi.z < lo.z || boxLo.x > hi.x ||
             boxLo.y > hi.y || boxLo.z > hi.z);
  }

  // How a tile's points are packed: the first point's values, then for each of the six channels
  // (x, y, z, normal x, y, z), channel after channel from bit `bit` of _bits on, the residuals
  // (plus a bias) of the other points against their guesses from the points before, each in
  // narrow[c] bits, and after them again, in wide[c] bits, those that narrow[c] bits (all ones)
  // only mark; the normals from `normalsAt` bits after `bit`. The places in the tile from
  // `places` on in _places, or none for a full tile (whose places are 0, 1, 2, ...).
  struct Packing {
    std::uint32_t bit;
    std::uint32_t places;
    std::uint16_t q0[3];
    std::uint16_t normalsAt;
    std::int8_t n0[3];
    std::uint8_t narrow[6];
    std::uint8_t wide[6];
  };
  static constexpr std::uint32_t kFullTile = 0xFFFFFFFFu;
  // Appends a tile of COUNT points (the values of TilePoints).
  void Pack(const TilePoints& points);
  // The tile of point i.
  std::size_t TileOfPoint(std::size_t i) const;

  int _width = 0;
  int _height = 0;
  int _padding = 0;
  int _covered = 0;
  std::size_t _count = 0;
  std::uint64_t _serial = 0;
  std::vector<std::uint64_t> _bits;
  std::uint64_t _bitLength = 0;
  std::vector<std::uint8_t> _places;
  std::vector<Packing> _packing;  // one a tile
  glm::vec3 _boundsMin{0.0f};
  glm::vec3 _boundsMax{0.0f};
  glm::vec3 _origin{0.0f};        // the quantised coordinates' origin
  glm::vec3 _step{0.0f};          // one quantisation step along each axis
  std::vector<TexelTile> _tiles;  // ends with one that only ends the last
  std::vector<Block> _blocks;     // likewise

  friend class TexelMapBuild;
};

template <class Fn>
void TexelMap::ForEachPoint(std::size_t firstTile, std::size_t endTile, Fn&& fn) const {
  const auto all = tiles();
  endTile = std::min(endTile, all.size());
  TilePoints points;
  for (std::size_t t = firstTile; t < endTile; ++t) {
    const TexelTile& tile = all[t];
    Unpack(tile, points);
    for (std::uint32_t k = 0; k < points.count; ++k) {
      const std::uint32_t at = points.inTile[k];
      fn(tile.x + static_cast<int>(at % kTile), tile.y + static_cast<int>(at / kTile),
         _origin + glm::vec3(points.qx[k], points.qy[k], points.qz[k]) * _step, points.normal[k]);
    }
  }
}

template <class Run>
void TexelMap::ForEachCandidateRun(const glm::mat3& unitFromLocal, const glm::mat3& localFromUnit,
                                   const glm::vec3& centre, Run&& run) const {
  if (_count == 0) return;
  // Bounding box of the ellipsoid: half extent along axis i is the length of row i of
  // localFromUnit.
  glm::vec3 half;
  for (int i = 0; i < 3; ++i)
    half[i] = std::sqrt(localFromUnit[0][i] * localFromUnit[0][i] +
                        localFromUnit[1][i] * localFromUnit[1][i] +
                        localFromUnit[2][i] * localFromUnit[2][i]);
  const glm::vec3 lo = glm::max(centre - half, _boundsMin);
  const glm::vec3 hi = glm::min(centre + half, _boundsMax);
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return;
  // A box whose centre lies, in unit space, further than 1 plus its half diagonal times the
  // largest stretch of A (its square bounded by the largest absolute row sum of A^T A) holds no
  // point inside.
  const glm::mat3 ata = glm::transpose(unitFromLocal) * unitFromLocal;
  float stretch2 = 0;
  for (int r = 0; r < 3; ++r)
    stretch2 =
        std::max(stretch2, std::fabs(ata[0][r]) + std::fabs(ata[1][r]) + std::fabs(ata[2][r]));
  const float stretch = std::sqrt(stretch2);
  // And in unit space the box lies inside the box around the centre's image whose half extent
  // along axis i is sum_j |A_ij| half_j: one further than 1 from the ball's centre (with a little
  // slack for rounding, here and in the brush's own test) holds no point inside either. For a
  // long brush, such as one stretched along its painting direction, that is by far the closer.
  glm::mat3 absolute;
  for (int c = 0; c < 3; ++c) absolute[c] = glm::abs(unitFromLocal[c]);
  const auto near = [&](const glm::vec3& boxLo, const glm::vec3& boxHi) {
    const glm::vec3 q = unitFromLocal * ((boxLo + boxHi) * 0.5f - centre);
    const float reach = 1.0f + stretch * glm::length(boxHi - boxLo) * 0.5f;
    if (glm::dot(q, q) > reach * reach) return false;
    const glm::vec3 gap = glm::max(glm::abs(q) - absolute * ((boxHi - boxLo) * 0.5f), 0.0f);
    return glm::dot(gap, gap) <= kSlack * kSlack;
  };
  for (std::size_t b = 0; b + 1 < _blocks.size(); ++b) {
    const Block& block = _blocks[b];
    if (!Meets(lo, hi, block.lo, block.hi) || !near(block.lo, block.hi)) continue;
    const std::uint32_t lastTile = _blocks[b + 1].firstTile;
    for (std::uint32_t t = block.firstTile; t < lastTile; ++t) {
      const TexelTile& tile = _tiles[t];
      if (Meets(lo, hi, tile.lo, tile.hi) && near(tile.lo, tile.hi))
        run(tile.first, _tiles[t + 1].first, tile);
    }
  }
}

}  // namespace gs
