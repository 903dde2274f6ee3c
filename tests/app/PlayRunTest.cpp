// Whole runs of the program with the bot at the controls, as a player would play them.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::TempDir;

TEST(PlayRun, BotWinsTheFirstLevelAndIsPaidStamina) {
  TempDir dir;
  // Stamina starts one below full so that the single point for the win can be seen. No level is
  // seeded, so the level read afterwards was written by the run.
  ASSERT_TRUE(testrun::Seed(dir / "s.db",
                            {{"currentSpirit", "int", "4"}, {"isFirstPlay", "int", "0"}, testrun::CountedToday()}));
  // Until the level-finished box shows, before the bot taps on to the next level.
  testrun::WriteFile(dir / "run.txt", "wait-for ContinueButton 1200\nquit\n");
  auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "3", "--autoplay", "--script",
                        dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "currentLevel"), "1");
  // StaminaPerWin is 1 and StaminaMax 5: 4 + 1.
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "currentSpirit"), "5");
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "FailCount"), "0");
}

TEST(PlayRun, AutoplayFinishesLevelsAndKeepsTheStoreAcrossReloads) {
  TempDir dir;
  // The coins start at an odd amount rather than zero, so a reload that dropped the stored profile
  // would show up as a smaller number.
  ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentSpirit", "int", "5"},
                                           {"currentLevel", "int", "0"},
                                           {"currentCoin", "int", "17"},
                                           {"isFirstPlay", "int", "0"},
                                           testrun::CountedToday()}));
  // No seed is given here, and the checks below set lower bounds instead of exact results. The run
  // only has to get past one level within 7200 frames.
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--autoplay", "--frames", "7200", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto level = testrun::StoredValue(dir / "s.db", "currentLevel");
  // The value is an optional and is read through on the next line, so the test has to stop here if
  // the row is missing.
  ASSERT_TRUE(level);
  EXPECT_GE(std::stoi(*level), 1);
  // Coins may be gathered on the way but must not fall below the 17 the store began with.
  EXPECT_GE(std::stoi(*testrun::StoredValue(dir / "s.db", "currentCoin")), 17);
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "isFirstPlay"), "0");
}

TEST(PlayRun, TheBotWinsLevelAfterLevelWithoutALossFromTheFirstAndTheThousandth) {
  // The first case allows about 333 frames a level (20000 / 60). The second asks for just three
  // levels in 5000 frames, so from 999 the store has to reach at least 1002.
  struct Case {
    int level, frames, atLeast;
  } cases[] = {{0, 20000, 60}, {999, 5000, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TempDir dir;
    ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentSpirit", "int", "5"},
                                             {"currentLevel", "int", std::to_string(c.level)},
                                             {"isFirstPlay", "int", "0"},
                                             testrun::CountedToday()}));
    auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--autoplay", "--frames", std::to_string(c.frames),
                          "--store", dir / "s.db", "--log", dir / "log.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A missing row is read as level 0, which is below both bounds, so it fails as a plain
    // comparison and not as an exception.
    EXPECT_GE(std::stoi(testrun::StoredValue(dir / "s.db", "currentLevel").value_or("0")), c.level + c.atLeast);
    std::stringstream log;
    log << std::ifstream(dir / "log.txt").rdbuf();
    // One "lost" anywhere in the log fails the case, even if the bot recovered and reached the
    // level bound. The message is cut to 2000 characters because the log of a long run can be
    // large.
    EXPECT_EQ(log.str().find("lost"), std::string::npos) << log.str().substr(0, 2000);
  }
}

