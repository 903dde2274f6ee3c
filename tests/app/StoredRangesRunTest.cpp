// A save holding impossible values, played: every stored value the game reads comes back within
// its range with one warning, the repair is stored, and nothing overflows on the way (the
// sanitizer build stops the program at the first undefined step).
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::StoredValue;
using testrun::TempDir;

namespace {
using Check = std::function<bool(const std::string&)>;

// Accepts only text that is a number to its last character: "12x" parses as 12 but uses two of
// three characters, so it gives nothing. Empty text and numbers too big for long long make stoll
// throw, which also gives nothing.
std::optional<long long> whole(const std::string& s) {
  try {
    size_t used = 0;
    long long v = std::stoll(s, &used);
    if (used == s.size()) return v;
  } catch (...) {
  }
  return std::nullopt;
}
// Both ends are inclusive. The bounds are copied into the returned check, so it can be kept in a
// Key, and comparing as long long lets 2147483648 be read and refused instead of wrapping.
Check between(long long lo, long long hi) {
  return [lo, hi](const std::string& s) {
    auto v = whole(s);
    return v && *v >= lo && *v <= hi;
  };
}
const Check kCount = between(0, INT_MAX);
const Check kFlag = between(0, 1);
// The range is zero to one day, 86400 seconds. Text stod can't read or hold throws and fails, and
// a NaN fails both comparisons.
bool seconds(const std::string& s) {
  try {
    double v = std::stod(s);
    return v >= 0 && v <= 86400;
  } catch (...) {
    return false;
  }
}
// Wants exactly 20 comma-separated whole numbers from 0 to the given most. It stops at the 21st
// part or the first bad one: "99999999999,1,x" fails on its first part, above INT_MAX, and a short
// list fails on the final count.
Check listOf(long long most) {
  return [most](const std::string& s) {
    std::stringstream in(s);
    std::string part;
    int n = 0;
    while (std::getline(in, part, ','))
      if (++n > 20 || !between(0, most)(part)) return false;
    return n == 20;
  };
}
// Twenty characters, each 0 or 1, and the first must be 1: a repaired save still has to own skin
// 0.
bool skins(const std::string& s) {
  return s.size() == 20 && s.find_first_not_of("01") == std::string::npos && s[0] == '1';
}

// One bad value to seed: kind and value follow the key in a seeded row, and value stays text
// whatever its kind.
struct Value {
  const char* kind;
  const char* value;
  bool repaired = true;  // false: in range, but the code that adds to it must hold it there
};
// The check is run on the text found in the store after the game, not on the seeded value. The
// hostile list must not be empty, since the rounds index it up to size() - 1.
struct Key {
  const char* key;
  Check inRange;
  std::vector<Value> hostile;
};

// 2147483647 is a legal count, so no warning is expected for it; the danger is the next increment,
// which would overflow an int.
const std::vector<Value> kBadCounts = {
    {"int", "-2147483648"}, {"int", "-1"}, {"int", "2147483647", false}, {"string", "lots"}};
// The same values as for counts, but these keys have limits far below INT_MAX, so here the largest
// int must be repaired too.
const std::vector<Value> kBadLevels = {
    {"int", "-2147483648"}, {"int", "-1"}, {"int", "2147483647"}, {"string", "lots"}};
const std::vector<Value> kBadFlags = {{"int", "-1"}, {"int", "7"}, {"float", "0.5"}, {"string", "yes"}};
// The first list has the right length but negative entries, the second is short with an oversized
// and an unreadable part, and the third is not stored as a string at all.
const std::vector<Value> kBadLists = {{"string", "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1,-1"},
                                      {"string", "99999999999,1,x"},
                                      {"int", "3"}};

std::vector<Key> Keys() {
  std::vector<Key> keys;
  for (const char* k :
       {"currentSpirit", "currentCoin", "currentDiamond", "currentCrown", "revivemoney", "currentTickets", "bestScore",
        "sessionsCount", "loginDays", "rewardsTimes", "noadboxCount", "ReviveCount", "ReviveUseCount",
        "ADReviveUseCount", "BoostCount", "FlashCount", "GotPumpinCount", "currentDepth", "currentObjectLevel"})
    keys.push_back({k, kCount, kBadCounts});
  for (const char* k : {"currentLevel", "testSkinLevel"}) keys.push_back({k, between(0, 99999), kBadLevels});
  keys.push_back({"FailCount", between(0, 10000), kBadLevels});
  // The range matches the twenty flags of strSkin, so 20 is the first index past the end.
  keys.push_back({"currentSkin", between(0, 19), {{"int", "-3"}, {"int", "20"}, {"string", "x"}}});
  for (const char* k :
       {"vip", "NoAds", "inifiteRevive", "inifiteSpirite", "vibrateOn", "soundsOn", "musicOn", "isFirstPlay",
        "rewardsGot", "testedSkinStat", "crazyStat", "2018.11.8GiftUIHasShow", "2018.11.7GiftShowFlag",
        "2018.11.7GiftTimeOut", "2018.11.7GiftTimeOut_300", "2018.11.7GiftTimeOut_600"})
    keys.push_back({k, kFlag, kBadFlags});
  // The int 5 lies within the day but is stored as the wrong kind, and it too must bring a
  // warning.
  keys.push_back({"2018.11.7GiftTimePass",
                  seconds,
                  {{"float", "-1e308"}, {"float", "1e308"}, {"float", "-3"}, {"int", "5"}, {"string", "soon"}}});
  keys.push_back({"strShopData", listOf(INT_MAX), kBadLists});
  keys.push_back({"strMaterial", listOf(INT_MAX), kBadLists});
  keys.push_back({"strHellData", listOf(100), kBadLists});
  // In turn: a list where flags belong, too many flags, the right length with a bad first and last
  // character, and the wrong kind.
  keys.push_back({"strSkin",
                  skins,
                  {{"string", "-1,-1,-1,-1,-1,-1,-1,-1,-1,-1"},
                   {"string", "111111111111111111111111111111111111111111"},
                   {"string", "0000000000000000000x"},
                   {"int", "1"}}});
  // The stamps are their readers' to judge (a stamp that does not read counts as none): the run
  // only has to go through them.
  for (const char* k : {"startTime", "firstTime", "lastTime", "LastDieTime", "LastSpiritAddTime", "SignLoopDate",
                        "LoginSeeAdGetReward_Time", "7dayUIOpenTime"})
    keys.push_back({k,
                    [](const std::string&) { return true; },
                    {{"string", "2026#13#99#x#-1", false},
                     {"string", "9999-99-99   99:99:99", false},
                     {"string", "", false},
                     {"int", "-1", false},
                     {"float", "1e308", false}}});
  // Either empty or entries of two unsigned numbers and a date, parted by semicolons. The first
  // hostile value mixes a bad entry, with its minus sign, and a well-formed one.
  keys.push_back({"bestRuns",
                  [](const std::string& s) {
                    return std::regex_match(s, std::regex(R"((\d+,\d+,\d{4}-\d\d-\d\d(;\d+,\d+,\d{4}-\d\d-\d\d)*)?)"));
                  },
                  {{"string", "-5,3,2026-01-01;120,2,2026-03-01"}, {"string", "x"}, {"int", "4"}}});
  return keys;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Resumes one character after each match, so overlapping matches count separately: "aa" is found
// twice in "aaa".
size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
}  // namespace

// Round n seeds every key with its n-th hostile value (keys with fewer keep their last), lets the
// bot play what it can, and launches again on the same save.
TEST(StoredRangesRun, HostileStoredValuesComeBackInRangeOnceAndStayRepaired) {
  const std::vector<Key> keys = Keys();
  // Five rounds reach the end of the longest hostile lists. In round 4 a list of three values is
  // read at min(4, 2) = 2, its last.
  for (size_t round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // A new folder each round keeps one round's repaired store and logs out of the next.
    TempDir dir;
    std::vector<std::vector<std::string>> rows = {testrun::CountedToday()};
    for (const Key& k : keys) {
      const Value& v = k.hostile[std::min(round, k.hostile.size() - 1)];
      rows.push_back({k.key, v.kind, v.value});
    }
    ASSERT_TRUE(testrun::Seed(dir / "s.db", rows));
    auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "3", "--autoplay", "win", "--frames",
                          "600", "--store", dir / "s.db", "--log", dir / "first.log"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string first = readAll(dir / "first.log");
    for (const Key& k : keys) {
      SCOPED_TRACE(k.key);
      // The closing quote belongs to the search: without it, 2018.11.7GiftTimeOut would also count
      // the warnings for 2018.11.7GiftTimeOut_300 and _600.
      const std::string said = std::string("stored \"") + k.key + "\"";
      const bool repaired = k.hostile[std::min(round, k.hostile.size() - 1)].repaired;
      // Exactly one warning for a repaired value, even if the key is read many times, and none for
      // a value that was in range or is left to its reader.
      EXPECT_EQ(countOf(first, said), repaired ? 1u : 0u) << first;
      auto now = StoredValue(dir / "s.db", k.key);
      // A missing key is checked as empty text, which the number, list and flag checks refuse, so
      // a repair can't pass by just deleting the row.
      EXPECT_TRUE(k.inRange(now.value_or(""))) << now.value_or("(absent)");
    }
    r = RunRingfall({"--headless", "--clock", testrun::kClock, "--frames", "30", "--store", dir / "s.db", "--log",
                     dir / "second.log"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Searches for the warning's start without a key, so a warning about any stored value in the
    // second launch fails the test.
    EXPECT_EQ(countOf(readAll(dir / "second.log"), "stored \""), 0u) << "the repairs were stored";
  }
}

// A death and a restart: what they count must not pass the int's end on the way (the
// sanitizers catch an overflow), and the offer's clock, stored far below zero, once counted down
// to a cast beyond every integer and an offer that never ended.
TEST(StoredRangesRun, CountersAtTheirMostAndAnOfferClockFarBelowZeroThroughADeath) {
  TempDir dir;
  std::vector<std::vector<std::string>> rows = {testrun::CountedToday(),
                                                {"isFirstPlay", "int", "0"},
                                                {"currentLevel", "int", "20"},
                                                {"2018.11.8GiftUIHasShow", "int", "1"},
                                                {"2018.11.7GiftTimePass", "float", "-1e308"}};
  const char* counters[] = {"currentSpirit", "currentCoin",    "currentDiamond", "currentCrown", "revivemoney",
                            "bestScore",     "sessionsCount",  "loginDays",      "rewardsTimes", "ReviveCount",
                            "BoostCount",    "GotPumpinCount", "FlashCount",     "currentDepth", "currentObjectLevel"};
  // With each counter at INT_MAX, a single unguarded increment is already an overflow.
  for (const char* k : counters) rows.push_back({k, "int", "2147483647"});
  ASSERT_TRUE(testrun::Seed(dir / "s.db", rows));
  // Goes through a start, a death and a restart, since counters are added to at these points. The
  // long wait at the end gives the offer's clock frames to run in.
  testrun::WriteFile(dir / "run.txt",
                     "wait 3\n"
                     "tap StartButton\n"
                     "autoplay lose\n"
                     "wait-for restartBTN 1500\n"
                     "autoplay off\n"
                     "tap restartBTN\n"
                     "wait 60\n"
                     "ad close\n"
                     "wait 120\n"
                     "quit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "3", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* k : counters) {
    auto v = StoredValue(dir / "s.db", k);
    ASSERT_TRUE(v.has_value()) << k;
    // A counter that wrapped would be stored as a negative number and fail the lower bound.
    EXPECT_TRUE(kCount(*v)) << k << " " << *v;
  }
  EXPECT_EQ(StoredValue(dir / "s.db", "sessionsCount"), "2147483647") << "the restart counted, held at the end";
  EXPECT_EQ(StoredValue(dir / "s.db", "2018.11.7GiftShowFlag"), "1") << "the offer came up between games";
  auto pass = StoredValue(dir / "s.db", "2018.11.7GiftTimePass");
  ASSERT_TRUE(pass.has_value());
  EXPECT_TRUE(seconds(*pass)) << *pass;
  // Strictly above zero: a clock that was repaired to 0 but then stood still would pass the range
  // check and fail here.
  EXPECT_GT(std::stod(*pass), 0.0) << "and counted on from zero";
}
