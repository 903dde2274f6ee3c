// The profile across runs of the program: first launch, the login-day count and the language.
#include <gtest/gtest.h>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::StoredValue;
using testrun::TempDir;

namespace {
// Shop and hell data share this starting text. The whole string is compared, so the number of
// entries matters as well as their values.
const std::string kZeros = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

// All runs of a test share one store and one dump path. The profile carries over, but each run
// replaces the last dump, so read it before the next call.
testrun::Result RunAt(const TempDir& dir, const std::string& clock, const std::vector<std::string>& more = {}) {
  std::vector<std::string> args = {"--headless", "--frames", "120",     "--store", dir / "S",
                                   "--dump",     dir / "D",  "--clock", clock};
  args.insert(args.end(), more.begin(), more.end());
  return RunRingfall(args);
}
}  // namespace

TEST(ProfileRun, FirstLaunchThenTheSameDayThenTheNextDay) {
  TempDir dir;
  auto r = RunAt(dir, "2026-03-07T10:05:09");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StoredValue(dir / "S", "loginDays"), "1");
  // The stamp holds year, month, day, minute and second without leading zeros; the hour is left
  // out. So 10:05:09 ends in 5#9, and 23:30:00 below ends in 30#0.
  EXPECT_EQ(StoredValue(dir / "S", "firstTime"), "2026#3#7#5#9");
  EXPECT_EQ(StoredValue(dir / "S", "lastTime"), "2026#3#7#5#9");
  EXPECT_EQ(StoredValue(dir / "S", "vibrateOn"), "1");
  EXPECT_EQ(StoredValue(dir / "S", "strShopData"), kZeros);
  EXPECT_EQ(StoredValue(dir / "S", "strHellData"), kZeros);
  EXPECT_TRUE(StoredValue(dir / "S", "currentLanguage").has_value());
  auto dump = testrun::ReadJson(dir / "D");
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["Base"]["currentTickets"], 3);
  EXPECT_EQ(dump["Base"]["loginDays"], 1);
  EXPECT_EQ(dump["Base"]["strSkin"], "10000000000000000000");
  EXPECT_EQ(dump["mc"]["stat"], "WAITTING");
  EXPECT_EQ(dump["mc"]["nextRewards"], -1);

  // A second launch on the same day moves only lastTime; the first stamp and the day count stay.
  ASSERT_EQ(RunAt(dir, "2026-03-07T23:30:00").exitCode, 0);
  EXPECT_EQ(StoredValue(dir / "S", "loginDays"), "1");
  EXPECT_EQ(StoredValue(dir / "S", "firstTime"), "2026#3#7#5#9");
  EXPECT_EQ(StoredValue(dir / "S", "lastTime"), "2026#3#7#30#0");

  // Less than ten hours have passed since the last launch, but the date is new, so the day counts.
  ASSERT_EQ(RunAt(dir, "2026-03-08T09:00:00").exitCode, 0);
  EXPECT_EQ(StoredValue(dir / "S", "loginDays"), "2");
  EXPECT_EQ(testrun::ReadJson(dir / "D")["Base"]["loginDays"], 2);
}

TEST(ProfileRun, TheBestLabelFollowsTheSystemLanguage) {
  // Korean and traditional Chinese fall back to BEST and column 0, while simplified Chinese has
  // its own.
  struct Case {
    const char* lang;
    const char* label;
    const char* column;
  } cases[] = {{"de", "BESTWERT", "1"}, {"ko", "BEST", "0"}, {"zh-Hans", "最高分", "6"}, {"zh-Hant", "BEST", "0"}};
  for (auto& c : cases) {
    TempDir dir;
    auto r = RunAt(dir, "2026-03-07T10:05:09", {"--lang", c.lang});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto dump = testrun::ReadJson(dir / "D");
    ASSERT_TRUE(dump["texts"].contains("best")) << c.lang;
    // The ball may write the score after the label; the label itself comes first.
    EXPECT_EQ(dump["texts"]["best"].get<std::string>().rfind(c.label, 0), 0u)
        << c.lang << ": " << dump["texts"]["best"];
    EXPECT_EQ(StoredValue(dir / "S", "currentLanguage"), c.column) << c.lang;
  }
}
