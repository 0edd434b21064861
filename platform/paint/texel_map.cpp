// Building the texel map, a piece at a time: UV-space rasterisation, island padding and the
// tiles.
#include "platform/paint/texel_map.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/paint/texel_map_build.h"

namespace gs {
namespace {

PackedNormal Pack(glm::vec3 n) {
  float len = glm::length(n);
  n = len > 1e-12f ? n / len : glm::vec3(0, 0, 0);
  auto q = [](float v) {
    float f = std::clamp(v * 127.0f, -127.0f, 127.0f);
    return static_cast<std::int8_t>(f >= 0 ? f + 0.5f : f - 0.5f);
  };
  return {q(n.x), q(n.y), q(n.z)};
}

// The 16-bit step of V across a map's bounds from ORIGIN on: std::clamp(std::round((V - ORIGIN)
// / STEP), 0, 65535), halves away from zero, or 0 for no step. Without the library call
// std::round costs on a CPU with no rounding instruction, and without a branch on the fraction
// (which way a point rounds is as good as random); every point of a map is stepped three times.
std::uint16_t Quantise(float v, float origin, float step) {
  if (!(step > 0)) return 0;
  const float steps = (v - origin) / step;
  if (!(steps > 0.0f)) return 0;
  if (steps >= 65535.0f) return 65535;
  auto whole = static_cast<std::int32_t>(steps);
  whole += static_cast<std::int32_t>(steps - static_cast<float>(whole) >= 0.5f);
  return static_cast<std::uint16_t>(whole);
}

constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

}  // namespace

TexelMapBuild::TexelMapBuild(std::shared_ptr<const Mesh> mesh, std::span<const Mesh::SubMesh> parts,
                             int width, int height, int padding)
    : _mesh(std::move(mesh)), _width(width), _height(height), _padding(std::max(0, padding)) {
  if (!_mesh) throw std::invalid_argument("no mesh to map");
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("texture size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is not positive");
  if (width > 65535 || height > 65535)
    throw std::invalid_argument("texture size " + std::to_string(width) + "x" +
                                std::to_string(height) + " is too large to paint");
  if (_mesh->uvs.empty() || _mesh->uvs.size() != _mesh->positions.size())
    throw std::invalid_argument("mesh '" + _mesh->name + "' has no texture coordinates");

  static std::atomic<std::uint64_t> serials{0};
  _map = std::make_shared<TexelMap>();
  _map->_serial = ++serials;
  _map->_width = width;
  _map->_height = height;
  _map->_padding = _padding;
  const auto indexCount = static_cast<std::uint32_t>(_mesh->indices.size());
  if (parts.empty()) {
    _ranges.emplace_back(0, indexCount);
  } else {
    for (const auto& part : parts)
      _ranges.emplace_back(std::min(part.first, indexCount),
                           std::min<std::uint32_t>(part.first + part.count, indexCount));
  }
  if (!_ranges.empty()) _next = _ranges.front().first;
  const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  _owner.assign(texels, kNone);
  // Room for the covered texels, from the triangles' area in texels (islands do not overlap, so
  // that is about their number): the points are not copied as they grow.
  const std::size_t vertexCount = _mesh->positions.size();
  double area = 0;
  for (const auto& [first, end] : _ranges)
    for (std::uint32_t i = first; i + 2 < end; i += 3) {
      const std::uint32_t ia = _mesh->indices[i], ib = _mesh->indices[i + 1],
                          ic = _mesh->indices[i + 2];
      if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
      const glm::vec2 ab = _mesh->uvs[ib] - _mesh->uvs[ia], ac = _mesh->uvs[ic] - _mesh->uvs[ia];
      const double twice = static_cast<double>(ab.x) * ac.y - static_cast<double>(ab.y) * ac.x;
      if (std::isfinite(twice)) area += 0.5 * std::fabs(twice);
    }
  const double room =
      std::min(area * static_cast<double>(texels) * 1.02 + 1024.0, static_cast<double>(texels));
  _points.Reserve(static_cast<std::size_t>(room));
  _normals.reserve(static_cast<std::size_t>(room));
}

bool TexelMapBuild::Step() {
  // A step goes on into the next phase while its work budget lasts.
  _budget = kWorkPerStep;
  while (_budget > 0 && !Done()) {
    switch (_phase) {
      case Phase::Rasterise:
        RasteriseSome();
        break;
      case Phase::FindFrontier:
        FindFrontierSome();
        break;
      case Phase::Pad:
        PadOnce();
        break;
      case Phase::Bound:
        Bound();
        break;
      case Phase::Step:
        StepSome();
        break;
      case Phase::Fill:
        FillSome();
        break;
      case Phase::Done:
        break;
    }
  }
  return Done();
}

std::shared_ptr<const TexelMap> TexelMapBuild::Finish() {
  while (!Step()) {
  }
  return _map;
}

// Rasterises the next batch of triangles: each texel centre inside a triangle gets a point
// (owner[t] = its index in the points) unless an earlier triangle took it.
void TexelMapBuild::RasteriseSome() {
  const Mesh& mesh = *_mesh;
  const bool hasNormals = mesh.normals.size() == mesh.positions.size();
  const float w = static_cast<float>(_width);
  const float h = static_cast<float>(_height);
  const std::size_t vertexCount = mesh.positions.size();
  // The work of a triangle: a fixed part plus the texels of its bounding box.
  std::int64_t& budget = _budget;
  while (budget > 0 && _range < _ranges.size()) {
    const std::uint32_t end = _ranges[_range].second;
    for (std::uint32_t i = _next; budget > 0 && i + 2 < end; i += 3, _next = i) {
      budget -= kWorkPerTriangle;
      std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
      if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
      const glm::vec3 pa = mesh.positions[ia], pb = mesh.positions[ib], pc = mesh.positions[ic];
      glm::vec3 faceNormal = glm::cross(pb - pa, pc - pa);
      _area += 0.5 * static_cast<double>(glm::length(faceNormal));
      glm::vec2 a = mesh.uvs[ia] * glm::vec2(w, h);
      glm::vec2 b = mesh.uvs[ib] * glm::vec2(w, h);
      glm::vec2 c = mesh.uvs[ic] * glm::vec2(w, h);
      float twice = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      if (std::fabs(twice) < 1e-12f || !std::isfinite(twice)) continue;
      float sign = twice > 0 ? 1.0f : -1.0f;
      float inv = 1.0f / (twice * sign);
      const float slack = 1e-5f * twice * sign;
      // Texel (x, y) has its centre at (x + 0.5, y + 0.5).
      float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
      float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
      int x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
      int x1 = std::min(_width - 1, static_cast<int>(std::floor(maxX - 0.5f)));
      int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
      int y1 = std::min(_height - 1, static_cast<int>(std::floor(maxY - 0.5f)));
      if (x0 > x1 || y0 > y1) continue;
      budget -= kWorkPerBoxTexel * (x1 - x0 + 1) * (y1 - y0 + 1);
      glm::vec3 na = hasNormals ? mesh.normals[ia] : faceNormal;
      glm::vec3 nb = hasNormals ? mesh.normals[ib] : faceNormal;
      glm::vec3 nc = hasNormals ? mesh.normals[ic] : faceNormal;
      // Edge functions at the first texel centre of each row, stepped along x: the weight of
      // each corner is the area of the opposite sub-triangle.
      const float ax = sign * (b.y - c.y);  // d(wa)/dx
      const float bx = sign * (c.y - a.y);
      const float cx = sign * (a.y - b.y);
      for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        const float px0 = static_cast<float>(x0) + 0.5f;
        float wa = sign * ((b.x - px0) * (c.y - py) - (b.y - py) * (c.x - px0));
        float wb = sign * ((c.x - px0) * (a.y - py) - (c.y - py) * (a.x - px0));
        float wc = sign * ((a.x - px0) * (b.y - py) - (a.y - py) * (b.x - px0));
        std::size_t t = static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                        static_cast<std::size_t>(x0);
        for (int x = x0; x <= x1; ++x, ++t, wa += ax, wb += bx, wc += cx) {
          // A little slack, so texel centres on an edge shared by two triangles are not lost to
          // rounding in the stepped edge functions (the first triangle takes them).
          if (wa < -slack || wb < -slack || wc < -slack) continue;
          if (_owner[t] != kNone) continue;  // first triangle wins
          const float ua = wa * inv, ub = wb * inv, uc = wc * inv;
          _owner[t] = static_cast<std::int32_t>(_points.size());
          _points.Push(pa * ua + pb * ub + pc * uc);
          _normals.push_back(Pack(na * ua + nb * ub + nc * uc));
        }
      }
    }
    if (budget <= 0 && _next + 2 < end) return;
    if (++_range < _ranges.size()) _next = _ranges[_range].first;
  }
  if (_range < _ranges.size()) return;
  _map->_covered = static_cast<int>(_points.size());
  _mapped = _points.size();
  _phase = _padding > 0 ? Phase::FindFrontier : Phase::Bound;
}

