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
// Only mapped texels are stored, and each in 13 bytes: its position as three 16-bit steps across
// the map's bounds (a step is the extent / 65535, a few hundredths of a millimetre on a body),
// its texel and its packed normal.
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

class TexelMap {
 public:
  // Builds the map of WIDTH x HEIGHT texels for the triangles of PARTS (all triangles if PARTS is
  // empty). Throws std::invalid_argument when the mesh has no UVs or the size is not positive.
  static std::shared_ptr<const TexelMap> Build(const Mesh& mesh,
                                               std::span<const Mesh::SubMesh> parts, int width,
                                               int height, int padding);

  int width() const { return _width; }
  int height() const { return _height; }
  int padding() const { return _padding; }
  // The mapped points, sorted by grid cell, stored as separate arrays so a brush can test four
  // at a time: quantised coordinates, texel (y << 16 | x) and normal of point i. Coordinate c of
  // point i is quantOrigin()[c] + q[c][i] * quantStep()[c].
  std::size_t size() const { return _qx.size(); }
  const std::uint16_t* qxs() const { return _qx.data(); }
  const std::uint16_t* qys() const { return _qy.data(); }
  const std::uint16_t* qzs() const { return _qz.data(); }
  glm::vec3 quantOrigin() const { return _origin; }
  glm::vec3 quantStep() const { return _step; }
  const std::uint32_t* texels() const { return _texels.data(); }
  std::span<const PackedNormal> normals() const { return _normals; }
  glm::vec3 position(std::size_t i) const {
    return _origin + glm::vec3(_qx[i], _qy[i], _qz[i]) * _step;
  }
  TexelPoint point(std::size_t i) const {
    return {position(i), static_cast<std::uint16_t>(_texels[i] & 0xFFFFu),
            static_cast<std::uint16_t>(_texels[i] >> 16)};
  }
  // Bytes held by the map's arrays (what a level pays for it).
  std::size_t memoryBytes() const {
    return (_qx.capacity() + _qy.capacity() + _qz.capacity()) * sizeof(std::uint16_t) +
           _texels.capacity() * sizeof(std::uint32_t) + _normals.capacity() * sizeof(PackedNormal) +
           _cellStart.capacity() * sizeof(std::uint32_t) +
           _rowBins.capacity() * sizeof(std::uint64_t);
  }
  // Every point (a copy, for checks and tools).
  std::vector<TexelPoint> Points() const {
    std::vector<TexelPoint> out(size());
    for (std::size_t i = 0; i < size(); ++i) out[i] = point(i);
    return out;
  }
  // Texels inside some triangle, and texels added by padding.
  int coveredTexels() const { return _covered; }
  int paddedTexels() const { return static_cast<int>(size()) - _covered; }

  glm::vec3 boundsMin() const { return _boundsMin; }
  glm::vec3 boundsMax() const { return _boundsMax; }
  float cellSize() const { return _cellSize; }
  glm::ivec3 cells() const { return _dims; }

  // Calls RUN(begin, end) with index ranges of points that together hold every point inside
  // the ellipsoid { p : |A (p - centre)| <= 1 } (A maps mesh space to the unit ball), plus some
  // near it. localFromUnit is the inverse of A.
  template <class Run>
  void ForEachCandidateRun(const glm::mat3& unitFromLocal, const glm::mat3& localFromUnit,
                           const glm::vec3& centre, Run&& run) const;

 private:
  int _width = 0;
  int _height = 0;
  int _padding = 0;
  int _covered = 0;
  std::vector<std::uint16_t> _qx, _qy, _qz;
  std::vector<std::uint32_t> _texels;
  std::vector<PackedNormal> _normals;
  glm::vec3 _boundsMin{0.0f};
  glm::vec3 _boundsMax{0.0f};
  glm::vec3 _origin{0.0f};  // the grid's and the quantised coordinates' origin
  glm::vec3 _step{0.0f};    // one quantisation step along each axis
  float _cellSize = 1.0f;
  glm::ivec3 _dims{1};
  std::vector<std::uint32_t> _cellStart;  // dims.x*dims.y*dims.z + 1 entries
  // Per row of cells (y, z): bit b is set when cells [b << _binShift, (b + 1) << _binShift)
  // hold points, so rows that are empty where a brush passes are skipped without touching
  // _cellStart.
  std::vector<std::uint64_t> _rowBins;
  int _binShift = 0;  // bin of cell column cx: cx >> _binShift
  int Bin(int cx) const { return cx >> _binShift; }
  std::uint64_t BinRange(int cx0, int cx1) const {
    int b0 = Bin(cx0), b1 = Bin(cx1);
    std::uint64_t upTo = b1 >= 63 ? ~0ull : ((1ull << (b1 + 1)) - 1);
    return upTo & ~((1ull << b0) - 1);
  }

