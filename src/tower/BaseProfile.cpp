// The profile side of Base: loading from the store, the setters and the comma lists.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "ball/mc.h"
#include "common/Split.h"
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "diagnostics/Debug.h"
#include "platform/Application.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "services/InternalUtil.h"
#include "services/MediationAds.h"
#include "tower/Base.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/SkinSetting.h"
#include "ui/SkinsListInfo.h"
#include "ui/UI.h"

using engine::Prefs;

namespace {
// The ad mediation front end (interstitials, rewarded videos, banners).
void initAdFrontEnd() { MediationAds::Initialize(); }
// Vibration and device facts.
void initDeviceUtilities() { InternalUtil::Initialize(); }

// A scene built without screens has no counters to refresh.
void refreshCurrencyDisplay() {
  if (UI* ui = UI::Instance()) ui->updateDataCurrency();
}

// Does nothing when the reference is empty or the object has no Text, so callers need no checks.
void paintText(const engine::ObjectRef& r, engine::Color c) {
  if (engine::GameObject* g = r.get())
    if (auto* t = g->GetComponent<engine::Text>()) t->color = c;
}

std::string localized(const std::string& key) { return LanguageLocalizationManager::TextOr(key); }

// The ball's score and level labels (white on challenge levels) and, for a special level, the
// stage label; a normal level leaves the stage label as it is.
void showLevelKind(bool whiteLabels, const char* stageKey) {
  if (mc* ball = mc::Instance()) {
    const engine::Color c = whiteLabels ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    for (const engine::ObjectRef* label : {&ball->scoreText, &ball->levelFrom, &ball->levelTo}) paintText(*label, c);
  }
  if (!*stageKey) return;
  if (UI* ui = UI::Instance()) ui->ShowStageText(localized(stageKey));
}

// The skins page shows what is owned, also while it is hidden.
void refreshSkinsScreen() {
  if (SkinSetting* page = SkinSetting::Find()) page->UpdateCells(false);
}

// The sums tested here are formed in 64 bits first, because an int sum would already have
// overflowed: 2147483647 + 1 arrives as 2147483648 and is refused.
bool fitsInt(int64_t v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }
}  // namespace

void Base::Awake() {
  initAdFrontEnd();
  initDeviceUtilities();
  engine::Application::SetTargetFrameRate(60);
  speedHistory.clear();

  // The wipe has to come before GetBaseData, so that the load below starts from an empty store and
  // writes its defaults into it.
  if (reset) {
    Prefs::DeleteAll();
    // The static fields outlive the scene, so emptying the store alone would leave the old values
    // in memory. GetBaseData rereads the shop and hell lists but not the materials, which are
    // cleared only here.
    strMaterial = strShopData = strHellData = kZeroList;
    shopDatas = {};
    hellDatas = {};
    skinMaterial = {};  // a wiped profile has no materials either
    reset = false;
  }
  GetBaseData();
}