// The first padding frontier: filled texels with an empty neighbour (found from the empty
// ones), a band of rows a step.
void TexelMapBuild::FindFrontierSome() {
  const int rows = static_cast<int>(std::max<std::int64_t>(1, _budget / _width));
  const int last = std::min(_height, _row + rows);
  _budget -= static_cast<std::int64_t>(last - _row) * _width;
  for (int y = _row; y < last; ++y)
    for (int x = 0; x < _width; ++x) {
      if (_owner[At(x, y)] != kNone) continue;
      for (const auto& s : kSteps) {
        int nx = x + s[0], ny = y + s[1];
        if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
        std::size_t n = At(nx, ny);
        if (_owner[n] == kNone) continue;
        if (_queued.empty()) _queued.assign(_owner.size(), 0);
        if (_queued[n]) continue;
        _queued[n] = 1;
        _frontier.push_back(static_cast<std::int32_t>(n));
      }
    }
  _row = last;
  if (_row < _height) return;
  // Scan order, so the result does not depend on the order empties were met.
  std::sort(_frontier.begin(), _frontier.end());
  _queued = {};
  _phase = Phase::Pad;
}

// One padding pass: every empty texel next to the frontier gets a copy of its point (edge
// neighbours are preferred to corner neighbours, so a texel takes the closest source).
void TexelMapBuild::PadOnce() {
  _budget -= 40 * static_cast<std::int64_t>(_frontier.size());
  std::vector<std::int32_t> next;
  for (int round = 0; round < 2; ++round) {
    for (std::int32_t f : _frontier) {
      int x = f % _width, y = f / _width;
      const std::int32_t source = _owner[static_cast<std::size_t>(f)];
      for (int k = round * 4; k < round * 4 + 4; ++k) {
        int nx = x + kSteps[k][0], ny = y + kSteps[k][1];
        if (nx < 0 || ny < 0 || nx >= _width || ny >= _height) continue;
        std::size_t n = At(nx, ny);
        if (_owner[n] != kNone) continue;
        _owner[n] = source;  // later passes copy the same island point
        ++_mapped;
        next.push_back(static_cast<std::int32_t>(n));
      }
    }
  }
  _frontier.swap(next);
  if (++_pass < _padding && !_frontier.empty()) return;
  _frontier = {};
  _phase = Phase::Bound;
}

