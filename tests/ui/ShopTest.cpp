// The shop: which packs a page lists, what a pack entry shows and what a purchase takes and
// gives, the time-limited offer, and in-app purchases through the sandbox store.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "ball/BallController.h"
#include "config/Config.h"
#include "config/CsvTable.h"
#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/services/SandboxStore.h"
#include "platform/services/StoreSettings.h"
#include "services/PurchaseManager.h"
#include "support/GameSceneFixture.h"
#include "support/RunProgram.h"
#include "tower/TowerController.h"
#include "ui/GiftPackCell.h"
#include "ui/GiftPackTable.h"
#include "ui/LimitedOfferTimer.h"
#include "ui/ShopPage.h"
#include "ui/ShopPageSwitcher.h"
#include "ui/SkinsPage.h"
#include "ui/UiController.h"

using engine::Prefs;
namespace store = engine::services;

namespace {
GiftPack pack(int nid, int type, std::map<GoodsKind, int> goods, GiftPackPrice money = {}) {
  GiftPack c;
  c.id = nid;
  c.shopType = type;
  c.item.amounts = std::move(goods);
  c.money = money;
  c.version = 130;
  return c;
}

class ShopTest : public GameSceneFixture {
 protected:
  void Prepare() override {
    GameSceneFixture::Prepare();
    store::SandboxStore::Shutdown();
  }
  void Finish() override {
    store::SandboxStore::Shutdown();
    GameSceneFixture::Finish();
  }
  // An entry on the shop page filled with a pack.
  GiftPackCell* entry(const GiftPack& c) {
    engine::GameObject* e = engine::World::Current().Instantiate(
        GiftPackTable::instance()->entryTemplate, UiController::Instance()->giftShop->FindChild("background/layout"));
    e->SetActive(true);
    auto* item = e->GetComponent<GiftPackCell>();
    item->Set(c);
    return item;
  }
  static std::string text(engine::GameObject* g) { return g->GetComponent<engine::Text>()->text; }
  static std::vector<int> listed() {
    std::vector<int> ids;
    for (engine::GameObject* e : UiController::Instance()->giftShop->FindChild("background/layout")->children())
      if (!e->pendingDestroy()) ids.push_back(e->GetComponent<GiftPackCell>()->pack().id);
    return ids;
  }
};
}  // namespace

TEST_F(ShopTest, APageListsItsShopTypeAndHidesWhatMayNotBeSold) {
  ASSERT_TRUE(LoadGameScene());
  ShopPageSwitcher* pages = UiController::Instance()->shopPages.get();
  ASSERT_NE(pages, nullptr);
  // The shipped table: type 1 has a video pack (0), three coin packs and endless stamina (4).
  pages->ShowShop(1);
  Frames(1);
  EXPECT_EQ(listed(), (std::vector<int>{0, 1, 2, 3, 4}));
  pages->ShowShop(ShopPage::kEveryPack);
  Frames(1);
  const std::vector<int> every = listed();
  EXPECT_EQ(std::count(every.begin(), every.end(), 0), 0) << "no video packs on the whole list";
  EXPECT_EQ(std::count(every.begin(), every.end(), 17), 0) << "version 120 is never listed";
  EXPECT_EQ(std::count(every.begin(), every.end(), 19), 1) << "no ads is for sale";
  // Bought out or owned: gone the next time the page is built.
  Profile::Current().AddShopCount(12, 1);
  Profile::Current().Set("NoAds", 1);
  pages->ShowShop(ShopPage::kEveryPack);
  Frames(1);
  const std::vector<int> later = listed();
  EXPECT_EQ(std::count(later.begin(), later.end(), 12), 0);
  EXPECT_EQ(std::count(later.begin(), later.end(), 19), 0);
  Profile::Current().Set("NoAds", 0);

  struct Case {
    int type, packType, version, limit, bought, videos;
    bool listed;
  } cases[] = {{2, 2, 121, 0, 0, 1, true},   {2, 2, 120, 0, 0, 0, false}, {-1, 2, 121, 0, 0, 1, false},
               {-1, 4, 121, 0, 0, 0, false}, {3, 3, 121, 2, 1, 0, true},  {3, 3, 121, 2, 2, 0, false}};
  for (const Case& c : cases) {
    Profile::Current().shopCounts[5] = c.bought;
    EXPECT_EQ(ShopPage::Listed(c.type, c.packType, c.version, c.limit, 5, c.videos), c.listed)
        << c.type << " " << c.packType << " " << c.version << " " << c.limit << " " << c.bought;
  }
  Profile::Current().shopCounts[5] = 0;
}

