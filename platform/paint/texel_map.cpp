// Building the texel map: UV-space rasterisation, island padding and the point grid.
#include "platform/paint/texel_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace gs {

struct TexelMapBuilder {
  static constexpr std::int32_t kNone = -1;

  static PackedNormal Pack(glm::vec3 n) {
    float len = glm::length(n);
    n = len > 1e-12f ? n / len : glm::vec3(0, 0, 0);
    auto q = [](float v) {
      float f = std::clamp(v * 127.0f, -127.0f, 127.0f);
      return static_cast<std::int8_t>(f >= 0 ? f + 0.5f : f - 0.5f);
    };
    return {q(n.x), q(n.y), q(n.z), 0};
  }

  // Rasterises triangles [first, first + count) of MESH: each texel centre inside a triangle
  // gets a point (owner[t] = its index in POINTS) unless an earlier triangle took it.
  static void Rasterise(const Mesh& mesh, std::uint32_t first, std::uint32_t count, int width,
                        int height, std::vector<std::int32_t>& owner,
                        std::vector<TexelPoint>& points, std::vector<PackedNormal>& normals,
                        double& area) {
    const bool hasNormals = mesh.normals.size() == mesh.positions.size();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const std::size_t vertexCount = mesh.positions.size();
    std::uint32_t end =
        std::min<std::uint32_t>(first + count, static_cast<std::uint32_t>(mesh.indices.size()));
    for (std::uint32_t i = first; i + 2 < end; i += 3) {
      std::uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
      if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
      const glm::vec3 pa = mesh.positions[ia], pb = mesh.positions[ib], pc = mesh.positions[ic];
      glm::vec3 faceNormal = glm::cross(pb - pa, pc - pa);
      area += 0.5 * static_cast<double>(glm::length(faceNormal));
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
      int x1 = std::min(width - 1, static_cast<int>(std::floor(maxX - 0.5f)));
      int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
      int y1 = std::min(height - 1, static_cast<int>(std::floor(maxY - 0.5f)));
      if (x0 > x1 || y0 > y1) continue;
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
        std::size_t t = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x0);
        for (int x = x0; x <= x1; ++x, ++t, wa += ax, wb += bx, wc += cx) {
          // A little slack, so texel centres on an edge shared by two triangles are not lost to
          // rounding in the stepped edge functions (the first triangle takes them).
          if (wa < -slack || wb < -slack || wc < -slack) continue;
          if (owner[t] != kNone) continue;  // first triangle wins
          const float ua = wa * inv, ub = wb * inv, uc = wc * inv;
          owner[t] = static_cast<std::int32_t>(points.size());
          points.push_back({pa * ua + pb * ub + pc * uc, static_cast<std::uint16_t>(x),
                            static_cast<std::uint16_t>(y)});
          normals.push_back(Pack(na * ua + nb * ub + nc * uc));
        }
      }
    }
  }

  // Grows every island outward by PADDING texels: an empty texel next to a filled one gets a
  // copy of its point (edge neighbours are preferred to corner neighbours).
  static void Pad(int width, int height, int padding, std::vector<std::int32_t>& owner,
                  std::vector<TexelPoint>& points, std::vector<PackedNormal>& normals) {
    if (padding <= 0) return;
    auto at = [&](int x, int y) {
      return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(x);
    };
    static constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                         {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    // The first frontier: filled texels with an empty neighbour (found from the empty ones).
    std::vector<std::int32_t> frontier;
    std::vector<std::uint8_t> queued;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        if (owner[at(x, y)] != kNone) continue;
        for (const auto& s : kSteps) {
          int nx = x + s[0], ny = y + s[1];
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          std::size_t n = at(nx, ny);
          if (owner[n] == kNone) continue;
          if (queued.empty()) queued.assign(owner.size(), 0);
          if (queued[n]) continue;
          queued[n] = 1;
          frontier.push_back(static_cast<std::int32_t>(n));
        }
      }
    // Scan order, so the result does not depend on the order empties were met.
    std::sort(frontier.begin(), frontier.end());
    std::vector<std::int32_t> next;
    for (int pass = 0; pass < padding && !frontier.empty(); ++pass) {
      next.clear();
      // Edge neighbours first, then corners, so a texel takes the closest source.
      for (int round = 0; round < 2; ++round) {
        for (std::int32_t f : frontier) {
          int x = f % width, y = f / width;
          const std::int32_t source = owner[static_cast<std::size_t>(f)];
          for (int k = round * 4; k < round * 4 + 4; ++k) {
            int nx = x + kSteps[k][0], ny = y + kSteps[k][1];
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            std::size_t n = at(nx, ny);
            if (owner[n] != kNone) continue;
            owner[n] = source;  // later passes copy the same island point
            TexelPoint p = points[static_cast<std::size_t>(source)];
            p.x = static_cast<std::uint16_t>(nx);
            p.y = static_cast<std::uint16_t>(ny);
            points.push_back(p);
            normals.push_back(normals[static_cast<std::size_t>(source)]);
            next.push_back(static_cast<std::int32_t>(n));
          }
        }
      }
      frontier.swap(next);
    }
  }

  static std::shared_ptr<const TexelMap> Build(const Mesh& mesh,
                                               std::span<const Mesh::SubMesh> parts, int width,
                                               int height, int padding) {
    if (width <= 0 || height <= 0)
      throw std::invalid_argument("texture size " + std::to_string(width) + "x" +
                                  std::to_string(height) + " is not positive");
    if (width > 65535 || height > 65535)
      throw std::invalid_argument("texture size " + std::to_string(width) + "x" +
                                  std::to_string(height) + " is too large to paint");
    if (mesh.uvs.empty() || mesh.uvs.size() != mesh.positions.size())
      throw std::invalid_argument("mesh '" + mesh.name + "' has no texture coordinates");

    auto map = std::make_shared<TexelMap>();
    map->_width = width;
    map->_height = height;
    map->_padding = std::max(0, padding);

    const std::size_t texels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // owner[t]: index of the point texel t shows (its own, or a neighbour's for padding).
    std::vector<std::int32_t> owner(texels, kNone);
    std::vector<TexelPoint> points;
    std::vector<PackedNormal> normals;
    points.reserve(texels);
    normals.reserve(texels);
    double area = 0;
    if (parts.empty()) {
      Rasterise(mesh, 0, static_cast<std::uint32_t>(mesh.indices.size()), width, height, owner,
                points, normals, area);
    } else {
      for (const auto& part : parts)
        Rasterise(mesh, part.first, part.count, width, height, owner, points, normals, area);
    }
    const int covered = static_cast<int>(points.size());
    map->_covered = covered;
    Pad(width, height, map->_padding, owner, points, normals);
    owner = {};
    if (points.empty()) {
      map->_cellStart.assign(2, 0);
      map->_rowBins.assign(1, 0);
      return map;
    }
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const TexelPoint& p : points) {
      lo = glm::min(lo, p.position);
      hi = glm::max(hi, p.position);
    }
    map->_boundsMin = lo;
    map->_boundsMax = hi;

    // Cell size: a few texel spacings, so an occupied cell holds some dozens of points; coarser
    // if the grid would get too large.
    double spacing = std::sqrt(std::max(area, 1e-12) / std::max(covered, 1));
    float cell = static_cast<float>(spacing * 8.0);
    glm::vec3 extent = glm::max(hi - lo, glm::vec3(1e-6f));
    cell = std::max(cell, std::max({extent.x, extent.y, extent.z}) / 512.0f);
    auto dimsFor = [&](float c) {
      return glm::ivec3(static_cast<int>(extent.x / c) + 1, static_cast<int>(extent.y / c) + 1,
                        static_cast<int>(extent.z / c) + 1);
    };
    glm::ivec3 dims = dimsFor(cell);
    constexpr double kMaxCells = 4.0e6;
    while (static_cast<double>(dims.x) * dims.y * dims.z > kMaxCells) {
      cell *= 1.25f;
      dims = dimsFor(cell);
    }
    map->_cellSize = cell;
    map->_dims = dims;
    while ((dims.x - 1) >> map->_binShift >= 64) ++map->_binShift;
    map->_origin = lo;

    // Counting sort of the points by cell; row bins as we go.
    const std::size_t cellCount = static_cast<std::size_t>(dims.x) *
                                  static_cast<std::size_t>(dims.y) *
                                  static_cast<std::size_t>(dims.z);
    std::vector<std::uint32_t> cellOf(points.size());
    std::vector<std::uint32_t> start(cellCount + 1, 0);
    map->_rowBins.assign(static_cast<std::size_t>(dims.y) * static_cast<std::size_t>(dims.z), 0);
    const float invCell = 1.0f / cell;
    for (std::size_t i = 0; i < points.size(); ++i) {
      glm::ivec3 c =
          glm::clamp(glm::ivec3((points[i].position - lo) * invCell), glm::ivec3(0), dims - 1);
      std::size_t rowIndex = static_cast<std::size_t>(c.y) +
                             static_cast<std::size_t>(dims.y) * static_cast<std::size_t>(c.z);
      auto index = static_cast<std::uint32_t>(static_cast<std::size_t>(c.x) +
                                              static_cast<std::size_t>(dims.x) * rowIndex);
      cellOf[i] = index;
      ++start[index + 1];
      map->_rowBins[rowIndex] |= 1ull << map->Bin(c.x);
    }
    for (std::size_t c = 0; c < cellCount; ++c) start[c + 1] += start[c];
    const std::size_t n = points.size();
    map->_xs.resize(n);
    map->_ys.resize(n);
    map->_zs.resize(n);
    map->_texels.resize(n);
    map->_normals.resize(n);
    {
      std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
      for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t at = fill[cellOf[i]]++;
        map->_xs[at] = points[i].position.x;
        map->_ys[at] = points[i].position.y;
        map->_zs[at] = points[i].position.z;
        map->_texels[at] = static_cast<std::uint32_t>(points[i].y) << 16 | points[i].x;
        map->_normals[at] = normals[i];
      }
    }
    map->_cellStart = std::move(start);
    return map;
  }
};

std::shared_ptr<const TexelMap> TexelMap::Build(const Mesh& mesh,
                                                std::span<const Mesh::SubMesh> parts, int width,
                                                int height, int padding) {
  return TexelMapBuilder::Build(mesh, parts, width, height, padding);
}

}  // namespace gs
