// The game's random draws, pinned: one seed must give the same numbers in every build (the browser's
// included), so the expected values are written here. This file uses only Random.h and GoogleTest.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/Random.h"

namespace engine {
namespace {

constexpr uint64_t kStart = Random::kStartSeed;

TEST(RandomDraws, TheFirstDrawsOfASeedAreTheSameEverywhere) {
  struct IntRow {
    uint64_t seed;
    int min, max;
    std::vector<int> draws;
  };
  const IntRow ints[] = {
      {1, 0, 10, {1, 1, 4, 0, 3, 9}},
      {42, -5, 5, {2, 1, 2, -4, 4, -5}},
      {kStart, 7, 8, {7, 7, 7, 7, 7, 7}},
      {1, INT_MIN, INT_MAX, {-1572487841, -1561619888, -209530393, -2057185275, -640387726, 1766769361}},
      {42, -1000, -990, {-993, -994, -993, -999, -991, -1000}},
      {kStart, 20, 60, {38, 23, 48, 37, 33, 58}},
      {kStart, 0, 1 << 30, {506056948, 100661724, 766101870, 472853160, 363798336, 1027830340}},
  };
  for (const IntRow& row : ints) {
    Random::InitState(row.seed);
    std::vector<int> got;
    for (size_t i = 0; i < row.draws.size(); ++i) got.push_back(Random::Range(row.min, row.max));
    EXPECT_EQ(got, row.draws) << "seed " << row.seed << ", [" << row.min << ", " << row.max << ")";
  }

  struct FloatRow {
    uint64_t seed;
    float min, max;
    std::vector<float> draws;
  };
  const FloatRow floats[] = {
      {1, 0.0f, 360.0f, {48.1955872f, 49.1065292f, 162.437363f, 7.56872225f, 126.323318f, 328.088898f}},
      {42, -1.0f, 1.0f, {0.510311127f, 0.278062791f, 0.504290462f, -0.727454662f, 0.806537986f, -0.811863422f}},
      {kStart, 0.0f, 1.0f, {0.471302241f, 0.0937485173f, 0.713487983f, 0.440378815f, 0.338813633f, 0.957241654f}},
      {42, 5.0f, -5.0f, {2.5515554f, 1.39031386f, 2.52145219f, -3.63727331f, 4.03269005f, -4.05931711f}},
      {1, -1e6f, 1e-3f, {-866123.375f, -863593.0f, -548785.125f, -978975.75f, -649101.875f, -88641.9453f}},
  };
  for (const FloatRow& row : floats) {
    Random::InitState(row.seed);
    std::vector<float> got;
    for (size_t i = 0; i < row.draws.size(); ++i) got.push_back(Random::Range(row.min, row.max));
    EXPECT_EQ(got, row.draws) << "seed " << row.seed << ", [" << row.min << ", " << row.max << "]";
  }

  // Straight from a generator, with ranges where most words are rejected (2^63 + 1) and the widest.
  struct BelowRow {
    uint64_t seed, n;
    std::vector<uint64_t> draws;
  };
  const BelowRow belows[] = {
      {1,
       (1ull << 63) + 1,
       {686449833434195332ull, 5255912256620343424ull, 5858973855932104712ull, 2044209831136079153ull,
        2303794714265331916ull, 2691976348452895584ull}},
      {42, 3, {2, 1, 2, 0, 2, 0}},
      {kStart,
       UINT64_MAX,
       {8693992170344403950ull, 1729355252268980522ull, 13161529918487108777ull, 8123555442342773789ull,
        6250007836241309092ull, 17657990798827459277ull}},
  };
  for (const BelowRow& row : belows) {
    std::mt19937_64 g(row.seed);
    std::vector<uint64_t> got;
    for (size_t i = 0; i < row.draws.size(); ++i) got.push_back(RandomBelow(g, row.n));
    EXPECT_EQ(got, row.draws) << "seed " << row.seed << ", [0, " << row.n << ")";
  }

  std::mt19937_64 g(42);
  const std::vector<double> fractions = {RandomFraction(g), RandomFraction(g), RandomFraction(g)};
  EXPECT_EQ(fractions, (std::vector<double>{0.75515553295453897, 0.63903139385469743, 0.7521452007480266}));
}

// A generator that gives one word: for the ends of the ranges, which draws almost never reach.
struct OneWord {
  using result_type = uint64_t;
  static constexpr uint64_t min() { return 0; }
  static constexpr uint64_t max() { return UINT64_MAX; }
  uint64_t word;
  uint64_t operator()() { return word; }
};

TEST(RandomDraws, FloatRangesReachBothEndsAndNoFurther) {
  const float ranges[][2] = {{0.0f, 360.0f}, {-1.0f, 1.0f}, {0.1f, 0.3f}, {-3.0f, 1e8f}, {2.0f, 2.0f}};
  for (const auto& r : ranges) {
    OneWord zero{0}, ones{UINT64_MAX};
    EXPECT_EQ(RandomFloat(zero, r[0], r[1]), r[0]) << r[0] << " .. " << r[1];
    EXPECT_EQ(RandomFloat(ones, r[0], r[1]), r[1]) << r[0] << " .. " << r[1];
    EXPECT_EQ(RandomFloat(ones, r[1], r[0]), r[1]) << "a reversed range is the same range";
  }
  OneWord ones{UINT64_MAX};
  EXPECT_LT(RandomFraction(ones), 1.0);
}

TEST(RandomDraws, AnEmptyIntegerRangeGivesItsLowerEndAndTakesNoDraw) {
  Random::InitState(9);
  const int first = Random::Range(0, 1000);
  Random::InitState(9);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, -5), 5);
  EXPECT_EQ(Random::Range(0, 1000), first);
}

TEST(RandomDraws, RangesAreUnbiased) {
  // A small range of the game's: chi-square over six values, 5 degrees of freedom (p ~ 1e-5 at 28).
  Random::InitState(20261231);
  const int n = 60000;
  int counts[6] = {};
  for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 6)];
  double chi2 = 0;
  for (int c : counts) chi2 += (c - n / 6.0) * (c - n / 6.0) / (n / 6.0);
  EXPECT_LT(chi2, 28.0);

  // A range of two thirds of all words: a plain modulo would give its lower half twice the chance.
  std::mt19937_64 g(5);
  const uint64_t wide = UINT64_MAX / 3 * 2;
  int lower = 0;
  for (int i = 0; i < 20000; ++i) {
    const uint64_t v = RandomBelow(g, wide);
    ASSERT_LT(v, wide);
    lower += v < wide / 2;
  }
  EXPECT_NEAR(lower / 20000.0, 0.5, 0.02);
}

}  // namespace
}  // namespace engine
