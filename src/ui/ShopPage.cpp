/*
 * Lists the packs that may be sold now and keeps that list true after a purchase. Add and
 * DropUnsellable apply the same two tests, Listed and SellsOwnedSkin, so an entry goes exactly
 * when Add would no longer make it. ShowBought is static and reaches the page through
 * UiController, so a grant works without a page in the scene.
 */
#include "ui/ShopPage.h"

#include "ball/BallController.h"
#include "config/Localization.h"
#include "platform/World.h"
#include "profile/RunState.h"
#include "tower/TowerController.h"
#include "ui/Celebration.h"
#include "ui/GiftPackCell.h"
#include "ui/GiftPackTable.h"
#include "ui/ShopPageSwitcher.h"
#include "ui/UiController.h"

bool ShopPage::Listed(int type, int packType, int version, int limit, int id, int videos) {
  // These packs are left out before the type is looked at, so even kEveryPack does not list them.
  if (version <= 120 || packType == 4) return false;
  if (Profile::Current().noAds && packType == 5) return false;
  // A limited pack's id names its purchase count; an id outside the counts is never bought out.
  if (limit >= 1 && id >= 0 && id < Profile::kIdCount && Profile::Current().shopCounts[size_t(id)] >= limit)
    return false;
  // kEveryPack ignores the pack's own type but drops packs paid with videos; a specific type keeps
  // those.
  if (type == kEveryPack) return videos == 0;
  return packType == type;
}

bool ShopPage::SellsOwnedSkin(const GiftPack& pack) {
  auto skin = pack.item.amounts.find(GoodsKind::Skin);
  // The skin amount is one above the index OwnsSkin takes: an amount of 1 asks for skin 0.
  return skin != pack.item.amounts.end() && Profile::Current().OwnsSkin(skin->second - 1);
}

void ShopPage::Add(int type) {
  // Kept for DropUnsellable, which must filter by the type last shown.
  shopType = type;
  GiftPackTable* config = GiftPackTable::instance();
  engine::GameObject* layout = gameObject()->FindChild(kLayout);
  if (!layout) return;
  engine::World& w = engine::World::Current();
  for (engine::GameObject* child : layout->children())
    if (child->tag != "ignore") w.Destroy(child);
  // Tested after the clearing, so a missing table or template leaves an empty page, not old
  // entries.
  if (!config || !config->entryTemplate) return;
  for (const GiftPack& pack : config->packs) {
    if (!Listed(type, pack.shopType, pack.version, pack.limit, pack.id, pack.money.videos) || SellsOwnedSkin(pack))
      continue;
    engine::GameObject* entry = w.Instantiate(config->entryTemplate, layout);
    entry->name = "GiftItem" + std::to_string(pack.id);
    entry->SetActive(true);
    lastCell = entry;
    if (auto* item = entry->GetComponent<GiftPackCell>()) item->Set(pack);
  }
}

void ShopPage::DropUnsellable() {
  engine::GameObject* layout = gameObject()->FindChild(kLayout);
  if (!layout) return;
  for (engine::GameObject* child : layout->children()) {
    auto* cell = child->GetComponent<GiftPackCell>();
    // Skips children that are no filled pack cell, and those already marked for destruction, which
    // can still be among the children.
    if (!cell || !cell->hasPack || child->pendingDestroy()) continue;
    const GiftPack& p = cell->pack();
    if (!Listed(shopType, p.shopType, p.version, p.limit, p.id, p.money.videos) || SellsOwnedSkin(p))
      engine::World::Current().Destroy(child);
  }
}

void ShopPage::ShowBought(const GiftPack& pack) {
  UiController* ui = UiController::Instance();
  if (!ui) return;
  if (ShopPageSwitcher* pages = ui->shopPages.get())
    if (auto* page = pages->gameObject()->GetComponent<ShopPage>()) page->DropUnsellable();
  const std::string goods = GiftPackCell::GoodsText(pack.item.amounts);
  // A pack with no goods to name still updates the page, but shows no toast or celebration.
  if (goods.empty()) return;
  ui->ShowToast(Localization::TextOr("GOT_GOODS", goods));
  if (Celebration* c = ui->toastCelebration.get()) c->Play();
}

void ShopPage::Close() {
  UiController* ui = UiController::Instance();
  if (!ui) return;
  // Dead and Playing return to the game screen, Waiting to the main screen without its banner; in
  // other states just the second box closes.
  if (RunState::Current().playState == PlayState::Dead || RunState::Current().playState == PlayState::Playing)
    UiController::Show(ui->gameScreen, true);
  if (RunState::Current().playState == PlayState::Waiting) {
    UiController::Show(ui->mainScreen, true);
    ui->hideBanner();
  }
  ui->CloseSecondBox();
}