TEST(PlayRun, LosingAfterAReviveEndsInTheNextDeath) {
  TempDir dir;
  // The three units of revivemoney pay for the revive, so the button can be tapped with no other
  // way of earning one.
  ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentSpirit", "int", "5"},
                                           {"currentLevel", "int", "29"},
                                           {"revivemoney", "int", "3"},
                                           {"isFirstPlay", "int", "0"},
                                           testrun::CountedToday()}));
  // The bot loses, is switched off while the script taps revive and closes the ad, and is then
  // told to lose again. If it stayed on during the revive, its own play could disturb the state
  // that the first dump has to catch.
  testrun::WriteFile(dir / "run.txt",
                     "wait 3\n"
                     "tap StartButton\n"
                     "autoplay lose\n"
                     "wait-for restartMenu 1200\n"
                     "autoplay off\n"
                     "wait 10\n"
                     "tap reviveBTN\n"
                     "wait 5\n"
                     "ad close\n"
                     "wait 5\n"
                     "dump " +
                         dir / "revived.json" +
                         "\n"
                         "autoplay lose\n"
                         "wait-for restartMenu 1200\n"
                         "dump " +
                         dir / "dead.json" +
                         "\n"
                         "quit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "4", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto revived = testrun::ReadJson(dir / "revived.json"), dead = testrun::ReadJson(dir / "dead.json");
  ASSERT_TRUE(revived.is_object() && dead.is_object());
  // This shows that the revive really took hold. Without it, a run stuck in the first death would
  // look the same in the second dump.
  EXPECT_EQ(revived["mc"]["stat"], "PLAYING");
  EXPECT_EQ(dead["mc"]["stat"], "DEAD");
  // One revive was used, and both deaths count as fails: the revive does not take back the first
  // one.
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "ReviveCount"), "1");
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "FailCount"), "2");
}

TEST(PlayRun, LosingOpensTheFailPanelAndARestartChargesStamina) {
  TempDir dir;
  ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentSpirit", "int", "5"},
                                           {"currentLevel", "int", "29"},
                                           {"isFirstPlay", "int", "0"},
                                           testrun::CountedToday()}));
  // The bot is off before the restart is tapped, so the second dump shows what the restart left
  // behind and not a new game of the bot's. The ad that comes with the restart is closed before
  // that dump.
  testrun::WriteFile(dir / "run.txt",
                     "wait 3\n"
                     "tap StartButton\n"
                     "autoplay lose\n"
                     "wait 1200\n"
                     "dump " +
                         dir / "dead.json" +
                         "\n"
                         "autoplay off\n"
                         "tap restartBTN\n"
                         "wait 60\n"
                         "ad close\n"
                         "wait 30\n"
                         "dump " +
                         dir / "again.json" +
                         "\n"
                         "quit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "4", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto dead = testrun::ReadJson(dir / "dead.json");
  ASSERT_TRUE(dead.is_object());
  // The panel and the restart button are checked apart, since the script's next tap needs the
  // button itself.
  EXPECT_TRUE(testrun::Shown(dead, "restartMenu"));
  EXPECT_TRUE(testrun::Shown(dead, "restartBTN"));
  EXPECT_EQ(dead["mc"]["stat"], "DEAD");
  EXPECT_FALSE(dead["ball"]["isActive"].get<bool>());

  auto again = testrun::ReadJson(dir / "again.json");
  ASSERT_TRUE(again.is_object());
  // A restart loads the scene again, so the load counter has to grow. Only the growth is checked,
  // not how many loads came before.
  EXPECT_GT(again["sceneLoads"].get<int>(), dead["sceneLoads"].get<int>());
  EXPECT_FALSE(testrun::Shown(again, "restartMenu"));
  // The restart charges stamina once and adds no second fail, and the level stays at the seeded
  // 29: losing does not move the player back.
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "FailCount"), "1");
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "currentSpirit"), "4");  // StaminaPerRestart is 1
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "sessionsCount"), "1");
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "currentLevel"), "29");
}

