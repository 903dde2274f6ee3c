/*
 * Shows one shop pack, takes its price and hands out its goods. Set fills the entry from a config
 * row and keeps a copy; Start reads that copy to add the background and the video marker. A tap
 * goes to Buy, which calls getItems only when pay returns true. That is the way for coins, crowns
 * and stamina; money goes to the purchase manager and videos to the ad box, and Buy hands out
 * nothing for either.
 */
#include "ui/initGiftItem1.h"

#include <climits>
#include <cstdint>
#include <sstream>

#include "ball/mc.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AdManager.h"
#include "services/PurchaseManager.h"
#include "tower/Base.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/UI.h"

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
  // The default stream form drops trailing zeros: 2.5 gives "$2.5" and 3 gives "$3".
  std::ostringstream s;
  s << v;
  return "$" + s.str();
}

// Takes a 64-bit sum so the arithmetic cannot wrap, then brings it into a balance's range: -50
// becomes 0, and anything over INT_MAX becomes INT_MAX.
int held(int64_t v) { return int(std::clamp<int64_t>(v, 0, INT_MAX)); }

void report(bool shown) {
  AdManager::ReportAd("GAME", AdManager::AdsType::RewardVideo,
                      shown ? AdManager::AdsAction::SHOW_BUTTON : AdManager::AdsAction::HIDE_BUTTON, true, 0, false, 0,
                      0);
}
}  // namespace

void initGiftItem1::Set(const GiftItemConfigInstanceCSV& config) {
  // A copy of the entry template points its markers at its own children.
  engine::GameObject* self = gameObject();
  ADICON = self->FindChild("ADICON");
  LimitCount = self->FindChild("LimitCount");
  IMG = self->FindChild("IMG");
  BG = self->FindChild("IMG/BG");
  if (auto* b = self->GetComponent<engine::Button>()) {
    b->RemoveAllListeners();
    engine::Weak<initGiftItem1> me(this);
    b->AddListener([me] {
      if (initGiftItem1* item = me.get()) item->Buy();
    });
  }
  setMoney(config);
  setItemCount(config);
  setIcons(config);
  setContents(config);
  // Stored after the fillers have run, so they must work from their argument and not from _config.
  // hasConfig comes last and lets Buy act.
  _config = config;
  hasConfig = true;
}

void initGiftItem1::setMoney(const GiftItemConfigInstanceCSV& c) {
  engine::GameObject* self = gameObject();
  engine::GameObject* money = self->FindChild("money");
  engine::GameObject* icon = self->FindChild("moneyIcon");
  auto priced = [&](const std::string& text, const std::string& sprite) {
    UI::SetText(money, text);
    setImage(icon, sprite);
    UI::Show(icon, !sprite.empty());
  };
  // Only the first price found is shown, in this order: money, stamina, crowns, coins, video. pay
  // treats the middle three differently and charges them together. With no price set, the
  // template's own text stays.
  if (c.money.usemoney > 0)
    priced(dollars(c.money.usemoney), "");
  else if (c.money.usespirit != 0)
    priced(std::to_string(c.money.usespirit), _spirit);
  else if (c.money.usecrown != 0)
    priced(std::to_string(c.money.usecrown), _Crown);
  else if (c.money.usecoin != 0)
    priced(std::to_string(c.money.usecoin), _Coin);
  else if (c.money.seead != 0) {
    priced(LanguageLocalizationManager::TextOr("FORFREE"), _AD);
    UI::Show(self->FindChild("moneyBack"), false);
  }
}

void initGiftItem1::setItemCount(const GiftItemConfigInstanceCSV& c) {
  if (c.item.amounts.size() == 1)
    UI::SetText(gameObject()->FindChild("count"), "x" + std::to_string(c.item.amounts.begin()->second));
}

void initGiftItem1::setIcons(const GiftItemConfigInstanceCSV& c) {
  if (c.item.amounts.empty()) return;
  engine::GameObject* holder = gameObject()->FindChild("itemIcon");
  if (!holder) return;
  // A map is ordered by key, so a mixed pack gets the icon of its lowest GoodsKind value, not of
  // the first one in the config.
  const auto [kind, amount] = *c.item.amounts.begin();
  engine::GameObject* tpl = nullptr;
  switch (kind) {
    case GoodsKind::RemoveAds:
      tpl = _NoAds;
      break;
    case GoodsKind::Coin:
      tpl = Coin;
      break;
    case GoodsKind::Crown:
      tpl = Crown;
      break;
    case GoodsKind::Stamina:
      tpl = Spirit;
      break;
    case GoodsKind::ReviveMoney:
      tpl = Revive;
      break;
    case GoodsKind::InfiniteStamina:
      tpl = _spiritInifite;
      break;
    case GoodsKind::InfiniteRevive:
      tpl = _reviveInifite;
      break;
    case GoodsKind::Skin: {
      // A skin's amount is its id plus one, and entry i holds id i + 1: amount 3 means id 2 and
      // entry 1. Amount 1 gives -1 and shows no icon.
      const int i = amount - 2;
      if (i < 0 || i >= int(skinSprites.size()) || !Skin) return;
      engine::GameObject* g = engine::World::Current().Instantiate(Skin, holder);
      g->SetActive(true);
      setImage(g, skinSprites[size_t(i)]);
      return;
    }
    default:
      return;
  }
  if (tpl) engine::World::Current().Instantiate(tpl, holder)->SetActive(true);
}

