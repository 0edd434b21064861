// Texel walkers of the face and body charts.
#include "content/character/charts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "content/character/body_shape.h"
#include "content/character/head_shape.h"
#include "content/procedural/recent_cache.h"

namespace content::character {
namespace {

float Centre(int i, int size) {
  return (static_cast<float>(i) + 0.5f) / static_cast<float>(size);
}

struct FaceTables {
  std::vector<float> phi, theta;
};

const FaceTables& TablesFor(int size) {
  static std::map<int, std::unique_ptr<FaceTables>> cache;
  auto& slot = cache[size];
  if (!slot) {
    slot = std::make_unique<FaceTables>();
    slot->phi.resize(static_cast<std::size_t>(size));
    slot->theta.resize(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
      slot->phi[static_cast<std::size_t>(i)] = PhiFromU(Centre(i, size));
      slot->theta[static_cast<std::size_t>(i)] = ThetaFromV(Centre(i, size));
    }
  }
  return *slot;
}

}  // namespace

// Surface coordinates (x, y, front) sampled every few texels and interpolated in between: the
// surfaces are smooth, and this keeps texture making quick. A grid is filled a few node rows at a
// time (BuildRows), so a level being built can spread it over frames. Only the node rows below
// VMAX are kept: the walkers never ask for a texel from VMAX up (the face's texels above the
// head, the body's arms and hands), so the rows above it are passed over (and take no room).
class CoordGrid {
 public:
  CoordGrid(int size, float vMax, std::function<glm::vec3(float u, float v)> f)
      : _size(size), _nodes(size / kStep + 2), _rows(KeptRows(size, vMax)), _f(std::move(f)) {
    _v.resize(static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_nodes));
  }
  // Passes up to ROWS more node rows, filling those it keeps; true once the grid is complete.
  bool BuildRows(int rows) {
    for (int end = std::min(_nodes, _rowsDone + rows); _rowsDone < end; ++_rowsDone) {
      if (_rowsDone >= _rows) continue;
      for (int i = 0; i < _nodes; ++i)
        _v[static_cast<std::size_t>(_rowsDone * _nodes + i)] =
            _f(static_cast<float>(i * kStep) / static_cast<float>(_size),
               static_cast<float>(_rowsDone * kStep) / static_cast<float>(_size));
    }
    return _rowsDone >= _nodes;
  }
  // Texel (X, Y) of a row below the grid's VMAX.
  glm::vec3 At(int x, int y) const {
    float fx = (static_cast<float>(x) + 0.5f) / kStep, fy = (static_cast<float>(y) + 0.5f) / kStep;
    int i = std::min(_nodes - 2, static_cast<int>(fx)),
        j = std::min(_rows - 2, static_cast<int>(fy));
    float tx = fx - static_cast<float>(i), ty = fy - static_cast<float>(j);
    auto v = [&](int a, int b) { return _v[static_cast<std::size_t>(b * _nodes + a)]; };
    return glm::mix(glm::mix(v(i, j), v(i + 1, j), tx), glm::mix(v(i, j + 1), v(i + 1, j + 1), tx),
                    ty);
  }
  int nodes() const { return _nodes; }
  int rows() const { return _rows; }
  // Node row J's nodes.
  const glm::vec3* NodeRow(int j) const {
    return _v.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(_nodes);
  }
  static constexpr int kStep = 4;

 private:
  // The node rows that the texels below VMAX of a SIZE chart read.
  static int KeptRows(int size, float vMax) {
    const int nodes = size / kStep + 2;
    int y = 0;  // the last texel row below VMAX
    while (y + 1 < size && Centre(y + 1, size) < vMax) ++y;
    const int j = std::min(nodes - 2, static_cast<int>((static_cast<float>(y) + 0.5f) / kStep));
    return j + 2;
  }

  int _size;
  int _nodes;
  int _rows;
  int _rowsDone = 0;
  std::function<glm::vec3(float, float)> _f;
  std::vector<glm::vec3> _v;
};