// The bounds of the points and their 16-bit steps.
void TexelMapBuild::Bound() {
  _budget -= kWorkPerBoundPoint * static_cast<std::int64_t>(_points.size());
  TexelMap& map = *_map;
  if (_points.empty()) {
    _owner = {};
    map._tiles.push_back({glm::vec3(0.0f), glm::vec3(0.0f), 0, 0, 0});
    map._blocks.push_back({glm::vec3(0.0f), glm::vec3(0.0f), 0});
    _phase = Phase::Done;
    return;
  }
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (std::size_t i = 0; i < _points.size(); ++i) {
    const glm::vec3 p = _points.position(i);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Positions become 16-bit steps across the bounds; the tiles' boxes are made from the stepped
  // positions, so a brush finds every point where it tests it.
  constexpr float kSteps16 = 65535.0f;
  const glm::vec3 step = (hi - lo) / kSteps16;
  map._step = step;
  map._boundsMin = lo;
  map._boundsMax = lo + kSteps16 * step;
  map._origin = lo;
  _stepped = 0;
  _phase = Phase::Step;
}

// Steps the next share of the points across the bounds, in place.
void TexelMapBuild::StepSome() {
  const TexelMap& map = *_map;
  const glm::vec3 lo = map._origin, step = map._step;
  const std::size_t share =
      static_cast<std::size_t>(std::max<std::int64_t>(1, _budget / kWorkPerSteppedPoint));
  const std::size_t end = std::min(_points.size(), _stepped + share);
  // Axis by axis, written out (a vector's index picks its axis at run time).
  _points.ToSteps(_stepped, end, [&](const glm::vec3& p) {
    return PointStore::Steps{Quantise(p.x, lo.x, step.x), Quantise(p.y, lo.y, step.y),
                             Quantise(p.z, lo.z, step.z)};
  });
  _budget -= kWorkPerSteppedPoint * static_cast<std::int64_t>(end - _stepped);
  _stepped = end;
  if (_stepped == _points.size()) _phase = Phase::Fill;
}

// The points into the arrays a block of tiles at a time (blocks row by row, their tiles row by
// row, each tile's texels row by row), with the boxes of the tiles and blocks.
void TexelMapBuild::FillSome() {
  TexelMap& map = *_map;
  constexpr int kTile = TexelMap::kTile;
  constexpr int kBlock = TexelMap::kTile * TexelMap::kBlockTiles;
  const int blocksAcross = (_width + kBlock - 1) / kBlock;
  const int blocks = blocksAcross * ((_height + kBlock - 1) / kBlock);
  // A box a step wider than its stepped points, against rounding in a brush's test.
  const glm::vec3 grow = map._step + 1e-6f * (map._boundsMax - map._boundsMin);
  // A stepped position, made as it was when the bounds were found, is stepped again the same
  // way whichever way it is kept in between: that depends on one coordinate's step alone, so it
  // is looked up in a table of every step of each axis, made once.
  constexpr std::size_t kStepCount = 65536;
  if (_steppedAgain.empty()) {
    _steppedAgain.resize(3 * kStepCount);
    for (int c = 0; c < 3; ++c) {
      const float origin = map._origin[c], step = map._step[c];
      std::uint16_t* const again = _steppedAgain.data() + static_cast<std::size_t>(c) * kStepCount;
      for (std::size_t q = 0; q < kStepCount; ++q)
        again[q] = Quantise(origin + static_cast<float>(q) * step, origin, step);
    }
  }
  const std::uint16_t* const againX = _steppedAgain.data();
  const std::uint16_t* const againY = againX + kStepCount;
  const std::uint16_t* const againZ = againY + kStepCount;
  while (_budget > 0 && _block < blocks) {
    const int bx = _block % blocksAcross * kBlock, by = _block / blocksAcross * kBlock;
    ++_block;
    const auto firstTile = static_cast<std::uint32_t>(map._tiles.size());
    glm::vec3 blockLo(std::numeric_limits<float>::max()), blockHi(-blockLo);
    std::int64_t placed = 0;
    for (int ty = by; ty < std::min(_height, by + kBlock); ty += kTile)
      for (int tx = bx; tx < std::min(_width, bx + kBlock); tx += kTile) {
        const auto first = static_cast<std::uint32_t>(map._count);
        // The tile's box from its smallest and largest steps: a position grows with its step
        // (origin + step * q, each rounding keeping the order), so they make the box its points
        // make.
        glm::u16vec3 qLo(0xFFFF), qHi(0);
        TexelMap::TilePoints& tile = _tile;
        tile.count = 0;
        const int xEnd = std::min(_width, tx + kTile);
        for (int y = ty; y < std::min(_height, ty + kTile); ++y) {
          const std::int32_t* const row = _owner.data() + At(0, y);
          for (int x = tx; x < xEnd; ++x) {
            const std::int32_t owner = row[x];
            if (owner == kNone) continue;
            const PointStore::Steps q = _points.steps(static_cast<std::size_t>(owner));
            const std::uint32_t k = tile.count++;
            tile.qx[k] = q.x;
            tile.qy[k] = q.y;
            tile.qz[k] = q.z;
            tile.inTile[k] = static_cast<std::uint8_t>((y - ty) * kTile + (x - tx));
            tile.normal[k] = _normals[static_cast<std::size_t>(owner)];
            qLo = glm::min(qLo, glm::u16vec3(q.x, q.y, q.z));
            qHi = glm::max(qHi, glm::u16vec3(q.x, q.y, q.z));
          }
        }
        if (tile.count == 0) continue;
        const glm::vec3 lo = map._origin + glm::vec3(qLo) * map._step;
        const glm::vec3 hi = map._origin + glm::vec3(qHi) * map._step;
        for (std::uint32_t k = 0; k < tile.count; ++k) {
          tile.qx[k] = againX[tile.qx[k]];
          tile.qy[k] = againY[tile.qy[k]];
          tile.qz[k] = againZ[tile.qz[k]];
        }
        map.Pack(tile);
        placed += static_cast<std::int64_t>(tile.count);
        map._tiles.push_back({lo - grow, hi + grow, first, static_cast<std::uint16_t>(tx),
                              static_cast<std::uint16_t>(ty)});
        blockLo = glm::min(blockLo, lo - grow);
        blockHi = glm::max(blockHi, hi + grow);
      }
    _budget -= kWorkPerBlockTexel * kBlock * kBlock + kWorkPerPlacedPoint * placed;
    if (map._tiles.size() > firstTile) map._blocks.push_back({blockLo, blockHi, firstTile});
  }
  if (_block < blocks) return;
  const auto end = static_cast<std::uint32_t>(map._count);
  map._tiles.push_back({glm::vec3(0.0f), glm::vec3(0.0f), end, 0, 0});
  map._blocks.push_back(
      {glm::vec3(0.0f), glm::vec3(0.0f), static_cast<std::uint32_t>(map._tiles.size() - 1)});
  map._tiles.shrink_to_fit();
  map._blocks.shrink_to_fit();
  // A word more than the bits need, so an unpacking read never runs past the end.
  map._bits.resize(static_cast<std::size_t>(map._bitLength / 64) + 2, 0);
  map._bits.shrink_to_fit();
  map._places.shrink_to_fit();
  map._packing.shrink_to_fit();
  _owner = {};
  _points.Clear();
  _normals = {};
  _steppedAgain = {};
  _phase = Phase::Done;
}

namespace {

// A residual as an unsigned number, small for small residuals of either sign: the bits it needs.
std::uint32_t Zigzag(int d) {
  return (static_cast<std::uint32_t>(d) << 1) ^ static_cast<std::uint32_t>(d >> 31);
}
std::uint8_t BitsFor(std::uint32_t v) {
  return static_cast<std::uint8_t>(std::bit_width(v));
}

// A residual is written as itself plus a bias, so a field holds the residuals around 0 of
// either sign that its zigzag needs as many bits for. In the narrow width the field of all ones
// marks a residual written again in full width, unless the narrow width is the full one.
int NarrowBias(int narrow, int wide) {
  if (narrow == 0) return 0;
  return narrow < wide ? (1 << (narrow - 1)) - 1 : 1 << (narrow - 1);
}
int WideBias(int wide) {
  return wide == 0 ? 0 : 1 << (wide - 1);
}

// Where a point's value is guessed from: a + b - c of the values of three points before it in
// the tile. Inside a triangle a point is linear in its texel, so the left neighbour plus the
// step from above-left to above guesses it to a quantisation step or two; where a neighbour is
// missing the guess goes on along the row or the column, or takes the one neighbour there is.
struct Guess {
  std::uint8_t a, b, c;
};
using Guesses = std::array<Guess, TexelMap::TilePoints::kMost>;

// The guesses of points 1 .. n - 1 of a tile whose points lie at PLACES (increasing).
void MakeGuesses(const std::uint8_t* places, std::uint32_t n, Guesses& out) {
  constexpr int kTile = TexelMap::kTile;
  std::array<std::int16_t, TexelMap::TilePoints::kMost> at;  // the point at a place, or -1
  at.fill(-1);
  at[places[0]] = 0;
  for (std::uint32_t k = 1; k < n; ++k) {
    const int place = places[k], x = place % kTile, y = place / kTile;
    const auto near = [&](int dx, int dy) {
      return x + dx < 0 || y + dy < 0 ? -1 : int{at[place + dx + dy * kTile]};
    };
    const int left = near(-1, 0), above = near(0, -1), corner = near(-1, -1);
    const int left2 = near(-2, 0), above2 = near(0, -2);
    int a, b, c;
    if (left >= 0 && above >= 0 && corner >= 0) {
      a = left, b = above, c = corner;
    } else if (left >= 0 && left2 >= 0) {
      a = b = left, c = left2;
    } else if (above >= 0 && above2 >= 0) {
      a = b = above, c = above2;
    } else {
      a = b = c = left >= 0 ? left : above >= 0 ? above : static_cast<int>(k - 1);
    }
    out[k] = {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b),
              static_cast<std::uint8_t>(c)};
    at[place] = static_cast<std::int16_t>(k);
  }
}

// Channel C of a tile's N points (x, y, z, normal x, y, z) as 16-bit values: a normal's signed
// byte keeps its low byte, which is all a residual of a byte channel looks at.
void LoadChannel(const TexelMap::TilePoints& p, int c, std::uint32_t n, std::uint16_t* out) {
  if (c < 3) {
    const std::uint16_t* const q[3] = {p.qx, p.qy, p.qz};
    std::copy_n(q[c], n, out);
    return;
  }
  static_assert(sizeof(PackedNormal) == 3);
  const auto* bytes = reinterpret_cast<const std::int8_t*>(p.normal) + (c - 3);
  for (std::uint32_t k = 0; k < n; ++k) out[k] = static_cast<std::uint16_t>(bytes[3 * k]);
}

// The differences of points 1 .. N - 1 from their guesses (wrapping at 16 bits) into OUT. A full
// tile's guesses are those MakeGuesses makes for it, written out: the left neighbour plus the
// step from above-left to above inside, the line through the two before along the first row and
// column, and the one before for the second point of each.
void GuessDifferences(const std::uint16_t* v, std::uint32_t n, const Guesses* guesses,
                      std::uint16_t* out) {
  constexpr int kTile = TexelMap::kTile;
  if (guesses) {
    for (std::uint32_t k = 1; k < n; ++k) {
      const Guess& g = (*guesses)[k];
      out[k] = static_cast<std::uint16_t>(v[k] - (v[g.a] + v[g.b] - v[g.c]));
    }
    return;
  }
  out[1] = static_cast<std::uint16_t>(v[1] - v[0]);
  for (int x = 2; x < kTile; ++x)
    out[x] = static_cast<std::uint16_t>(v[x] - 2 * v[x - 1] + v[x - 2]);
  out[kTile] = static_cast<std::uint16_t>(v[kTile] - v[0]);
  for (int row = kTile; row < kTile * kTile; row += kTile) {
    if (row > kTile)
      out[row] = static_cast<std::uint16_t>(v[row] - 2 * v[row - kTile] + v[row - 2 * kTile]);
    for (int k = row + 1; k < row + kTile; ++k)
      out[k] = static_cast<std::uint16_t>(v[k] - v[k - 1] - v[k - kTile] + v[k - kTile - 1]);
  }
}

// Appends fields to the words of a map's bits from bit BIT on, gathering them in one word that
// goes out as it fills (the words past BIT are zero, so the word holding BIT is where it starts).
// Each field's value must fit its width.
class BitWriter {
 public:
  BitWriter(std::uint64_t* words, std::uint64_t bit)
      : _word(words + bit / 64), _fill(static_cast<unsigned>(bit % 64)), _gathered(*_word) {}
  void Put(std::uint32_t value, unsigned width) {
    _gathered |= std::uint64_t{value} << _fill;
    _fill += width;
    if (_fill >= 64) {
      *_word++ = _gathered;
      _fill -= 64;
      // The field's bits that did not fit (none when it ended the word: its width is at most 32).
      _gathered = std::uint64_t{value} >> (width - _fill);
    }
  }
  // Writes the word being gathered.
  void Finish() { *_word = _gathered; }

 private:
  std::uint64_t* _word;
  unsigned _fill;
  std::uint64_t _gathered;
};

}  // namespace

