// Walking the texels of the face and body texture charts with the surface point each one shows:
// art is drawn in face or chest coordinates (see head_shape.h, body_shape.h) and lands on the
// texels that cover those points.
#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace content::character {

// What a face-chart texel shows.
struct FacePoint {
  glm::vec2 xy{0.0f};  // face coordinates (metres)
  float front = 0;     // 1 facing the camera, 0 at the sides and back
  int lid = -1;        // -1 the head, 0 / 1 the eyelid of that side
  float s = 0, r = 0;  // eyelid parameters (see LidPoint)
};

// What a body-chart texel shows (torso only).
struct ChestPoint {
  glm::vec2 xy{0.0f};  // chest coordinates (metres)
  float front = 0;
  float phi = 0, t = 0;
};

// The longitude / latitude of each column / row of a face chart SIZE texels square.
const std::vector<float>& FaceColumnPhi(int size);
const std::vector<float>& FaceRowTheta(int size);

// Fills the next few rows of the surface grids behind the face and chest walkers of a SIZE chart;
// true once both are complete. The walkers fill whatever is left when first used, so calling this
// is only a way of spreading that work over the frames of a level being built.
bool BuildChartGridsStep(int size);

// The texel rectangle (x0, y0, x1, y1 inclusive) of a chart SIZE square that covers the face
// coordinates box BOX (xmin, ymin, xmax, ymax), with a small margin.
glm::ivec4 FaceTexelBox(int size, glm::vec4 box);
glm::ivec4 ChestTexelBox(int size, glm::vec4 box);

// Calls F(x, y, const FacePoint&) for every head texel of a SIZE chart whose face coordinates lie
// inside BOX, and, when LIDS is set, for every texel of both eyelid islands.
template <class F>
void ForFaceTexels(int size, glm::vec4 box, bool lids, F&& f);
// Calls F(x, y, const ChestPoint&) for every torso texel whose chest coordinates lie inside BOX.
template <class F>
void ForChestTexels(int size, glm::vec4 box, F&& f);
// The same walks without the lids, passing over each row Y of the texel box for which WANTED(y)
// is false without working out its points (a caller that needs only some rows, say those where
// two looks differ).
template <class Wanted, class F>
void ForFaceTexelsOfRows(int size, glm::vec4 box, Wanted&& wanted, F&& f);
template <class Wanted, class F>
void ForChestTexelsOfRows(int size, glm::vec4 box, Wanted&& wanted, F&& f);
// Whether texel (X, Y) of a SIZE chart lies on an eyelid island: where LidPointAt gives a point,
// without working it out.
bool OnLid(int size, int x, int y);

// ---- implementation details of the walkers
FacePoint FacePointAt(int size, int x, int y);
class CoordGrid;
// The points FacePointAt / ChestPointAt give for texels X0 .. X0 + COUNT - 1 of the rows of a
// face (FACE) or body chart SIZE texels square, a row at a time: the surface grid's node rows are
// mixed along x once and the texel rows between two node rows (the next rows, in turn) only mix
// those, in the same order of operations as FacePointAt.
class ChartRows {
 public:
  ChartRows(bool face, int size, int x0, int count);
  std::span<const FacePoint> Face(int y);
  std::span<const ChestPoint> Chest(int y);

 private:
  void MixNodeRow(int j, std::vector<glm::vec3>& out) const;
  // Has the node rows mixed that row Y lies between; its weight between them.
  float MixRowsFor(int y);

  const CoordGrid* _grid;
  int _size, _x0, _count;
  float _vMax;
  int _j = -1;  // the node row mixed into _below (_above holds the next)
  std::vector<glm::vec3> _below, _above;
  std::vector<FacePoint> _face;
  std::vector<ChestPoint> _chest;
};
bool LidPointAt(int size, int x, int y, FacePoint& out);
ChestPoint ChestPointAt(int size, int x, int y);
glm::ivec4 LidTexelBox(int size, int side);

template <class Wanted, class F>
void ForFaceTexelsOfRows(int size, glm::vec4 box, Wanted&& wanted, F&& f) {
  glm::ivec4 tb = FaceTexelBox(size, box);
  ChartRows rows(true, size, tb.x, tb.z - tb.x + 1);
  for (int y = tb.y; y <= tb.w; ++y) {
    if (!wanted(y)) continue;
    const std::span<const FacePoint> row = rows.Face(y);
    for (int x = tb.x; x <= tb.z; ++x) {
      const FacePoint& p = row[static_cast<std::size_t>(x - tb.x)];
      if (p.front <= 0.0f || p.xy.x < box.x || p.xy.x > box.z || p.xy.y < box.y || p.xy.y > box.w)
        continue;
      f(x, y, p);
    }
  }
}

template <class F>
void ForFaceTexels(int size, glm::vec4 box, bool lids, F&& f) {
  ForFaceTexelsOfRows(
      size, box, [](int) { return true; }, f);
  if (!lids) return;
  for (int side = 0; side < 2; ++side) {
    glm::ivec4 lb = LidTexelBox(size, side);
    for (int y = lb.y; y <= lb.w; ++y)
      for (int x = lb.x; x <= lb.z; ++x) {
        FacePoint p;
        if (LidPointAt(size, x, y, p)) f(x, y, p);
      }
  }
}

template <class Wanted, class F>
void ForChestTexelsOfRows(int size, glm::vec4 box, Wanted&& wanted, F&& f) {
  glm::ivec4 tb = ChestTexelBox(size, box);
  ChartRows rows(false, size, tb.x, tb.z - tb.x + 1);
  for (int y = tb.y; y <= tb.w; ++y) {
    if (!wanted(y)) continue;
    const std::span<const ChestPoint> row = rows.Chest(y);
    for (int x = tb.x; x <= tb.z; ++x) {
      const ChestPoint& p = row[static_cast<std::size_t>(x - tb.x)];
      if (p.front <= 0.0f || p.xy.x < box.x || p.xy.x > box.z || p.xy.y < box.y || p.xy.y > box.w)
        continue;
      f(x, y, p);
    }
  }
}

template <class F>
void ForChestTexels(int size, glm::vec4 box, F&& f) {
  ForChestTexelsOfRows(
      size, box, [](int) { return true; }, f);
}

}  // namespace content::character