namespace {

CoordGrid& FaceGridSlot(int size) {
  static std::map<int, std::unique_ptr<CoordGrid>> cache;
  auto& slot = cache[size];
  if (!slot)
    // The angles of a node come from inverting the chart along each axis: the same for a whole
    // column or row of nodes, so each is worked out once.
    slot = std::make_unique<CoordGrid>(
        size, kHeadVMax,
        [phis = std::unordered_map<float, float>(), lastV = std::numeric_limits<float>::quiet_NaN(),
         lastTheta = 0.0f](float u, float v) mutable {
          auto [column, fresh] = phis.try_emplace(u, 0.0f);
          if (fresh) column->second = PhiFromU(u);
          if (!(v == lastV)) {
            lastV = v;
            lastTheta = ThetaFromV(std::min(v, kHeadVMax));
          }
          float phi = column->second, theta = lastTheta;
          float front = Frontness(phi, theta);
          if (front <= 0) return glm::vec3(0.0f);
          glm::vec3 q = HeadPoint(phi, theta);
          return glm::vec3(q.x, q.y, front);
        });
  return *slot;
}

CoordGrid& ChestGridSlot(int size) {
  static std::map<int, std::unique_ptr<CoordGrid>> cache;
  auto& slot = cache[size];
  if (!slot)
    slot = std::make_unique<CoordGrid>(size, kTorsoVMax, [](float u, float v) {
      glm::vec2 a = TorsoParamsAtUv({u, std::min(v, kTorsoVMax)});
      glm::vec3 q = TorsoPoint(a.x, a.y);
      return glm::vec3(q.x, q.y, FrontnessOfTorso(a.x));
    });
  return *slot;
}

// The complete grid of a size, remembered for the size last asked for: the walkers ask once a
// texel, and nearly always for the same size.
template <CoordGrid& (*Slot)(int)>
const CoordGrid& CompleteGrid(int size) {
  static int lastSize = -1;
  static const CoordGrid* last = nullptr;
  if (size == lastSize) return *last;
  CoordGrid& grid = Slot(size);
  while (!grid.BuildRows(std::numeric_limits<int>::max() / 2)) {
  }
  lastSize = size;
  last = &grid;
  return grid;
}

const CoordGrid& FaceGrid(int size) {
  return CompleteGrid<FaceGridSlot>(size);
}

const CoordGrid& ChestGrid(int size) {
  return CompleteGrid<ChestGridSlot>(size);
}

template <class UvOf>
glm::ivec4 BoxOf(int size, glm::vec4 box, UvOf uvOf, float vMax) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  const int n = 10;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      glm::vec2 xy(box.x + (box.z - box.x) * static_cast<float>(i) / n,
                   box.y + (box.w - box.y) * static_cast<float>(j) / n);
      glm::vec2 uv = uvOf(xy);
      lo = glm::min(lo, uv);
      hi = glm::max(hi, uv);
    }
  auto px = [size](float u) { return static_cast<int>(std::floor(u * static_cast<float>(size))); };
  int margin = std::max(3, size / 64);
  return {std::clamp(px(lo.x) - margin, 0, size - 1), std::clamp(px(lo.y) - margin, 0, size - 1),
          std::clamp(px(hi.x) + margin, 0, size - 1),
          std::clamp(std::min(px(hi.y) + margin, px(vMax) - 1), 0, size - 1)};
}

}  // namespace

bool BuildChartGridsStep(int size) {
  constexpr int kRows = 40;
  if (!FaceGridSlot(size).BuildRows(kRows)) return false;
  return ChestGridSlot(size).BuildRows(kRows);
}

const std::vector<float>& FaceColumnPhi(int size) {
  return TablesFor(size).phi;
}
const std::vector<float>& FaceRowTheta(int size) {
  return TablesFor(size).theta;
}

namespace {

// The texel boxes worked out lately: the same few design boxes are asked for by every look, mask
// and unpacking, and each takes a hundred inversions of the chart.
using BoxKey = std::tuple<int, float, float, float, float>;
template <class Work>
glm::ivec4 RememberedBox(RecentCache<BoxKey, glm::ivec4>& boxes, int size, glm::vec4 box,
                         Work&& work) {
  const BoxKey key{size, box.x, box.y, box.z, box.w};
  if (const glm::ivec4* found = boxes.Find(key)) return *found;
  return boxes.Put(key, work());
}

}  // namespace

glm::ivec4 FaceTexelBox(int size, glm::vec4 box) {
  static RecentCache<BoxKey, glm::ivec4> boxes(32);
  return RememberedBox(boxes, size, box, [&] {
    return BoxOf(
        size, box, [](glm::vec2 xy) { return UvAtFace(xy); }, kHeadVMax);
  });
}

glm::ivec4 ChestTexelBox(int size, glm::vec4 box) {
  static RecentCache<BoxKey, glm::ivec4> boxes(32);
  return RememberedBox(boxes, size, box, [&] {
    return BoxOf(
        size, box, [](glm::vec2 xy) { return TorsoUvAtChest(xy); }, kTorsoVMax);
  });
}

FacePoint FacePointAt(int size, int x, int y) {
  FacePoint p;
  if (Centre(y, size) >= kHeadVMax) return p;
  glm::vec3 q = FaceGrid(size).At(x, y);
  p.front = q.z;
  if (p.front <= 0) return p;
  p.xy = {q.x, q.y};
  return p;
}

