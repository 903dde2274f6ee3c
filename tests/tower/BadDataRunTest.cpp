// Whole runs of the program on a damaged level table or store: they play on, log, and exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunProgram.h"
#include "tower/TowerController.h"

using testrun::RunRingfall;
using testrun::TempDir;

namespace {
// A copy of the shipped data folder with cells of one table replaced: {row, column, text}.
std::string DataWith(const TempDir& dir, const std::string& table,
                     const std::vector<std::tuple<int, std::string, std::string>>& cells) {
  // The copy lives inside the case's temporary folder, so the shipped tables stay untouched and
  // two cases never share an edited one.
  const std::string data = dir / "data";
  std::filesystem::copy(RINGFALL_DATA, data, std::filesystem::copy_options::recursive);
  std::ifstream in(data + "/" + table);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> row;
    std::stringstream ss(line);
    // The split is on bare commas, and a trailing empty cell gives no entry: "a,b," becomes two
    // cells. A column past the end of such a shortened row makes the at() below throw.
    for (std::string c; std::getline(ss, c, ',');) row.push_back(c);
    rows.push_back(row);
  }
  // Closed before the edited table is written back to this same path.
  in.close();
  for (const auto& [r, column, text] : cells) {
    // Row 0 is the header, so row 1 is the first row of data, the same numbering the expected
    // warnings use. A column name missing from the header yields the header's length as index,
    // which at() rejects for a row no longer than the header.
    const auto& header = rows.at(0);
    const size_t col = size_t(std::find(header.begin(), header.end(), column) - header.begin());
    rows.at(size_t(r)).at(col) = text;
  }
  std::string out;
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + row[i];
    out += "\n";
  }
  testrun::WriteFile(data + "/" + table, out);
  return data;
}

// A file that can't be opened reads as an empty string, so a run that wrote no log fails on its
// missing warnings.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

// Each case runs the program as a process of its own, then judges it by exit code, log and the
// dumped state.
TEST(BadDataRun, TheBotPlaysOnPastOversizedCellsAndStoredCounts) {
  struct Case {
    const char* what;
    std::vector<std::tuple<int, std::string, std::string>> cells;  // of GradeSet.csv
    std::vector<std::vector<std::string>> stored;
    std::vector<std::string> warned;
  } cases[] = {
      {"a layer count and a boost count",
       {{1, "degree1", "50000000"}, {1, "boost", "0#0#2000000000"}},
       {},
       {"[LevelBuilder] GradeSet.csv row 1, column degree1", "[LevelBuilder] GradeSet.csv row 1, column boost"}},
      {"a failure count", {}, {{"FailCount", "int", "2000000000"}}, {"[Base] stored \"FailCount\" 2000000000"}},
      {"a pumpkin count",
       {},
       {{"GotPumpinCount", "int", "-2000000000"}, {"currentLevel", "int", "4"}},
       {"[Base] stored \"GotPumpinCount\" -2000000000"}},
      {"a level", {}, {{"currentLevel", "int", "2147483647"}}, {"[Base] stored \"currentLevel\" 2147483647"}},
      {"the lowest level",
       {},
       {{"currentLevel", "int", "-2147483648"}},
       {"[Base] stored \"currentLevel\" -2147483648"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The store needs stamina for a level to be built at all, so the cases start with 5.
    std::vector<std::vector<std::string>> seed = {
        {"currentSpirit", "int", "5"}, {"isFirstPlay", "int", "0"}, testrun::CountedToday()};
    seed.insert(seed.end(), c.stored.begin(), c.stored.end());
    ASSERT_TRUE(testrun::Seed(dir / "s.db", seed));
    // A fixed clock and random seed make the 300 bot-played frames repeatable.
    std::vector<std::string> args = {"--headless", "--clock",       testrun::kClock, "--seed",      "3",
                                     "--autoplay", "--frames",      "300",           "--store",     dir / "s.db",
                                     "--log",      dir / "log.txt", "--dump",        dir / "d.json"};
    if (!c.cells.empty()) {
      args.push_back("--data");
      args.push_back(DataWith(dir, "GradeSet.csv", c.cells));
    }
    // A normal run takes a fraction of a second; the damage used to freeze or exhaust memory.
    auto r = RunRingfall(args, "timeout 30");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = ReadAll(dir / "log.txt");
    // The log has to name the damaged cell or key, not just show that something was wrong.
    for (const std::string& w : c.warned) EXPECT_NE(log.find(w), std::string::npos) << w << "\n" << log;
    auto dump = testrun::ReadJson(dir / "d.json");
    ASSERT_TRUE(dump.is_object());
    // Level 4 is short enough for the bot to win inside the run and wait on the next start.
    const bool wonLevel4 = c.stored.size() > 1 && dump["Base"]["currentLevel"].get<int>() == 5;
    // The pumpkin case is the sole one with two stored rows, which is what the size test above
    // picks out. It starts on level 4, so a dumped level of 5 means the bot won it.
    EXPECT_TRUE(dump["mc"]["stat"] == "PLAYING" || wonLevel4)
        << "the level was built and is being played: " << dump["mc"]["stat"];
    // Together the two bounds show that 2147483647 and -2147483648 were both brought into 0 …
    // kMaxLevel before play.
    EXPECT_LE(dump["Base"]["currentLevel"].get<int>(), Profile::kMaxLevel);
    EXPECT_GE(dump["Base"]["currentLevel"].get<int>(), 0);
    if (!wonLevel4) {
      EXPECT_GT(std::stoll(dump["texts"]["levelFrom"].get<std::string>()), 0);
    }
  }
}
