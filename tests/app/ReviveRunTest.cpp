// Deaths and revives played through the program, with the local ad services answering.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::StoredValue;
using testrun::TempDir;

namespace {
// Prepares a store for a game that ends in a revive: 10 revive money, enough for both paid revives
// below, and a stored level of 19, which counts from zero and so means level 20.
bool seedLevel20(const TempDir& dir) {
  return testrun::Seed(dir / "s.db", {{"currentLevel", "int", "19"},
                                      {"revivemoney", "int", "10"},
                                      {"currentSpirit", "int", "5"},
                                      {"isFirstPlay", "int", "0"},
                                      testrun::CountedToday()});
}
}  // namespace

TEST(ReviveRun, TwoPaidRevivesInOneGameCostOneThenTwo) {
  TempDir dir;
  ASSERT_TRUE(seedLevel20(dir));
  // The bot is left on to the end, so it plays on after the first revive and loses again, which
  // brings the revive button back for the second tap. Switching it off earlier would leave nobody
  // to watch the videos.
  testrun::WriteFile(dir / "run.txt",
                     "wait 3\n"
                     "tap StartButton\n"
                     "autoplay lose\n"  // the bot also watches the videos a paid revive asks for
                     "wait-for reviveBTN 3000\n"
                     "tap reviveBTN\n"
                     "wait-for reviveBTN 6000\n"
                     "tap reviveBTN\n"
                     "wait 5\n"
                     "dump " +
                         dir / "after.json" +
                         "\n"
                         "quit\n");
  // The fixed seed and clock keep the game repeatable, so the waits in the script meet the same
  // deaths on each run.
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "2", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The price rises within one game: 10 - 1 - 2 leaves 7. A flat price of 1 would leave 8.
  EXPECT_EQ(StoredValue(dir / "s.db", "revivemoney"), "7");
  EXPECT_EQ(StoredValue(dir / "s.db", "ReviveUseCount"), "2");
  auto after = testrun::ReadJson(dir / "after.json");
  EXPECT_EQ(after["mc"]["stat"], "PLAYING") << "the second revive hands the ball back to play too";
  EXPECT_EQ(after["ball"]["isActive"], true);
}

TEST(ReviveRun, AWatchedVideoRevivesForFree) {
  TempDir dir;
  ASSERT_TRUE(seedLevel20(dir));
  // "ad fill" comes before the game starts, so that a video is there to offer at the death. The
  // bot is switched off before the tap, leaving the video to run its course by itself: the first
  // dump, 5 frames later, catches it on screen, and the second, 400 frames after that, finds it
  // over.
  testrun::WriteFile(dir / "run.txt",
                     "ad fill\n"
                     "wait 3\n"
                     "tap StartButton\n"
                     "autoplay lose\n"
                     "wait-for restartADBTN 3000\n"
                     "autoplay off\n"
                     "tap restartADBTN\n"
                     "wait 5\n"
                     "dump " +
                         dir / "video.json" +
                         "\n"
                         "wait 400\n"
                         "dump " +
                         dir / "after.json" +
                         "\n"
                         "quit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "2", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto video = testrun::ReadJson(dir / "video.json"), after = testrun::ReadJson(dir / "after.json");
  // Both dumps must have been written before their fields are compared, since each one proves a
  // different half: the video playing, then its reward.
  ASSERT_TRUE(video.is_object() && after.is_object());
  EXPECT_EQ(video["adCover"]["showing"], true);
  EXPECT_EQ(video["adCover"]["source"], "sdk-video");
  EXPECT_EQ(video["adBox"]["ADRESULT"], 3);
  EXPECT_EQ(after["adCover"]["showing"], false);
  EXPECT_EQ(after["ball"]["isActive"], true) << "the reward revived the ball";
  // Nobody steers the ball after the revive, so its exact state is left open; it only must not
  // still be dead.
  EXPECT_NE(after["mc"]["stat"], "DEAD");
  // The money stays at the seeded 10, which is what makes this revive free. It is counted under
  // ReviveCount, while the paid revives above are checked under ReviveUseCount.
  EXPECT_EQ(StoredValue(dir / "s.db", "revivemoney"), "10");
  EXPECT_EQ(StoredValue(dir / "s.db", "ReviveCount"), "1");
}

// The fail panel says before the tap when the revive money does not reach the price (the tap then
// opens the revive-money shop); endless revives are never short.
TEST(ReviveRun, TheReviveButtonShowsWhenTheMoneyIsShort) {
  // The first revive of a game costs 1, so money of "0" is short and "1" is just enough. The
  // endless case keeps the money at 0, so that only the flag can account for the missing warning.
  struct Case {
    const char* name;
    const char* reviveMoney;
    const char* endless;
    bool shortOfMoney;
  } cases[] = {
      {"none", "0", "0", true},
      {"enough", "1", "0", false},
      {"endless", "0", "1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Written out in place of seedLevel20, whose revive money is fixed at 10 and would never be
    // short.
    ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentLevel", "int", "19"},
                                             {"revivemoney", "int", c.reviveMoney},
                                             {"inifiteRevive", "int", c.endless},
                                             {"currentSpirit", "int", "5"},
                                             {"isFirstPlay", "int", "0"},
                                             testrun::CountedToday()}));
    // The bot is stopped once the revive button appears, so it cannot leave the panel, and 30
    // frames pass before the dump to let the panel settle.
    testrun::WriteFile(dir / "run.txt",
                       "wait 3\ntap StartButton\nautoplay lose\nwait-for reviveBTN 3000\n"
                       "autoplay off\nwait 30\ndump " +
                           dir / "dead.json" + "\nquit\n");
    auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "2", "--script", dir / "run.txt",
                          "--store", dir / "s.db"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto dead = testrun::ReadJson(dir / "dead.json");
    ASSERT_TRUE(dead.is_object());
    const auto& shown = dead["shownObjects"];
    // Counting, where a search would do, also catches the warning being listed twice.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "reviveShortText"), c.shortOfMoney ? 1 : 0);
  }
}
