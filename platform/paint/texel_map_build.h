// A texel map built a piece at a time: each Step() does a bounded share of the work (a batch of
// triangles, a band of rows, one padding pass, a few blocks of tiles), so a loader can spread the
// build over frames. The pieces are cut by counts, not by time, so the finished map is the same
// whatever the machine, and the same as TexelMap::Build's.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/paint/point_store.h"
#include "platform/paint/texel_map.h"
#include "platform/render/mesh.h"

namespace gs {

class TexelMapBuild {
 public:
  // Starts building the map of MESH's PARTS (all triangles if empty) at WIDTH x HEIGHT. MESH must
  // stay alive and unchanged until the build is done. Throws std::invalid_argument like
  // TexelMap::Build.
  TexelMapBuild(std::shared_ptr<const Mesh> mesh, std::span<const Mesh::SubMesh> parts, int width,
                int height, int padding);

  // Does the next piece of work; true once the map is complete.
  bool Step();
  bool Done() const { return _phase == Phase::Done; }
  // The finished map (null until Done()).
  std::shared_ptr<const TexelMap> map() const { return Done() ? _map : nullptr; }
  // Runs every remaining step.
  std::shared_ptr<const TexelMap> Finish();

  // The work of a step, in units of about a nanosecond here: a triangle costs kWorkPerTriangle
  // plus kWorkPerBoxTexel for each texel of its bounding box; scanning for the padding one a
  // texel; a padding source forty; taking a point into the bounds kWorkPerBoundPoint and
  // stepping it across them kWorkPerSteppedPoint; looking at a texel of a block
  // kWorkPerBlockTexel and placing a point, which packs it into its tile, kWorkPerPlacedPoint.
  static constexpr std::int64_t kWorkPerStep = 4'000'000;
  static constexpr std::int64_t kWorkPerTriangle = 200;
  static constexpr std::int64_t kWorkPerBoxTexel = 12;
  static constexpr std::int64_t kWorkPerBoundPoint = 4;
  static constexpr std::int64_t kWorkPerSteppedPoint = 13;
  static constexpr std::int64_t kWorkPerBlockTexel = 2;
  static constexpr std::int64_t kWorkPerPlacedPoint = 35;

 private:
  enum class Phase { Rasterise, FindFrontier, Pad, Bound, Step, Fill, Done };
  static constexpr std::int32_t kNone = -1;

  void RasteriseSome();
  void FindFrontierSome();
  void PadOnce();
  void Bound();
  void StepSome();
  void FillSome();
  std::size_t At(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
           static_cast<std::size_t>(x);
  }

  std::shared_ptr<const Mesh> _mesh;
  std::shared_ptr<TexelMap> _map;
  int _width, _height, _padding;
  Phase _phase = Phase::Rasterise;
  std::int64_t _budget = 0;  // what is left of this step's work

  // Index ranges [first, end) of the triangles to rasterise, and where the build is in them.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> _ranges;
  std::size_t _range = 0;
  std::uint32_t _next = 0;
  double _area = 0;

  // owner[t]: index of the point texel t shows (its own, or a neighbour's for padding); the
  // points are those of the covered texels, their positions until the bounds are known and
  // their 16-bit steps across the bounds after that (a third of the room, while the tiles fill).
  std::vector<std::int32_t> _owner;
  PointStore _points;
  std::vector<PackedNormal> _normals;
  std::size_t _mapped = 0;   // covered and padded texels
  std::size_t _stepped = 0;  // points whose position is stepped across the bounds

  int _row = 0;
  std::vector<std::int32_t> _frontier;
  std::vector<std::uint8_t> _queued;
  int _pass = 0;

  // Each axis's steps as they step again (3 x 65536), while the tiles fill.
  std::vector<std::uint16_t> _steppedAgain;
  int _block = 0;              // the next block of tiles to fill, row by row
  TexelMap::TilePoints _tile;  // the points of the tile being filled
};

}  // namespace gs
