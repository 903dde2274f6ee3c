// The profile: loading from the store, the setters and the comma lists.
#include "profile/Profile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ball/BallController.h"
#include "common/Split.h"
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "ui/Localization.h"
#include "ui/SkinModelList.h"
#include "ui/SkinsPage.h"
#include "ui/UiController.h"

using engine::Prefs;

namespace {
// Currency changes may come before the screens exist (profile load, tests without a UI), and a
// scene built without screens has no counters to refresh.
void refreshCounters() {
  if (UiController* ui = UiController::Instance()) ui->updateCounters();
}

void paintText(const engine::ObjectRef& r, engine::Color c) {
  if (engine::GameObject* g = r.get())
    if (auto* t = g->GetComponent<engine::Text>()) t->color = c;
}

std::string localized(const std::string& key) { return Localization::TextOr(key); }

// The ball's score and level labels (white on challenge levels) and, for a special level, the
// stage label; a normal level leaves the stage label as it is.
void showLevelKind(bool whiteLabels, const char* stageKey) {
  if (BallController* ball = BallController::Instance()) {
    const engine::Color c = whiteLabels ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1};
    for (const engine::ObjectRef* label : {&ball->scoreText, &ball->levelFrom, &ball->levelTo}) paintText(*label, c);
  }
  if (!*stageKey) return;
  if (UiController* ui = UiController::Instance()) ui->ShowStageText(localized(stageKey));
}

// The skins page shows what is owned, also while it is hidden.
void refreshSkinsScreen() {
  if (SkinsPage* page = SkinsPage::Find()) page->UpdateCells(false);
}

void showHellTickets(int count) {
  if (UiController* ui = UiController::Instance()) UiController::SetText(ui->hellTickets, "x" + std::to_string(count));
}

bool fitsInt(int64_t v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }
}  // namespace

void Profile::Wipe() {
  Prefs::DeleteAll();
  skinMaterialList = shopCountList = hellRateList = kZeroList;
  shopCounts = {};
  hellRates = {};
  skinMaterials = {};  // a wiped profile has no materials either
}

CsvTable& Profile::LevelTable() {
  return BallController::rewardRow == -1 ? Config::levelTable() : Config::rewardLevelTable();
}

void Profile::Load() {
  adBoxCount = Prefs::GetInt("noadboxCount");
  noAds = Prefs::GetInt("NoAds") != 0;

  LoadList("strShopData", shopCountList, shopCounts);
  LoadList("strHellData", hellRateList, hellRates);

  if (!Prefs::HasKey("vibrateOn")) Prefs::SetInt("vibrateOn", 1);
  vibrateOn = Prefs::GetInt("vibrateOn");

  loginRewardTaken = Prefs::GetInt("rewardsGot");
  firstStamp = Prefs::GetString("firstTime");
  lastStamp = Prefs::GetString("lastTime");
  startStamp = Prefs::GetString("startTime");
  loginDays = Prefs::GetInt("loginDays");
  loginRewardCount = Prefs::GetInt("rewardsTimes");
  lastLoginRewardStamp = Prefs::GetString("lastrewards");

  // A load on another calendar day than the previous load counts one login day. A stamp that is
  // missing or unreadable says nothing about the day, so it neither counts one nor loses the count.
  const engine::DateTime today = engine::WallClock::NowLocal();
  const std::string now = TimeFormats::ProfileStamp(today);
  if (firstStamp.empty()) {
    firstStamp = now;
    Prefs::SetString("firstTime", firstStamp);
  }
  if (loginDays < 1) {  // a fresh profile: this load is its first day
    loginDays = 1;
    Prefs::SetInt("loginDays", loginDays);
  } else {
    std::vector<std::string> parts = SplitOn(lastStamp, '#');
    if (parts.size() > 4 && (parts[0] != std::to_string(today.year) || parts[1] != std::to_string(today.month) ||
                             parts[2] != std::to_string(today.day))) {
      loginDays += 1;
      Prefs::SetInt("loginDays", loginDays);
    }
  }
  lastStamp = now;
  Prefs::SetString("lastTime", lastStamp);
  loginDays = Prefs::GetInt("loginDays");

  stamina = Prefs::GetInt("currentSpirit");
  currentCoin = Prefs::GetInt("currentCoin");
  currentDiamond = Prefs::GetInt("currentDiamond");
  currentCrown = Prefs::GetInt("currentCrown");
  reviveMoney = Prefs::GetInt("revivemoney");
  vip = Prefs::GetInt("vip") != 0;
  // Bought like VIP and no-ads, so restored like them.
  infiniteRevives = Prefs::GetInt("inifiteRevive") != 0;
  infiniteStamina = Prefs::GetInt("inifiteSpirite") != 0;
  currentLevel = Prefs::GetInt("currentLevel");
  // Levels count from 0 up to the last one; the level, combo and threshold arithmetic stays in range there.
  if (currentLevel < 0 || currentLevel > kMaxLevel) {
    const int held = std::clamp(currentLevel, 0, int(kMaxLevel));
    GameLog::Warning("[Base] stored \"currentLevel\" " + std::to_string(currentLevel) + " is " +
                     (currentLevel < 0 ? std::string("below the first level 0")
                                       : "past the last level " + std::to_string(kMaxLevel)) +
                     "; read as " + std::to_string(held));
    currentLevel = held;
    Prefs::SetInt("currentLevel", currentLevel);
  }
  hellTickets = Prefs::GetInt("currentTickets", 3);
  currentDepth = Prefs::GetInt("currentDepth");
  buildName = "release";
  refreshCounters();

  // The level table cycles every 300 levels.
  const int row = currentLevel % 300 + 1;
  const CsvTable& table = LevelTable();
  levelKind = table.getInt(row, "type");
  levelColor = table.getInt(row, "color");
  showLevelKind(levelKind == 1, StageLabelKey(levelKind));

  skinTrialState = Prefs::GetInt("testedSkinStat");
  skinTrialLevel = Prefs::GetInt("testSkinLevel");
}