void Base::GetBaseData() {
  noadboxCount = Prefs::GetInt("noadboxCount");
  isNoAds = Prefs::GetInt("NoAds") != 0;

  loadList("strShopData", strShopData, shopDatas);
  loadList("strHellData", strHellData, hellDatas);

  // Vibration starts switched on. Writing the 1 first means that a player who turned it off keeps
  // the stored 0, while a missing key still reads as on.
  if (!Prefs::HasKey("vibrateOn")) Prefs::SetInt("vibrateOn", 1);
  vibrateOn = Prefs::GetInt("vibrateOn");

  rewardsGot = Prefs::GetInt("rewardsGot");
  firstTime = Prefs::GetString("firstTime");
  lastTime = Prefs::GetString("lastTime");
  startTime = Prefs::GetString("startTime");
  loginDays = Prefs::GetInt("loginDays");
  rewardsTimes = Prefs::GetInt("rewardsTimes");
  lastrewards = Prefs::GetString("lastrewards");

  // A load on another calendar day than the previous load counts one login day. A stamp that is
  // missing or unreadable says nothing about the day, so it neither counts one nor loses the count.
  const engine::DateTime today = engine::WallClock::NowLocal();
  const std::string now = TimeFormats::ProfileStamp(today);
  if (firstTime.empty()) {
    firstTime = now;
    Prefs::SetString("firstTime", firstTime);
  }
  if (loginDays < 1) {  // a fresh profile: this load is its first day
    loginDays = 1;
    Prefs::SetInt("loginDays", loginDays);
  } else {
    // The stamp has five parts, of which the first three make the day. They are compared as text,
    // so a padded "05" would differ from "5". Any difference counts exactly one day, however long
    // the gap, and a clock set back to another day counts too.
    std::vector<std::string> parts = SplitOn(lastTime, '#');
    if (parts.size() > 4 && (parts[0] != std::to_string(today.year) || parts[1] != std::to_string(today.month) ||
                             parts[2] != std::to_string(today.day))) {
      loginDays += 1;
      Prefs::SetInt("loginDays", loginDays);
    }
  }
  // Overwritten only after the comparison above; done earlier, the stamp would match today on
  // every load and no further login day would be counted.
  lastTime = now;
  Prefs::SetString("lastTime", lastTime);
  loginDays = Prefs::GetInt("loginDays");

  currentSpirit = Prefs::GetInt("currentSpirit");
  currentCoin = Prefs::GetInt("currentCoin");
  currentDiamond = Prefs::GetInt("currentDiamond");
  currentCrown = Prefs::GetInt("currentCrown");
  currentReverseMoney = Prefs::GetInt("revivemoney");
  isVIP = Prefs::GetInt("vip") != 0;
  // Bought like VIP and no-ads, so restored like them.
  isInifiteRevive = Prefs::GetInt("inifiteRevive") != 0;
  isInifiteSpirite = Prefs::GetInt("inifiteSpirite") != 0;
  currentLevel = Prefs::GetInt("currentLevel");
  // Levels count from 0 up to the last one; the level, combo and threshold arithmetic stays in range there.
  if (currentLevel < 0 || currentLevel > kMaxLevel) {
    // A stored -3 becomes 0 and a stored 120000 becomes 99999.
    const int held = std::clamp(currentLevel, 0, int(kMaxLevel));
    Debug::LogWarning("[Base] stored \"currentLevel\" " + std::to_string(currentLevel) + " is " +
                      (currentLevel < 0 ? std::string("below the first level 0")
                                        : "past the last level " + std::to_string(kMaxLevel)) +
                      "; read as " + std::to_string(held));
    // The held value is stored as well, so the next load finds a valid level and doesn't warn
    // again.
    currentLevel = held;
    Prefs::SetInt("currentLevel", currentLevel);
  }
  // A player without a stored count starts with 3 tickets.
  currentTickets = Prefs::GetInt("currentTickets", 3);
  currentDepth = Prefs::GetInt("currentDepth");
  currentName = "release";
  refreshCurrencyDisplay();

  // The level table cycles every 300 levels.
  const int row = currentLevel % 300 + 1;
  // Both tables are read at the same row: level 0 uses row 1, level 299 row 300 and level 300 row
  // 1 again. Only the value -1 in mc::nextRewards selects the base table.
  currentdata = mc::nextRewards == -1 ? &Config::basedata() : &Config::rewardsdata();
  gametype = currentdata->getInt(row, "type");
  currentColor = currentdata->getInt(row, "color");
  // Needs gametype from the row just read. Only kind 1 gets white labels; a reward level shows its
  // stage label with black ones.
  showLevelKind(gametype == 1, StageLabelKey(gametype));

  if (!platforms.empty())
    if (engine::GameObject* first = platforms[0].get())
      for (engine::GameObject* child : first->children())
        if (child->tag == "candy" || child->tag == "zhizhu") child->SetActive(false);

  testedSkinStat = Prefs::GetInt("testedSkinStat");
  testSkinLevel = Prefs::GetInt("testSkinLevel");
}

