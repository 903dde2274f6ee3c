/*
 * Checks the pure rules behind a level without building a scene: how many layers of each grade it
 * gets, how failures ease them, how manual layouts and pickup cells are parsed, and what step,
 * turn and template list a grade has. The level builder tests rely on the same numbers when they
 * check heights and list names. A LevelRow is filled by hand here, so no table file is needed.
 */
#include <gtest/gtest.h>

#include "tower/LevelBuilder.h"

using namespace LevelRules;

namespace {
// Degrees are given from grade 1 upwards; slot 0 and the grades left out keep the LevelRow
// defaults.
LevelRow rowWith(std::initializer_list<int> degrees) {
  LevelRow r;
  int i = 1;
  for (int d : degrees) r.degree[size_t(i++)] = d;
  return r;
}
}  // namespace

TEST(LevelRules, DeepLevelsGainLayersInGradesFourToSix) {
  const LevelRow row = rowWith({3, 2});        // 5 layers
  const LevelRow row300 = rowWith({4, 4, 4});  // 12 layers
  struct Case {
    int level;
    int total;
    int g4, g5, g6;
  } cases[] = {
      {0, 5, 0, 0, 0},
      {50, 5, 0, 0, 0},
      {55, 6, 1, 0, 0},
      {160, 5 + 22 + 1, 22, 1, 0},
      {300, 5 + 50 + 15, 50, 15, 0},
      {301, 12 + 50 + 15 + 0, 50, 15, 0},  // from 301 on the total counts row 300's degrees
      {500, 12 + 50 + 30 + 10, 50, 30, 10},
      {5000, 12 + 50 + 30 + 20, 50, 30, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(GradedTotal(c.level, row, row300), c.total);
    // The counts keep using the level's own row even past level 300, while the total switches to
    // row 300. At 301 the counts add up to 5 + 65 = 70 but the total is 77, so a caller has to
    // respect both.
    GradeCounts g = GradedCounts(c.level, row);
    EXPECT_EQ(g[1], 3);
    EXPECT_EQ(g[2], 2);
    EXPECT_EQ(g[4], c.g4);
    EXPECT_EQ(g[5], c.g5);
    EXPECT_EQ(g[6], c.g6);
  }
}

TEST(LevelRules, EasingMovesLayersDownOneGradeAPassAndCascades) {
  GradeCounts c{};
  c[3] = 1;
  c[5] = 2;
  c[10] = 1;
  GradeCounts once = c;
  EaseForFailures(once, 10, 3, 1);  // 3 − 2·1 = one pass
  // j runs 10 → 3, so the grade-10 layer cascades all the way to grade 4 and on to 3 in one pass,
  // while grade 5 gives one layer away and gets one back.
  GradeCounts want{};
  // The grade-10 layer slides down to 5, one of the three now there moves to 4 and on to 3, and
  // one of the two at grade 3 then moves to 2. The sum stays 4.
  want[2] = 1;
  want[3] = 1;
  want[5] = 2;
  EXPECT_EQ(once, want);

  struct NoPass {
    int level, fails, bless;
  } none[] = {{10, 3, 2}, {50, 9, 1}, {10, 1, 1}, {10, 2, 1}};
  // The passes come to 3 - 4 = -1, 1 - 2 = -1 and 2 - 2 = 0 for the level 10 cases. Level 50 would
  // have 9 - 2 = 7, but its level is too high for easing.
  for (const NoPass& n : none) {
    GradeCounts untouched = c;
    EaseForFailures(untouched, n.level, n.fails, n.bless);
    EXPECT_EQ(untouched, c) << "L=" << n.level << " F=" << n.fails << " B=" << n.bless;
  }
  GradeCounts many = c;
  EaseForFailures(many, 0, 40, 0);
  EXPECT_EQ(many[1] + many[2], 4) << "enough passes bring every layer down to grade 2";
  EXPECT_EQ(many[1], 0) << "grade 2 never moves to grade 1";
}

TEST(LevelRules, ManualLayoutsNeedThreeEntriesAndRepeatShortOnes) {
  EXPECT_TRUE(ManualEntries("").empty());
  EXPECT_TRUE(ManualEntries("2:0:45#2:1:90").empty()) << "two entries are not a layout";
  auto layers = ParseManual(ManualEntries("2:0:45#2:1:90#5:3:180"));
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0].list, 1);
  EXPECT_EQ(layers[0].index, 0);
  EXPECT_FLOAT_EQ(layers[0].angle, 45);
  EXPECT_FLOAT_EQ(layers[0].step, 15);
  EXPECT_EQ(layers[1].index, 1);
  EXPECT_EQ(layers[2].list, 4);
  // Parsing keeps an index as written, even when it is too big for the list; the builder resolves
  // it when it picks a template.
  EXPECT_EQ(layers[2].index, 3);
  EXPECT_FLOAT_EQ(layers[2].step, 18);

  // Short entries repeat the previous one; before any full entry: begin, index 1, angle 0, step 0.
  auto odd = ParseManual(ManualEntries("x#0:2:10.5#9:1:20#"));
  ASSERT_EQ(odd.size(), 4u);
  EXPECT_EQ(odd[0].list, 0);
  EXPECT_EQ(odd[0].index, 1);
  EXPECT_FLOAT_EQ(odd[0].step, 0);
  EXPECT_EQ(odd[1].list, 0) << "grade 0 is clamped to 1";
  EXPECT_FLOAT_EQ(odd[1].angle, 10.5f);
  EXPECT_EQ(odd[2].list, 5) << "grade 9 is clamped to 6";
  EXPECT_FLOAT_EQ(odd[2].step, 18);
  EXPECT_EQ(odd[3].list, odd[2].list);
  EXPECT_FLOAT_EQ(odd[3].angle, 20);
}

TEST(LevelRules, PickupCellsAndBoostRange) {
  LevelRow r;
  r.boost = "1#2#3";
  // The third part is the count; the first two do not affect it.
  EXPECT_EQ(BoostCount(r), 3);
  r.boost = "1#2";
  EXPECT_EQ(BoostCount(r), 0) << "fewer than three parts place nothing";
  r.boost = "";
  EXPECT_EQ(BoostCount(r), 0);
  r.boost = "0#0#-4";
  EXPECT_EQ(BoostCount(r), 0);
  EXPECT_EQ(PickupParts("a#b"), (std::vector<std::string>{"0", "0", "0"}));

  // The ends are 5 and 85 percent of the layer count, rounded down: 7 layers give 0.35 and 5.95,
  // hence 0 and 5.
  EXPECT_EQ(BoostLayerRange(20), std::make_pair(1, 17));
  EXPECT_EQ(BoostLayerRange(7), std::make_pair(0, 5));
  EXPECT_EQ(BoostLayerRange(2), std::make_pair(0, 1));
}

TEST(LevelRules, GradeTableAndPole) {
  EXPECT_EQ(GradeOf(1).list, 0);
  EXPECT_FLOAT_EQ(GradeOf(3).step, 17.5f);
  EXPECT_EQ(GradeOf(6).turnMax, 259);
  for (int g = 7; g <= 10; ++g) EXPECT_EQ(GradeOf(g).list, 3) << g;
  // 200 / 15 rounds up to 14, while 195 / 15 is exactly 13 and needs no extra piece. The 5 are the
  // pieces from height 60 down to 0.
  EXPECT_EQ(PolePieceCount(-200.0f), 14 + 5);
  EXPECT_EQ(PolePieceCount(-195.0f), 13 + 5);
  EXPECT_EQ(PolePieceCount(0.0f), 5);
}
