// The balance report (tools/balance) on a short run: the columns it writes and the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunProgram.h"

using testrun::TempDir;

namespace {
// The script is found from the data folder: with data at /x/data, parent_path gives /x and the
// result is /x/tools/balance. RINGFALL_DATA must come without a trailing slash, or parent_path
// would strip only the slash and the search would go inside the data folder.
std::string tool() { return (std::filesystem::path(RINGFALL_DATA).parent_path() / "tools" / "balance").string(); }

// Runs the report through the shell. The environment and the interpreter go in unquoted, so
// "python3 -S" splits into a command and its flag and a leading NAME=value becomes an assignment;
// the script's path and the arguments are quoted and arrive as they are.
testrun::Result runTool(const std::string& env, const std::string& python, const std::vector<std::string>& args) {
  std::string cmd = env + " " + python + " " + testrun::Quote(tool());
  for (const auto& a : args) cmd += " " + testrun::Quote(a);
  testrun::Result r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // Reads until the pipe is at its end, which must come before pclose: a child still writing into
  // a full or closed pipe could not finish normally.
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  const int status = pclose(p);
  // pclose gives a wait status, not an exit code. A run ended by a signal becomes -1, so it cannot
  // pass for a clean exit of 0.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The rows of a CSV file, the header first.
std::vector<std::vector<std::string>> readCsv(const std::string& path) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream csv(path);
  for (std::string line; std::getline(csv, line);) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
    // getline yields no cell after a trailing comma: "2,1," would give two cells, not three.
    // Normal levels leave the last column, neighbours_pct, empty, so without this their rows would
    // fail the size check.
    if (!line.empty() && line.back() == ',') cells.push_back("");
    rows.push_back(cells);
  }
  return rows;
}

// Compares bytes 1 to 3 of the file's signature. A missing or shorter file leaves zeros in the
// buffer, so it counts as no picture.
bool isPng(const std::string& path) {
  std::ifstream png(path, std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  return std::string(magic + 1, 3) == "PNG";
}
}  // namespace

