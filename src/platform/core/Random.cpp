/*
 * Produces the world's repeatable random numbers. Seeding expands one 64-bit value into four words
 * of state, NextU64 steps that state, and the integer and float draws are built on it. The
 * functions in Random use the current world's source.
 */
#include "platform/core/Random.h"

#include "platform/core/World.h"

namespace bh {

namespace {
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
  seed_ = seed;
  draws_ = 0;
  std::uint64_t x = seed;
  for (auto& s : s_) s = SplitMix(x);
}

std::uint64_t RandomSource::NextU64() {
  // xoshiro256**
  ++draws_;
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// `n` must not be 0. With n = 6 the threshold is 4, so 0 to 3 are redrawn and the count of values
// left divides evenly by 6. One call may thus use several draws.
std::uint64_t RandomSource::Bounded(std::uint64_t n) {
  // Rejection keeps the draw uniform; the threshold is the classic 2^64 mod n.
  const std::uint64_t threshold = (0 - n) % n;
  for (;;) {
    std::uint64_t r = NextU64();
    if (r >= threshold) return r % n;
  }
}

int RandomSource::Range(int a, int b) {
  // Equal bounds use no draw, while the float version takes one even then.
  if (a == b) return a;
  if (a < b) return a + static_cast<int>(Bounded(static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a)));
  // Range(5, 2) gives 3 + (0 to 2), so 3 to 5.
  return b + 1 + static_cast<int>(Bounded(static_cast<std::uint64_t>(static_cast<std::int64_t>(a) - b)));
}

float RandomSource::Value() {
  // 24 bits, divided by 2^24 - 1 so that both 0 and 1 can come out.
  return static_cast<float>(static_cast<double>(NextU64() >> 40) / 16777215.0);
}

float RandomSource::Range(float a, float b) {
  const float t = Value();
  return a + (b - a) * t;
}

namespace Random {
int Range(int a, int b) { return World::Current().random().Range(a, b); }
float Range(float a, float b) { return World::Current().random().Range(a, b); }
float value() { return World::Current().random().Value(); }
}  // namespace Random

}  // namespace bh
