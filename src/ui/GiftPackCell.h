// One pack on the shop page: its price, what it holds, and the tap that buys it (with coins,
// crowns or stamina at once, with a video through the ad box, or with money through the store).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "ui/GiftPackTable.h"

class GiftPackCell : public engine::ComponentT<GiftPackCell> {
 public:
  GiftPack _pack;
  bool hasPack = false;
  // Price icons (sprite names).
  std::string staminaPriceIcon = "icon_stamina", crownPriceIcon = "icon_crown", coinPriceIcon = "icon_coin",
              videoPriceIcon = "icon_ad";
  // Goods icon templates, by kind.
  engine::GameObject *noAdsGoods = nullptr, *coinGoods = nullptr, *crownGoods = nullptr, *reviveMoneyGoods = nullptr,
                     *staminaGoods = nullptr, *infiniteStaminaGoods = nullptr, *infiniteReviveGoods = nullptr,
                     *skinGoods = nullptr;
  std::vector<std::string> skinSprites;  // entry i is skin id i + 1
  engine::ObjectRef videoMarker, videoCountText, backgroundFrame, backgroundImage;

  const GiftPack& pack() const { return _pack; }
  void Set(const GiftPack& config);
  void ShowPrice(const GiftPack& config);
  void ShowAmounts(const GiftPack& config);
  void ShowIcons(const GiftPack& config);
  // The "contents" line: every goods kind of the pack by name, with the amounts of a mixed pack.
  void ShowContents(const GiftPack& config);
  // The entry's first frame: its background and, for a video pack, the ad marker.
  void Start() override;
  // The entry's tap.
  void Buy();
  // Takes the price; true when the goods may be handed out now. A price in coins, crowns or
  // stamina the player cannot pay is refused with a shake of the entry and a sound.
  bool pay(const GiftPackPrice& money);
  void WatchVideo();
  // Hands out goods (withLimit is not used).
  static void Grant(GoodsKind type, int value, bool withLimit);
  static void GrantAll(const std::map<GoodsKind, int>& items, bool withLimit);
  // Goods as a player reads them, each with its amount and a skin by its name: "Coins ×1000 · Diamond".
  static std::string GoodsText(const std::map<GoodsKind, int>& items);

 private:
  void showVideoMarker();
};