ChartRows::ChartRows(bool face, int size, int x0, int count)
    : _grid(face ? &FaceGrid(size) : &ChestGrid(size)),
      _size(size),
      _x0(x0),
      _count(std::max(0, count)),
      _vMax(face ? kHeadVMax : kTorsoVMax),
      _below(static_cast<std::size_t>(_count)),
      _above(static_cast<std::size_t>(_count)) {
  (face ? _face.resize(static_cast<std::size_t>(_count))
        : _chest.resize(static_cast<std::size_t>(_count)));
}

void ChartRows::MixNodeRow(int j, std::vector<glm::vec3>& out) const {
  const glm::vec3* nodes = _grid->NodeRow(j);
  for (int k = 0; k < _count; ++k) {
    float fx = (static_cast<float>(_x0 + k) + 0.5f) / CoordGrid::kStep;
    int i = std::min(_grid->nodes() - 2, static_cast<int>(fx));
    float tx = fx - static_cast<float>(i);
    out[static_cast<std::size_t>(k)] = glm::mix(nodes[i], nodes[i + 1], tx);
  }
}

float ChartRows::MixRowsFor(int y) {
  float fy = (static_cast<float>(y) + 0.5f) / CoordGrid::kStep;
  int j = std::min(_grid->rows() - 2, static_cast<int>(fy));
  if (j == _j + 1 && _j >= 0) {
    std::swap(_below, _above);
    MixNodeRow(j + 1, _above);
  } else if (j != _j) {
    MixNodeRow(j, _below);
    MixNodeRow(j + 1, _above);
  }
  _j = j;
  return fy - static_cast<float>(j);
}

std::span<const FacePoint> ChartRows::Face(int y) {
  std::fill(_face.begin(), _face.end(), FacePoint{});
  if (Centre(y, _size) >= _vMax) return _face;
  const float ty = MixRowsFor(y);
  for (std::size_t k = 0; k < _face.size(); ++k) {
    const glm::vec3 q = glm::mix(_below[k], _above[k], ty);
    FacePoint& p = _face[k];
    p.front = q.z;
    if (p.front > 0) p.xy = {q.x, q.y};
  }
  return _face;
}

std::span<const ChestPoint> ChartRows::Chest(int y) {
  std::fill(_chest.begin(), _chest.end(), ChestPoint{});
  const float v = Centre(y, _size);
  if (v >= _vMax) return _chest;
  const float ty = MixRowsFor(y);
  for (std::size_t k = 0; k < _chest.size(); ++k) {
    const glm::vec3 q = glm::mix(_below[k], _above[k], ty);
    ChestPoint& p = _chest[k];
    glm::vec2 a = TorsoParamsAtUv({Centre(_x0 + static_cast<int>(k), _size), v});
    p.phi = a.x;
    p.t = a.y;
    p.front = q.z;
    p.xy = {q.x, q.y};
  }
  return _chest;
}

glm::ivec4 LidTexelBox(int size, int side) {
  glm::vec4 isl = LidIsland(side);
  auto px = [size](float u) {
    return std::clamp(static_cast<int>(u * static_cast<float>(size)), 0, size - 1);
  };
  return {px(isl.x), px(isl.y), px(isl.z), px(isl.w)};
}

bool OnLid(int size, int x, int y) {
  for (int side = 0; side < 2; ++side) {
    glm::vec4 isl = LidIsland(side);
    float u = Centre(x, size), v = Centre(y, size);
    if (!(u < isl.x || u > isl.z || v < isl.y || v > isl.w)) return true;
  }
  return false;
}

bool LidPointAt(int size, int x, int y, FacePoint& out) {
  for (int side = 0; side < 2; ++side) {
    glm::vec4 isl = LidIsland(side);
    float u = Centre(x, size), v = Centre(y, size);
    if (u < isl.x || u > isl.z || v < isl.y || v > isl.w) continue;
    float s = (u - isl.x) / (isl.z - isl.x) * 2 - 1;
    float r = (isl.w - v) / (isl.w - isl.y);
    glm::vec3 q = LidPoint(side, s, std::max(r, 0.02f), kLidRest);
    out.xy = {q.x, q.y};
    out.front = 1;
    out.lid = side;
    out.s = s;
    out.r = r;
    return true;
  }
  return false;
}

ChestPoint ChestPointAt(int size, int x, int y) {
  ChestPoint p;
  glm::vec2 uv(Centre(x, size), Centre(y, size));
  if (uv.y >= kTorsoVMax) return p;
  glm::vec2 a = TorsoParamsAtUv(uv);
  p.phi = a.x;
  p.t = a.y;
  glm::vec3 q = ChestGrid(size).At(x, y);
  p.front = q.z;
  p.xy = {q.x, q.y};
  return p;
}

}  // namespace content::character