const char* Profile::StageLabelKey(int type) {
  // Reward levels get their own label too, rather than keeping the previous level's text.
  if (type == 1) return "CHALLENGE";
  if (type == 2) return "REWARDS";
  return "";
}

void Profile::LoadList(const char* key, std::string& text, std::array<int, kIdCount>& values) {
  text = Prefs::GetString(key);
  if (SplitList(text, values)) return;
  const std::vector<std::string> parts = SplitOn(text, ',');
  std::array<int, kIdCount> kept{};
  int unreadable = 0;
  for (size_t i = 0; i < parts.size() && i < size_t(kIdCount); ++i) {
    if (auto n = CsvTable::ParseInt(parts[i]))
      kept[i] = *n;
    else
      ++unreadable;
  }
  if (!text.empty())
    GameLog::Warning(std::string("[Base] \"") + key + "\" is not " + std::to_string(kIdCount) + " numbers (" +
                     std::to_string(parts.size()) + " parts, " + std::to_string(unreadable) +
                     " not numbers); the numbers are kept in their places");
  values = kept;
  text = JoinList(values);
  Prefs::SetString(key, text);
}

std::string Profile::MendSkins(const std::string& text) {
  bool shaped = text.size() == size_t(kIdCount);
  for (char c : text) shaped = shaped && (c == '0' || c == '1');
  if (shaped) return text;
  std::string out(size_t(kIdCount), '0');
  for (size_t i = 0; i < text.size() && i < out.size(); ++i)
    if (text[i] == '1') out[i] = '1';
  out[0] = '1';
  return out;
}

std::string Profile::JoinList(const std::array<int, kIdCount>& values) {
  std::string s;
  for (int i = 0; i < kIdCount; ++i) {
    if (i) s += ',';
    s += std::to_string(values[size_t(i)]);
  }
  return s;
}

bool Profile::SplitList(const std::string& text, std::array<int, kIdCount>& out) {
  std::vector<std::string> parts = SplitOn(text, ',');
  if (int(parts.size()) != kIdCount) return false;
  std::array<int, kIdCount> v{};
  for (int i = 0; i < kIdCount; ++i) {
    auto n = CsvTable::ParseInt(parts[size_t(i)]);
    if (!n) return false;
    v[size_t(i)] = *n;
  }
  out = v;
  return true;
}

bool Profile::ValidId(const char* what, int id) {
  if (id >= 0 && id < kIdCount) return true;
  GameLog::Warning(std::string("[Base] ") + what + ": id " + std::to_string(id) + " is outside 0 … " +
                   std::to_string(kIdCount - 1) + "; ignored");
  return false;
}

void Profile::SetSkinOwned(int index, bool got) {
  if (index >= 0 && index < int(ownedSkins.size())) {
    ownedSkins[size_t(index)] = got ? '1' : '0';
    Prefs::SetString("strSkin", ownedSkins);
  }
  refreshSkinsScreen();
}

