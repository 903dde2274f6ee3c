// The ten best runs kept in the store: how the list reads back, orders and stays at ten.
#include <gtest/gtest.h>

#include "platform/Prefs.h"
#include "profile/RunRanking.h"
#include "support/EngineFixture.h"

// Each text is parsed and formatted again, so one comparison covers the order, the filter and the
// limit. An entry is score, level and date, parted by commas, with semicolons between entries.
TEST(RunRanking, TheStoredTextReadsBestFirstAndDropsWhatIsNotARun) {
  struct Case {
    const char* name;
    const char* text;
    const char* read;  // as it is written back
  } cases[] = {
      {"nothing stored", "", ""},
      {"the higher score first", "5,2,2026-03-01;9,1,2026-03-02", "9,1,2026-03-02;5,2,2026-03-01"},
      {"an equal score: the higher level, then the earlier run", "5,2,2026-03-01;5,3,2026-03-02;5,2,2026-03-03",
       "5,3,2026-03-02;5,2,2026-03-01;5,2,2026-03-03"},
      {"damaged entries go, the others stay",
       "x,1,2026-03-01;-5,1,2026-03-01;5,0,2026-03-01;5,100001,2026-03-01;5,1,2026-13-01;5,1,26-03-01;"
       "5,1;;7,1,2026-03-01,9;99999999999,1,2026-03-01;4,2,2026-03-04",
       "4,2,2026-03-04"},
      {"at most ten, the best",
       "1,1,2026-03-01;2,1,2026-03-01;3,1,2026-03-01;4,1,2026-03-01;5,1,2026-03-01;6,1,2026-03-01;"
       "7,1,2026-03-01;8,1,2026-03-01;9,1,2026-03-01;10,1,2026-03-01;11,1,2026-03-01;12,1,2026-03-01",
       "12,1,2026-03-01;11,1,2026-03-01;10,1,2026-03-01;9,1,2026-03-01;8,1,2026-03-01;7,1,2026-03-01;"
       "6,1,2026-03-01;5,1,2026-03-01;4,1,2026-03-01;3,1,2026-03-01"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunRanking::Format(RunRanking::Parse(c.text)), c.read) << c.name;
}

class RunRankingStoreTest : public EngineFixture {};

TEST_F(RunRankingStoreTest, ARunEntersOnlyAmongTheTenBestAndKeepsItsDate) {
  const engine::DateTime day{2026, 3, 7, 23, 59};
  // Ten scores in mixed order fill the list exactly, so each later run has to compete for a place.
  for (int score : {40, 10, 90, 20, 100, 30, 70, 50, 80, 60}) RunRanking::Record(score, 3, day);
  ASSERT_EQ(RunRanking::Stored().size(), RunRanking::kKept);
  EXPECT_EQ(RunRanking::Stored().back(), (RankedRun{10, 3, "2026-03-07"}));

  RunRanking::Record(10, 3, {2026, 3, 8});  // ties the tenth: the earlier one keeps the place
  // Score decides before level: level 9 does not help a score of 5 against the tenth run's 10.
  RunRanking::Record(5, 9, {2026, 3, 8});
  EXPECT_EQ(RunRanking::Stored().back(), (RankedRun{10, 3, "2026-03-07"}));

  // 95 goes in between 100 and 90 and pushes out the 10, which leaves 20 as the last.
  RunRanking::Record(95, 12, {2026, 3, 9});
  const std::vector<RankedRun> runs = RunRanking::Stored();
  EXPECT_EQ(runs[0], (RankedRun{100, 3, "2026-03-07"}));
  EXPECT_EQ(runs[1], (RankedRun{95, 12, "2026-03-09"}));
  EXPECT_EQ(runs.back(), (RankedRun{20, 3, "2026-03-07"})) << "the lowest went";
  // Each of the first two entries is 16 characters long; with the semicolon that makes 33.
  EXPECT_EQ(engine::Prefs::GetString(RunRanking::kKey, "").substr(0, 33), "100,3,2026-03-07;95,12,2026-03-09");
}
