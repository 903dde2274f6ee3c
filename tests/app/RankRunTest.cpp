// The local ranking played through the program: which games go into it and the page that lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::StoredValue;
using testrun::TempDir;

namespace {
// Tells whether an object of this name is in the dump's list of shown objects. The dump is const
// here, so the key must be present: a const lookup of a missing key is undefined in
// nlohmann::json. A value that is no array counts as nothing shown.
bool shown(const nlohmann::json& dump, const std::string& name) {
  const auto& list = dump["shownObjects"];
  return list.is_array() && std::find(list.begin(), list.end(), name) != list.end();
}

// Level 30, stamina, a hell ticket and no seven-day page to close first.
bool seedPlayer(const TempDir& dir) {
  // The stored level counts from zero, so 29 is played and ranked as level 30, the number the
  // expected entries below carry.
  return testrun::Seed(dir / "s.db", {{"currentLevel", "int", "29"},
                                      {"currentSpirit", "int", "5"},
                                      {"currentTickets", "int", "3"},
                                      {"isFirstPlay", "int", "0"},
                                      testrun::CountedToday()});
}

// Lets the bot lose, waits for the restart button as the sign of death, and switches the bot off
// before the dump, so that it does not act on the fail panel while the final score is read.
std::string dieAndDump(const std::string& dump) {
  return "autoplay lose\nwait-for restartBTN 3000\nautoplay off\nwait 10\ndump " + dump + "\n";
}

// Leaves the fail panel and closes the ad, with waits between for the screens to change. The first
// case taps StartButton right after this, so it must end where that button is shown.
const char* kRestart = "tap restartBTN\nwait 60\nad close\nwait 30\n";
}  // namespace

TEST(RankRun, ANormalGameIsRankedAtTheDeathARestartOrAQuitFollows) {
  struct Case {
    const char* name;
    // A function and not a finished string, because the dump paths depend on a directory that is
    // created only when the case runs. The lambdas capture nothing, which lets them convert to
    // this plain pointer.
    std::string (*script)(const TempDir&);
    const char* firstState;           // the ball's in "dead1.json"
    std::vector<const char*> ranked;  // the dumps whose score the list holds
  } cases[] = {
      {"a restart after a death, then a quit after the next",
       [](const TempDir& d) {
         // The two deaths are left in different ways, the first by a restart and the second by
         // quitting, and both must be ranked.
         return "wait 3\ntap StartButton\n" + dieAndDump(d / "dead1.json") + kRestart + "tap StartButton\n" +
                dieAndDump(d / "dead2.json") + "quit\n";
       },
       "DEAD",
       {"dead1.json", "dead2.json"}},
      {"a quit in play ends no run",
       [](const TempDir& d) { return "wait 3\ntap StartButton\nwait 90\ndump " + d / "dead1.json" + "\nquit\n"; },
       "PLAYING",
       {}},
      {"a hell stage is no run",
       [](const TempDir& d) {
         // The restart is played out here as well, so a hell run would have had the same chance to
         // be recorded as the normal game in the first case.
         return "wait 5\ntap HellButton\nwait 5\ntap HellStage1\n" + dieAndDump(d / "dead1.json") + kRestart + "dump " +
                d / "after.json" + "\nquit\n";
       },
       "DEAD",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(seedPlayer(dir));
    testrun::WriteFile(dir / "run.txt", c.script(dir));
    auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "4", "--script", dir / "run.txt",
                          "--store", dir / "s.db"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto first = testrun::ReadJson(dir / "dead1.json");
    ASSERT_TRUE(first.is_object());
    // Makes sure the script reached the situation the case is about; otherwise an empty ranking
    // could pass for the wrong reason, for example because no game had started.
    ASSERT_EQ(first["mc"]["stat"], c.firstState);
    std::vector<int> scores;
    for (const char* dump : c.ranked) {
      auto j = testrun::ReadJson(dir / dump);
      ASSERT_TRUE(j.is_object()) << dump;
      EXPECT_EQ(j["mc"]["stat"], "DEAD") << dump;
      scores.push_back(j["mc"]["score"].get<int>());
    }
    // The stored list is best first, whatever order the games were played in. Equal scores need no
    // further rule, as level and date are the same for both runs.
    std::stable_sort(scores.begin(), scores.end(), std::greater<int>());
    std::string expected;
    // Entries are score, level and date, joined by semicolons: scores of 40 and then 70 would give
    // "70,30,2026-03-07;40,30,2026-03-07". The date comes from the fixed clock.
    for (int s : scores) expected += (expected.empty() ? "" : ";") + std::to_string(s) + ",30,2026-03-07";
    // With no run to rank, the key must be absent altogether, which is not the same as being
    // stored with an empty value.
    if (expected.empty())
      EXPECT_EQ(StoredValue(dir / "s.db", "bestRuns"), std::nullopt);
    else
      EXPECT_EQ(StoredValue(dir / "s.db", "bestRuns"), expected);
  }
}

TEST(RankRun, TheRankingPageListsTheStoredRunsBestFirstAndCloses) {
  struct Case {
    const char* name;
    const char* stored;
    nlohmann::json runs;
  } cases[] = {
      {"none yet", "", nlohmann::json::array()},
      {"three runs and a damaged entry", "80,12,2026-03-06;junk;120,30,2026-03-07;80,14,2026-03-05",
       nlohmann::json::parse(R"([{"score": 120, "level": 30, "date": "2026-03-07"},
                                 {"score": 80, "level": 14, "date": "2026-03-05"},
                                 {"score": 80, "level": 12, "date": "2026-03-06"}])")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ASSERT_TRUE(seedPlayer(dir));
    // An empty string here means the key is left out of the store, as for a player with no ranked
    // game; otherwise this second Seed adds the list to the values already there.
    if (*c.stored) {
      ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"bestRuns", "string", c.stored}}));
    }
    testrun::WriteFile(dir / "run.txt", "wait 3\ntap RankButton\nwait 5\ndump " + dir / "open.json" +
                                            "\ntap RankClose\nwait 5\ndump " + dir / "closed.json" + "\nquit\n");
    auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "4", "--script", dir / "run.txt",
                          "--store", dir / "s.db"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto open = testrun::ReadJson(dir / "open.json"), closed = testrun::ReadJson(dir / "closed.json");
    ASSERT_TRUE(open.is_object() && closed.is_object());
    // The damaged entry is dropped without losing its neighbours, and the rest is sorted: 120
    // comes first, and of the two runs with 80 the one at level 14 precedes the one at level 12,
    // though they are stored the other way round.
    EXPECT_EQ(open["rank"]["runs"], c.runs);
    EXPECT_TRUE(open["rank"]["boxShown"].get<bool>());
    const size_t n = c.runs.size();
    // Rows past the number of runs must stay hidden: with three runs, rows 1 to 3 are shown and 4
    // to 10 are not.
    for (size_t place = 1; place <= 10; ++place)
      EXPECT_EQ(shown(open, "RankRow" + std::to_string(place)), place <= n) << "row " << place;
    EXPECT_EQ(shown(open, "RankEmpty"), n == 0);
    if (n > 0) {
      EXPECT_EQ(open["texts"]["score"], "120") << "the first row is the best";
    }
    // Closing is checked from both sides: the page is gone, and the main screen's start button is
    // shown again.
    EXPECT_FALSE(closed["rank"]["boxShown"].get<bool>());
    EXPECT_FALSE(shown(closed, "RankBox"));
    EXPECT_TRUE(shown(closed, "StartButton"));
  }
}
