// Hell stages played through the program: what the screens show and what a hell game may take.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::StoredValue;
using testrun::TempDir;

namespace {
// Anything but an array reads as nothing shown, which would let a check for a hidden object pass
// by itself. The tests therefore assert the game's state before they look at the objects.
bool shown(const nlohmann::json& dump, const std::string& name) {
  const auto& list = dump["shownObjects"];
  return list.is_array() && std::find(list.begin(), list.end(), name) != list.end();
}

// Level 21 (hell opens from 15), three tickets, stamina and revive money to spend.
bool seedHellPlayer(const TempDir& dir) {
  // The second test compares the 5 revive money and 3 tickets stored here with what is left after
  // the game.
  return testrun::Seed(dir / "s.db", {{"currentLevel", "int", "20"},
                                      {"currentTickets", "int", "3"},
                                      {"currentSpirit", "int", "5"},
                                      {"revivemoney", "int", "5"},
                                      {"isFirstPlay", "int", "0"},
                                      testrun::CountedToday()});
}

// The common start of both scripts. It ends in a newline, so each test can append its own
// commands, and it stops right at the tap, leaving the wait to them.
const char* kIntoStageOne =
    "ad fill\n"
    "wait 5\n"
    "tap HellButton\n"
    "wait 5\n"
    "tap HellStage1\n";
}  // namespace

TEST(HellRun, AHellStageShowsItsOwnOverlayAlone) {
  TempDir dir;
  ASSERT_TRUE(seedHellPlayer(dir));
  testrun::WriteFile(dir / "run.txt", std::string(kIntoStageOne) + "wait 120\ndump " + dir / "play.json" + "\nquit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "5", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto play = testrun::ReadJson(dir / "play.json");
  ASSERT_TRUE(play.is_object());
  // The overlay checks mean something only once the stage is being played, so any other state ends
  // the test here.
  ASSERT_EQ(play["mc"]["stat"], "PLAYING");
  EXPECT_TRUE(shown(play, "HelInfoBox"));
  EXPECT_FALSE(shown(play, "InfoBox")) << "the normal overlay's level bar and score stay away";
  EXPECT_TRUE(shown(play, "HELLREMAINTEXT"));
  EXPECT_FALSE(shown(play, "scoreText"));
}

TEST(HellRun, AHellDeathOffersNoVideoAndTakesNothingButTheTicket) {
  TempDir dir;
  ASSERT_TRUE(seedHellPlayer(dir));
  // The bot plays only to lose. It is switched off as soon as the restart button shows, so that it
  // does nothing more on the death screen before the dump.
  testrun::WriteFile(dir / "run.txt", std::string(kIntoStageOne) +
                                          "autoplay lose\n"
                                          "wait-for restartBTN 3000\n"
                                          "autoplay off\n"
                                          "wait 90\n"  // the watch-a-video button looks again after a second
                                          "dump " +
                                          dir / "dead.json" +
                                          "\n"
                                          "quit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "3", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto dead = testrun::ReadJson(dir / "dead.json");
  ASSERT_TRUE(dead.is_object());
  ASSERT_EQ(dead["mc"]["stat"], "DEAD");
  // Without a loaded video the watch button could be hidden for that reason alone, and the next
  // check would prove nothing.
  ASSERT_GE(dead["ui"]["adManager"]["rewardedVideo"]["loadedCount"].get<int>(), 1) << "a video could be watched";
  EXPECT_FALSE(shown(dead, "restartADBTN")) << "a video would revive nothing";
  EXPECT_FALSE(shown(dead, "reviveBTN"));
  EXPECT_TRUE(shown(dead, "restartBTN"));
  // Read from the save after the program has ended: the revive money is still the seeded 5, and
  // the tickets went from 3 to 2.
  EXPECT_EQ(StoredValue(dir / "s.db", "revivemoney"), "5");
  EXPECT_EQ(StoredValue(dir / "s.db", "currentTickets"), "2");
}
