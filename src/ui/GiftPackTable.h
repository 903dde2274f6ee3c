// The gift packs of the shop, read from the gift table: what each grants, what it costs, where
// it is listed and which store product sells it.
#pragma once
#include <string>
#include <vector>

#include "common/Types.h"
#include "platform/Component.h"

class CsvTable;

// What a pack costs; the first non-zero price is the one asked.
struct GiftPackPrice {
  float money = 0;  // real money
  int videos = 0;   // rewarded videos
  int coins = 0, crowns = 0, stamina = 0;
};

// One pack, a row of the gift table.
struct GiftPack {
  int id = 0;        // index into Profile::shopCounts
  int shopType = 0;  // the shop type it is listed under (and a video pack's ad request kind)
  Goods item;
  int limit = 0;     // listed while bought fewer times than this; 0 or less: no limit
  int dayLimit = 0;  // read, not used
  GiftPackPrice money;
  std::string storeType;  // the store product id of a real-money pack
  int storeSubtype = 0;   // 0 consumable, else non-consumable
  int img = 0;            // a background picture (index into UiController::packBackgrounds) from 1 up
  int version = 0;        // packs of version 120 or less are never listed

  // The store product id without surrounding blanks.
  std::string productId() const;
  static GiftPack FromRow(const CsvTable& table, int row);
};

class GiftPackTable : public engine::ComponentT<GiftPackTable> {
 public:
  engine::GameObject* entryTemplate = nullptr;  // template of one pack entry
  std::vector<GiftPack> packs;
  std::string text = "giftshop.csv";

  // Registers itself.
  void Awake() override;
  void OnDestroy() override;
  // The registered instance, with the table read on first use; null outside the game scene.
  static GiftPackTable* instance();
  // (Re)reads the table; an unreadable one leaves the list empty.
  void Load();

 private:
  bool loaded_ = false;
};
