// The shop page of the box it shares with the skins page: a scrolling list of gift-pack entries,
// the entry template with its price and goods, the purchase manager and the time-limited offer.
#include <string>

#include "common/SceneNames.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "scene/MetaScreens.h"
#include "scene/SceneCache.h"
#include "scene/SkinPictures.h"
#include "scene/UiBuild.h"
#include "services/PurchaseManager.h"
#include "ui/GiftPackCell.h"
#include "ui/GiftPackTable.h"
#include "ui/LimitedOfferTimer.h"
#include "ui/LimitedOfferTrigger.h"
#include "ui/LocalizedText.h"
#include "ui/ShopPage.h"
#include "ui/ShopPageSwitcher.h"
#include "ui/UiController.h"

namespace GameScene {
namespace {
using namespace GameScene::widgets;
using engine::TextAnchor;

}  // namespace

const Vec2 kEntry{960, 210};

namespace {
// The gift table of the scene being built: the offer reads it before anything has woken.

// A goods icon: a picture with an optional mark on it (the infinity of a lasting pack).
GameObject* goodsIcon(const char* name, const char* sprite, Color tint, bool infinite = false) {
  GameObject* g = tnode(name, nullptr, {0.5f, 0.5f}, {0, 0}, {130, 130});
  paint(g, sprite, tint, 0, false);
  if (infinite) paint(tnode("infinite", g, {1, 0}, {-10, 18}, {70, 70}), "icon_infinite", kWhite, 0, false);
  return g;
}

GameObject* entryTemplate() {
  engine::ObjectRef& made = SceneCache::Current().giftEntry;
  if (GameObject* g = made.get()) return g;
  GameObject* e = tnode("GiftItem", nullptr, {0.5f, 1}, {0, 0}, kEntry, {0.5f, 1});
  paint(e, "rounded", {0.2f, 0.2f, 0.28f, 0.92f}, 54);
  e->AddComponent<engine::Button>();
  auto* item = e->AddComponent<GiftPackCell>();
  GameObject* img = tfill("IMG", e, 0);
  paint(tfill("BG", img, 0), "", {1, 1, 1, 0.12f}, 54, false);
  img->SetActive(false);
  tnode("itemIcon", e, {0, 0.5f}, {110, 0}, {150, 150});
  ttext(tnode("count", e, {0, 0.5f}, {300, 30}, {220, 80}), 56, true, kWhite, TextAnchor::MiddleLeft);
  // Clear of the goods icon's marks and of the price, with room for three lines.
  ttext(tnode("contents", e, {0, 0.5f}, {445, -40}, {450, 126}), 36, false, kSoft, TextAnchor::MiddleLeft);
  GameObject* back = tnode("moneyBack", e, {1, 0.5f}, {-150, 0}, {250, 110});
  paint(back, "rounded", kWinAccent, 44, false);
  GameObject* money = tnode("money", e, {1, 0.5f}, {-130, 0}, {190, 90});
  ttext(money, 46, true, kWhite, TextAnchor::MiddleCenter);
  GameObject* moneyIcon = tnode("moneyIcon", e, {1, 0.5f}, {-240, 0}, {64, 64});
  paint(moneyIcon, "", kWhite, 0, false);
  GameObject* limit = tnode("limitText", e, {1, 0.5f}, {-150, -80}, {300, 44});
  ttext(limit, 36, false, kSoft, TextAnchor::MiddleCenter)->text = "";
  limit->AddComponent<LocalizedText>()->key = "ADNOTREADY_SHORT";
  limit->SetActive(false);
  GameObject* ad = tnode("ADICON", e, {1, 1}, {-40, -36}, {64, 64});
  paint(ad, "icon_ad", kPlayAccent, 0, false);
  ad->SetActive(false);
  GameObject* count = tnode("LimitCount", e, {1, 0}, {-150, 30}, {200, 44});
  ttext(count, 36, true, kSoft, TextAnchor::MiddleCenter);
  count->SetActive(false);

  item->noAdsGoods = goodsIcon("noads", "icon_noads", kFailAccent);
  item->coinGoods = goodsIcon("coin", "icon_coin", kPlayAccent);
  item->crownGoods = goodsIcon("crown", "icon_crown", kPlayAccent);
  item->staminaGoods = goodsIcon("spirit", "icon_stamina", kPlayAccent);
  item->reviveMoneyGoods = goodsIcon("revive", "icon_revive", kFailAccent);
  item->infiniteStaminaGoods = goodsIcon("spiritInfinite", "icon_stamina", kPlayAccent, true);
  item->infiniteReviveGoods = goodsIcon("reviveInfinite", "icon_revive", kFailAccent, true);
  item->skinGoods = goodsIcon("skin", "", kWhite);
  for (int id = 1; id < 20; ++id) item->skinSprites.push_back(SkinPictures::Icon(id));
  made = e;
  return e;
}
}  // namespace

void BuildShopPage(UiController& u, GameObject* switcher) {
  auto* pages = switcher->GetComponent<ShopPageSwitcher>();
  switcher->AddComponent<ShopPage>();
  // Awake from the scene's load on, as the purchase manager needs the table before any page opens.
  auto* config = engine::World::Current().Create("GiftShopConfig")->AddComponent<GiftPackTable>();
  config->entryTemplate = entryTemplate();
  SceneCache::Current().shopTable.reset(config);

  // "bg-2" is the page: its list, under "background" / "layout", is where both the listing and
  // the video-ready marker look, so the gift shop is the page itself.
  GameObject* page = panel(ObjectName::kShopPage, switcher, false);
  closeButton(page, "ShopClose", [] {
    if (UiController* v = UiController::Instance()) v->CloseShop(0);
  });
  // The wallet, under the tabs: what the prices below are paid with.
  GameObject* wallet = node("shopWallet", page, {0.5f, 1}, {0, -207}, {640, 76});
  paint(wallet, "rounded", kGlass, 38, false);
  icon("coinIcon", wallet, {-250, 0}, 56, "icon_coin", kPlayAccent);
  u.shopCoinCount = value("shopCoinCount", wallet, {0.5f, 0.5f}, {-110, 0}, {200, 66}, 44);
  icon("crownIcon", wallet, {70, 0}, 56, "icon_crown", kPlayAccent);
  u.shopCrownCount = value("shopCrownCount", wallet, {0.5f, 0.5f}, {210, 0}, {200, 66}, 44);
  GameObject* view = panel("background", page, true);
  view->GetComponent<engine::RectTransform>()->Fill(40, 40, 40, 250);
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  GameObject* layout = node("layout", view, {0.5f, 1}, {0, 0}, {kEntry.x, 800}, {0.5f, 1});
  auto* list = layout->AddComponent<engine::LayoutGroup>();
  list->cellSize = kEntry;
  list->spacing = {0, 24};
  list->paddingTop = 10;
  list->fitHeight = true;
  scroll->content = layout;
  GameObject* soon = label("skinsComingSoon", page, {0.5f, 0.5f}, {0, 0}, {800, 80}, "NOTOPEN", 44, true, kSoft);
  soon->AddComponent<engine::Animator>()->stateLengths["Base Layer.comingSoon"] = 1.0f;
  soon->SetActive(false);
  u.skinsComingSoon = soon;
  u.giftShop = page;
  u.shopBox = page;
  if (pages) pages->shopPage = page;
  u.packBackgrounds = {"", "rounded", "rounded"};

  engine::World::Current().Create("IapManger")->AddComponent<PurchaseManager>();
}

}  // namespace GameScene

