/*
 * Draws one shop entry from a GiftPack and carries out its purchase. Set wires the children and
 * the tap, draws the price and goods, and stores the pack that Start, Buy, pay and WatchVideo
 * read, so it has to run before Start for the background and ad marker to match. A tap runs Buy,
 * which asks pay: coins, crowns and stamina are taken at once and the goods granted, while a money
 * or video price only starts the store or the ad. Grant and GrantAll are static and write to
 * Profile, so they need no entry.
 */
#include "ui/GiftPackCell.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>

#include "ball/BallController.h"
#include "ball/SkinModelList.h"
#include "config/Config.h"
#include "config/CsvTable.h"
#include "config/Localization.h"
#include "platform/Effects.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AdManager.h"
#include "services/PurchaseManager.h"
#include "tower/TowerController.h"
#include "ui/ScreensState.h"
#include "ui/Shake.h"
#include "ui/ShopPage.h"
#include "ui/UiController.h"

namespace {
bool videoReady() {
  AdManager* ads = AdManager::Instance();
  return ads && ads->IsRewardedVideoReady();
}

void setImage(engine::GameObject* g, const std::string& sprite) {
  if (auto* img = g ? g->GetComponent<engine::Image>() : nullptr) img->sprite = sprite;
}

// The real-money price as the shop shows it: "$" and the default number form.
std::string dollars(float v) {
  // The default stream form drops trailing zeros and keeps six significant digits: 4.99 gives
  // "$4.99" and 5 gives "$5".
  std::ostringstream s;
  s << v;
  return "$" + s.str();
}

// Callers add or subtract in 64 bits and clamp here, so the sum cannot overflow on the way:
// 2147483600 coins plus 100 ends at INT_MAX, and a result below zero ends at 0.
int held(int64_t v) { return int(std::clamp<int64_t>(v, 0, INT_MAX)); }

void report(bool shown) {
  AdManager::ReportAd("GAME", AdManager::AdsType::RewardVideo,
                      shown ? AdManager::AdsAction::SHOW_BUTTON : AdManager::AdsAction::HIDE_BUTTON, true, 0, false, 0,
                      0);
}
}  // namespace

void GiftPackCell::Set(const GiftPack& config) {
  // A copy of the entry template points its markers at its own children.
  engine::GameObject* self = gameObject();
  videoMarker = self->FindChild("ADICON");
  videoCountText = self->FindChild("LimitCount");
  backgroundFrame = self->FindChild("IMG");
  backgroundImage = self->FindChild("IMG/BG");
  if (auto* b = self->GetComponent<engine::Button>()) {
    // Set may run again on the same entry; without this, each earlier listener would stay and one
    // tap would buy several times.
    b->RemoveAllListeners();
    // The listener holds a weak handle, so a tap that comes after the cell is gone does nothing.
    engine::Weak<GiftPackCell> me(this);
    b->AddListener([me] {
      if (GiftPackCell* item = me.get()) item->Buy();
    });
  }
  ShowPrice(config);
  ShowAmounts(config);
  ShowIcons(config);
  ShowContents(config);
  _pack = config;
  hasPack = true;
}

// Shows a single price, the first one set in the order money, stamina, crowns, coins, videos. A
// pack with none of them leaves the price label and icon as they were.
void GiftPackCell::ShowPrice(const GiftPack& c) {
  engine::GameObject* self = gameObject();
  engine::GameObject* money = self->FindChild("money");
  engine::GameObject* icon = self->FindChild("moneyIcon");
  auto priced = [&](const std::string& text, const std::string& sprite) {
    UiController::SetText(money, text);
    setImage(icon, sprite);
    UiController::Show(icon, !sprite.empty());
  };
  if (c.money.money > 0)
    priced(dollars(c.money.money), "");
  else if (c.money.stamina != 0)
    priced(std::to_string(c.money.stamina), staminaPriceIcon);
  else if (c.money.crowns != 0)
    priced(std::to_string(c.money.crowns), crownPriceIcon);
  else if (c.money.coins != 0)
    priced(std::to_string(c.money.coins), coinPriceIcon);
  else if (c.money.videos != 0) {
    priced(Localization::TextOr("FORFREE"), videoPriceIcon);
    UiController::Show(self->FindChild("moneyBack"), false);
  }
}

