// Saves made by version 0.9.0 (tests/fixtures/saves/README.md): every later version loads them
// with nothing lost. Never remake these files; add new ones beside them instead.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::TempDir;
namespace fs = std::filesystem;

namespace {
// Every stored key with its kind and value, as text.
std::map<std::string, std::string> storedRows(const std::string& db) {
  std::map<std::string, std::string> rows;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
            std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))) + " " +
            reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return rows;
}
std::string valueOf(const std::string& row) { return row.substr(row.find(' ') + 1); }
std::string text(const nlohmann::json& j) { return j.is_string() ? j.get<std::string>() : j.dump(); }
}  // namespace

TEST(SaveFixtures, EverySaveOfEarlierVersionsLoadsWithNothingLost) {
  const fs::path fixtures = fs::path(RINGFALL_DATA).parent_path() / "tests" / "fixtures" / "saves";
  struct Case {
    std::string name;
    int level;  // what the dump must show, beyond the stored values
    int coins;
    std::string purchase;  // a granted purchase's key, or ""
  };
  const Case cases[] = {
      {"fresh", 0, 0, ""},
      {"played", 64, 25, ""},
      {"purchases", 64, 1025, "IapGranted:sandbox-63a37fd1f9c00504-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string store = dir / "prefs.db";
    fs::copy_file(fixtures / (c.name + ".db"), store);
    // The sandbox store's transactions: a purchase acknowledged then is not granted again.
    fs::copy_file(fixtures / (c.name + ".db.store.db"), store + ".store.db");
    const auto before = storedRows(store);
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.count("saveFormat"), 1u);
    if (!c.purchase.empty()) EXPECT_EQ(before.count(c.purchase), 1u);

    // The same day as the saves were made, so that no daily grant changes them.
    auto r = RunRingfall(
        {"--headless", "--frames", "30", "--clock", "2026-12-31T13:00:00", "--store", store, "--dump", dir / "d.json"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto after = storedRows(store);
    for (const auto& [key, row] : before) {
      // Stamped with the time of every start.
      if (key == "lastTime") continue;
      ASSERT_EQ(after.count(key), 1u) << key;
      EXPECT_EQ(after.at(key), row) << key;
    }

    // The game took them in: what its profile shows is what the save holds.
    const auto dump = testrun::ReadJson(dir / "d.json");
    EXPECT_EQ(dump["Base"]["currentLevel"], c.level);
    EXPECT_EQ(dump["Base"]["currentCoin"], c.coins);
    for (const auto& [key, value] : dump["Base"].items())
      if (key != "lastTime" && before.count(key)) EXPECT_EQ(text(value), valueOf(before.at(key))) << key;
  }
}
