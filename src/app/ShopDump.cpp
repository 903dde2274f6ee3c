/*
 * Adds two sections that read the gift shop and the sandbox store at the moment a dump is written,
 * so registering needs neither a UI nor a store set up. The shop part walks from the UI to the
 * page, its parent's listing and its entries, and falls back to false, 0 or an empty list where a
 * link is missing. The store part copies the products, the open sheet and the transactions.
 */
#include "app/ShopDump.h"

#include "app/StateDump.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/services/SandboxStore.h"
#include "services/PurchaseManager.h"
#include "ui/GiftPackCell.h"
#include "ui/ShopPage.h"
#include "ui/ShopPageSwitcher.h"
#include "ui/UiController.h"

namespace {
namespace store = engine::services;

// Takes null, so a `FindChild` result can go straight in; a missing child and an empty label both
// read "".
std::string textOf(const engine::GameObject* g) {
  auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string();
}
}  // namespace

void RegisterShopDump(StateDump& dump) {
  dump.AddSection("shop", [] {
    StateDump::Json j;
    UiController* ui = UiController::Instance();
    engine::GameObject* page = ui ? ui->giftShop.get() : nullptr;
    // The `ShopPage` component is on the page's parent, not on the page itself.
    const ShopPage* listing = page && page->parent() ? page->parent()->GetComponent<ShopPage>() : nullptr;
    j["shown"] = page && page->activeInHierarchy();
    j["shopType"] = listing ? listing->shopType : 0;
    StateDump::Json packs = StateDump::Json::array();
    if (engine::GameObject* layout = page ? page->FindChild("background/layout") : nullptr)
      for (engine::GameObject* entry : layout->children()) {
        auto* item = entry->GetComponent<GiftPackCell>();
        // An entry already marked for destruction can still be among the children; counting it
        // would list packs the shop has dropped.
        if (!item || entry->pendingDestroy()) continue;
        const GiftPack& c = item->pack();
        StateDump::Json p;
        p["object"] = entry->name;
        p["nid"] = c.id;
        p["price"] = textOf(entry->FindChild("money"));
        p["count"] = textOf(entry->FindChild("count"));
        // The key of the first amount, not its quantity; 0 when the pack has no amounts.
        p["firstGoods"] = c.item.amounts.empty() ? 0 : int(c.item.amounts.begin()->first);
        p["adMarker"] = UiController::Shown(item->videoMarker);
        packs.push_back(p);
      }
    j["packs"] = packs;
    return j;
  });

  dump.AddSection("store", [] {
    StateDump::Json j;
    j["initialised"] = PurchaseManager::IsInitialized();
    StateDump::Json products = StateDump::Json::array();
    for (const store::Product& p : store::SandboxStore::Products())
      products.push_back({{"id", p.id},
                          {"available", p.availableToPurchase},
                          {"price", p.priceText},
                          {"consumable", p.type == store::ProductType::Consumable}});
    j["products"] = products;
    if (auto sheet = store::SandboxStore::Sheet())
      j["sheet"] = {
          {"product", sheet->product.id}, {"price", sheet->product.priceText}, {"answering", sheet->answering}};
    else
      j["sheet"] = nullptr;
    StateDump::Json pending = StateDump::Json::array(), all = StateDump::Json::array();
    for (const store::StoreTransaction& t : store::SandboxStore::Transactions()) {
      all.push_back({{"id", t.id}, {"product", t.productId}, {"state", store::StateName(t.state)}});
      // A transaction in either of these states appears twice in the dump: by id here and in full
      // in `all`.
      if (t.state == store::TransactionState::Pending || t.state == store::TransactionState::Completed)
        pending.push_back(t.id);
    }
    j["pendingTransactions"] = pending;
    j["transactions"] = all;
    return j;
  });
}
