/*
 * Runs the game as a separate process and judges it from outside, by its exit code, its printed
 * output and the files it leaves behind. Each test works in a temporary directory: it passes
 * options to RunRingfall, mostly with small command scripts written there first, and reads the
 * resulting JSON dumps back with ReadJson. The exit code is checked before any dump is read,
 * because a run that stopped early may have written none. Many expected numbers rest on the fixed
 * rate of 60 simulated frames to the second.
 */
#include <gtest/gtest.h>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::TempDir;

TEST(Program, HeadlessRunWritesTheDumpAndTheStore) {
  TempDir dir;
  auto r = RunRingfall({"--headless", "--frames", "600", "--store", dir / "a.db", "--dump", dir / "a.json"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto dump = testrun::ReadJson(dir / "a.json");
  // Stops the test here if the dump is no JSON object, so the lookups by key below have something
  // to work on.
  ASSERT_TRUE(dump.is_object());
  EXPECT_EQ(dump["frameCount"], 600);
  EXPECT_EQ(dump["sceneLoads"], 1);
  EXPECT_TRUE(dump["prefs"].is_object());
  EXPECT_TRUE(dump["shownObjects"].is_array());
  EXPECT_TRUE(dump["logList"].is_array());
  EXPECT_TRUE(testrun::Seed(dir / "a.db", {}));  // the table prefs exists with the expected columns
}

TEST(Program, BadInputExitsWithTwoAndSaysWhy) {
  TempDir dir;
  testrun::WriteFile(dir / "bad.txt", "wait 2\njump 3 4\n");
  testrun::WriteFile(dir / "tap.txt", "tap NoSuchButton\n");
  testrun::WriteFile(dir / "waitfor.txt", "wait-for StartButton\nwait-for NoSuchThing 5\n");
  // Numbers past what a frame count, the clock or a pixel can hold are refused at load.
  const char* outOfRange[][2] = {{"wait 1e30", "wait needs a whole number of frames"},
                                 {"wait nan", "wait needs a whole number of frames"},
                                 {"wait-for StartButton 1e30", "wait-for needs the name"},
                                 {"clock -5e33", "clock needs a signed number of seconds"},
                                 {"clock +inf", "clock needs a signed number of seconds"},
                                 {"wait-seconds inf", "wait-seconds needs a number"},
                                 {"press 1e30 10", "press needs X and Y"}};
  for (size_t i = 0; i < std::size(outOfRange); ++i)
    testrun::WriteFile(dir / ("range" + std::to_string(i) + ".txt"), std::string("wait 1\n") + outOfRange[i][0] + "\n");
  testrun::WriteFile(dir / "games.txt", "autoplay human\nwait-games two\n");
  testrun::WriteFile(dir / "nogame.txt", "wait-games 1 5\n");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      {{"--no-such-option"}, "unknown option '--no-such-option'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames needs a whole number"},
      {{"--clock", "tomorrow", "--headless", "--frames", "1"}, "--clock needs a local time"},
      {{"--script", dir / "missing.txt"}, "cannot read the script"},
      {{"--headless", "--script", dir / "bad.txt", "--store", dir / "s.db"}, "script line 2: unknown command 'jump'"},
      {{"--headless", "--script", dir / "tap.txt", "--store", dir / "s.db"}, "no shown button"},
      {{"--headless", "--script", dir / "waitfor.txt", "--store", dir / "s.db"},
       "line 2: wait-for NoSuchThing: not shown in time"},
      {{"--data", dir / "nowhere"}, "does not exist"},
      {{"--headless", "--script", dir / "games.txt", "--store", dir / "s.db"},
       "line 2: wait-games needs a number of games"},
      {{"--headless", "--script", dir / "nogame.txt", "--store", dir / "s.db"},
       "line 1: wait-games: 0 of 1 games ended in time"},
  };
  // Copied into a vector so that the out-of-range scripts can be appended as further cases with
  // the same two checks.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (size_t i = 0; i < std::size(outOfRange); ++i)
    all.push_back({{"--headless", "--script", dir / ("range" + std::to_string(i) + ".txt"), "--store", dir / "s.db"},
                   std::string("script line 2: ") + outOfRange[i][1]});
  for (auto& c : all) {
    auto r = RunRingfall(c.args);
    // Many cases begin with "--headless", so the expected message is printed too, to tell which
    // one failed.
    EXPECT_EQ(r.exitCode, 2) << c.args[0] << " " << c.says;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  auto help = RunRingfall({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--script FILE"), std::string::npos);
}

TEST(Program, ScriptWaitsMovesTheClockAndDumps) {
  TempDir dir;
  testrun::WriteFile(dir / "s.txt",
                     "# a comment\n"
                     "wait 10\n"
                     "press 100 200\nmove 150 200\nrelease 150 200\n"
                     "clock +3600\n"
                     "dump " +
                         dir / "mid.json" +
                         "\n"
                         "wait-seconds 1\n"
                         "quit\n");
  auto r = RunRingfall({"--headless", "--script", dir / "s.txt", "--store", dir / "s.db", "--dump", dir / "end.json",
                        "--log", dir / "log.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Only "wait 10" has advanced frames by now: the press, move, release and clock commands take
  // none, so the count is exactly 10.
  EXPECT_EQ(testrun::ReadJson(dir / "mid.json")["frameCount"], 10);
  // 10 frames from "wait 10" plus 60 from "wait-seconds 1" make 70; the clock jump of 3600 seconds
  // adds no frames.
  EXPECT_EQ(testrun::ReadJson(dir / "end.json")["frameCount"], 70);
  std::ifstream log(dir / "log.txt");
  EXPECT_TRUE(bool(log));
}

TEST(Program, AHeadlessWallClockMovesWithTheFrames) {
  // Without --clock the run starts from the host's time; either way ten seconds of frames are
  // ten seconds on the wall clock, however fast they are simulated.
  for (bool withClock : {false, true}) {
    SCOPED_TRACE(withClock ? "--clock" : "host time");
    TempDir dir;
    testrun::WriteFile(dir / "s.txt",
                       "wait 60\ndump " + dir / "a.json" + "\nwait 600\ndump " + dir / "b.json" + "\nquit\n");
    std::vector<std::string> args = {"--headless", "--script", dir / "s.txt", "--store", dir / "s.db"};
    if (withClock) args.insert(args.end(), {"--clock", testrun::kClock});
    auto r = RunRingfall(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto a = testrun::ReadJson(dir / "a.json"), b = testrun::ReadJson(dir / "b.json");
    // Both dumps come from one run, so the unknown start time of the host case cancels out in the
    // difference.
    const int64_t ms = b["clockMillis"].get<int64_t>() - a["clockMillis"].get<int64_t>();
    // The 600 frames between the dumps are 10000 ms; the margin of 20 ms is a little over one
    // frame (about 16.7 ms).
    EXPECT_NEAR(double(ms), 10000.0, 20.0);
    // The absolute time can be foretold only when the start is given: the first dump follows 60
    // frames, one second into the run.
    if (withClock) {
      EXPECT_EQ(a["clock"], "2026-03-07   10:00:01");
    }
  }
}
