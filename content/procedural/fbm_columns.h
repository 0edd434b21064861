// Fbm(p, seed, octaves) at the same columns of row after row of a texture, with the same values:
// where each column falls in its lattice cell is worked out once, the corners of the cells a row
// crosses are hashed once for the row (and kept while the next row stays between the same lattice
// rows), and the columns of one cell are summed together.
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <vector>

namespace content {

class FbmColumns {
 public:
  // The columns XS (ascending) of noise SEED with OCTAVES octaves.
  FbmColumns(std::uint32_t seed, int octaves, std::span<const float> xs);

  // OUT[i] = Fbm((XS[i], Y), seed, octaves); OUT as long as XS.
  void Row(float y, std::span<float> out);

 private:
  struct Octave {
    std::uint32_t seed;
    int lo = 0;                     // the leftmost lattice column the columns reach
    std::vector<float> tx;          // each column's smoothed place across its cell
    std::vector<std::size_t> from;  // cell k (from LO) holds the columns [from[k], from[k + 1])
    int iy = INT_MIN;               // the lattice row whose corners BELOW holds
    std::vector<float> below, above;
  };
  void HashRows(Octave& o, int iy) const;

  std::vector<Octave> _octaves;
  std::vector<float> _sum;
};

}  // namespace content
