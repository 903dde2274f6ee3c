// Buying from the shop as a player would, through the program and its sandbox store; and a
// purchase killed at any moment is never lost nor granted twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::StoredValue;
using testrun::TempDir;

namespace {
std::vector<std::string> args(const TempDir& dir, const std::string& script) {
  return {"--headless", "--clock", testrun::kClock, "--store", dir / "s.db", "--script", script};
}

int stored(const TempDir& dir, const std::string& key) {
  auto v = StoredValue(dir / "s.db", key);
  return v ? std::stoi(*v) : 0;
}

// The purchase count of pack `nid` in the stored list.
int bought(const TempDir& dir, int nid) {
  auto list = StoredValue(dir / "s.db", "strShopData");
  if (!list) return 0;
  std::stringstream in(*list);
  std::string part;
  for (int i = 0; std::getline(in, part, ','); ++i)
    if (i == nid) return std::stoi(part);
  return 0;
}

// Transactions of the sandbox store that were paid for.
int paid(const TempDir& dir) {
  sqlite3* h = nullptr;
  int n = 0;
  if (sqlite3_open_v2((dir / "s.db.store.db").c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT count(*) FROM transactions WHERE state IN ('completed','acknowledged')", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return n;
}

const char* kBuyCoins =
    "wait 60\n"
    "tap ShopButton\n"
    "wait 2\n"
    "tap GiftItem11\n"  // 500 coins for real money
    "wait-for StoreBuy 600\n"
    "iap approve\n"
    "wait 180\n"
    "quit\n";
}  // namespace

TEST(PurchaseRun, CrownsBuyAPackOnlyWhenThereAreEnough) {
  for (int crowns : {3, 5}) {
    SCOPED_TRACE(crowns);
    TempDir dir;
    ASSERT_TRUE(testrun::Seed(
        dir / "s.db",
        {{"currentCrown", "int", std::to_string(crowns)}, {"currentCoin", "int", "0"}, testrun::CountedToday()}));
    testrun::WriteFile(dir / "run.txt",
                       "wait 3\ntap ShopButton\nwait 2\ntap GiftItem15\nwait 5\ntap GiftItem15\nwait 5\nquit\n");
    auto r = RunRingfall(args(dir, dir / "run.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // 500 coins for 5 crowns: a second tap finds too few left.
    EXPECT_EQ(stored(dir, "currentCrown"), crowns == 5 ? 0 : 3);
    EXPECT_EQ(stored(dir, "currentCoin"), crowns == 5 ? 500 : 0);
  }
}

TEST(PurchaseRun, ARealMoneyPackIsGrantedOnceAndNotAgainAtTheNextStart) {
  TempDir dir;
  ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentCoin", "int", "100"}, testrun::CountedToday()}));
  testrun::WriteFile(dir / "buy.txt", kBuyCoins);
  auto r = RunRingfall(args(dir, dir / "buy.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(stored(dir, "currentCoin"), 600);
  EXPECT_EQ(bought(dir, 11), 1);
  testrun::WriteFile(dir / "idle.txt", "wait 180\nquit\n");
  ASSERT_EQ(RunRingfall(args(dir, dir / "idle.txt")).exitCode, 0);
  EXPECT_EQ(stored(dir, "currentCoin"), 600);
  EXPECT_EQ(bought(dir, 11), 1);
}

// The skins sold alone for money: bought in the shop, owned and worn at once, and gone from the
// shop at the next launch, as a second purchase would buy nothing.
TEST(PurchaseRun, ASkinSoldForMoneyIsBoughtOnceAndWorn) {
  struct Case {
    const char* entry;
    int skin;
  } cases[] = {{"GiftItem20", 9}, {"GiftItem21", 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TempDir dir;
    ASSERT_TRUE(testrun::Seed(dir / "s.db", {testrun::CountedToday()}));
    testrun::WriteFile(dir / "buy.txt", std::string("wait 60\ntap ShopButton\nwait 2\ntap ") + c.entry +
                                            "\nwait-for StoreBuy 600\niap approve\nwait 180\nquit\n");
    auto r = RunRingfall(args(dir, dir / "buy.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(StoredValue(dir / "s.db", "strSkin").value_or("").substr(size_t(c.skin), 1), "1");
    EXPECT_EQ(stored(dir, "currentSkin"), c.skin);
    EXPECT_EQ(paid(dir), 1);
    testrun::WriteFile(dir / "look.txt", "wait 60\ntap ShopButton\nwait 2\ndump " + dir / "shop.json" + "\nquit\n");
    ASSERT_EQ(RunRingfall(args(dir, dir / "look.txt")).exitCode, 0);
    const auto shop = testrun::ReadJson(dir / "shop.json");
    ASSERT_TRUE(shop["shop"]["packs"].is_array());
    EXPECT_GT(shop["shop"]["packs"].size(), 10u);
    for (const auto& p : shop["shop"]["packs"]) EXPECT_NE(p["object"], c.entry) << "listed after it was bought";
    EXPECT_EQ(stored(dir, "currentSkin"), c.skin);
  }
}

// A purchase shows its result at once: the entry goes when the table says it may no longer be
// sold, a toast names the goods and goes by itself, and a skin bought is the one the skins page
// marks as worn (the page was built before the purchase).
TEST(PurchaseRun, APurchaseShowsWhatItGrantedAtOnce) {
  struct Case {
    const char* entry;
    bool store;  // paid through the store's sheet
    const char* toast;
    bool listedAfter;
    int worn;
  } cases[] = {
      {"GiftItem15", false, "You got: Coins \u00D7500", true, 0},
      {"GiftItem16", true, "You got: Coins \u00D71000  \u00B7  Diamond", false, 13},
      {"GiftItem19", true, "You got: No ads", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    TempDir dir;
    ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentCrown", "int", "5"}, testrun::CountedToday()}));
    testrun::WriteFile(dir / "buy.txt", std::string("wait 60\ntap SkinButton\nwait 10\ntap ShopTab\nwait 2\ntap ") +
                                            c.entry + "\n" + (c.store ? "wait-for StoreBuy 600\niap approve\n" : "") +
                                            "wait-for toast 600\nwait 1\ndump " + dir / "bought.json" +
                                            "\ntap SkinTab\nwait 200\ndump " + dir / "later.json" + "\nquit\n");
    auto r = RunRingfall(args(dir, dir / "buy.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto bought = testrun::ReadJson(dir / "bought.json"), later = testrun::ReadJson(dir / "later.json");
    ASSERT_TRUE(bought.is_object() && later.is_object());
    EXPECT_EQ(bought["texts"]["toastText"], c.toast);
    bool listed = false;
    for (const auto& p : bought["shop"]["packs"]) listed = listed || p["object"] == c.entry;
    EXPECT_EQ(listed, c.listedAfter);
    const auto& shownLater = later["shownObjects"];
    EXPECT_EQ(std::count(shownLater.begin(), shownLater.end(), "toast"), 0) << "gone without a tap";
    for (const auto& cell : later["skins"]["cells"])
      if (cell["id"] == 0 || cell["id"] == 13) {
        EXPECT_EQ(cell["choose"], cell["id"] == c.worn) << cell["id"];
      }
  }
}

// The wallet is shown where it is spent: the level and the coins on the main screen, coins and
// crowns in the shop's header, each following a purchase at once; a pack the player cannot pay
// takes nothing.
TEST(PurchaseRun, TheWalletIsShownOnTheMainScreenAndInTheShop) {
  TempDir dir;
  ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentLevel", "int", "6"},
                                           {"currentCoin", "int", "1234"},
                                           {"currentCrown", "int", "5"},
                                           testrun::CountedToday()}));
  const std::string open = "tap SkinButton\nwait 10\ntap ShopTab\nwait 2\n";
  testrun::WriteFile(dir / "buy.txt", "wait 60\ndump " + dir / "main.json\n" + open + "dump " + dir / "shop.json" +
                                          "\ntap GiftItem15\nwait 2\ndump " + dir / "bought.json" +
                                          "\ntap GiftItem15\nwait 2\ndump " + dir / "refused.json" +
                                          "\ntap ShopClose\nwait 10\ndump " + dir / "back.json\nquit\n");
  auto r = RunRingfall(args(dir, dir / "buy.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  struct Shown {
    const char* dump;
    std::vector<std::pair<const char*, const char*>> texts;
  } expected[] = {
      {"main.json", {{"mainLevelText", "Level 7"}, {"coinCount", "1234"}}},
      {"shop.json", {{"shopCoinCount", "1234"}, {"shopCrownCount", "5"}}},
      {"bought.json", {{"shopCoinCount", "1734"}, {"shopCrownCount", "0"}}},  // 500 coins for 5 crowns
      {"refused.json", {{"shopCoinCount", "1734"}, {"shopCrownCount", "0"}}},
      {"back.json", {{"mainLevelText", "Level 7"}, {"coinCount", "1734"}}},
  };
  for (const Shown& e : expected) {
    SCOPED_TRACE(e.dump);
    const auto d = testrun::ReadJson(dir / e.dump);
    ASSERT_TRUE(d.is_object());
    for (const auto& [name, text] : e.texts) EXPECT_EQ(d["texts"][name], text) << name;
  }
  EXPECT_EQ(stored(dir, "currentCoin"), 1734);
  EXPECT_EQ(stored(dir, "currentCrown"), 0);
}

TEST(PurchaseRun, AKillAtAnyMomentNeverLosesNorDoublesAPurchase) {
  // Kills are spread over the length of a whole run on this machine (sanitizer builds are slower).
  int runMs = 0;
  {
    TempDir dir;
    ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentCoin", "int", "100"}, testrun::CountedToday()}));
    testrun::WriteFile(dir / "buy.txt", kBuyCoins);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunRingfall(args(dir, dir / "buy.txt")).exitCode, 0);
    runMs =
        int(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
  }
  std::mt19937 rng(20261223);
  // Past the run's length too: a loaded machine slows later runs, and some must still get paid.
  std::uniform_int_distribution<int> whenMs(1, std::max(10, runMs * 3 / 2));
  int settled[2] = {0, 0};  // rounds that ended with the purchase unpaid or paid
  for (int round = 0; round < 24; ++round) {
    TempDir dir;
    ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentCoin", "int", "100"}, testrun::CountedToday()}));
    testrun::WriteFile(dir / "buy.txt", kBuyCoins);
    const int ms = whenMs(rng);
    RunRingfall(args(dir, dir / "buy.txt"), "timeout -s KILL " + std::to_string(ms / 1000.0));
    // The next start settles whatever the store had finished.
    testrun::WriteFile(dir / "idle.txt", "wait 180\nquit\n");
    ASSERT_EQ(RunRingfall(args(dir, dir / "idle.txt")).exitCode, 0);
    const int n = paid(dir);
    SCOPED_TRACE("killed after " + std::to_string(ms) + " ms; paid " + std::to_string(n));
    EXPECT_EQ(stored(dir, "currentCoin"), 100 + 500 * n);
    EXPECT_EQ(bought(dir, 11), n);
    ++settled[n > 0 ? 1 : 0];
  }
  EXPECT_GT(settled[0], 0) << "some kills came before the payment";
  EXPECT_GT(settled[1], 0) << "and some after it";
}
