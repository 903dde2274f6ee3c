// One pack on the shop page: its price, what it holds, and the tap that buys it (with coins,
// crowns or stamina at once, with a video through the ad box, or with money through the store).
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "ui/GiftShopConfig.h"

class initGiftItem1 : public engine::ComponentT<initGiftItem1> {
 public:
  GiftItemConfigInstanceCSV _config;
  bool hasConfig = false;
  // Price icons (sprite names).
  std::string _spirit = "icon_stamina", _Crown = "icon_crown", _Coin = "icon_coin", _AD = "icon_ad";
  // Goods icon templates, by kind.
  engine::GameObject *_NoAds = nullptr, *Coin = nullptr, *Crown = nullptr, *Revive = nullptr, *Spirit = nullptr,
                     *_spiritInifite = nullptr, *_reviveInifite = nullptr, *Skin = nullptr;
  std::vector<std::string> skinSprites;  // entry i is skin id i + 1
  engine::ObjectRef ADICON, LimitCount, IMG, BG;

  // Videos watched towards a pack paid with several; only UI::ADSLimitAdd changes them.
  static inline int ADSLimitCount = 0;
  static inline int ADSLimitCountMax = 1;

  const GiftItemConfigInstanceCSV& itemConfig() const { return _config; }
  void Set(const GiftItemConfigInstanceCSV& config);
  void setMoney(const GiftItemConfigInstanceCSV& config);
  void setItemCount(const GiftItemConfigInstanceCSV& config);
  void setIcons(const GiftItemConfigInstanceCSV& config);
  // The "contents" line: every goods kind of the pack by name, with the amounts of a mixed pack.
  void setContents(const GiftItemConfigInstanceCSV& config);
  // The entry's first frame: its background and, for a video pack, the ad marker.
  void Start() override;
  // The entry's tap.
  void Buy();
  // Takes the price; true when the goods may be handed out now.
  bool pay(const GiftShopMoney& money);
  void startADS();
  // Hands out goods (withLimit is not used).
  static void BuyOne(GoodsKind type, int value, bool withLimit);
  static void getItems(const std::map<GoodsKind, int>& items, bool withLimit);

 private:
  void adCheck();
};