namespace GameScene {

void BuildGiftOffer(UiController& u, GameObject* canvas, GameObject* mainScreen) {
  using namespace GameScene::widgets;
  // Over the main screen, its caption and side buttons, drawn after them all; shown only with
  // the main screen, so it goes when play begins and its time on screen stops with it.
  GameObject* host = panel("GiftOfferHost", canvas, true);
  auto* check = host->AddComponent<LimitedOfferTrigger>();
  check->screen = mainScreen;
  GameObject* withScreen = panel("GiftOfferLayer", host, true);
  check->layer = withScreen;
  GameObject* box = panel("GiftOffer", withScreen, false);
  dim(box);
  // Its packs as wide as the shop's, so their texts have the same room.
  GameObject* c = card("card", box, {kEntry.x + 40, 860});
  label("title", c, {0.5f, 1}, {0, -100}, {titleWidth(kEntry.x + 40), 100}, "LIMITED_OFFER", 64, true, kPlayAccent);
  auto* countdown = box->AddComponent<LimitedOfferTimer>();
  countdown->closeButton = closeButton(c, "GiftOfferClose", [b = engine::ObjectRef(box)] {
    if (GameObject* g = b.get()) g->SetActive(false);
  });
  countdown->timeLeft = value("timeLeft", c, {0.5f, 1}, {0, -200}, {600, 80}, 56, kWhite);
  // Its two packs, as the shop shows them.
  GameObject* list = node("packs", c, {0.5f, 1}, {0, -290}, {kEntry.x, 500}, {0.5f, 1});
  auto* grid = list->AddComponent<engine::LayoutGroup>();
  grid->cellSize = kEntry;
  grid->spacing = {0, 30};
  // The scene is still being built: the table is read here rather than through the registry.
  GiftPackTable* config = SceneCache::Current().shopTable.get();
  if (config && config->packs.empty()) config->Load();
  if (config)
    for (const GiftPack& pack : config->packs) {
      if (pack.id != LimitedOfferTimer::kPackA && pack.id != LimitedOfferTimer::kPackB) continue;
      GameObject* e = engine::World::Current().Instantiate(entryTemplate(), list);
      e->name = "GiftOffer" + std::to_string(pack.id);
      e->SetActive(true);
      e->GetComponent<GiftPackCell>()->Set(pack);
    }

  GameObject* open = node("GiftOfferButton", mainScreen, {1, 0.5f}, {-36, 120}, {150, 150}, {1, 0.5f});
  paint(open, "circle", kPlayAccent);
  icon("icon", open, {0, 8}, 84, "icon_gift");
  label("caption", open, {0.5f, 0.0f}, {0, -36}, {210, 56}, "OFFER", 36, true, kSoft);
  check->offer = box;
  check->button = open;
  open->AddComponent<engine::Button>()->AddListener([check] { check->Open(); });
  (void)u;
}

}  // namespace GameScene