// What a marked residual costs beyond its bits when the narrow width is chosen: unpacking it
// takes a detour (its run of sixteen fields is searched lane by lane and its full width read on
// its own), so a width that needs many of them is paid in time. Eight keeps that rare, for a
// tenth more bytes than none.
constexpr std::uint64_t kEscapePenalty = 8;

void TexelMap::Pack(const TilePoints& points) {
  const std::uint32_t n = points.count;
  Packing packing{};
  packing.bit = static_cast<std::uint32_t>(_bitLength);
  packing.q0[0] = points.qx[0];
  packing.q0[1] = points.qy[0];
  packing.q0[2] = points.qz[0];
  packing.n0[0] = points.normal[0].x;
  packing.n0[1] = points.normal[0].y;
  packing.n0[2] = points.normal[0].z;
  // Room for BITS more bits (and the spare word); a writer then writes inside it.
  const auto makeRoom = [this](std::uint64_t bits) {
    const auto words = static_cast<std::size_t>((_bitLength + bits) / 64 + 2);
    if (_bits.size() < words) _bits.resize(std::max(words, _bits.size() * 2), 0);
  };
  const bool full = n == static_cast<std::uint32_t>(TilePoints::kMost);
  Guesses own;
  const Guesses* guesses = nullptr;
  if (!full) {
    MakeGuesses(points.inTile, n, own);
    guesses = &own;
  }
  std::uint16_t values[TilePoints::kMost];
  std::uint16_t difference[TilePoints::kMost];
  int signedResidual[TilePoints::kMost];
  std::uint32_t residual[TilePoints::kMost];
  for (int c = 0; c < 6; ++c) {
    if (c == 3) packing.normalsAt = static_cast<std::uint16_t>(_bitLength - packing.bit);
    // A guess and a residual wrap around at the bits of the channel's values (16 for the
    // coordinates, 8 for the normals), so a residual never needs more.
    LoadChannel(points, c, n, values);
    GuessDifferences(values, n, guesses, difference);
    if (c < 3) {
      for (std::uint32_t k = 1; k < n; ++k)
        signedResidual[k] = static_cast<std::int16_t>(difference[k]);
    } else {
      for (std::uint32_t k = 1; k < n; ++k)
        signedResidual[k] = static_cast<std::int8_t>(static_cast<std::uint8_t>(difference[k]));
    }
    std::uint32_t all = 0;
    for (std::uint32_t k = 1; k < n; ++k) {
      residual[k] = Zigzag(signedResidual[k]);
      all |= residual[k];
    }
    // How many residuals a narrow width of b - 1 bits or fewer marks (those whose zigzag plus 1
    // needs b bits), and the bits of the largest.
    std::uint32_t marking[18] = {};
    // (std::bit_width of a number known not to be 0: a zigzag is at most 65535.)
    for (std::uint32_t k = 1; k < n; ++k) ++marking[32 - __builtin_clz(residual[k] + 1)];
    const std::uint8_t wide = BitsFor(all);
    // The narrow width that takes the fewest bits: a residual of `narrow` ones or more is
    // written as `narrow` ones, and again in `wide` bits after the narrow ones.
    std::uint8_t narrow = wide;
    std::uint64_t best = std::uint64_t{wide} * (n - 1);
    std::uint32_t marks = 0;  // residuals that w bits mark
    for (int w = wide - 1; w >= 0; --w) {
      marks += marking[w + 1];
      const std::uint64_t cost =
          std::uint64_t(w) * (n - 1) + (std::uint64_t{wide} + kEscapePenalty) * marks;
      if (cost < best) best = cost, narrow = static_cast<std::uint8_t>(w);
    }
    packing.narrow[c] = narrow;
    packing.wide[c] = wide;
    if (wide == 0) continue;  // every residual 0: no bits at all
    const std::uint32_t escape = narrow < wide ? (1u << narrow) - 1 : ~0u;
    const int narrowBias = NarrowBias(narrow, wide), wideBias = WideBias(wide);
    makeRoom(std::uint64_t{wide} * 2 * (n - 1));
    BitWriter out(_bits.data(), _bitLength);
    // The narrow fields first, then several at a time into the writer (the first in the low
    // bits, as they follow one another): four of up to eight bits, else two. The fields past the
    // last are 0, so the last group holds nothing past its own.
    const std::uint32_t count = n - 1;
    std::uint16_t fields[TilePoints::kMost + 3];
    for (std::uint32_t k = 1; k < n; ++k)
      fields[k - 1] = static_cast<std::uint16_t>(
          residual[k] >= escape ? escape
                                : static_cast<std::uint32_t>(signedResidual[k] + narrowBias));
    fields[count] = fields[count + 1] = fields[count + 2] = 0;
    if (narrow <= 8) {
      for (std::uint32_t k = 0; k < count; k += 4)
        out.Put(fields[k] | fields[k + 1] << narrow | fields[k + 2] << 2 * narrow |
                    static_cast<std::uint32_t>(fields[k + 3]) << 3 * narrow,
                std::min(4u, count - k) * narrow);
    } else {
      for (std::uint32_t k = 0; k < count; k += 2)
        out.Put(fields[k] | static_cast<std::uint32_t>(fields[k + 1]) << narrow,
                std::min(2u, count - k) * narrow);
    }
    // The marked ones again in full width, in order.
    std::uint32_t escaped = 0;
    if (narrow < wide)
      for (std::uint32_t k = 1; k < n; ++k)
        if (residual[k] >= escape) {
          out.Put(static_cast<std::uint32_t>(signedResidual[k] + wideBias), wide);
          ++escaped;
        }
    out.Finish();
    _bitLength += std::uint64_t{narrow} * (n - 1) + std::uint64_t{wide} * escaped;
  }
  if (full) {
    packing.places = kFullTile;
  } else {
    packing.places = static_cast<std::uint32_t>(_places.size());
    _places.insert(_places.end(), points.inTile, points.inTile + n);
  }
  _packing.push_back(packing);
  _count += n;
}

