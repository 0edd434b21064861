// xoshiro256** seeded through splitmix64: small, fast and the same on every platform.
#include "platform/core/random.h"

namespace gs {
namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  std::uint64_t x = seed;
  for (auto& s : _s) s = SplitMix(x);
}

std::uint64_t Random::Next() {
  std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
  std::uint64_t t = _s[1] << 17;
  _s[2] ^= _s[0];
  _s[3] ^= _s[1];
  _s[1] ^= _s[2];
  _s[0] ^= _s[3];
  _s[2] ^= t;
  _s[3] = Rotl(_s[3], 45);
  return result;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<long long>(max) - min);
  return static_cast<int>(min + static_cast<long long>(Next() % span));
}

float Random::Range(float min, float max) {
  // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
  double u = static_cast<double>(Next() % ((1ull << 24) + 1)) / static_cast<double>(1ull << 24);
  return static_cast<float>(min + (static_cast<double>(max) - min) * u);
}

}  // namespace gs