bool Profile::OwnsSkin(int index) {
  return index >= 0 && index < int(ownedSkins.size()) && ownedSkins[size_t(index)] == '1';
}

void Profile::AddStamina(int count, bool bMaxLimit) {
  int64_t next = int64_t(stamina) + count;
  if (bMaxLimit) {
    const int64_t max = Config::variables().getInt(Config::StaminaMax, "NULL");
    const int64_t excess = std::max<int64_t>(0, stamina - max);  // stamina already over the cap stays
    next = std::min(next, max + excess);
  }
  if (!fitsInt(next)) {
    GameLog::Warning("[Base] AddUserSprite: stamina " + std::to_string(next) + " does not fit; ignored");
    return;
  }
  Profile::Set("spirit", int(next));
}

void Profile::AddReviveMoney(int count) {
  int64_t next = int64_t(reviveMoney) + count;
  if (!fitsInt(next)) {
    GameLog::Warning("[Base] AddRiviveMoney: " + std::to_string(next) + " does not fit; ignored");
    return;
  }
  Profile::Set("revivemoney", int(next));
}

void Profile::AddHellTickets(int count) {
  int64_t next = int64_t(hellTickets) + count;
  if (!fitsInt(next)) {
    GameLog::Warning("[Base] AddHellTicket: " + std::to_string(next) + " does not fit; ignored");
    return;
  }
  Profile::Set("currentTickets", int(next));
}

void Profile::SetHellRate(int id, int rate) {
  if (!ValidId("setHellData", id)) return;
  hellRates[size_t(id)] = rate;
  hellRateList = JoinList(hellRates);
  Prefs::SetString("strHellData", hellRateList);
}

int Profile::HellRate(int id) { return id >= 0 && id < kIdCount ? hellRates[size_t(id)] : 0; }

void Profile::AddShopCount(int itemid, int count) {
  if (!ValidId("setShopData", itemid)) return;
  int64_t next = int64_t(shopCounts[size_t(itemid)]) + count;
  if (!fitsInt(next)) {
    GameLog::Warning("[Base] setShopData: count of item " + std::to_string(itemid) + " does not fit; ignored");
    return;
  }
  shopCounts[size_t(itemid)] = int(next);
  shopCountList = JoinList(shopCounts);
  Prefs::SetString("strShopData", shopCountList);
}

void Profile::AddSkinMaterial(int skinid, int count) {
  if (!ValidId("setMaterialData", skinid)) return;
  int64_t next = int64_t(skinMaterials[size_t(skinid)]) + count;
  if (!fitsInt(next)) {
    GameLog::Warning("[Base] setMaterialData: materials of skin " + std::to_string(skinid) + " do not fit; ignored");
    return;
  }
  skinMaterials[size_t(skinid)] = int(next);
  skinMaterialList = JoinList(skinMaterials);
  Prefs::SetString("strMaterial", skinMaterialList);
}

void Profile::WearSkin(int id) { wear(id, true); }
void Profile::TrySkin(int id) { wear(id, false); }

void Profile::wear(int id, bool keep) { SkinModelList::Wear(id, keep); }

void Profile::Set(const std::string& name, int value) {
  if (value < 0) return;
  if (name == "spirit") {
    stamina = value;
    Prefs::SetInt("currentSpirit", value);
  } else if (name == "coin") {
    currentCoin = value;
    Prefs::SetInt("currentCoin", value);
  } else if (name == "diamond") {
    currentDiamond = value;
    Prefs::SetInt("currentDiamond", value);
  } else if (name == "crown") {
    currentCrown = value;
    Prefs::SetInt("currentCrown", value);
  } else if (name == "revivemoney") {
    reviveMoney = value;
    Prefs::SetInt("revivemoney", value);
  } else if (name == "currentTickets") {
    hellTickets = value;
    Prefs::SetInt("currentTickets", value);
    showHellTickets(value);
  } else if (name == "vip") {
    vip = value != 0;
    Prefs::SetInt("vip", value);
  } else if (name == "inifiteRevive") {
    infiniteRevives = value != 0;
    Prefs::SetInt("inifiteRevive", value);
  } else if (name == "inifiteSpirite") {
    infiniteStamina = value != 0;
    Prefs::SetInt("inifiteSpirite", value);
  } else if (name == "NoAds") {
    noAds = value != 0;
    Prefs::SetInt("NoAds", value);
  }
  refreshCounters();
}