TEST(BalanceRun, AShortRunWritesEveryFileUnderItsColumns) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 here";
  TempDir dir;
  // Two levels, the sample's first pair (45 and 50) and a two-minute session.
  auto r = runTool("", "python3",
                   {"--levels", "2", "--attempts", "1", "--deep", "50", "--sessions", "1", "--session-minutes", "2",
                    "--jobs", "4", "--out", dir.path(), "--bin", RINGFALL_BIN, "--data", RINGFALL_DATA});
  // Only a missing plotting library skips the test; any other failure goes on to the assertion
  // below, with the output shown.
  if (r.exitCode != 0 && r.output.find("python3-matplotlib") != std::string::npos) GTEST_SKIP() << r.output;
  ASSERT_EQ(r.exitCode, 0) << r.output;

  auto levels = readCsv(dir / "balance.csv");
  // The header, levels 1 and 2 from --levels, and the pair 45 and 50 from the deep sample.
  ASSERT_EQ(levels.size(), 5u);
  EXPECT_EQ(levels[0], (std::vector<std::string>{"level", "attempts", "wins", "deaths", "revives", "median_play_time_s",
                                                 "layers", "kind", "hand_made", "win_pct", "neighbours_pct"}));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"1", "normal"}, {"2", "normal"}, {"45", "normal"}, {"50", "challenge"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& row = levels[i + 1];
    SCOPED_TRACE(expected[i].first);
    ASSERT_EQ(row.size(), 11u);
    EXPECT_EQ(row[0], expected[i].first);
    EXPECT_EQ(row[1], "1");
    // With one attempt this is 0 or 1, so the win percentage below can only be 0 or 100.
    const int wins = std::stoi(row[2]);
    EXPECT_EQ(wins + std::stoi(row[3]), 1) << "the attempt was won or lost";
    EXPECT_GT(std::stod(row[5]), 0.0) << "the play time";
    EXPECT_GT(std::stoi(row[6]), 2) << "the layers";
    EXPECT_EQ(row[7], expected[i].second);
    EXPECT_EQ(row[8], "0");
    EXPECT_DOUBLE_EQ(std::stod(row[9]), 100.0 * wins);
    // Only a challenge is set against its neighbours; level 50's are 45 (the only one measured).
    EXPECT_EQ(row[10].empty(), row[7] != "challenge");
    if (row[7] == "challenge") {
      // Row 3 is level 45 and column 9 its win percentage.
      EXPECT_DOUBLE_EQ(std::stod(row[10]), std::stod(levels[3][9]));
    }
  }
  EXPECT_GT(std::stoi(levels[3][6]), std::stoi(levels[1][6])) << "level 45 is taller than level 1";

  // The blocks cover the measured levels only: one block of two normal levels.
  auto blocks = readCsv(dir / "blocks.csv");
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0], (std::vector<std::string>{"first", "last", "normal_attempts", "normal_win_pct",
                                                 "normal_margin_pct", "challenge_win_pct", "challenge_ratio",
                                                 "challenge_50_pct", "shortest_median_s", "longest_median_s"}));
  ASSERT_EQ(blocks[1].size(), 10u);
  EXPECT_EQ(blocks[1][0], "1");
  EXPECT_EQ(blocks[1][1], "2");
  EXPECT_EQ(blocks[1][2], "2");
  const int won = std::stoi(levels[1][2]) + std::stoi(levels[2][2]);
  // Two attempts in the block, so each win is worth 50 points: one win gives 50, two give 100.
  EXPECT_DOUBLE_EQ(std::stod(blocks[1][3]), 50.0 * won);
  EXPECT_EQ(blocks[1][5], "") << "no challenge in levels 1-2";
  EXPECT_EQ(std::stod(blocks[1][8]), std::min(std::stod(levels[1][5]), std::stod(levels[2][5])));

  // The session starts from a new save: level 1 on, with the day's stamina, nothing to wait for yet.
  auto session = readCsv(dir / "session.csv");
  ASSERT_EQ(session.size(), 2u);
  EXPECT_EQ(session[0], (std::vector<std::string>{"session", "seed", "minutes", "games", "won", "died", "levels_won",
                                                  "last_level", "play_minutes", "wait_minutes"}));
  ASSERT_EQ(session[1].size(), 10u);
  EXPECT_EQ(session[1][0], "1");
  EXPECT_DOUBLE_EQ(std::stod(session[1][2]), 2.0);
  const int games = std::stoi(session[1][3]);
  EXPECT_GE(games, 2) << "two minutes are several short levels";
  // The session's end may cut the last game short, leaving it neither won nor died.
  EXPECT_GE(std::stoi(session[1][4]) + std::stoi(session[1][5]), games - 1) << "all but the last game ended";
  EXPECT_EQ(std::stoi(session[1][6]), std::stoi(session[1][4])) << "each win is a new level";
  // Three wins from a new save end on level 4; no win at all leaves it on level 1.
  EXPECT_EQ(std::stoi(session[1][7]), std::stoi(session[1][6]) + 1) << "it plays the level after the last won";
  const double play = std::stod(session[1][8]);
  EXPECT_GT(play, 0.5);
  EXPECT_LT(play, 2.0);
  EXPECT_DOUBLE_EQ(std::stod(session[1][9]), 0.0);

  for (const char* png : {"balance.png", "deep.png", "session.png"}) EXPECT_TRUE(isPng(dir / png)) << png;

  // Without the plotting library it stops before playing, naming the package to install.
  auto bare = runTool("RINGFALL_BALANCE_REEXEC=1", "python3 -S",
                      {"--levels", "1", "--out", dir / "bare", "--bin", RINGFALL_BIN});
  if (bare.exitCode == 0) GTEST_SKIP() << "matplotlib is found even without the site packages";
  EXPECT_NE(bare.output.find("python3-matplotlib"), std::string::npos) << bare.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "bare/balance.csv"));
}
