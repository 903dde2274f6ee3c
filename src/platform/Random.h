// One seedable source of random numbers for the whole game.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static constexpr uint64_t kStartSeed = 0x52696e67ull;  // the seed it starts from
  static void InitState(uint64_t seed) { engine_().seed(seed); }
  // An integer in [min, max); min when the range is empty.
  static int Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine_());
  }
  // A float in [min, max], both ends included.
  static float Range(float min, float max) {
    if (max < min) std::swap(min, max);
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    return min + (max - min) * (float(d(engine_())) / float(1u << 24));
  }
  // A float in [0, 1].
  static float value() { return Range(0.0f, 1.0f); }

 private:
  static std::mt19937_64& engine_() {
    static std::mt19937_64 e(kStartSeed);
    return e;
  }
};

}  // namespace engine
