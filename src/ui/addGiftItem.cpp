/*
 * Fills a shop page with the packs that may be offered, and puts the right screen back when the
 * page closes. Add clears the old entries, runs the configured packs through Listed, and makes a
 * copy of the template for each one that passes, for initGiftItem1 to fill in. Close picks the
 * screen from the play state.
 */
#include "ui/addGiftItem.h"

#include "ball/mc.h"
#include "platform/World.h"
#include "tower/Base.h"
#include "ui/GiftShopConfig.h"
#include "ui/UI.h"
#include "ui/initGiftItem1.h"

bool addGiftItem::Listed(int type, int packType, int version, int limit, int nid, int seead) {
  if (version <= 120 || packType == 4) return false;
  if (Base::isNoAds && packType == 5) return false;
  // A limited pack's id names its purchase count; an id outside the counts is never bought out.
  if (limit >= 1 && nid >= 0 && nid < Base::kIdCount && Base::shopDatas[size_t(nid)] >= limit) return false;
  // The every-pack page leaves out packs paid with videos; other pages match packType exactly.
  if (type == kEveryPack) return seead == 0;
  return packType == type;
}

void addGiftItem::Add(int type) {
  shopType = type;
  GiftShopConfig* config = GiftShopConfig::instance();
  engine::GameObject* layout = gameObject()->FindChild(kLayout);
  if (!layout) return;
  engine::World& w = engine::World::Current();
  // Clearing first keeps a second Add from doubling the entries; children tagged "ignore" stay.
  for (engine::GameObject* child : layout->children())
    if (child->tag != "ignore") w.Destroy(child);
  if (!config || !config->_T1_Item) return;
  for (const GiftItemConfigInstanceCSV& pack : config->_Gifts) {
    if (!Listed(type, pack.nType, pack.version, pack.limit, pack.nID, pack.money.seead)) continue;
    engine::GameObject* entry = w.Instantiate(config->_T1_Item, layout);
    entry->name = "GiftItem" + std::to_string(pack.nID);
    entry->SetActive(true);
    copyLast = entry;
    if (auto* item = entry->GetComponent<initGiftItem1>()) item->Set(pack);
  }
  isChange = true;
}

void addGiftItem::Close() {
  UI* ui = UI::Instance();
  if (!ui) return;
  if (mc::stat == PlayState::Dead || mc::stat == PlayState::Playing) UI::Show(ui->gameScence, true);
  if (mc::stat == PlayState::Waiting) {
    UI::Show(ui->mainScence, true);
    ui->hideBanner();
  }
  ui->CloseSecondBox();
}