TEST(PlayRun, DragsUnderTheInterstitialAfterALevelChangeNothingTillItCloses) {
  TempDir dir;
  ASSERT_TRUE(testrun::Seed(dir / "s.db",
                            {{"currentSpirit", "int", "5"}, {"isFirstPlay", "int", "0"}, testrun::CountedToday()}));
  // After the win the bot is off, so nothing but the script's drag could turn the tower. The drag
  // covers 300 units under the ad, and the 60 that follow leave time for a late reaction to show
  // before the second dump.
  testrun::WriteFile(dir / "run.txt",
                     "ad cap off\n"
                     "autoplay win\n"
                     "wait-for ContinueButton 3000\n"
                     "autoplay off\n"
                     "wait 5\n"
                     "tap ContinueButton\n"
                     "wait 3\n"
                     "dump " +
                         dir / "covered.json" +
                         "\n"
                         "press 100 600\nwait 1\nmove 200 600\nwait 1\nmove 400 600\nwait 1\nrelease 400 600\n"
                         "wait 60\n"
                         "dump " +
                         dir / "still.json" +
                         "\n"
                         "ad close\n"
                         "wait 90\n"
                         "dump " +
                         dir / "after.json" +
                         "\n"
                         "quit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "3", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto covered = testrun::ReadJson(dir / "covered.json"), still = testrun::ReadJson(dir / "still.json"),
       after = testrun::ReadJson(dir / "after.json");
  ASSERT_TRUE(covered.is_object() && still.is_object() && after.is_object());
  EXPECT_EQ(covered["adCover"]["showing"], true);
  // The values are compared exactly, with no tolerance: under the ad nothing may move at all, not
  // even by a rounding step.
  EXPECT_EQ(still["tower"]["currentAngle"], covered["tower"]["currentAngle"]);
  EXPECT_EQ(still["ball"]["position"], covered["ball"]["position"]);
  EXPECT_EQ(still["time"], covered["time"]) << "no game time under the ad";
  EXPECT_EQ(after["adCover"]["showing"], false);
  // Game time has to run again after the ad closes; otherwise the unchanged angle below would
  // prove nothing, as a frozen game would pass too.
  EXPECT_GT(after["time"].get<double>(), still["time"].get<double>());
  EXPECT_EQ(after["mc"]["stat"], "PLAYING") << "the next level plays once the ad is gone";
  // The drag must not be saved up and applied later, so the angle is compared with the one from
  // before the drag.
  EXPECT_EQ(after["tower"]["currentAngle"], covered["tower"]["currentAngle"]) << "nothing of the drag is left over";
}

// A bought "remove ads" takes away every full-screen ad the player did not tap for: the one
// after a level, the one on a restart and the video a paid revive plays. A video tapped for
// still plays and pays.
TEST(PlayRun, NoAdsOwnersSeeNoFullScreenAdTheyDidNotAskFor) {
  // The source is the one expected when an ad shows. It also marks the kind: "sdk-video" stands
  // for the video the player tapped for, the other two for ads that come unasked.
  struct Case {
    const char* name;
    const char* play;  // from the start of a game to the tap; the dump follows a moment later
    const char* source;
  } cases[] = {
      {"continue after a win", "autoplay win\nwait-for ContinueButton 3000\nautoplay off\nwait 5\ntap ContinueButton\n",
       "mediation-interstitial"},
      {"restart after a death", "autoplay lose\nwait-for restartBTN 3000\nautoplay off\ntap restartBTN\n",
       "mediation-interstitial"},
      {"paid revive", "autoplay lose\nwait-for reviveBTN 3000\nautoplay off\nwait 30\ntap reviveBTN\n",
       "mediation-video"},
      {"video tapped for", "ad fill\nautoplay lose\nwait-for restartADBTN 3000\nautoplay off\ntap restartADBTN\n",
       "sdk-video"},
  };
  // Each case runs with and without the purchase. The run without it proves that the ad would have
  // come at that point, so its absence in the other run is due to the purchase.
  for (const Case& c : cases)
    for (bool noAds : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (noAds ? ", no ads owned" : ""));
      TempDir dir;
      // The rows are the same for all cases except NoAds. The 10 in revivemoney matters to the
      // paid revive, which needs something to pay with.
      ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentLevel", "int", "19"},
                                               {"currentSpirit", "int", "5"},
                                               {"revivemoney", "int", "10"},
                                               {"NoAds", "int", noAds ? "1" : "0"},
                                               {"isFirstPlay", "int", "0"},
                                               testrun::CountedToday()}));
      // The text begins as a std::string because the case holds a plain character pointer, and two
      // of those cannot be joined with a plus.
      testrun::WriteFile(dir / "run.txt", std::string("ad cap off\nwait 3\ntap StartButton\n") + c.play +
                                              "wait 5\ndump " + dir / "after.json" + "\nquit\n");
      auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "2", "--script", dir / "run.txt",
                            "--store", dir / "s.db"});
      ASSERT_EQ(r.exitCode, 0) << r.output;
      auto after = testrun::ReadJson(dir / "after.json");
      ASSERT_TRUE(after.is_object());
      const bool asked = std::string(c.source) == "sdk-video";
      // For example, a restart shows its ad with NoAds 0 and none with 1, while the tapped video
      // shows with both.
      EXPECT_EQ(after["adCover"]["showing"], asked || !noAds);
      if (asked || !noAds) {
        // The source is checked only when an ad is expected, as there is nothing to name
        // otherwise.
        EXPECT_EQ(after["adCover"]["source"], c.source);
      }
    }
}