void initGiftItem1::setContents(const GiftItemConfigInstanceCSV& c) {
  std::string line;
  for (const auto& [kind, amount] : c.item.amounts) {
    const char* key = nullptr;
    // False where the amount is no quantity: a lasting switch, or a skin's encoded id.
    bool counted = true;
    switch (kind) {
      case GoodsKind::RemoveAds:
        key = "GOODS_NOADS", counted = false;
        break;
      case GoodsKind::Coin:
        key = "金币";
        break;
      case GoodsKind::Crown:
        key = "GOODS_CROWNS";
        break;
      case GoodsKind::Stamina:
        key = "体力";
        break;
      case GoodsKind::ReviveMoney:
        key = "复活币";
        break;
      case GoodsKind::InfiniteStamina:
        key = "GOODS_INF_STAMINA", counted = false;
        break;
      case GoodsKind::InfiniteRevive:
        key = "GOODS_INF_REVIVES", counted = false;
        break;
      case GoodsKind::Skin:
        key = "GOODS_SKIN", counted = false;
        break;
      default:
        // Skips the separator too, so an unlisted kind leaves no gap in the line.
        continue;
    }
    if (!line.empty()) line += "  \u00B7  ";
    line += LanguageLocalizationManager::TextOr(key);
    // A lone kind's amount is the count beside its icon already.
    if (counted && c.item.amounts.size() > 1) line += " " + std::to_string(amount);
  }
  UI::SetText(gameObject()->FindChild("contents"), line);
}

void initGiftItem1::Start() {
  // Stays hidden unless a picture is found: image 0 means none, and an index past the end of
  // UIIMGS is ignored.
  UI::Show(IMG, false);
  if (_config.img >= 1)
    if (UI* ui = UI::Instance(); ui && size_t(_config.img) < ui->UIIMGS.size()) {
      setImage(BG.get(), ui->UIIMGS[size_t(_config.img)]);
      UI::Show(IMG, true);
    }
  if (_config.money.seead < 1) return;
  engine::GameObject* self = gameObject();
  UI::Show(self->FindChild("money"), false);
  UI::Show(self->FindChild("moneyIcon"), false);
  // The watch count appears only when more than one video is needed, as in "1/3". Both numbers are
  // static, so all entries share them.
  if (_config.nType == 2 && ADSLimitCountMax >= 2) {
    UI::SetText(LimitCount, std::to_string(ADSLimitCount) + "/" + std::to_string(ADSLimitCountMax));
    UI::Show(LimitCount, true);
    adCheck();
  } else if (_config.nType == 1 || _config.nType == 2) {
    adCheck();
  }
}

// Shows either the ad marker or the limit text, and asks for a video when none is ready.
void initGiftItem1::adCheck() {
  engine::GameObject* limitText = gameObject()->FindChild("limitText");
  const bool ready = videoReady();
  UI::Show(limitText, !ready);
  UI::Show(ADICON, ready);
  report(ready);
  if (!ready)
    if (UI* ui = UI::Instance()) ui->tryRequestRewardedVideoAd();
}

void initGiftItem1::Buy() {
  if (!hasConfig || !pay(_config.money)) return;
  getItems(_config.item.amounts, false);
}

bool initGiftItem1::pay(const GiftShopMoney& money) {
  if (money.usemoney > 0) {
    if (!_config.productId().empty())
      if (PurchaseManager* iap = PurchaseManager::instance()) iap->BuyProduct(_config.productId());
    // The store purchase has at most been started here, so Buy must not hand out the goods yet.
    return false;
  }
  if (money.seead >= 1) {
    if (!videoReady()) {
      if (UI* ui = UI::Instance()) ui->MessageBox(LanguageLocalizationManager::TextOr("ADNOTREADY"), "", {});
    } else {
      startADS();
    }
    return false;
  }
  // All three balances are checked before any is touched: with enough coins but too few crowns,
  // nothing is taken. A price equal to the balance passes.
  if (money.usecoin > Base::currentCoin || money.usecrown > Base::currentCrown || money.usespirit > Base::currentSpirit)
    return false;
  mc::setPrefs("coin", held(int64_t(Base::currentCoin) - money.usecoin));
  mc::setPrefs("crown", held(int64_t(Base::currentCrown) - money.usecrown));
  Base::AddUserSprite(-money.usespirit, false);
  return true;
}

void initGiftItem1::startADS() {
  if (!videoReady()) return;
  if (UI* ui = UI::Instance()) ui->OpenNOADBox(_config.nType, _config);
}

void initGiftItem1::BuyOne(GoodsKind type, int value, bool) {
  switch (type) {
    case GoodsKind::RemoveAds:
      mc::setPrefs("NoAds", 1);
      break;
    case GoodsKind::Coin:
      mc::setPrefs("coin", held(int64_t(Base::currentCoin) + value));
      break;
    case GoodsKind::Crown:
      mc::setPrefs("crown", held(int64_t(Base::currentCrown) + value));
      break;
    case GoodsKind::Stamina:
      Base::AddUserSprite(value, false);
      break;
    case GoodsKind::ReviveMoney:
      Base::AddRiviveMoney(value);
      break;
    case GoodsKind::InfiniteStamina:
      mc::setPrefs("inifiteSpirite", 1);
      break;
    case GoodsKind::InfiniteRevive:
      mc::setPrefs("inifiteRevive", 1);
      break;
    case GoodsKind::Skin:
      // The same encoding as in setIcons: value 3 is skin id 2.
      Base::SetSkinData(value - 1, true);
      Base::UISetSkin(value - 1);
      break;
    default:
      break;
  }
  // Runs once per goods kind, so a pack of three kinds calls Play three times.
  if (mc* ball = mc::Instance())
    if (engine::AudioSource* s = ball->diamond.get()) s->Play();
}

// Takes no price and checks none, so callers must have settled payment first. Goods go out in key
// order.
void initGiftItem1::getItems(const std::map<GoodsKind, int>& items, bool withLimit) {
  for (const auto& [kind, amount] : items) BuyOne(kind, amount, withLimit);
}