TEST_F(ShopTest, AnEntryShowsItsPriceGoodsAndTakesOnlyWhatThePlayerHas) {
  ASSERT_TRUE(LoadGameScene());
  UiController::Instance()->shopPages->ShowShop(3);  // shown, so that its entries move
  Frames(1);
  // 100 coins for 5 crowns, with 3 crowns and then with 5.
  GiftPackCell* crowns = entry(pack(15, 3, {{GoodsKind::Coin, 100}}, {0, 0, 0, 5, 0}));
  EXPECT_EQ(text(crowns->gameObject()->FindChild("money")), "5");
  EXPECT_EQ(text(crowns->gameObject()->FindChild("count")), "x100");
  Profile::Current().Set("crown", 3);
  Profile::Current().Set("coin", 0);
  Frames(1);
  const engine::Vec3 rest = crowns->gameObject()->localPosition();
  auto* refusal = UiController::Instance()->refusalSound->GetComponent<engine::AudioSource>();
  crowns->Buy();
  EXPECT_EQ(Profile::Current().currentCrown, 3);
  EXPECT_EQ(Profile::Current().currentCoin, 0);
  EXPECT_FALSE(UiController::Shown(UiController::Instance()->messagePanel)) << "no box to tap away";
  // The refusal is seen and heard: the entry shakes and comes back to rest, a sound plays.
  EXPECT_EQ(refusal->playCount(), 1);
  Frames(5);
  EXPECT_NE(crowns->gameObject()->localPosition().x, rest.x) << "the entry shakes";
  Frames(60);
  EXPECT_EQ(crowns->gameObject()->localPosition().x, rest.x) << "and settles where it was";
  Profile::Current().Set("crown", 5);
  crowns->Buy();
  EXPECT_EQ(Profile::Current().currentCrown, 0);
  EXPECT_EQ(Profile::Current().currentCoin, 100);

  // Two kinds: no count, the icon of the first in column order.
  GiftPackCell* mixed = entry(pack(12, 3, {{GoodsKind::ReviveMoney, 10}, {GoodsKind::Coin, 2000}}, {1.99f}));
  EXPECT_EQ(text(mixed->gameObject()->FindChild("count")), "");
  EXPECT_EQ(text(mixed->gameObject()->FindChild("money")), "$1.99");
  engine::GameObject* icons = mixed->gameObject()->FindChild("itemIcon");
  ASSERT_EQ(icons->childCount(), 1);
  EXPECT_EQ(icons->GetChild(0)->GetComponent<engine::Image>()->sprite, "icon_coin");

  // "skin" 1 is skin id 0: no icon (index -1), but it is granted and worn.
  Profile::Current().SetSkinOwned(0, false);
  GiftPackCell* skin = entry(pack(16, 3, {{GoodsKind::Skin, 1}}));
  EXPECT_EQ(skin->gameObject()->FindChild("itemIcon")->childCount(), 0);
  EXPECT_EQ(text(skin->gameObject()->FindChild("count")), "") << "a skin's amount is its id, not a count";
  skin->Buy();  // no price at all: free
  EXPECT_TRUE(Profile::Current().OwnsSkin(0));
  EXPECT_EQ(Profile::Current().currentSkin, 0);

  // Paid in stamina.
  Profile::Current().Set("spirit", 6);
  entry(pack(9, 2, {{GoodsKind::ReviveMoney, 3}}, {0, 0, 0, 0, 5}))->Buy();
  EXPECT_EQ(Profile::Current().stamina, 1);
}

