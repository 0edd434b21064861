// Fractal noise at fixed columns, a row at a time.
#include "content/procedural/fbm_columns.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "content/procedural/pixels.h"

namespace content {

// Computes fractal noise for fixed columns, splitting the work into what depends on the column and
// what depends on the row. The constructor stores each octave's smoothed offsets and groups the
// columns by lattice cell; Row then fetches the corner hashes through HashRows and blends them.
// Columns must ascend, because a cell is stored as a range of neighbouring indices. Row changes
// the cached hashes and the shared sum, so one object cannot serve two threads at once.
FbmColumns::FbmColumns(std::uint32_t seed, int octaves, std::span<const float> xs)
    : _sum(xs.size()) {
  // The arithmetic of Fbm and ValueNoise step by step, so every value rounds the same way.
  std::vector<float> x(xs.begin(), xs.end());
  for (int i = 0; i < octaves; ++i) {
    Octave& o = _octaves.emplace_back();
    o.seed = seed + static_cast<std::uint32_t>(i) * 101u;
    if (x.empty()) continue;
    o.lo = static_cast<int>(std::floor(std::min(x.front(), x.back())));
    const int hi = static_cast<int>(std::floor(std::max(x.front(), x.back()))) + 1;
    // One entry per lattice corner, one more than the cells: columns from 0.2 to 2.7 give corners
    // 0 to 3. The last entry keeps the column count and closes the last cell's range.
    o.from.assign(static_cast<std::size_t>(hi - o.lo + 1), x.size());
    o.tx.resize(x.size());
    // Running backwards leaves each cell holding its lowest column, as the last write wins.
    for (std::size_t j = x.size(); j-- > 0;) {
      const float fx = std::floor(x[j]);
      float tx = x[j] - fx;
      o.tx[j] = tx * tx * (3 - 2 * tx);
      o.from[static_cast<std::size_t>(static_cast<int>(fx) - o.lo)] = j;
      x[j] *= 2.03f;
    }
    // A cell no column falls in starts where the next one does.
    for (std::size_t k = o.from.size() - 1; k-- > 0;)
      o.from[k] = std::min(o.from[k], o.from[k + 1]);
    o.below.resize(o.from.size());
    o.above.resize(o.from.size());
  }
}

void FbmColumns::HashRows(Octave& o, int iy) const {
  if (iy == o.iy) return;
  const std::size_t n = o.below.size();
  // One lattice row further on, the old upper corners are the new lower ones, so only the upper
  // row is hashed. The INT_MIN test keeps never-filled rows from being reused.
  if (iy == o.iy + 1 && o.iy != INT_MIN) {
    std::swap(o.below, o.above);
  } else {
    for (std::size_t k = 0; k < n; ++k) o.below[k] = Hash01(o.lo + static_cast<int>(k), iy, o.seed);
  }
  for (std::size_t k = 0; k < n; ++k)
    o.above[k] = Hash01(o.lo + static_cast<int>(k), iy + 1, o.seed);
  o.iy = iy;
}

void FbmColumns::Row(float y, std::span<float> out) {
  const std::size_t n = std::min(_sum.size(), out.size());
  if (n == 0) return;
  std::fill(_sum.begin(), _sum.end(), 0.0f);
  float amp = 0.5f, norm = 0, py = y;
  float* sum = _sum.data();
  for (Octave& o : _octaves) {
    const float fy = std::floor(py);
    float ty = py - fy;
    ty = ty * ty * (3 - 2 * ty);
    HashRows(o, static_cast<int>(fy));
    const float* tx = o.tx.data();
    for (std::size_t k = 0; k + 1 < o.from.size(); ++k) {
      const float a = o.below[k], ba = o.below[k + 1] - a;
      const float c = o.above[k], dc = o.above[k + 1] - c;
      const std::size_t end = o.from[k + 1];
      for (std::size_t j = o.from[k]; j < end; ++j) {
        const float e = a + ba * tx[j], f = c + dc * tx[j];
        sum[j] += (e + (f - e) * ty) * amp;
      }
    }
    norm += amp;
    amp *= 0.5f;
    py *= 2.03f;
  }
  // Dividing by the summed weights, 0.875 for three octaves, makes the result a weighted average.
  for (std::size_t j = 0; j < n; ++j) out[j] = sum[j] / norm;
}

}  // namespace content