void GiftPackCell::ShowAmounts(const GiftPack& c) {
  // A skin's amount names the skin; it is not a count.
  if (c.item.amounts.size() == 1 && c.item.amounts.begin()->first != GoodsKind::Skin)
    UiController::SetText(gameObject()->FindChild("count"), "x" + std::to_string(c.item.amounts.begin()->second));
}

void GiftPackCell::ShowIcons(const GiftPack& c) {
  if (c.item.amounts.empty()) return;
  engine::GameObject* holder = gameObject()->FindChild("itemIcon");
  if (!holder) return;
  // The map is sorted by kind, so a mixed pack gets the icon of its lowest GoodsKind only;
  // ShowContents names the rest.
  const auto [kind, amount] = *c.item.amounts.begin();
  engine::GameObject* tpl = nullptr;
  switch (kind) {
    case GoodsKind::RemoveAds:
      tpl = noAdsGoods;
      break;
    case GoodsKind::Coin:
      tpl = coinGoods;
      break;
    case GoodsKind::Crown:
      tpl = crownGoods;
      break;
    case GoodsKind::Stamina:
      tpl = staminaGoods;
      break;
    case GoodsKind::ReviveMoney:
      tpl = reviveMoneyGoods;
      break;
    case GoodsKind::InfiniteStamina:
      tpl = infiniteStaminaGoods;
      break;
    case GoodsKind::InfiniteRevive:
      tpl = infiniteReviveGoods;
      break;
    case GoodsKind::Skin: {
      // A skin's amount is its id plus one, and skinSprites begins with id 1, so the index is the
      // amount minus 2: amount 5 is skin 4, at entry 3. An amount outside the list shows no icon.
      const int i = amount - 2;
      if (i < 0 || i >= int(skinSprites.size()) || !skinGoods) return;
      engine::GameObject* g = engine::World::Current().Instantiate(skinGoods, holder);
      g->SetActive(true);
      setImage(g, skinSprites[size_t(i)]);
      return;
    }
    default:
      return;
  }
  if (tpl) engine::World::Current().Instantiate(tpl, holder)->SetActive(true);
}

namespace {
// The text key of a goods kind's name, and whether its amount is a count; none for other kinds.
const char* goodsKey(GoodsKind kind, bool& counted) {
  counted = true;
  switch (kind) {
    case GoodsKind::RemoveAds:
      // The comma operator clears counted first and then returns the key.
      return counted = false, "GOODS_NOADS";
    case GoodsKind::Coin:
      return "金币";
    case GoodsKind::Crown:
      return "GOODS_CROWNS";
    case GoodsKind::Stamina:
      return "体力";
    case GoodsKind::ReviveMoney:
      return "复活币";
    case GoodsKind::InfiniteStamina:
      return counted = false, "GOODS_INF_STAMINA";
    case GoodsKind::InfiniteRevive:
      return counted = false, "GOODS_INF_REVIVES";
    case GoodsKind::Skin:
      return counted = false, "GOODS_SKIN";
    default:
      return nullptr;
  }
}

// The name of skin `id` from the skin table, or none.
std::string skinName(int id) {
  CsvTable& table = Config::skinTable();
  // Rows are read from 1 up to and including length. An id that is not found gives an empty name,
  // and GoodsText then falls back to the general text for a skin.
  for (int r = 1; r <= table.length; ++r)
    if (table.getInt(r, "skinid") == id) return Localization::TextOr(table.getString(r, "name"));
  return "";
}
}  // namespace