namespace {

// The residuals of one channel, unpacked in two passes over a small array: the narrow fields
// (one read of the bits gives several of them), then the marked ones replaced by their
// full-width values. Neither pass branches on the values but the search for the marks, which
// looks at sixteen fields at once and finds them one by one only where some are.
//
// Room for a channel's residuals (point k's at k, point 0's the bias alone) plus what the passes
// write past the last: a read's worth of fields and the rest of the last sixteen.
constexpr int kResidualRoom = TexelMap::TilePoints::kMost + 64;
using ResidualArray = std::array<std::uint16_t, kResidualRoom>;

typedef std::uint16_t U16x8 __attribute__((vector_size(16)));

U16x8 Load8(const std::uint16_t* p) {
  U16x8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
void Store8(std::uint16_t* p, U16x8 v) {
  std::memcpy(p, &v, sizeof v);
}
// The running sums of eight lanes (lane i: the sum of lanes 0 .. i).
U16x8 RunningSums(U16x8 a) {
  const U16x8 none{};
  a += __builtin_shufflevector(none, a, 0, 8, 9, 10, 11, 12, 13, 14);
  a += __builtin_shufflevector(none, a, 0, 1, 8, 9, 10, 11, 12, 13);
  a += __builtin_shufflevector(none, a, 0, 1, 2, 3, 8, 9, 10, 11);
  return a;
}
// The running sums of a row of sixteen, in two halves, each lane plus START.
void RunningSums(U16x8& lo, U16x8& hi, std::uint16_t start) {
  lo = RunningSums(lo) + start;
  hi = RunningSums(hi) + lo[7];
}

// The fields of NARROW bits at the start of WORD into FIELDS[J...], unrolled.
template <unsigned kNarrow, std::size_t... kJ>
void SpreadFields(std::uint64_t word, std::uint16_t* fields, std::index_sequence<kJ...>) {
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kNarrow) - 1;
  ((fields[kJ] = static_cast<std::uint16_t>(word >> (kJ * kNarrow) & kMask)), ...);
}

// Four fields of NARROW bits (at most 3), the low bits of GROUP, into the four 16-bit lanes of
// the result: one product by COPIES (SpreadCopies) puts a copy of the group at every lane's start
// less its field's place (copies that do not meet, so nothing carries), and a mask keeps each
// lane's own field. COPIES comes in at run time: a known factor is made into shifts and adds,
// five instructions where the product is one.
template <unsigned kNarrow>
constexpr std::uint64_t SpreadCopies() {
  constexpr unsigned kApart = 16 - kNarrow;
  return 1 | std::uint64_t{1} << kApart | std::uint64_t{1} << 2 * kApart |
         std::uint64_t{1} << 3 * kApart;
}
template <unsigned kNarrow>
std::uint64_t SpreadFour(std::uint64_t group, std::uint64_t copies) {
  static_assert(kNarrow >= 1 && kNarrow <= 3);
  constexpr std::uint64_t kLanes = ((std::uint64_t{1} << kNarrow) - 1) * 0x0001000100010001u;
  return group * copies & kLanes;
}

// The COUNT fields of NARROW bits from bit BIT of BYTES on into FIELDS. A read of eight bytes
// holds 57 bits from any bit of its first byte on: that many fields come from one read (the
// narrowest, four at a time, as many fours as fit). The bits sit in little-endian words, so byte
// bit / 8 on holds them in order, and the map keeps a spare word at the end. May write up to a
// read's worth of fields past COUNT.
template <unsigned kNarrow>
void ReadFields(const unsigned char* bytes, std::uint64_t bit, std::uint32_t count,
                std::uint16_t* fields, std::uint64_t copies) {
  static_assert(std::endian::native == std::endian::little);
  if constexpr (kNarrow == 0) {
    (void)copies;
    std::fill_n(fields, count, std::uint16_t{0});
  } else if constexpr (kNarrow <= 3) {
    constexpr unsigned kFours = 57 / kNarrow / 4;
    constexpr std::uint64_t kFour = (std::uint64_t{1} << 4 * kNarrow) - 1;
    for (std::uint32_t k = 0; k < count; k += 4 * kFours, bit += 4 * kFours * kNarrow) {
      std::uint64_t word;
      std::memcpy(&word, bytes + bit / 8, sizeof word);
      word >>= bit % 8;
      for (unsigned f = 0; f < kFours; ++f) {
        const std::uint64_t lanes = SpreadFour<kNarrow>(word >> (4 * kNarrow * f) & kFour, copies);
        std::memcpy(fields + k + 4 * f, &lanes, sizeof lanes);
      }
    }
  } else {
    (void)copies;
    constexpr unsigned kPerRead = 57 / kNarrow;
    for (std::uint32_t k = 0; k < count; k += kPerRead, bit += kPerRead * kNarrow) {
      std::uint64_t word;
      std::memcpy(&word, bytes + bit / 8, sizeof word);
      SpreadFields<kNarrow>(word >> bit % 8, fields + k, std::make_index_sequence<kPerRead>());
    }
  }
}

using ReadFieldsFn = void (*)(const unsigned char*, std::uint64_t, std::uint32_t, std::uint16_t*,
                              std::uint64_t);
// A reader for every width a field can have, and the factor it spreads fields with.
struct FieldReader {
  ReadFieldsFn read;
  std::uint64_t copies;
};
template <std::size_t... kWidths>
constexpr std::array<FieldReader, sizeof...(kWidths)> FieldReaders(
    std::index_sequence<kWidths...>) {
  return {FieldReader{&ReadFields<static_cast<unsigned>(kWidths)>,
                      kWidths >= 1 && kWidths <= 3 ? SpreadCopies<kWidths>() : 0}...};
}
const std::array<FieldReader, 17> kFieldReaders = FieldReaders(std::make_index_sequence<17>());

// Unpacks the N - 1 residuals of a channel packed from bit BIT of BITS on into RESIDUALS
// (point k's at k, as the residual plus BIAS in 16 bits: the bias comes off with the sums they go
// into) and returns the bit after the channel.
std::uint64_t ReadResiduals(const std::uint64_t* bits, std::uint64_t bit, std::uint8_t narrow,
                            std::uint8_t wide, std::uint32_t n, ResidualArray& residuals,
                            std::uint16_t& bias) {
  static_assert(std::endian::native == std::endian::little);
  const auto* bytes = reinterpret_cast<const unsigned char*>(bits);
  const std::uint32_t count = n - 1;
  const auto narrowBias = static_cast<std::uint16_t>(NarrowBias(narrow, wide));
  bias = narrowBias;
  // Point 0 has none: the running sums along the first row start from it.
  residuals[0] = narrowBias;
  std::uint16_t* const fields = residuals.data() + 1;
  const FieldReader& reader = kFieldReaders[narrow];
  reader.read(bytes, bit, count, fields, reader.copies);
  std::uint64_t wideBit = bit + std::uint64_t{narrow} * count;
  if (narrow < wide) {
    // Every field of all ones is marked (a width is only narrowed past a residual that needs
    // it, so there is always one): its value follows, in order, in wide bits. The fields past
    // the last are made unlike a mark first, then sixteen at a time are looked at for marks.
    const auto mark = static_cast<std::uint16_t>((1u << narrow) - 1);
    std::fill_n(fields + count, 16, static_cast<std::uint16_t>(~mark));
    const std::uint64_t wideMask = (std::uint64_t{1} << wide) - 1;
    const auto wideBias = static_cast<std::uint16_t>(WideBias(wide));
    const U16x8 marks = {mark, mark, mark, mark, mark, mark, mark, mark};
    for (std::uint32_t k = 0; k < count; k += 16) {
      const auto atLo = Load8(fields + k) == marks, atHi = Load8(fields + k + 8) == marks;
      const auto any = atLo | atHi;
      std::uint64_t half[2];
      std::memcpy(half, &any, sizeof half);
      if ((half[0] | half[1]) == 0) [[likely]]
        continue;
      // Four fields a word, a lane of all ones for each mark: its lowest bit finds it.
      std::uint64_t words[4];
      std::memcpy(words, &atLo, sizeof atLo);
      std::memcpy(words + 2, &atHi, sizeof atHi);
      for (std::uint32_t w = 0; w < 4; ++w)
        for (std::uint64_t lanes = words[w] & 0x0001000100010001u; lanes != 0; lanes &= lanes - 1) {
          const std::uint32_t j =
              k + 4 * w + static_cast<std::uint32_t>(std::countr_zero(lanes)) / 16;
          std::uint64_t word;
          std::memcpy(&word, bytes + wideBit / 8, sizeof word);
          const auto full = static_cast<std::uint16_t>(word >> (wideBit % 8) & wideMask);
          wideBit += wide;
          fields[j] = static_cast<std::uint16_t>(full - wideBias + narrowBias);
        }
    }
  }
  return wideBit;
}

// Unpacks one channel of N values into VALUES (FIRST, then each guess plus its residual,
// wrapping at 16 bits; a channel of bytes keeps the low byte): a tile with places by the guesses
// of its points (GUESSES), a full tile sixteen values at once, where the guess comes down to sums
// of residuals. Along the first row the slope (the step from each value to the next) is the
// running sum of its residuals, and the values the running sum of the slopes; each row below is
// the one above plus its steps, the running sums of its residuals from the step of the row
// before's first value from the one above it.
std::uint64_t UnpackChannel(const std::uint64_t* bits, std::uint64_t bit, std::uint8_t narrow,
                            std::uint8_t wide, std::uint32_t n, const Guesses* guesses,
                            std::uint16_t first, std::uint16_t* values) {
  ResidualArray residuals;
  std::uint16_t bias;
  const std::uint64_t end = ReadResiduals(bits, bit, narrow, wide, n, residuals, bias);
  const std::uint16_t* const r = residuals.data();
  constexpr int kTile = TexelMap::kTile;
  values[0] = first;
  if (guesses) {
    for (std::uint32_t k = 1; k < n; ++k) {
      const Guess& g = (*guesses)[k];
      values[k] = static_cast<std::uint16_t>(values[g.a] + values[g.b] - values[g.c] + r[k] - bias);
    }
    return end;
  }
  // Running sums of residuals with the bias on carry it once a lane more each lane.
  const U16x8 biases = U16x8{1, 2, 3, 4, 5, 6, 7, 8} * bias;
  U16x8 lo = RunningSums(Load8(r)) - biases;
  U16x8 hi = RunningSums(Load8(r + 8)) - biases + lo[7];
  RunningSums(lo, hi, first);
  Store8(values, lo);
  Store8(values + 8, hi);
  // The step of the row before's first value rides in lane 0 into the row's running sums.
  const U16x8 firstLane = {0xFFFF, 0, 0, 0, 0, 0, 0, 0};
  U16x8 columnStep{};
  for (int row = kTile; row < kTile * kTile; row += kTile) {
    const U16x8 stepLo = RunningSums(Load8(r + row) + columnStep) - biases;
    const U16x8 stepHi = RunningSums(Load8(r + row + 8)) - biases + stepLo[7];
    columnStep = stepLo & firstLane;
    lo += stepLo;
    hi += stepHi;
    Store8(values + row, lo);
    Store8(values + row + 8, hi);
  }
  return end;
}

typedef std::uint64_t U64x2 __attribute__((vector_size(16)));

// The low bytes of N values of XS, YS and ZS into OUT, three bytes a point, eight points at a
// time: each point's bytes side by side in a 32-bit lane, two lanes' three bytes each closed up
// in a 64-bit half, the halves written six bytes apart (each write runs two bytes into the next
// points', written after it), then the last points one by one.
void InterleaveBytes(const std::uint16_t* xs, const std::uint16_t* ys, const std::uint16_t* zs,
                     std::uint32_t n, std::uint8_t* out) {
  std::uint32_t k = 0;
  // The last write of eight points reaches two bytes past their 24: they stay inside N points.
  for (; k + 8 < n; k += 8) {
    const U16x8 xy = (Load8(xs + k) & 0xFF) | Load8(ys + k) << 8;
    const U16x8 z = Load8(zs + k) & 0xFF;
    const U16x8 points[2] = {__builtin_shufflevector(xy, z, 0, 8, 1, 9, 2, 10, 3, 11),
                             __builtin_shufflevector(xy, z, 4, 12, 5, 13, 6, 14, 7, 15)};
    for (int h = 0; h < 2; ++h) {
      U64x2 q;
      std::memcpy(&q, &points[h], sizeof q);
      q = (q & 0xFFFFFF) | (q >> 8 & 0xFFFFFF000000);
      const std::uint64_t first = q[0], second = q[1];
      std::memcpy(out + 3 * k + 12 * h, &first, sizeof first);
      std::memcpy(out + 3 * k + 12 * h + 6, &second, sizeof second);
    }
  }
  for (; k < n; ++k) {
    out[3 * k] = static_cast<std::uint8_t>(xs[k]);
    out[3 * k + 1] = static_cast<std::uint8_t>(ys[k]);
    out[3 * k + 2] = static_cast<std::uint8_t>(zs[k]);
  }
}

}  // namespace