const char* Base::StageLabelKey(int type) {
  // Reward levels get their own label too, rather than keeping the previous level's text.
  if (type == 1) return "CHALLENGE";
  if (type == 2) return "REWARDS";
  return "";
}

// Tries the strict SplitList first and falls back to reading part by part. Either way text and
// values agree on return, which the setters rely on when they rebuild the text from the array.
void Base::loadList(const char* key, std::string& text, std::array<int, kIdCount>& values) {
  text = Prefs::GetString(key);
  if (SplitList(text, values)) return;
  const std::vector<std::string> parts = SplitOn(text, ',');
  std::array<int, kIdCount> kept{};
  int unreadable = 0;
  // With "5,x,7" this keeps 5, 0, 7 and leaves the other 17 entries at 0, with one part counted as
  // unreadable. Parts past the twentieth are never parsed.
  for (size_t i = 0; i < parts.size() && i < size_t(kIdCount); ++i) {
    if (auto n = CSV::ParseInt(parts[i]))
      kept[i] = *n;
    else
      ++unreadable;
  }
  // An empty text is normal for a new profile, so it gets the zero list without a warning.
  if (!text.empty())
    Debug::LogWarning(std::string("[Base] \"") + key + "\" is not " + std::to_string(kIdCount) + " numbers (" +
                      std::to_string(parts.size()) + " parts, " + std::to_string(unreadable) +
                      " not numbers); the numbers are kept in their places");
  values = kept;
  text = JoinList(values);
  Prefs::SetString(key, text);
}

// A text of the right length and characters returns early, before skin 0 is forced. Otherwise
// "012" becomes "11" followed by 18 zeros: the 2 reads as '0', and the first place is then set to
// '1'.
std::string Base::MendSkins(const std::string& text) {
  bool shaped = text.size() == size_t(kIdCount);
  for (char c : text) shaped = shaped && (c == '0' || c == '1');
  if (shaped) return text;
  std::string out(size_t(kIdCount), '0');
  for (size_t i = 0; i < text.size() && i < out.size(); ++i)
    if (text[i] == '1') out[i] = '1';
  out[0] = '1';
  return out;
}

std::string Base::JoinList(const std::array<int, kIdCount>& values) {
  std::string s;
  for (int i = 0; i < kIdCount; ++i) {
    if (i) s += ',';
    s += std::to_string(values[size_t(i)]);
  }
  return s;
}

// Parses into a local array and copies it out only when all the parts are numbers, so a failure
// leaves the caller's values as they were.
bool Base::SplitList(const std::string& text, std::array<int, kIdCount>& out) {
  std::vector<std::string> parts = SplitOn(text, ',');
  if (int(parts.size()) != kIdCount) return false;
  std::array<int, kIdCount> v{};
  for (int i = 0; i < kIdCount; ++i) {
    auto n = CSV::ParseInt(parts[size_t(i)]);
    if (!n) return false;
    v[size_t(i)] = *n;
  }
  out = v;
  return true;
}

// The setters call this before they index their arrays; a bad id is logged under the name in what,
// and nothing is changed or stored.
bool Base::validId(const char* what, int id) {
  if (id >= 0 && id < kIdCount) return true;
  Debug::LogWarning(std::string("[Base] ") + what + ": id " + std::to_string(id) + " is outside 0 … " +
                    std::to_string(kIdCount - 1) + "; ignored");
  return false;
}

// The bound is the length of strSkin, not kIdCount. An index outside it stores nothing, but the
// page is still refreshed.
void Base::SetSkinData(int index, bool got) {
  if (index >= 0 && index < int(strSkin.size())) {
    strSkin[size_t(index)] = got ? '1' : '0';
    Prefs::SetString("strSkin", strSkin);
  }
  refreshSkinsScreen();
}