  friend class TexelMapBuild;
};

template <class Run>
void TexelMap::ForEachCandidateRun(const glm::mat3& unitFromLocal, const glm::mat3& localFromUnit,
                                   const glm::vec3& centre, Run&& run) const {
  if (_qx.empty()) return;
  // Bounding box of the ellipsoid: half extent along axis i is the length of row i of
  // localFromUnit.
  glm::vec3 half;
  for (int i = 0; i < 3; ++i)
    half[i] = std::sqrt(localFromUnit[0][i] * localFromUnit[0][i] +
                        localFromUnit[1][i] * localFromUnit[1][i] +
                        localFromUnit[2][i] * localFromUnit[2][i]);
  glm::vec3 lo = glm::max(centre - half, _boundsMin);
  glm::vec3 hi = glm::min(centre + half, _boundsMax);
  if (lo.x > hi.x || lo.y > hi.y || lo.z > hi.z) return;
  auto cellOf = [&](float v, int axis) {
    int c = static_cast<int>((v - _origin[axis]) / _cellSize);
    return c < 0 ? 0 : (c >= _dims[axis] ? _dims[axis] - 1 : c);
  };
  int y0 = cellOf(lo.y, 1), y1 = cellOf(hi.y, 1);
  int z0 = cellOf(lo.z, 2), z1 = cellOf(hi.z, 2);
  int x0 = cellOf(lo.x, 0), x1 = cellOf(hi.x, 0);

  // A row of cells (fixed y, z) is a line along x through the cell centres. A point of the row
  // inside the ellipsoid lies within half a cell diagonal (in y and z) of that line, so the line
  // meets the ellipsoid grown by that distance (in unit space: times the largest stretch of A,
  // whose square is bounded by the largest absolute row sum of A^T A). Only the cells where it
  // does are visited, and only rows that hold points there.
  glm::mat3 ata = glm::transpose(unitFromLocal) * unitFromLocal;
  float stretch2 = 0;
  for (int r = 0; r < 3; ++r)
    stretch2 =
        std::max(stretch2, std::fabs(ata[0][r]) + std::fabs(ata[1][r]) + std::fabs(ata[2][r]));
  float grown = 1.0f + std::sqrt(stretch2) * _cellSize * 0.70711f;
  float grown2 = grown * grown;
  glm::vec3 qx = unitFromLocal[0];  // unit-space step per unit of x
  float a = glm::dot(qx, qx);
  if (a <= 0) return;
  for (int z = z0; z <= z1; ++z) {
    float zc = _origin.z + (static_cast<float>(z) + 0.5f) * _cellSize;
    for (int y = y0; y <= y1; ++y) {
      float yc = _origin.y + (static_cast<float>(y) + 0.5f) * _cellSize;
      // q(t) = q0 + t * qx with x = t.
      glm::vec3 q0 = unitFromLocal * (glm::vec3(0.0f, yc, zc) - centre);
      float b = glm::dot(q0, qx);
      float c = glm::dot(q0, q0) - grown2;
      float disc = b * b - a * c;
      if (disc < 0) continue;
      float s = std::sqrt(disc);
      float t0 = (-b - s) / a;
      float t1 = (-b + s) / a;
      if (t1 < lo.x || t0 > hi.x) continue;
      int cx0 = std::max(x0, cellOf(t0, 0));
      int cx1 = std::min(x1, cellOf(t1, 0));
      if (cx0 > cx1) continue;
      std::size_t rowIndex = static_cast<std::size_t>(y) +
                             static_cast<std::size_t>(_dims.y) * static_cast<std::size_t>(z);
      if ((_rowBins[rowIndex] & BinRange(cx0, cx1)) == 0) continue;
      std::size_t row = static_cast<std::size_t>(_dims.x) * rowIndex;
      std::uint32_t begin = _cellStart[row + static_cast<std::size_t>(cx0)];
      std::uint32_t end = _cellStart[row + static_cast<std::size_t>(cx1) + 1];
      if (begin < end) run(begin, end);
    }
  }
}

}  // namespace gs