TEST(PlayRun, TheFirstFrameAfterAReloadShowsTheSceneAsItsStartMadeIt) {
  // A dump between frames sees what the last frame drew: the frame of the load itself.
  struct Case {
    const char* name;
    const char* level;
    std::string script;
    bool inPlay;
  } cases[] = {
      {"the next level", "0",
       "autoplay win\nwait-for ContinueButton 3000\nautoplay off\nwait 5\ntap ContinueButton\nwait 1\n", true},
      {"a restart", "29",
       "wait 3\ntap StartButton\nautoplay lose\nwait-for restartBTN 3000\nautoplay off\ntap restartBTN\n"
       "wait-for StartButton 600\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // Skins are counted from zero: the owned string has a 1 at positions 0 and 3, and the worn
    // skin is 3. A skin other than the first is needed, or a scene still showing its default would
    // pass.
    ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentSpirit", "int", "5"},
                                             {"currentLevel", "int", c.level},
                                             {"strSkin", "string", "10010000000000000000"},
                                             {"currentSkin", "int", "3"},
                                             {"2018.11.7GiftTimeOut", "int", "1"},
                                             {"isFirstPlay", "int", "0"},
                                             testrun::CountedToday()}));
    testrun::WriteFile(dir / "run.txt", c.script + "dump " + dir / "first.json" + "\nquit\n");
    auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "3", "--script", dir / "run.txt",
                          "--store", dir / "s.db"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto first = testrun::ReadJson(dir / "first.json");
    ASSERT_TRUE(first.is_object());
    // One load at the start and one for the reload. A higher number would mean the dump came too
    // late to be of the first reloaded scene.
    EXPECT_EQ(first["sceneLoads"], 2);
    // The main screen and the play display exclude each other, so a frame that shows both, or
    // neither, fails one of these two checks.
    EXPECT_EQ(testrun::Shown(first, "mainScence"), !c.inPlay);
    EXPECT_EQ(testrun::Shown(first, "InfoBox"), c.inPlay);
    EXPECT_FALSE(testrun::Shown(first, "GiftOfferButton")) << "the offer is over";
    EXPECT_EQ(first["skins"]["modelShown"], 3) << "the worn skin";
  }
}

