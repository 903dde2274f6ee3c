// What a player can quote in a report: the version, the log the game keeps, and the help's truth.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/Options.h"
#include "config/Localization.h"
#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::TempDir;

namespace {
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }
std::string versionFile() {
  std::string v = firstLine(readFile(std::string(RINGFALL_DATA) + "/../VERSION"));
  while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.pop_back();
  return v;
}
unsigned modeOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}
}  // namespace

TEST(Version, TheProgramTheLogAndTheDumpTellTheVersionFile) {
  const std::string version = versionFile();
  ASSERT_FALSE(version.empty());
  auto r = RunRingfall({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  const std::string line = firstLine(r.output);
  // The commit only when built from a checkout.
  EXPECT_TRUE(std::regex_match(
      line, std::regex("ringfall " + std::regex_replace(version, std::regex("\\."), "\\.") + "( \\([0-9a-f]{7,}\\))?")))
      << r.output;
  EXPECT_EQ(r.output, line + "\n");

  TempDir dir;
  auto run = RunRingfall(
      {"--headless", "--frames", "30", "--store", dir / "s.db", "--log", dir / "run.log", "--dump", dir / "d.json"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(firstLine(readFile(dir / "run.log")), line);
  EXPECT_EQ(testrun::ReadJson(dir / "d.json")["version"], version);
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "saveFormat"), "1");
}

TEST(Version, WithoutLogTheGameKeepsAPrivateLogInTheStateFolder) {
  const std::string header = firstLine(RunRingfall({"--version"}).output);
  struct Case {
    std::string env;     // relative to the run's folder, which is $HOME
    std::string folder;  // where the log lands
  };
  const Case cases[] = {
      {"XDG_STATE_HOME=@/state", "state/ringfall"},
      {"", ".local/state/ringfall"},
      // The base directory specification ignores a relative path.
      {"XDG_STATE_HOME=relative", ".local/state/ringfall"},
  };
  for (const Case& c : cases) {
    TempDir home;
    const std::string env =
        "HOME=" + testrun::Quote(home.path()) + " " + std::regex_replace(c.env, std::regex("@"), home.path());
    const std::string folder = home / c.folder;
    for (int run = 0; run < 2; ++run) {
      auto r = RunRingfall({"--headless", "--frames", "10", "--store", home / "s.db"}, env);
      ASSERT_EQ(r.exitCode, 0) << c.env << "\n" << r.output;
    }
    const std::string log = readFile(folder + "/ringfall.log");
    // Each run appends, beginning with the version line.
    EXPECT_EQ(firstLine(log), header) << c.env;
    EXPECT_NE(log.find("\n" + header + "\n"), std::string::npos) << c.env << log;
    EXPECT_EQ(modeOf(folder), 0700u) << c.env;
    EXPECT_EQ(modeOf(folder + "/ringfall.log"), 0600u) << c.env;
  }

  // A full log is put aside whole when the next run begins; --log writes elsewhere and leaves it be.
  TempDir home;
  const std::string env = "HOME=" + testrun::Quote(home.path());
  std::filesystem::create_directories(home / ".local/state/ringfall");
  const std::string full = std::string(1 << 20, 'x') + "\n";
  testrun::WriteFile(home / ".local/state/ringfall/ringfall.log", full);
  ASSERT_EQ(RunRingfall({"--headless", "--frames", "10", "--store", home / "s.db"}, env).exitCode, 0);
  EXPECT_EQ(readFile(home / ".local/state/ringfall/ringfall.log.1"), full);
  const std::string fresh = readFile(home / ".local/state/ringfall/ringfall.log");
  EXPECT_EQ(firstLine(fresh), header);
  ASSERT_EQ(
      RunRingfall({"--headless", "--frames", "10", "--store", home / "s.db", "--log", home / "own.log"}, env).exitCode,
      0);
  EXPECT_EQ(readFile(home / ".local/state/ringfall/ringfall.log"), fresh);
  EXPECT_EQ(firstLine(readFile(home / "own.log")), header);
}

// --help names the game's languages, each once, and no other.
TEST(Version, TheHelpListsTheNineLanguages) {
  const std::string help = OptionsHelp();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(help, m, std::regex("system language: ([^(]*)\\(")));
  std::set<int> columns;
  int codes = 0;
  const std::string list = m[1];
  const std::regex word("[A-Za-z][A-Za-z-]*");
  for (std::sregex_iterator it(list.begin(), list.end(), word), end; it != end; ++it) {
    if (it->str() == "or") continue;
    ++codes;
    columns.insert(Localization::LanguageColumn(it->str()));
  }
  // The texts have a column for each: the header's cells after the key's.
  const std::string header = firstLine(readFile(std::string(RINGFALL_DATA) + "/Localization.csv"));
  const int languages = int(std::count(header.begin(), header.end(), ','));
  EXPECT_EQ(languages, 9);
  EXPECT_EQ(codes, languages) << list;
  EXPECT_EQ(int(columns.size()), languages) << list;
  EXPECT_EQ(*columns.begin(), 0);
  EXPECT_EQ(*columns.rbegin(), languages - 1);
}