// Every skin the skins page offers for money is sold by one store product at that price: a
// lasting one, listed in the shop, with the same price in the store's catalogue.
TEST_F(ShopTest, EverySkinOfferedForMoneyHasOneProductAtItsPrice) {
  GiftPackTable table;
  table.Load();
  const nlohmann::json catalogue = testrun::ReadJson(std::string(RINGFALL_DATA) + "/store.json")["store"]["products"];
  CsvTable& skins = Config::skinTable();
  int offered = 0;
  for (int r = 1; r <= skins.length; ++r) {
    const int id = skins.getInt(r, "skinid");
    const double cash = std::stod(skins.getString(r, "cash"));
    if (id < 0 || cash <= 0) continue;
    SCOPED_TRACE("skin " + std::to_string(id));
    ++offered;
    std::vector<const GiftPack*> selling;
    for (const GiftPack& p : table.packs) {
      auto skin = p.item.amounts.find(GoodsKind::Skin);
      if (skin != p.item.amounts.end() && skin->second == id + 1 && std::abs(p.money.money - cash) < 0.005 &&
          !p.productId().empty())
        selling.push_back(&p);
    }
    ASSERT_EQ(selling.size(), 1u);
    const GiftPack& p = *selling[0];
    EXPECT_NE(p.storeSubtype, 0) << "a skin is owned once: not a consumable";
    EXPECT_TRUE(ShopPage::Listed(ShopPage::kEveryPack, p.shopType, p.version, p.limit, p.id, p.money.videos));
    ASSERT_TRUE(catalogue.contains(p.productId()));
    EXPECT_EQ(catalogue[p.productId()]["price"], "$" + SkinsPage::Price(cash));
  }
  EXPECT_EQ(offered, 3) << "skins 9, 13 and 16";
}

// The game is killed the moment the price is taken, before the goods come: the save file then
// holds both or neither.
TEST_F(ShopTest, AKillBetweenThePriceAndTheGoodsLeavesTheSaveFileWhole) {
  testrun::TempDir dir;
  const std::string path = dir / "s.db";
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (!Prefs::Open(path)) _exit(1);
    Prefs::SetInt("currentCrown", 5);
    Prefs::SetInt("currentCoin", 0);
    if (!LoadGameScene()) _exit(2);
    struct KillOnceThePriceIsTaken : ProfileListener {
      void CountersChanged() override {
        if (Profile::Current().currentCrown == 0) kill(getpid(), SIGKILL);
      }
    } killer;
    GiftPackCell* crowns = entry(pack(15, 3, {{GoodsKind::Coin, 500}}, {0, 0, 0, 5, 0}));
    Profile::Current().listener = &killer;
    crowns->Buy();
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  const auto crowns = testrun::StoredValue(path, "currentCrown"), coins = testrun::StoredValue(path, "currentCoin");
  ASSERT_TRUE(crowns && coins);
  EXPECT_TRUE((*crowns == "5" && *coins == "0") || (*crowns == "0" && *coins == "500"))
      << "crowns " << *crowns << ", coins " << *coins;
}

