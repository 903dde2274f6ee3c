/*
 * Links store products to gift packs in both directions: Products collects the ids the packs name,
 * and Grant finds the first pack with a bought id and hands out its goods.
 */
#include "ui/ShopCatalog.h"

#include "profile/Profile.h"
#include "ui/GiftPackCell.h"
#include "ui/ShopPage.h"

const std::vector<GiftPack>& ShopCatalog::packs() {
  if (GiftPackTable* c = GiftPackTable::instance()) return c->packs;
  // Read once and kept, so later calls without a scene table reuse it.
  if (!own_) {
    own_ = std::make_unique<GiftPackTable>();
    own_->Load();
  }
  return own_->packs;
}

std::vector<PurchaseCatalog::Product> ShopCatalog::Products() {
  std::vector<Product> out;
  for (const GiftPack& g : packs()) {
    std::string id = g.productId();
    if (!id.empty()) out.push_back({std::move(id), g.storeSubtype == 0});
  }
  return out;
}

void ShopCatalog::Grant(const std::string& productId) {
  for (const GiftPack& g : packs()) {
    if (g.productId() != productId) continue;
    GiftPackCell::GrantAll(g.item.amounts, false);
    // Packs past the purchase counts (the skins sold alone) go by what they grant, not by a count.
    if (g.id >= 0 && g.id < Profile::kIdCount) Profile::Current().AddShopCount(g.id, 1);
    // Comes after the count, because the page compares that count with the pack's limit.
    ShopPage::ShowBought(g);
    return;
  }
}