void TexelMap::UnpackPositions(const TexelTile& tile, TilePoints& out) const {
  const auto t = static_cast<std::size_t>(&tile - _tiles.data());
  const Packing& packing = _packing[t];
  const std::uint32_t n = _tiles[t + 1].first - tile.first;
  out.count = n;
  Guesses own;
  const Guesses* guesses = nullptr;
  if (packing.places != kFullTile) {
    MakeGuesses(_places.data() + packing.places, n, own);
    guesses = &own;
  }
  std::uint64_t bit = packing.bit;
  std::uint16_t* const channels[3] = {out.qx, out.qy, out.qz};
  for (int c = 0; c < 3; ++c)
    bit = UnpackChannel(_bits.data(), bit, packing.narrow[c], packing.wide[c], n, guesses,
                        packing.q0[c], channels[c]);
}

void TexelMap::UnpackNormalsAndPlaces(const TexelTile& tile, TilePoints& out) const {
  const auto t = static_cast<std::size_t>(&tile - _tiles.data());
  const Packing& packing = _packing[t];
  const std::uint32_t n = _tiles[t + 1].first - tile.first;
  out.count = n;
  Guesses own;
  const Guesses* guesses = nullptr;
  if (packing.places == kFullTile) {
    for (std::uint32_t k = 0; k < n; ++k) out.inTile[k] = static_cast<std::uint8_t>(k);
  } else {
    std::copy_n(_places.begin() + packing.places, n, out.inTile);
    MakeGuesses(out.inTile, n, own);
    guesses = &own;
  }
  std::uint64_t bit = std::uint64_t{packing.bit} + packing.normalsAt;
  // The normals' bytes a channel at a time, then side by side.
  std::uint16_t channels[3][TilePoints::kMost];
  for (int c = 0; c < 3; ++c)
    bit = UnpackChannel(_bits.data(), bit, packing.narrow[3 + c], packing.wide[3 + c], n, guesses,
                        static_cast<std::uint8_t>(packing.n0[c]), channels[c]);
  static_assert(sizeof(PackedNormal) == 3);
  InterleaveBytes(channels[0], channels[1], channels[2], n,
                  reinterpret_cast<std::uint8_t*>(out.normal));
}