bool Base::hasGotSkin(int index) { return index >= 0 && index < int(strSkin.size()) && strSkin[size_t(index)] == '1'; }

void Base::AddUserSprite(int count, bool bMaxLimit) {
  int64_t next = int64_t(currentSpirit) + count;
  if (bMaxLimit) {
    const int64_t max = Config::vardata().getInt(Config::SpiritMax, "NULL");
    const int64_t excess = std::max<int64_t>(0, currentSpirit - max);  // stamina already over the cap stays
    // With a cap of 10, 8 + 5 is cut to 10. A player already at 12 has an excess of 2, so a gain
    // leaves 12 rather than dropping to 10, while spending 3 still gives 9.
    next = std::min(next, max + excess);
  }
  if (!fitsInt(next)) {
    Debug::LogWarning("[Base] AddUserSprite: stamina " + std::to_string(next) + " does not fit; ignored");
    return;
  }
  // The new total is passed, not the difference; currentSpirit itself is not assigned in this
  // method.
  mc::setPrefs("spirit", int(next));
}

void Base::AddRiviveMoney(int count) {
  int64_t next = int64_t(currentReverseMoney) + count;
  if (!fitsInt(next)) {
    Debug::LogWarning("[Base] AddRiviveMoney: " + std::to_string(next) + " does not fit; ignored");
    return;
  }
  mc::setPrefs("revivemoney", int(next));
}

void Base::AddHellTicket(int count) {
  int64_t next = int64_t(currentTickets) + count;
  if (!fitsInt(next)) {
    Debug::LogWarning("[Base] AddHellTicket: " + std::to_string(next) + " does not fit; ignored");
    return;
  }
  mc::setPrefs("currentTickets", int(next));
}

// Replaces the stored rate, unlike setShopData and setMaterialData, which add to what is there.
void Base::setHellData(int id, int rate) {
  if (!validId("setHellData", id)) return;
  hellDatas[size_t(id)] = rate;
  strHellData = JoinList(hellDatas);
  Prefs::SetString("strHellData", strHellData);
}

// An id out of range reads as 0 without a warning, the same as a stage that has no rate yet.
int Base::getHellData(int id) { return id >= 0 && id < kIdCount ? hellDatas[size_t(id)] : 0; }

void Base::setShopData(int itemid, int count) {
  if (!validId("setShopData", itemid)) return;
  // The count is a change, not a total: 3 held and a count of 2 store 5, and a negative count
  // lowers the number.
  int64_t next = int64_t(shopDatas[size_t(itemid)]) + count;
  if (!fitsInt(next)) {
    Debug::LogWarning("[Base] setShopData: count of item " + std::to_string(itemid) + " does not fit; ignored");
    return;
  }
  shopDatas[size_t(itemid)] = int(next);
  strShopData = JoinList(shopDatas);
  Prefs::SetString("strShopData", strShopData);
}

void Base::setMaterialData(int skinid, int count) {
  if (!validId("setMaterialData", skinid)) return;
  int64_t next = int64_t(skinMaterial[size_t(skinid)]) + count;
  if (!fitsInt(next)) {
    Debug::LogWarning("[Base] setMaterialData: materials of skin " + std::to_string(skinid) + " do not fit; ignored");
    return;
  }
  // The array changes first, because the text is rebuilt from all of it and then stored whole.
  skinMaterial[size_t(skinid)] = int(next);
  strMaterial = JoinList(skinMaterial);
  Prefs::SetString("strMaterial", strMaterial);
}

// Both calls share one path and differ only in the keep flag handed on to SkinsListInfo::Wear.
void Base::UISetSkin(int id) { wearSkin(id, true); }
void Base::UITestSkin(int id) { wearSkin(id, false); }

void Base::wearSkin(int id, bool keep) { SkinsListInfo::Wear(id, keep); }