// The number on the card is that of the level just won, counted from one: a new store wins its
// first level and reads 1. Word order differs by language, so whole sentences are compared, not
// just the number.
TEST(PlayRun, TheFinishCardSaysTheLevelPassedInTheSystemLanguage) {
  struct Case {
    const char* lang;
    const char* passed;
  } cases[] = {{"de", "Level 1 geschafft"}, {"ja", "レベル1クリア"}, {"ru", "Уровень 1 пройден"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    TempDir dir;
    ASSERT_TRUE(testrun::Seed(dir / "s.db",
                              {{"currentSpirit", "int", "4"}, {"isFirstPlay", "int", "0"}, testrun::CountedToday()}));
    // The slash binds tighter than the plus, so the line break and the quit command are simply
    // part of the text joined to the folder. No StartButton tap is needed, as the bot starts the
    // game itself.
    testrun::WriteFile(dir / "run.txt", "autoplay win\nwait-for ContinueButton 3000\ndump " + dir / "won.json\nquit\n");
    auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "3", "--lang", c.lang, "--script",
                          dir / "run.txt", "--store", dir / "s.db"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto won = testrun::ReadJson(dir / "won.json");
    ASSERT_TRUE(won.is_object());
    EXPECT_EQ(won["texts"]["finishLevelText"], c.passed);
  }
}

TEST(PlayRun, TheBestIsStoredAtAWinAndAQuitAndAGameOverStillShowsTheRecord) {
  // Both halves share these rows. The first adds a best score to a copy, and the second must start
  // without one.
  const std::vector<std::vector<std::string>> stored = {
      {"currentSpirit", "int", "5"}, {"isFirstPlay", "int", "0"}, testrun::CountedToday()};
  // Won levels, then a death: the card measures the run against the best it started with.
  TempDir dir;
  auto seeded = stored;
  seeded.push_back({"bestScore", "int", "5"});
  ASSERT_TRUE(testrun::Seed(dir / "s.db", seeded));
  // The bot goes from winning to losing with no pause, so it moves on from the finish card by
  // itself and dies in a later level of the same run.
  testrun::WriteFile(dir / "run.txt",
                     "wait 3\ntap StartButton\nautoplay win\nwait-for finishMenu 3600\ndump " + dir / "won.json" +
                         "\nautoplay lose\nwait-for restartMenu 3600\nwait 60\ndump " + dir / "dead.json" + "\nquit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "3", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto won = testrun::ReadJson(dir / "won.json"), dead = testrun::ReadJson(dir / "dead.json");
  // The win has to beat the seeded 5, or there would be no record for the later checks to look at.
  ASSERT_GT(won["mc"]["score"].get<int>(), 5);
  EXPECT_EQ(won["prefs"]["bestScore"], won["mc"]["score"]) << "stored at the win";
  const std::string score = std::to_string(dead["mc"]["score"].get<int>());
  EXPECT_EQ(dead["mc"]["stat"], "DEAD");
  // By now the store holds the higher score from the win, yet the card still has to call this a
  // record and show the old 5. Measured against the stored value instead, the run would be
  // compared with itself.
  EXPECT_EQ(dead["texts"]["newRecord"], "NEW RECORD!\n" + score);
  EXPECT_EQ(dead["texts"]["bestScore"], "5");

  // Closed mid-level: the next launch's menu shows the score the app was closed with.
  TempDir quit;
  ASSERT_TRUE(testrun::Seed(quit / "s.db", stored));
  // The frame limit ends this run, not the script or a death, so the score can reach the store
  // only through the saving done on the way out.
  ASSERT_EQ(RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "3", "--autoplay", "win", "--frames",
                         "900", "--store", quit / "s.db", "--dump", quit / "end.json"})
                .exitCode,
            0);
  auto end = testrun::ReadJson(quit / "end.json");
  // This makes sure the app was closed in the middle of a level. After a win the score would have
  // been stored already, and the check below would say nothing about quitting.
  EXPECT_EQ(end["mc"]["stat"], "PLAYING");
  ASSERT_EQ(RunRingfall({"--headless", "--clock", testrun::kClock, "--frames", "5", "--store", quit / "s.db", "--dump",
                         quit / "menu.json"})
                .exitCode,
            0);
  // The expected score comes from the dump of the closed run, so the test does not depend on how
  // far the bot got in 900 frames.
  EXPECT_EQ(testrun::ReadJson(quit / "menu.json")["texts"]["best"],
            "BEST " + std::to_string(end["mc"]["score"].get<int>()));
}