void TexelMap::Unpack(const TexelTile& tile, TilePoints& out) const {
  UnpackPositions(tile, out);
  UnpackNormalsAndPlaces(tile, out);
}

std::uint64_t TexelMap::packedDigest() const {
  // FNV-1a over each field's bytes (a packing's padding left out), the bits up to their length.
  std::uint64_t h = 0xcbf29ce484222325u;
  const auto mix = [&h](const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3u;
  };
  mix(&_origin, sizeof _origin);
  mix(&_step, sizeof _step);
  mix(&_boundsMin, sizeof _boundsMin);
  mix(&_boundsMax, sizeof _boundsMax);
  mix(&_count, sizeof _count);
  mix(&_bitLength, sizeof _bitLength);
  mix(_bits.data(), static_cast<std::size_t>((_bitLength + 63) / 64) * sizeof(std::uint64_t));
  for (const Packing& p : _packing) {
    mix(&p.bit, sizeof p.bit);
    mix(&p.places, sizeof p.places);
    mix(p.q0, sizeof p.q0);
    mix(&p.normalsAt, sizeof p.normalsAt);
    mix(p.n0, sizeof p.n0);
    mix(p.narrow, sizeof p.narrow);
    mix(p.wide, sizeof p.wide);
  }
  mix(_places.data(), _places.size());
  for (const TexelTile& t : _tiles) {
    mix(&t.lo, sizeof t.lo);
    mix(&t.hi, sizeof t.hi);
    mix(&t.first, sizeof t.first);
    mix(&t.x, sizeof t.x);
    mix(&t.y, sizeof t.y);
  }
  for (const Block& b : _blocks) {
    mix(&b.lo, sizeof b.lo);
    mix(&b.hi, sizeof b.hi);
    mix(&b.firstTile, sizeof b.firstTile);
  }
  return h;
}

