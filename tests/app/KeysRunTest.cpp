// Whole runs played from the keyboard and a pad: the keys reach the game by the same way as the
// window's events, through the script's key and pad commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::TempDir;

namespace {
// Every key and pad control the game answers, pressed once each: the turns, then the main ones
// unless asked otherwise, then the closing ones when asked.
std::string everyKey(bool main, bool closing) {
  std::string s;
  for (const char* k : {"Left", "Right", "A", "D"}) s += "key " + std::string(k) + "\n";
  for (const char* b : {"x", "y", "dpleft", "dpright"}) s += "pad " + std::string(b) + " 1\nwait 1\npad " + b + " 0\n";
  s += "pad leftx -1\nwait 1\npad leftx 0\n";
  if (main) {
    for (const char* k : {"Space", "Return", "Keypad Enter"}) s += "key " + std::string(k) + "\nwait 1\n";
    for (const char* b : {"a", "start"}) s += "pad " + std::string(b) + " 1\nwait 1\npad " + b + " 0\n";
  }
  if (closing) s += "key Escape\nwait 1\npad b 1\nwait 1\npad b 0\npad back 1\nwait 1\npad back 0\n";
  return s + "wait 5\n";
}
}  // namespace

// A later login day: the seven-day page opens by itself and Escape closes it, Space starts, a
// held arrow turns the tower and the ball falls through the level to its end, won or lost;
// Return goes on from the end (to the next level, or to the main screen after a loss) and Space
// plays again.
TEST(KeysRun, ALevelPlaysWithKeysAlone) {
  TempDir dir;
  ASSERT_TRUE(testrun::Seed(
      dir / "s.db",
      {{"currentSpirit", "int", "5"}, {"rewardsTimes", "int", "1"}, {"lastrewards", "string", "2026#3#6#9#0"}}));
  testrun::WriteFile(dir / "run.txt", "wait 30\ndump " + dir / "page.json" + "\nkey Escape\nwait 5\ndump " +
                                          dir / "closed.json" + "\nkey Space\nwait 60\ndump " + dir / "start.json" +
                                          "\nkey Right down\nwait 2400\nkey Right up\ndump " + dir / "end.json" +
                                          "\nwait 90\nkey Return\nwait 120\ndump " + dir / "next.json" +
                                          "\nkey Space\nwait 60\ndump " + dir / "again.json" + "\nquit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "1", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(testrun::ReadJson(dir / "page.json")["sevenDay"]["pageShown"], true);
  auto closed = testrun::ReadJson(dir / "closed.json");
  EXPECT_EQ(closed["sevenDay"]["pageShown"], false);
  EXPECT_EQ(closed["mc"]["stat"], "WAITTING");
  auto start = testrun::ReadJson(dir / "start.json");
  EXPECT_EQ(start["mc"]["stat"], "PLAYING");
  EXPECT_EQ(start["Base"]["currentLevel"], 0);

  auto end = testrun::ReadJson(dir / "end.json");
  const bool won = testrun::Shown(end, "finishMenu");
  EXPECT_TRUE(won || testrun::Shown(end, "restartBTN")) << "the level ended";
  EXPECT_GT(end["mc"]["score"].get<int>(), 0) << "layers passed";
  auto next = testrun::ReadJson(dir / "next.json");
  EXPECT_FALSE(testrun::Shown(next, "finishMenu") || testrun::Shown(next, "restartMenu"));
  EXPECT_EQ(next["Base"]["currentLevel"], won ? 1 : 0);
  auto again = testrun::ReadJson(dir / "again.json");
  EXPECT_EQ(again["mc"]["stat"], "PLAYING");
  EXPECT_EQ(again["input"]["keys"], nlohmann::json::array()) << "let go";
}

// Escape with nothing open, on the main screen and in play, leaves everything as it was; the
// pad's stick and d-pad turn the tower as the arrows do.
TEST(KeysRun, EscapeWithNoBoxDoesNothingAndThePadTurnsTheTower) {
  TempDir dir;
  ASSERT_TRUE(testrun::Seed(dir / "s.db",
                            {{"currentSpirit", "int", "5"}, {"isFirstPlay", "int", "0"}, testrun::CountedToday()}));
  testrun::WriteFile(dir / "run.txt",
                     "wait 30\ndump " + dir / "before.json" + "\nkey Escape\npad b 1\nwait 1\npad b 0\nwait 5\ndump " +
                         dir / "after.json" + "\npad start 1\nwait 1\npad start 0\nwait 60\ndump " + dir / "play.json" +
                         "\nkey Escape\nwait 5\ndump " + dir / "escaped.json" + "\npad leftx 0.2\nwait 30\ndump " +
                         dir / "rest.json" + "\npad leftx 1\nwait 30\ndump " + dir / "stick.json" +
                         "\npad leftx 0\npad dpleft 1\nwait 30\ndump " + dir / "dpad.json" + "\nquit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "2", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto before = testrun::ReadJson(dir / "before.json"), after = testrun::ReadJson(dir / "after.json");
  EXPECT_EQ(after["ui"]["shown"], before["ui"]["shown"]);
  EXPECT_EQ(after["ui"]["boxQueue"], before["ui"]["boxQueue"]);
  EXPECT_EQ(after["mc"]["stat"], "WAITTING");
  EXPECT_EQ(after["prefs"], before["prefs"]);
  auto play = testrun::ReadJson(dir / "play.json"), escaped = testrun::ReadJson(dir / "escaped.json");
  EXPECT_EQ(play["mc"]["stat"], "PLAYING") << "the pad's Start starts";
  EXPECT_EQ(escaped["mc"]["stat"], "PLAYING");
  EXPECT_EQ(escaped["ui"]["shown"], play["ui"]["shown"]);
  EXPECT_EQ(escaped["ui"]["boxQueue"]["up"], nlohmann::json::array());

  auto angle = [](const nlohmann::json& d) { return d["Base"]["currentAngle2"].get<double>(); };
  const double rest = angle(testrun::ReadJson(dir / "rest.json")), stick = angle(testrun::ReadJson(dir / "stick.json")),
               dpad = angle(testrun::ReadJson(dir / "dpad.json"));
  EXPECT_NEAR(rest, angle(escaped), 1e-3) << "a stick inside its dead zone is at rest";
  // Half a second at a full push: 0.7 screen widths a second at 300 degrees a width.
  EXPECT_NEAR(stick - rest, -105.0, 4.0) << "the stick to the right turns as a drag to the right";
  EXPECT_NEAR(dpad - stick, 105.0, 4.0) << "the d-pad to the left turns back as fast";
}

constexpr const char* kBoxes[] = {"SevenDayButton", "SettingButton", "ShopButton",     "SkinButton",
                                  "HellButton",     "RankButton",    "GiftOfferButton"};

// No key or pad control ever spends anything: every screen and box a player can open, pressed
// with everything, leaves the wallet, the purchases and the owned goods as they were.
TEST(KeysRun, NoKeySpendsMoneyOnAnyScreenOrBox) {
  TempDir dir;
  ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentSpirit", "int", "5"},
                                           {"currentCoin", "int", "900"},
                                           {"currentCrown", "int", "9"},
                                           {"currentDiamond", "int", "90"},
                                           {"revivemoney", "int", "7"},
                                           {"currentTickets", "int", "3"},
                                           {"currentLevel", "int", "20"},
                                           {"isFirstPlay", "int", "0"},
                                           testrun::CountedToday()}));
  std::string s = "wait 30\ndump " + dir / "before.json" + "\n";
  // Each box over the main screen, pressed with everything but its closing keys, then Escape once
  // its close control shows (the limited offer's after five seconds). The seven-day page's main
  // control is its close, so it gets only the rest.
  for (const char* open : kBoxes) {
    const bool main = std::string(open) != "SevenDayButton";
    s += "tap " + std::string(open) + "\nwait 30\n" + everyKey(main, false) + "wait 300\ndump " + dir / open +
         ".json\n" + "key Escape\nwait 30\ndump " + dir / open + ".closed.json\n";
  }
  // A full-screen ad for stamina, and the store's sheet for a real-money pack.
  s += "tap ADButton\nwait 60\n" + everyKey(true, true) + "wait 600\nkey Escape\nwait 30\n";
  s += "tap ShopButton\nwait 10\ntap GiftItem11\nwait-for StoreBuy 600\n" + everyKey(true, false) + "dump " +
       dir / "sheet.json" + "\nkey Escape\nwait 30\ndump " + dir / "sheetClosed.json" + "\nkey Escape\nwait 10\n";
  // The end of a lost game: the revive control is there, and only the restart may answer.
  s += "autoplay lose\nwait-for reviveBTN 3000\nautoplay off\nwait 90\n" + everyKey(true, true) + "wait 30\n" +
       everyKey(true, true) + "dump " + dir / "after.json\nquit\n";
  testrun::WriteFile(dir / "run.txt", s);
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "1", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  for (const char* open : kBoxes) {
    SCOPED_TRACE(open);
    EXPECT_NE(testrun::ReadJson(dir / open + ".json")["ui"]["boxQueue"]["up"], nlohmann::json::array())
        << "the box is still open after every key but Escape";
    EXPECT_EQ(testrun::ReadJson(dir / open + ".closed.json")["ui"]["boxQueue"]["up"], nlohmann::json::array())
        << "Escape closed it";
  }
  EXPECT_TRUE(testrun::Shown(testrun::ReadJson(dir / "sheet.json"), "StoreBuy"));
  EXPECT_FALSE(testrun::Shown(testrun::ReadJson(dir / "sheetClosed.json"), "StoreBuy")) << "Escape cancels the sheet";

  auto before = testrun::ReadJson(dir / "before.json"), after = testrun::ReadJson(dir / "after.json");
  for (const char* key : {"currentCoin", "currentCrown", "currentDiamond", "currentReverseMoney", "currentTickets",
                          "strSkin", "shopDatas", "isNoAds", "isInifiteRevive", "isInifiteSpirite"})
    EXPECT_EQ(after["Base"][key], before["Base"][key]) << key;
  EXPECT_EQ(after["store"]["transactions"], nlohmann::json::array());
  EXPECT_EQ(after["store"]["pendingTransactions"], nlohmann::json::array());
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "revivemoney"), "7") << "the lost game was restarted, not revived";
}