TEST_F(ShopTest, TheOffersCountdownRunsAcrossLaunchesAndEndsForGood) {
  Prefs::SetInt("2018.11.8GiftUIHasShow", 1);
  Prefs::SetFloat(LimitedOfferTimer::kTimePass, 880.0f);
  ASSERT_TRUE(LoadGameScene());
  engine::GameObject* offer = engine::World::Current().Find("GiftOffer", true);
  ASSERT_NE(offer, nullptr);
  ASSERT_TRUE(LoadGameScene());  // back on the main screen after a game
  offer = engine::World::Current().Find("GiftOffer", true);
  EXPECT_TRUE(offer->activeSelf()) << "it comes up by itself on the main screen between games";
  auto* countdown = offer->GetComponent<LimitedOfferTimer>();
  Frames(60);
  EXPECT_NEAR(Prefs::GetFloat(LimitedOfferTimer::kTimePass), 881.0f, 0.1f) << "stored as it runs";
  EXPECT_EQ(text(countdown->timeLeft.get()),
            LimitedOfferTimer::TimeSpan((long long)(900.0f - Prefs::GetFloat(LimitedOfferTimer::kTimePass))));
  EXPECT_EQ(Prefs::GetInt("2018.11.7GiftTimeOut_600"), 1);
  // Part of the main screen though drawn over it: it goes with it, and its time stops.
  UiController* ui = UiController::Instance();
  UiController::Show(ui->mainScreen, false);
  Frames(1);
  const float hidden = Prefs::GetFloat(LimitedOfferTimer::kTimePass);
  Frames(60);
  EXPECT_FALSE(offer->activeInHierarchy());
  EXPECT_EQ(Prefs::GetFloat(LimitedOfferTimer::kTimePass), hidden);
  UiController::Show(ui->mainScreen, true);
  Frames(1);
  EXPECT_TRUE(offer->activeInHierarchy());
  Frames(20 * 60);
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_EQ(Prefs::GetInt("2018.11.7GiftTimeOut"), 1);
  // The next launch offers it no more.
  ASSERT_TRUE(LoadGameScene());
  EXPECT_FALSE(engine::World::Current().Find("GiftOffer", true)->activeSelf());
  EXPECT_FALSE(engine::World::Current().Find("GiftOfferButton", true)->activeSelf());

  // A launch after one of its packs was bought: over too.
  Prefs::SetFloat(LimitedOfferTimer::kTimePass, 10.0f);
  Prefs::SetInt("2018.11.7GiftTimeOut", 0);
  Prefs::SetInt("2018.11.7GiftShowFlag", 0);
  Profile::Current().AddShopCount(18, 1);
  ASSERT_TRUE(LoadGameScene());
  Frames(2);
  EXPECT_FALSE(engine::World::Current().Find("GiftOffer", true)->activeSelf());
  EXPECT_EQ(Prefs::GetInt("2018.11.7GiftTimeOut"), 1);
}

// The countdown runs every frame, but the save takes it about once a second: no frame waits on
// the disk for it, and a kill loses at most that second.
TEST_F(ShopTest, TheOffersCountdownReachesTheSaveAboutOnceASecond) {
  testrun::TempDir dir;
  const std::string save = dir / "save.db";
  ASSERT_TRUE(Prefs::Open(save));
  Prefs::SetInt("2018.11.8GiftUIHasShow", 1);
  Prefs::SetFloat(LimitedOfferTimer::kTimePass, 100.0f);
  ASSERT_TRUE(LoadGameScene());
  ASSERT_TRUE(LoadGameScene());  // between games: it comes up
  ASSERT_TRUE(engine::World::Current().Find("GiftOffer", true)->activeSelf());
  auto stored = [&save] { return std::stof(testrun::StoredValue(save, LimitedOfferTimer::kTimePass).value_or("-1")); };
  int writes = 0;
  float last = stored();
  for (int frame = 0; frame < 180; ++frame) {
    Frames(1);
    const float inFile = stored();
    writes += inFile != last;
    last = inFile;
    EXPECT_LE(Prefs::GetFloat(LimitedOfferTimer::kTimePass) - inFile, 1.0f + 1.0f / 60.0f) << "frame " << frame;
  }
  EXPECT_GE(writes, 2);
  EXPECT_LE(writes, 4) << "three seconds of countdown";
  const float shown = Prefs::GetFloat(LimitedOfferTimer::kTimePass);
  Prefs::Close();
  EXPECT_EQ(stored(), shown) << "closing saves the last of it";
}