std::size_t TexelMap::TileOfPoint(std::size_t i) const {
  // The last tile whose first point is at or before i.
  auto after = std::upper_bound(
      _tiles.begin(), _tiles.end() - 1, static_cast<std::uint32_t>(i),
      [](std::uint32_t index, const TexelTile& tile) { return index < tile.first; });
  return static_cast<std::size_t>(after - 1 - _tiles.begin());
}

TexelPoint TexelMap::point(std::size_t i) const {
  const TexelTile& tile = _tiles[TileOfPoint(i)];
  TilePoints points;
  Unpack(tile, points);
  const std::uint32_t k = static_cast<std::uint32_t>(i) - tile.first;
  const std::uint32_t at = points.inTile[k];
  return {_origin + glm::vec3(points.qx[k], points.qy[k], points.qz[k]) * _step,
          static_cast<std::uint16_t>(tile.x + at % kTile),
          static_cast<std::uint16_t>(tile.y + at / kTile)};
}

glm::vec3 TexelMap::position(std::size_t i) const {
  return point(i).position;
}

std::uint32_t TexelMap::texel(std::size_t i) const {
  const TexelPoint p = point(i);
  return static_cast<std::uint32_t>(p.y) << 16 | p.x;
}

PackedNormal TexelMap::normal(std::size_t i) const {
  const TexelTile& tile = _tiles[TileOfPoint(i)];
  TilePoints points;
  Unpack(tile, points);
  return points.normal[static_cast<std::uint32_t>(i) - tile.first];
}

std::vector<TexelPoint> TexelMap::Points() const {
  std::vector<TexelPoint> out;
  out.reserve(size());
  ForEachPoint([&](int x, int y, const glm::vec3& position, PackedNormal) {
    out.push_back({position, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
  });
  return out;
}

std::vector<PackedNormal> TexelMap::Normals() const {
  std::vector<PackedNormal> out;
  out.reserve(size());
  ForEachPoint([&](int, int, const glm::vec3&, PackedNormal normal) { out.push_back(normal); });
  return out;
}

std::shared_ptr<const TexelMap> TexelMap::FromTiles(std::span<const TilePoints> tiles) {
  auto map = std::make_shared<TexelMap>();
  map->_step = glm::vec3(1.0f);
  for (std::size_t t = 0; t < tiles.size(); ++t) {
    const TilePoints& points = tiles[t];
    if (points.count > static_cast<std::uint32_t>(TilePoints::kMost))
      throw std::invalid_argument("tile " + std::to_string(t) + " has " +
                                  std::to_string(points.count) + " points");
    for (std::uint32_t k = 1; k < points.count; ++k)
      if (points.inTile[k] <= points.inTile[k - 1])
        throw std::invalid_argument("tile " + std::to_string(t) + ": place of point " +
                                    std::to_string(k) + " does not follow the one before");
    if (points.count == 0) continue;
    map->_tiles.push_back(
        {glm::vec3(0.0f), glm::vec3(0.0f), static_cast<std::uint32_t>(map->_count), 0, 0});
    map->Pack(points);
  }
  map->_tiles.push_back(
      {glm::vec3(0.0f), glm::vec3(0.0f), static_cast<std::uint32_t>(map->_count), 0, 0});
  map->_blocks.push_back({glm::vec3(0.0f), glm::vec3(0.0f), 0});
  map->_blocks.push_back(
      {glm::vec3(0.0f), glm::vec3(0.0f), static_cast<std::uint32_t>(map->_tiles.size() - 1)});
  map->_bits.resize(static_cast<std::size_t>(map->_bitLength / 64) + 2, 0);
  map->_bits.shrink_to_fit();
  map->_boundsMax = glm::vec3(65535.0f);
  return map;
}

std::shared_ptr<const TexelMap> TexelMap::Build(const Mesh& mesh,
                                                std::span<const Mesh::SubMesh> parts, int width,
                                                int height, int padding) {
  // The mesh is borrowed for the length of the call.
  return TexelMapBuild(std::shared_ptr<const Mesh>(&mesh, [](const Mesh*) {}), parts, width, height,
                       padding)
      .Finish();
}

}  // namespace gs
