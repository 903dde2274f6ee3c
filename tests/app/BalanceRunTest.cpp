// The balance report (tools/balance) on a short run: the columns it writes and the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/RunProgram.h"

using testrun::TempDir;

namespace {
std::string tool() { return (std::filesystem::path(RINGFALL_DATA).parent_path() / "tools" / "balance").string(); }

testrun::Result runTool(const std::string& env, const std::string& python, const std::vector<std::string>& args) {
  std::string cmd = env + " " + python + " " + testrun::Quote(tool());
  for (const auto& a : args) cmd += " " + testrun::Quote(a);
  testrun::Result r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}
}  // namespace

TEST(BalanceRun, TwoLevelsGiveOneRowEachUnderTheColumns) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 here";
  TempDir dir;
  auto r = runTool("", "python3",
                   {"--levels", "2", "--attempts", "1", "--jobs", "2", "--out", dir.path(), "--bin", RINGFALL_BIN,
                    "--data", RINGFALL_DATA});
  if (r.exitCode != 0 && r.output.find("python3-matplotlib") != std::string::npos) GTEST_SKIP() << r.output;
  ASSERT_EQ(r.exitCode, 0) << r.output;

  std::ifstream csv(dir / "balance.csv");
  std::string header;
  std::getline(csv, header);
  EXPECT_EQ(header, "level,attempts,wins,deaths,revives,median_play_time_s,layers");
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(csv, line);) {
    std::vector<std::string> cells;
    std::stringstream ss(line);
    for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
    rows.push_back(cells);
  }
  ASSERT_EQ(rows.size(), 2u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(rows[i].size(), 7u);
    EXPECT_EQ(rows[i][0], std::to_string(i + 1));
    EXPECT_EQ(rows[i][1], "1");
    EXPECT_EQ(std::stoi(rows[i][2]) + std::stoi(rows[i][3]), 1) << "the attempt was won or lost";
    EXPECT_GT(std::stod(rows[i][5]), 0.0) << "the play time";
    EXPECT_GT(std::stoi(rows[i][6]), 2) << "the layers";
  }
  std::ifstream png(dir / "balance.png", std::ios::binary);
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  // Without the plotting library it stops before playing, naming the package to install.
  auto bare = runTool("RINGFALL_BALANCE_REEXEC=1", "python3 -S",
                      {"--levels", "1", "--out", dir / "bare", "--bin", RINGFALL_BIN});
  if (bare.exitCode == 0) GTEST_SKIP() << "matplotlib is found even without the site packages";
  EXPECT_NE(bare.output.find("python3-matplotlib"), std::string::npos) << bare.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "bare/balance.csv"));
}
