// The program over a data folder with one file broken: data that cannot make a game stops the
// start with one line naming the file and what is wrong, before the save is touched; a table
// holding more than the game uses plays on what it can use, with one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::TempDir;
namespace fs = std::filesystem;

namespace {
// Reads in binary, so bytes that are not text come through unchanged. A file that cannot be opened
// gives an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fixed seed and the generator's standardised sequence give the same bytes in each run, so a
// failing case can be repeated. A shorter result is the beginning of a longer one.
std::string garbage(size_t n) {
  std::mt19937 random(7);
  std::string s(n, '\0');
  for (char& c : s) c = char(random() & 0xff);
  return s;
}

// A copy of the shipped data in dir/data.
std::string copyData(const TempDir& dir) {
  // Each run gets its own copy because the tests overwrite, resize and delete files in it; the
  // shipped folder is only read.
  const std::string data = dir / "data";
  fs::copy(RINGFALL_DATA, data, fs::copy_options::recursive);
  return data;
}

// Empty lines are dropped, so the size of the result is the number of lines that say something.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) lines.push_back(l);
  return lines;
}
}  // namespace

TEST(BrokenDataRun, DataThatCannotMakeAGameStopsTheStartWithOneLineNamingIt) {
  // Each case turns one shipped file into a broken one and names a piece of the message expected
  // for it. The loop below does the rest the same way for all: copy the data, rewrite the file,
  // start the program, and look at its exit code, its single line of output and the save's path.
  struct Case {
    const char* what;
    const char* file;
    std::function<std::string(const std::string&)> broken;  // the file's new text from the shipped one
    const char* says;
  } cases[] = {
      {"truncated templates", "layers.json", [](const std::string& t) { return t.substr(0, t.size() / 2); },
       "layers.json: not a JSON object"},
      {"garbage templates", "layers.json", [](const std::string&) { return garbage(4000); }, "layers.json: "},
      {"templates without lists", "layers.json", [](const std::string&) { return R"({"first": {}})"; },
       "layers.json: "},
      {"empty tuning", "variable.csv", [](const std::string&) { return ""; }, "variable.csv: cannot be read"},
      {"garbage tuning", "variable.csv", [](const std::string&) { return garbage(400); }, "variable.csv row 1"},
      {"a tuning value that is no number", "variable.csv",
       [](const std::string& t) {
         std::string s = t;
         const size_t at = s.find("RespiritTime,");
         // Replaces the row from its name up to, but not including, the newline, so the rows after
         // it keep their numbers. If the shipped table lost this row, replace would throw on the
         // npos position instead of testing unbroken data.
         s.replace(at, s.find('\n', at) - at, "RespiritTime,soon");
         return s;
       },
       "variable.csv row 2 (RespiritTime): \"soon\" is not a whole number"},
      {"a short tuning table", "variable.csv", [](const std::string& t) { return t.substr(0, t.find("ReviveRate")); },
       "variable.csv row 18"},
      {"empty levels", "GradeSet.csv", [](const std::string&) { return ""; }, "GradeSet.csv: cannot be read"},
      {"garbage levels", "GradeSet.csv", [](const std::string&) { return garbage(3000); },
       "GradeSet.csv line 1: no column \"degree1\""},
      {"too few levels", "GradeSet.csv", [](const std::string& t) { return t.substr(0, t.find("\n51,")); },
       "GradeSet.csv: 50 level rows"},
      {"a level without layers", "GradeSet.csv",
       [](const std::string& t) {
         std::string s = t;
         // The leading newline ties the match to the start of level 2's row, so a row such as
         // "12,,16,2," is not taken for it. The 9 is the length of the text searched for, newline
         // included; both 16 and 2 become 0. Changing that row in the shipped table means changing
         // this text too.
         s.replace(s.find("\n2,,16,2,"), 9, "\n2,,0,0,");
         return s;
       },
       "GradeSet.csv row 2: no layers"},
      {"empty skins", "skin.csv", [](const std::string&) { return ""; }, "skin.csv: cannot be read"},
      {"garbage skins", "skin.csv", [](const std::string&) { return garbage(900); }, "skin.csv line 1: no column"},
      {"empty texts", "Localization.csv", [](const std::string&) { return ""; }, "Localization.csv line 1"},
      {"garbage texts", "Localization.csv", [](const std::string&) { return garbage(9000); },
       "Localization.csv line 1: not the languages' header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string data = copyData(dir);
    const std::string path = data + "/" + c.file;
    const std::string text = c.broken(readAll(path));
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    auto r = RunRingfall({"--headless", "--frames", "30", "--data", data, "--store", dir / "s.db"});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    const std::vector<std::string> lines = linesOf(r.output);
    ASSERT_EQ(lines.size(), 1u) << r.output;
    // rfind with position 0 can match only at the start, which makes this a prefix test: the line
    // must begin with the program's name and the data folder.
    EXPECT_EQ(lines[0].rfind("ringfall: " + data + "/", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_FALSE(fs::exists(dir / "s.db")) << "the save is not opened";
  }
}

TEST(BrokenDataRun, AMissingOrHugeFileStopsTheStartUnread) {
  for (const char* file : {"skin.csv", "layers.json", "Localization.csv", "GradeSet.csv", "variable.csv"}) {
    SCOPED_TRACE(file);
    TempDir dir;
    const std::string data = copyData(dir);
    fs::remove(data + "/" + file);
    auto r = RunRingfall({"--headless", "--frames", "30", "--data", data, "--store", dir / "s.db"});
    EXPECT_EQ(r.exitCode, 2);
    // The whole output is compared, so a second message or a different wording fails here.
    EXPECT_EQ(r.output, "ringfall: " + data + "/" + file + ": missing\n");
  }
  for (const char* file : {"skin.csv", "giftshop.csv", "layers.json", "themes.json", "activity7day.csv"}) {
    SCOPED_TRACE(file);
    TempDir dir;
    const std::string data = copyData(dir);
    fs::resize_file(data + "/" + file, 47'000'000);  // sparse: its size is all that is read
    auto r = RunRingfall({"--headless", "--frames", "30", "--data", data, "--store", dir / "s.db"});
    EXPECT_EQ(r.exitCode, 2);
    // Only the beginning is compared: the limit that follows "more than the" is left open, so it
    // may differ from file to file.
    EXPECT_EQ(r.output.rfind("ringfall: " + data + "/" + file + ": 47000000 bytes, more than the ", 0), 0u) << r.output;
  }
}

TEST(BrokenDataRun, TablesLongerThanTheGameUsesPlayOnTheirFirstRowsWithOneWarning) {
  TempDir dir;
  const std::string data = copyData(dir);
  std::string skins = readAll(data + "/skin.csv"), packs = readAll(data + "/giftshop.csv");
  // Cuts out the row with its own closing newline. With "\n3," found at 100 and the next newline
  // at 130, it takes 30 characters from 101, the last of them the newline at 130, so copies can be
  // appended one after another.
  const std::string skinRow =
      skins.substr(skins.find("\n3,") + 1, skins.find('\n', skins.find("\n3,") + 1) - skins.find("\n3,"));
  const std::string packRow =
      packs.substr(packs.find("\n2,") + 1, packs.find('\n', packs.find("\n2,") + 1) - packs.find("\n2,"));
  // 500 copies take both tables far past the 21 skins and 64 packs named in the warnings below.
  for (int i = 0; i < 500; ++i) skins += skinRow, packs += packRow;
  std::ofstream(data + "/skin.csv", std::ios::trunc) << skins;
  std::ofstream(data + "/giftshop.csv", std::ios::trunc) << packs;
  // Opens both the skin page and the shop, so the overlong tables are put to use and not just
  // loaded.
  testrun::WriteFile(dir / "run.txt", "wait 3\ntap SkinButton\nwait 5\ndump " + dir / "skins.json" +
                                          "\ntap SkinClose\nwait 2\ntap ShopButton\nwait 5\ndump " + dir / "shop.json" +
                                          "\nquit\n");
  ASSERT_TRUE(testrun::Seed(dir / "s.db", {testrun::CountedToday(), {"isFirstPlay", "int", "0"}}));
  auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--data", data, "--store", dir / "s.db", "--script",
                        dir / "run.txt", "--log", dir / "log.txt"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string log = readAll(dir / "log.txt");
  // Counts each place the text occurs in the log. Comparing with exactly 1 catches a warning that
  // is missing as well as one repeated for every surplus row.
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("skin.csv: rows past the first 21"), 1u) << log;
  EXPECT_EQ(count("the gift table \"giftshop.csv\" holds more than the 64 packs"), 1u) << log;
  const auto page = testrun::ReadJson(dir / "skins.json");
  ASSERT_TRUE(page.is_object());
  // The page shows the same 21 rows that the warning says are kept.
  EXPECT_EQ(page["skins"]["cells"].size(), 21u);
}

TEST(BrokenDataRun, ABrokenOrMissingScorePlaysOnWithWhatItCouldRead) {
  // Here spoil both damages the score in place and returns the log text to look for, since the
  // line number in it depends on the file.
  struct Case {
    const char* what;
    std::function<std::string(const std::string& score)> spoil;  // what the log then says
    std::vector<std::string> tracks;
  } cases[] = {
      {"a bad line",
       [](const std::string& s) {
         const std::string text = readAll(s);
         const size_t lines = size_t(std::count(text.begin(), text.end(), '\n'));
         std::ofstream(s, std::ios::app) << "part lead 1 H4\n";
         return "data/music.txt line " + std::to_string(lines + 1) + ": 'H4' is not a note";
       },
       {"menu", "play"}},
      {"missing",
       [](const std::string& s) {
         fs::remove(s);
         return std::string("data/music.txt is missing");
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string data = copyData(dir);
    // Has to come before the run, which reads the score from this copy.
    const std::string says = c.spoil(data + "/music.txt");
    auto r = RunRingfall({"--headless", "--frames", "10", "--data", data, "--store", dir / "s.db", "--dump",
                          dir / "d.json", "--log", dir / "log.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(readAll(dir / "log.txt").find(says), std::string::npos) << readAll(dir / "log.txt");
    const auto dump = testrun::ReadJson(dir / "d.json");
    // The bad line is the last, so the tracks before it are still there; without the file the list
    // is empty. In both cases the menu's music is still asked for.
    EXPECT_EQ(dump["music"]["tracks"].get<std::vector<std::string>>(), c.tracks);
    EXPECT_EQ(dump["music"]["asked"], "menu");
  }
}
