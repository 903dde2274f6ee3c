// The human-like bot's own random numbers. They come from a generator of its own, so the game's
// random numbers are the same with the bot as without it.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "platform/Random.h"

class HumanBotRandom {
 public:
  void Seed(uint64_t seed) { rng_.seed(seed); }
  double Uniform() { return engine::RandomFraction(rng_); }
  double Normal() {
    const double u = std::max(Uniform(), 1e-300), v = Uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
  }
  double LogNormal(double median, double spread, double lo, double hi) {
    return std::clamp(median * std::exp(spread * Normal()), lo, hi);
  }

 private:
  std::mt19937_64 rng_;
};