TEST_F(ShopTest, PurchasesGoThroughTheStoreAndAreGrantedOnceWithTheirRecord) {
  testrun::TempDir dir;
  ASSERT_TRUE(Prefs::Open(dir / "save.db"));
  ASSERT_TRUE(store::SandboxStore::Open(dir / "save.db.store.db"));
  Prefs::SetString("lastrewards", TimeFormats::ProfileStampNow());
  Prefs::SetInt("isFirstPlay", 0);
  ASSERT_TRUE(LoadGameScene());
  PurchaseManager* iap = PurchaseManager::instance();
  ASSERT_NE(iap, nullptr);
  // Before the store answered.
  GameLog::screenLines.clear();
  iap->BuyProduct("com.ringfall.coins_500");
  EXPECT_EQ(GameLog::screenLines.back(), "BuyProductID FAIL. Not initialized.");
  for (int i = 0; i < 120 && !PurchaseManager::IsInitialized(); ++i) {
    Frames(1);
    store::SandboxStore::WaitIdle();
  }
  ASSERT_TRUE(PurchaseManager::IsInitialized());
  // Every pack with a product id is registered, trimmed; the rest are not.
  std::vector<std::string> ids;
  for (const store::Product& p : store::SandboxStore::Products()) ids.push_back(p.id);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "com.ringfall.infinite_stamina"), 1) << "blanks around it are trimmed";
  EXPECT_EQ(ids.size(), 11u);

  // A consumable bought twice in a row: two purchases, each granted once.
  Profile::Current().Set("coin", 0);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    iap->BuyProduct("com.ringfall.coins_500");
    Frames(1);
    ASSERT_TRUE(store::SandboxStore::Buy());
    for (int i = 0; i < 120 && store::SandboxStore::Sheet(); ++i) {
      Frames(1);
      store::SandboxStore::WaitIdle();
    }
    Frames(2);
    EXPECT_EQ(Profile::Current().currentCoin, 500 * round);
    EXPECT_EQ(Profile::Current().shopCounts[11], round);
  }
  std::vector<store::StoreTransaction> done = store::SandboxStore::Transactions();
  ASSERT_EQ(done.size(), 2u);
  for (const auto& t : done) {
    EXPECT_EQ(t.state, store::TransactionState::Acknowledged);
    EXPECT_EQ(Prefs::GetInt(PurchaseManager::kGrantedKey + t.id), 1) << "the record goes with the goods";
  }
  // Delivered again (as after a kill before the acknowledgement): not granted twice.
  store::PurchaseEventArgs again;
  again.purchasedProduct.id = "com.ringfall.coins_500";
  again.purchasedProduct.transactionId = done[0].id;
  EXPECT_EQ(PurchaseManager::ProcessPurchase(again), store::PurchaseProcessingResult::Complete);
  EXPECT_EQ(Profile::Current().currentCoin, 1000);
  // Two packs on one product: the first in table order is granted.
  GiftPack twin = pack(5, 3, {{GoodsKind::Crown, 50}}, {0.99f});
  twin.storeType = "com.ringfall.coins_500";
  GiftPackTable::instance()->packs.push_back(twin);
  again.purchasedProduct.transactionId = "t-twin";
  PurchaseManager::ProcessPurchase(again);
  EXPECT_EQ(Profile::Current().currentCoin, 1500);
  EXPECT_EQ(Profile::Current().shopCounts[5], 0);
  // A product no pack names: acknowledged, nothing granted.
  store::PurchaseEventArgs stray;
  stray.purchasedProduct.id = "com.ringfall.unknown";
  stray.purchasedProduct.transactionId = "t-stray";
  EXPECT_EQ(PurchaseManager::ProcessPurchase(stray), store::PurchaseProcessingResult::Complete);
  EXPECT_EQ(Profile::Current().currentCoin, 1500);
}
