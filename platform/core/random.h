// One seedable random generator (xoshiro-style, the same numbers on every platform and library).
#pragma once

#include <cstdint>

namespace gs {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  std::uint64_t Next();
  // An integer in [min, max): the upper bound is excluded (min when max <= min).
  int Range(int min, int max);
  // A real number in [min, max]: both bounds included.
  float Range(float min, float max);
  // A real number in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

  // The generator of the current engine (for code that has no engine at hand).
  static Random& Global();

 private:
  std::uint64_t _s[4] = {};
};

}  // namespace gs
