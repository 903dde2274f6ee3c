// One seedable source of random numbers for the whole game, and the ranges drawn from it.
//
// The ranges are computed here from the generator's raw words: std::mt19937_64's output is fixed
// by the standard, while the standard distributions are not and draw differently in each standard
// library. So one seed builds the same tower in every build, the browser's included.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>

namespace engine {

// The high word of a * b, in plain 64-bit arithmetic so every compiler gets the same.
inline uint64_t MulHigh64(uint64_t a, uint64_t b) {
  const uint64_t aLo = uint32_t(a), aHi = a >> 32, bLo = uint32_t(b), bHi = b >> 32;
  const uint64_t lh = aLo * bHi, hl = aHi * bLo;
  const uint64_t carry = ((aLo * bLo >> 32) + uint32_t(lh) + uint32_t(hl)) >> 32;
  return aHi * bHi + (lh >> 32) + (hl >> 32) + carry;
}

// The functions below take any generator of full 64-bit words, such as std::mt19937_64.
template <class G>
constexpr void RequireFullWords() {
  static_assert(G::min() == 0 && G::max() == std::numeric_limits<uint64_t>::max(),
                "the ranges need a generator of full 64-bit words");
}

// An integer in [0, n) for n > 0, without modulo bias: multiply and reject (Lemire). Takes one
// word, and another only in the rare case of a rejection.
template <class G>
uint64_t RandomBelow(G& g, uint64_t n) {
  RequireFullWords<G>();
  uint64_t x = g();
  uint64_t low = x * n;
  if (low < n) {
    const uint64_t threshold = (0 - n) % n;  // 2^64 mod n: the words that would favour some results
    while (low < threshold) {
      x = g();
      low = x * n;
    }
  }
  return MulHigh64(x, n);
}

// An integer in [min, max); min, taking no word, when the range is empty.
template <class G>
int64_t RandomInt(G& g, int64_t min, int64_t max) {
  if (max <= min) return min;
  return int64_t(uint64_t(min) + RandomBelow(g, uint64_t(max) - uint64_t(min)));
}

// A float in [min, max], both ends included: the top 24 bits of one word over 2^24 - 1.
template <class G>
float RandomFloat(G& g, float min, float max) {
  RequireFullWords<G>();
  if (max < min) std::swap(min, max);
  const double t = double(g() >> 40) / double((1u << 24) - 1);
  const float f = float(double(min) + (double(max) - double(min)) * t);
  return std::clamp(f, min, max);  // rounding must not step outside
}

// A double in [0, 1) from the top 53 bits of one word: for comparing with a probability.
template <class G>
double RandomFraction(G& g) {
  RequireFullWords<G>();
  return double(g() >> 11) * (1.0 / 9007199254740992.0);
}

class Random {
 public:
  static constexpr uint64_t kStartSeed = 0x52696e67ull;  // the seed it starts from
  static void InitState(uint64_t seed) { engine_().seed(seed); }
  // An integer in [min, max); min when the range is empty.
  static int Range(int min, int max) { return int(RandomInt(engine_(), min, max)); }
  // A float in [min, max], both ends included.
  static float Range(float min, float max) { return RandomFloat(engine_(), min, max); }
  // A float in [0, 1].
  static float value() { return Range(0.0f, 1.0f); }

 private:
  static std::mt19937_64& engine_() {
    static std::mt19937_64 e(kStartSeed);
    return e;
  }
};

}  // namespace engine