void GiftPackCell::ShowContents(const GiftPack& c) {
  std::string line;
  for (const auto& [kind, amount] : c.item.amounts) {
    bool counted = true;
    const char* key = goodsKey(kind, counted);
    if (!key) continue;
    if (!line.empty()) line += "  \u00B7  ";
    line += Localization::TextOr(key);
    // A lone kind's amount is the count beside its icon already.
    if (counted && c.item.amounts.size() > 1) line += "\u00A0" + std::to_string(amount);  // kept with its word
  }
  engine::GameObject* contents = gameObject()->FindChild("contents");
  UiController::SetText(contents, line);
  // Several kinds show no count above their list: the list takes the entry's whole height.
  if (auto* r = contents && c.item.amounts.size() > 1 ? contents->GetComponent<engine::RectTransform>() : nullptr) {
    r->anchoredPosition.y = 0;
    // The list grows to the entry's height less 30 and never shrinks: in an entry 200 high it
    // becomes at least 170, and one already 180 high stays as it is.
    r->sizeDelta.y = std::max(r->sizeDelta.y, gameObject()->GetComponent<engine::RectTransform>()->sizeDelta.y - 30);
  }
}

// Unlike ShowContents, this gives the amount of a lone kind too and looks up a skin's own name:
// amount 5 asks for skin 4. Kinds without a text key are left out.
std::string GiftPackCell::GoodsText(const std::map<GoodsKind, int>& items) {
  std::string line;
  for (const auto& [kind, amount] : items) {
    bool counted = true;
    const char* key = goodsKey(kind, counted);
    if (!key) continue;
    std::string name = kind == GoodsKind::Skin ? skinName(amount - 1) : "";
    if (name.empty()) name = Localization::TextOr(key);
    if (counted) name += " \u00D7" + std::to_string(amount);
    if (!line.empty()) line += "  \u00B7  ";
    line += name;
  }
  return line;
}

void GiftPackCell::Start() {
  UiController::Show(backgroundFrame, false);
  // Entry 0 of packBackgrounds is not used here: an img below 1, or past the end of the list,
  // leaves the frame hidden.
  if (_pack.img >= 1)
    if (UiController* ui = UiController::Instance(); ui && size_t(_pack.img) < ui->packBackgrounds.size()) {
      setImage(backgroundImage.get(), ui->packBackgrounds[size_t(_pack.img)]);
      UiController::Show(backgroundFrame, true);
    }
  // The rest is for video packs, whose price text and icon give way to the ad marker.
  if (_pack.money.videos < 1) return;
  engine::GameObject* self = gameObject();
  UiController::Show(self->FindChild("money"), false);
  UiController::Show(self->FindChild("moneyIcon"), false);
  const ScreensState& state = ScreensState::Current();
  // A type 2 pack that needs two or more videos also shows its progress, for example "1/3" after
  // the first of three.
  if (_pack.shopType == 2 && state.packVideosNeeded >= 2) {
    UiController::SetText(videoCountText,
                          std::to_string(state.packVideosWatched) + "/" + std::to_string(state.packVideosNeeded));
    UiController::Show(videoCountText, true);
    showVideoMarker();
  } else if (_pack.shopType == 1 || _pack.shopType == 2) {
    showVideoMarker();
  }
}

// The marker and the limit text take turns: with a video ready the marker shows, otherwise the
// text does and a video is requested. This call does not wait for that request.
void GiftPackCell::showVideoMarker() {
  engine::GameObject* limitText = gameObject()->FindChild("limitText");
  const bool ready = videoReady();
  UiController::Show(limitText, !ready);
  UiController::Show(videoMarker, ready);
  report(ready);
  if (!ready)
    if (UiController* ui = UiController::Instance()) ui->tryRequestRewardedVideoAd();
}

