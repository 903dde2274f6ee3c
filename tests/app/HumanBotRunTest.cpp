// The human-like bot played through the program from a new player's first screen, as the
// balance report plays it.
#include <gtest/gtest.h>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::TempDir;

namespace {
// One game at level 3 from a fresh save file: the day's login page and the start screen first.
nlohmann::json playOne(const TempDir& dir, const std::string& name, int seed, std::string& output) {
  const std::string store = dir / (name + ".db");
  EXPECT_TRUE(testrun::Seed(store, {{"currentLevel", "int", "2"}}));
  testrun::WriteFile(dir / "run.txt", "wait-games 1 12000\nquit\n");
  auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", std::to_string(seed), "--autoplay", "human",
                        "--script", dir / "run.txt", "--store", store, "--dump", dir / (name + ".json")});
  output = r.output;
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return testrun::ReadJson(dir / (name + ".json"));
}

// What a run leaves that the bot's play decides.
nlohmann::json played(const nlohmann::json& dump) {
  return {dump["frameCount"], dump["time"], dump["bot"], dump["ball"], dump["tower"]["currentAngle"], dump["mc"]};
}
}  // namespace

TEST(HumanBotRun, OneSeedPlaysOneGameOneWay) {
  TempDir dir;
  std::string out;
  const nlohmann::json a = playOne(dir, "a", 5, out), b = playOne(dir, "b", 5, out), c = playOne(dir, "c", 6, out);
  ASSERT_TRUE(a.is_object() && b.is_object() && c.is_object()) << out;

  const nlohmann::json& bot = a["bot"];
  EXPECT_EQ(bot["mode"], "human");
  EXPECT_EQ(bot["seed"], 5);
  ASSERT_EQ(bot["games"].size(), 1u) << "the run stops once the game is over";
  const nlohmann::json& game = bot["games"][0];
  EXPECT_EQ(game["level"], 3);
  EXPECT_EQ(bot["gamesEnded"], 1);
  EXPECT_TRUE(game["result"] == "won" || game["result"] == "died") << game;
  EXPECT_EQ(game["layers"], a["tower"]["layerCount"]);
  EXPECT_GT(game["passed"].get<int>(), 0);
  // A person's pace: a won level takes the better part of a second a layer.
  if (game["result"] == "won") {
    EXPECT_GT(game["playSeconds"].get<double>(), 0.3 * game["layers"].get<double>()) << game;
  }
  const double reaction = bot["reactionMs"].get<double>();
  EXPECT_TRUE(reaction >= 130.0 && reaction <= 500.0) << reaction;

  EXPECT_EQ(played(a), played(b)) << "the same seed plays the same game";
  EXPECT_EQ(c["bot"]["seed"], 6);
  EXPECT_NE(played(a), played(c)) << "another seed plays its own";
}

// Out of stamina it waits on the start screen for the refill instead of tapping into the shop,
// counts the wait, and plays once a point is back.
TEST(HumanBotRun, WaitsForStaminaOnTheStartScreen) {
  TempDir dir;
  const std::string store = dir / "s.db";
  // The last point came as the clock starts: the next one is a refill period (three minutes) away.
  ASSERT_TRUE(testrun::Seed(store, {{"currentLevel", "int", "2"},
                                    {"currentSpirit", "int", "0"},
                                    {"LastSpiritAddTime", "string", "2026-03-07   10:00:00"},
                                    testrun::CountedToday()}));
  testrun::WriteFile(dir / "run.txt", "wait-games 1 30000\nquit\n");
  auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "5", "--autoplay", "human", "--script",
                        dir / "run.txt", "--store", store, "--dump", dir / "d.json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const nlohmann::json bot = testrun::ReadJson(dir / "d.json")["bot"];
  const double waited = bot["staminaWaitSeconds"].get<double>();
  EXPECT_NEAR(waited, 181.0, 2.0) << bot;
  ASSERT_EQ(bot["games"].size(), 1u) << bot;
  const nlohmann::json& game = bot["games"][0];
  EXPECT_GE(game["startedAt"].get<double>(), waited);
  EXPECT_GT(game["endedAt"].get<double>(), game["startedAt"].get<double>() + game["playSeconds"].get<double>() - 0.1);
  EXPECT_EQ(r.output.find("no stamina"), std::string::npos) << "it never tapped start without stamina";
}
