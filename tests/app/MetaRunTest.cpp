// A new player's first runs of the program: the daily login, the seven-day page, the refill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::StoredValue;
using testrun::TempDir;

TEST(MetaRun, AFirstStartIsPlayableAndTheNextDayPaysAgain) {
  TempDir dir;
  testrun::WriteFile(dir / "play.txt",
                     "wait 5\n"
                     "dump " +
                         dir / "first.json" +
                         "\n"
                         "tap SevenDayClose\n"
                         "wait 2\n"
                         "tap StartButton\n"
                         "wait 90\n"
                         "dump " +
                         dir / "playing.json" +
                         "\n"
                         "quit\n");
  auto r =
      RunRingfall({"--headless", "--script", dir / "play.txt", "--store", dir / "S", "--clock", "2026-03-07T10:00:00"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto first = testrun::ReadJson(dir / "first.json");
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["stamina"]["count"], 10);
  EXPECT_EQ(first["stamina"]["timeText"], "MAX");
  EXPECT_EQ(first["stamina"]["LastSpiritAddTime"], "null");
  EXPECT_EQ(first["sevenDay"]["rewardsTimes"], 1);
  EXPECT_EQ(first["sevenDay"]["pageShown"], true);
  EXPECT_EQ(first["sevenDay"]["cells"]["1"]["nice"], true);
  EXPECT_EQ(first["sevenDay"]["cells"]["2"]["mengban"], true);
  EXPECT_EQ(first["Base"]["currentReverseMoney"], 3);
  auto playing = testrun::ReadJson(dir / "playing.json");
  EXPECT_EQ(playing["mc"]["stat"], "PLAYING");
  EXPECT_EQ(playing["sevenDay"]["pageShown"], false);

  ASSERT_EQ(
      RunRingfall({"--headless", "--frames", "120", "--store", dir / "S", "--clock", "2026-03-08T09:00:00"}).exitCode,
      0);
  EXPECT_EQ(StoredValue(dir / "S", "rewardsTimes"), "2");
  EXPECT_EQ(StoredValue(dir / "S", "currentSpirit"), "20");
  EXPECT_EQ(StoredValue(dir / "S", "revivemoney"), "3");
}

TEST(MetaRun, StaminaRefillsWhileTheGameIsClosed) {
  TempDir dir;
  ASSERT_TRUE(testrun::Seed(dir / "S", {{"currentSpirit", "int", "3"},
                                        {"LastSpiritAddTime", "string", "2026-03-07   09:40:00"},
                                        testrun::CountedToday()}));
  auto r = RunRingfall(
      {"--headless", "--frames", "120", "--store", dir / "S", "--dump", dir / "D", "--clock", testrun::kClock});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StoredValue(dir / "S", "currentSpirit"), "5");
  EXPECT_EQ(StoredValue(dir / "S", "LastSpiritAddTime"), "null");
  EXPECT_EQ(testrun::ReadJson(dir / "D")["ui"]["spiritRemainTime"], "MAX");
}

// Back on the main screen after a hell game, three boxes are due at once: the hell box, the login
// offer and the limited offer. They come one at a time, each once the one before is closed.
TEST(MetaRun, TheBoxesDueAfterAHellGameComeOneAtATime) {
  TempDir dir;
  const std::string store = dir / "S";
  ASSERT_TRUE(testrun::Seed(store, {{"currentLevel", "int", "20"},
                                    {"currentTickets", "int", "3"},
                                    {"currentSpirit", "int", "5"},
                                    {"isFirstPlay", "int", "0"},
                                    {"lastrewards", "string", "2026#3#7#0#0"}}));
  testrun::WriteFile(dir / "play.txt",
                     "wait 5\ntap HellButton\nwait 5\ntap HellStage1\nautoplay win\n"
                     "wait-for HellClose 6000\nautoplay off\nwait 2\n"
                     "dump " +
                         dir / "back.json" +
                         "\ntap HellClose\nwait 2\n"
                         "dump " +
                         dir / "next.json" +
                         "\ntap ChanceReviveClose\nwait 2\n"
                         "dump " +
                         dir / "last.json" + "\nquit\n");
  auto r = RunRingfall(
      {"--headless", "--seed", "15", "--clock", testrun::kClock, "--script", dir / "play.txt", "--store", store});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  struct Step {
    const char* dump;
    std::vector<std::string> up, waiting;
  } steps[] = {
      {"back.json", {"hellModeBox"}, {"loginOffer", "limitedOffer"}},
      {"next.json", {"AnChanceToGetRevive"}, {"limitedOffer"}},
      {"last.json", {"GiftOffer"}, {}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.dump);
    const nlohmann::json d = testrun::ReadJson(dir / s.dump);
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["ui"]["boxQueue"]["up"], s.up);
    EXPECT_EQ(d["ui"]["boxQueue"]["waiting"], s.waiting);
  }
}
