#pragma once
// The one seeded random source. Same seed, same draws, on every machine and build.
#include <cstdint>

namespace bh {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  [[nodiscard]] std::uint64_t seed() const noexcept { return seed_; }

  /// Integer in [a, b); a when a == b; for a > b, in (b, a].
  int Range(int a, int b);
  /// Real between a and b inclusive, in whichever order the bounds come.
  float Range(float a, float b);
  /// Real in [0, 1] inclusive.
  float Value();
  std::uint64_t NextU64();
  [[nodiscard]] std::uint64_t drawCount() const noexcept { return draws_; }

 private:
  std::uint64_t Bounded(std::uint64_t n);
  std::uint64_t s_[4]{};
  std::uint64_t seed_ = 1;
  std::uint64_t draws_ = 0;
};

/// Static access to the current world's source, as the game code calls it.
namespace Random {
int Range(int a, int b);
float Range(float a, float b);
float value();
}  // namespace Random

}  // namespace bh