void GiftPackCell::Buy() {
  if (!hasPack) return;
  // The price and the goods reach the save file in one commit: a kill between them loses neither.
  engine::Prefs::Group purchase;
  // False means no goods are due now: the price was refused, or a store purchase or an ad has yet
  // to run its course.
  if (!pay(_pack.money)) return;
  GrantAll(_pack.item.amounts, false);
  ShopPage::ShowBought(_pack);
}

// Money is looked at first, then videos, then the balances. The first two return false even when
// all goes well, because the goods must wait for the store or the ad.
bool GiftPackCell::pay(const GiftPackPrice& money) {
  if (money.money > 0) {
    // A pack whose product id is empty after trimming starts no purchase.
    if (!_pack.productId().empty())
      if (PurchaseManager* iap = PurchaseManager::instance()) iap->BuyProduct(_pack.productId());
    return false;
  }
  if (money.videos >= 1) {
    if (!videoReady()) {
      if (UiController* ui = UiController::Instance()) ui->MessageBox(Localization::TextOr("ADNOTREADY"), "", {});
    } else {
      WatchVideo();
    }
    return false;
  }
  // All three balances are checked before any is reduced, so a price of 100 coins and 5 crowns
  // takes nothing from a player with 200 coins and 3 crowns.
  if (money.coins > Profile::Current().currentCoin || money.crowns > Profile::Current().currentCrown ||
      money.stamina > Profile::Current().stamina) {
    // Nothing is taken; the entry shakes its head.
    Shake::Widget(gameObject());
    if (UiController* ui = UiController::Instance()) ui->PlayRefusal();
    return false;
  }
  Profile::Current().Set(ProfileValue::kCoins, held(int64_t(Profile::Current().currentCoin) - money.coins));
  Profile::Current().Set(ProfileValue::kCrowns, held(int64_t(Profile::Current().currentCrown) - money.crowns));
  Profile::Current().AddStamina(-money.stamina, false);
  return true;
}

void GiftPackCell::WatchVideo() {
  // WatchVideo is public and can be called without pay, so it checks for a video itself.
  if (!videoReady()) return;
  if (UiController* ui = UiController::Instance()) ui->RequestAd(_pack.shopType, _pack);
}

// Coins and crowns are added and held at INT_MAX, while the ad removal and the two infinite goods
// are set to 1 whatever the value, so a repeat changes nothing. A skin's value is its id plus one.
// The sound is started once per call, so GrantAll with three kinds starts it three times.
void GiftPackCell::Grant(GoodsKind type, int value, bool) {
  switch (type) {
    case GoodsKind::RemoveAds:
      Profile::Current().Set(ProfileValue::kNoAds, 1);
      break;
    case GoodsKind::Coin:
      Profile::Current().Set(ProfileValue::kCoins, held(int64_t(Profile::Current().currentCoin) + value));
      break;
    case GoodsKind::Crown:
      Profile::Current().Set(ProfileValue::kCrowns, held(int64_t(Profile::Current().currentCrown) + value));
      break;
    case GoodsKind::Stamina:
      Profile::Current().AddStamina(value, false);
      break;
    case GoodsKind::ReviveMoney:
      Profile::Current().AddReviveMoney(value);
      break;
    case GoodsKind::InfiniteStamina:
      Profile::Current().Set(ProfileValue::kInfiniteStamina, 1);
      break;
    case GoodsKind::InfiniteRevive:
      Profile::Current().Set(ProfileValue::kInfiniteRevives, 1);
      break;
    case GoodsKind::Skin:
      // Worn first: owning it rebuilds the skins page, which then marks it as the one worn.
      SkinModelList::Wear(value - 1, true);
      Profile::Current().SetSkinOwned(value - 1, true);
      break;
    default:
      break;
  }
  if (BallController* ball = BallController::Instance())
    if (engine::AudioSource* s = ball->diamond.get()) s->Play();
}

void GiftPackCell::GrantAll(const std::map<GoodsKind, int>& items, bool withLimit) {
  for (const auto& [kind, amount] : items) Grant(kind, amount, withLimit);
}
