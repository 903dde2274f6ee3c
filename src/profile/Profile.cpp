// The profile: loading from the store, the setters and the comma lists.
#include "profile/Profile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/Split.h"
#include "common/StoredKeys.h"
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "profile/RunState.h"
#include "profile/StoredValues.h"

using engine::Prefs;

namespace {
// Takes the wide type so that callers can add two ints in 64 bits, where the sum cannot overflow,
// and test it before narrowing.
bool fitsInt(int64_t v) { return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max(); }

// Sets a wallet value through the setter when it fits an int; else says so (`what` starts the
// message) and changes nothing.
void setIfFits(Profile& profile, const char* value, int64_t next, const std::string& what) {
  // Only the int range is tested here. A negative total such as 3 - 5 = -2 passes this test and is
  // then refused by Set without a message.
  if (!fitsInt(next)) {
    GameLog::Warning("[Base] " + what + std::to_string(next) + " does not fit; ignored");
    return;
  }
  profile.Set(value, int(next));
}

// One entry of a stored comma list, and the list written back.
void storeEntry(const char* key, std::string& text, std::array<int, Profile::kIdCount>& values, int id, int value) {
  // The id indexes the array unchecked, so callers run ValidId first. The array, its text and the
  // store are updated together and must stay in step.
  values[size_t(id)] = value;
  text = Profile::JoinList(values);
  Prefs::SetString(key, text);
}
}  // namespace

// Apart from the lists reset here, the fields keep their values in memory. Those that Load reads
// follow the emptied store at the next Load.
void Profile::Wipe() {
  Prefs::DeleteAll();
  skinMaterialList = shopCountList = hellRateList = kZeroList;
  shopCounts = {};
  hellRates = {};
  skinMaterials = {};  // a wiped profile has no materials either
}

CsvTable& Profile::LevelTable() {
  return RunState::Current().rewardRow == -1 ? Config::levelTable() : Config::rewardLevelTable();
}

void Profile::Load() {
  // Must come before the reads below, most of which take the stored number as it is. A negative
  // level, for instance, would give a row below 1 in the level table.
  StoredValues::Repair();
  adBoxCount = Prefs::GetInt(StoredKey::kAdBoxCount);
  noAds = Prefs::GetInt(StoredKey::kNoAds) != 0;

  LoadList(StoredKey::kShopCounts, shopCountList, shopCounts);
  LoadList(StoredKey::kHellRates, hellRateList, hellRates);

  // Vibration is on until the player turns it off, so a missing key is stored as 1. A stored 0 is
  // a choice and is left alone.
  if (!Prefs::HasKey(StoredKey::kVibrateOn)) Prefs::SetInt(StoredKey::kVibrateOn, 1);
  vibrateOn = Prefs::GetInt(StoredKey::kVibrateOn);
  // Anything but 1 reads as 0, so the field holds just these two values even though the repair
  // table has no entry for this key.
  reducedMotion = Prefs::GetInt(StoredKey::kReducedMotion) == 1 ? 1 : 0;

  loginRewardTaken = Prefs::GetInt(StoredKey::kLoginRewardTaken);
  firstStamp = Prefs::GetString(StoredKey::kFirstStamp);
  lastStamp = Prefs::GetString(StoredKey::kLastStamp);
  startStamp = Prefs::GetString(StoredKey::kStartStamp);
  loginDays = Prefs::GetInt(StoredKey::kLoginDays);
  loginRewardCount = Prefs::GetInt(StoredKey::kLoginRewardCount);
  lastLoginRewardStamp = Prefs::GetString(StoredKey::kLastLoginReward);

  // A load on another calendar day than the previous load counts one login day. A stamp that is
  // missing or unreadable says nothing about the day, so it neither counts one nor loses the count.
  const engine::DateTime today = engine::WallClock::NowLocal();
  // The clock is read once, so the stamp written and the day compared below agree even when
  // midnight passes during the load.
  const std::string now = TimeFormats::ProfileStamp(today);
  if (firstStamp.empty()) {
    firstStamp = now;
    Prefs::SetString(StoredKey::kFirstStamp, firstStamp);
  }
  if (loginDays < 1) {  // a fresh profile: this load is its first day
    loginDays = 1;
    Prefs::SetInt(StoredKey::kLoginDays, loginDays);
  } else {
    std::vector<std::string> parts = SplitOn(lastStamp, '#');
    // A full stamp has five parts. The first three are compared as unpadded text, so "5" and "05"
    // would count as different months. Any difference counts, an earlier date included, and ten
    // days away still add a single login day.
    if (parts.size() > 4 && (parts[0] != std::to_string(today.year) || parts[1] != std::to_string(today.month) ||
                             parts[2] != std::to_string(today.day))) {
      // At the largest int the count stays put instead of overflowing.
      if (loginDays < std::numeric_limits<int>::max()) loginDays += 1;
      Prefs::SetInt(StoredKey::kLoginDays, loginDays);
    }
  }
  // Overwritten only after the comparison above; earlier, today would be compared with itself and
  // no new day would ever count.
  lastStamp = now;
  Prefs::SetString(StoredKey::kLastStamp, lastStamp);
  loginDays = Prefs::GetInt(StoredKey::kLoginDays);

  stamina = Prefs::GetInt(StoredKey::kStamina);
  currentCoin = Prefs::GetInt(StoredKey::kCoins);
  currentDiamond = Prefs::GetInt(StoredKey::kDiamonds);
  currentCrown = Prefs::GetInt(StoredKey::kCrowns);
  reviveMoney = Prefs::GetInt(StoredKey::kReviveMoney);
  vip = Prefs::GetInt(StoredKey::kVip) != 0;
  // Bought like VIP and no-ads, so restored like them.
  infiniteRevives = Prefs::GetInt(StoredKey::kInfiniteRevives) != 0;
  infiniteStamina = Prefs::GetInt(StoredKey::kInfiniteStamina) != 0;
  currentLevel = Prefs::GetInt(StoredKey::kCurrentLevel);
  // A profile without a stored count starts with 3 tickets, the same number the repair table falls
  // back to.
  hellTickets = Prefs::GetInt(StoredKey::kHellTickets, 3);
  currentDepth = Prefs::GetInt(StoredKey::kCurrentDepth);
  buildName = "release";
  // The wallet and switches are ready at this point, but levelKind and levelColor still hold their
  // earlier values. A listener that needs the kind waits for LevelKindLoaded.
  if (listener) listener->CountersChanged();

  // The level table cycles every 300 levels.
  const int row = currentLevel % 300 + 1;
  // Rows count from 1: level 0 reads row 1, level 299 reads row 300 and level 300 is back at row
  // 1.
  const CsvTable& table = LevelTable();
  levelKind = table.getInt(row, "type");
  levelColor = table.getInt(row, "color");
  if (listener) listener->LevelKindLoaded(levelKind);

  skinTrialState = Prefs::GetInt(StoredKey::kSkinTrialState);
  skinTrialLevel = Prefs::GetInt(StoredKey::kSkinTrialLevel);
}

const char* Profile::StageLabelKey(int type) {
  // Reward levels get their own label too, rather than keeping the previous level's text.
  if (type == 1) return "CHALLENGE";
  if (type == 2) return "REWARDS";
  return "";
}

void Profile::LoadList(const char* key, std::string& text, std::array<int, kIdCount>& values) {
  text = Prefs::GetString(key);
  // A well-formed list is already in `values` at this point, and nothing is written to the store.
  if (SplitList(text, values)) return;
  const std::vector<std::string> parts = SplitOn(text, ',');
  std::array<int, kIdCount> kept{};
  int unreadable = 0;
  // Parts past the last id are dropped and missing ones stay 0. "5,x,7" gives 5, 0, 7 and
  // seventeen more zeros, with one part counted as unreadable.
  for (size_t i = 0; i < parts.size() && i < size_t(kIdCount); ++i) {
    if (auto n = CsvTable::ParseInt(parts[i]))
      kept[i] = *n;
    else
      ++unreadable;
  }
  // An empty text is a list not yet stored, so it gets no warning, but the zeros are still written
  // below.
  if (!text.empty())
    GameLog::Warning(std::string("[Base] \"") + key + "\" is not " + std::to_string(kIdCount) + " numbers (" +
                     std::to_string(parts.size()) + " parts, " + std::to_string(unreadable) +
                     " not numbers); the numbers are kept in their places");
  values = kept;
  text = JoinList(values);
  Prefs::SetString(key, text);
}

// "101" becomes "101" and seventeen zeros, while "12" has a foreign character and leaves skin 0
// alone. The empty text passes the alphabet test and also ends as skin 0 alone, which the repair
// of a wrongly typed entry relies on.
std::string Profile::MendSkins(const std::string& text) {
  bool binary = true;
  for (char c : text) binary = binary && (c == '0' || c == '1');
  if (binary && text.size() == size_t(kIdCount)) return text;
  std::string out(size_t(kIdCount), '0');
  // Only a list of the right alphabet, as long as the skins or shorter, says which were earned.
  if (binary && text.size() <= out.size()) out.replace(0, text.size(), text);
  // Applied after the copy, so a short list that starts with '0' gains skin 0 too: "01" becomes
  // "11" and eighteen zeros.
  out[0] = '1';
  return out;
}

// Writes the one form that SplitList reads back in full: the comma goes before every number but
// the first, so no empty part trails.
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
  // Filled on the side and copied to `out` only once every part has parsed, so a failed call
  // leaves the caller's array untouched.
  std::array<int, kIdCount> v{};
  for (int i = 0; i < kIdCount; ++i) {
    auto n = CsvTable::ParseInt(parts[size_t(i)]);
    if (!n) return false;
    v[size_t(i)] = *n;
  }
  out = v;
  return true;
}

// Guards the setters that index the lists, and logs the refused call under the name given in
// `what`.
bool Profile::ValidId(const char* what, int id) {
  if (id >= 0 && id < kIdCount) return true;
  GameLog::Warning(std::string("[Base] ") + what + ": id " + std::to_string(id) + " is outside 0 … " +
                   std::to_string(kIdCount - 1) + "; ignored");
  return false;
}

// The bound is the length of the text itself. An index outside it changes nothing, yet the
// listener is told all the same.
void Profile::SetSkinOwned(int index, bool got) {
  if (index >= 0 && index < int(ownedSkins.size())) {
    ownedSkins[size_t(index)] = got ? '1' : '0';
    Prefs::SetString(StoredKey::kOwnedSkins, ownedSkins);
  }
  if (listener) listener->SkinsChanged();
}

bool Profile::OwnsSkin(int index) {
  return index >= 0 && index < int(ownedSkins.size()) && ownedSkins[size_t(index)] == '1';
}

// With a cap of 10, stamina 8 plus 5 stops at 10. Stamina 12 is 2 over, so its limit is 12: adding
// 5 leaves 12, while adding -3 gives 9. Uncapped additions skip this and are bound only by the int
// range.
void Profile::AddStamina(int count, bool capped) {
  int64_t next = int64_t(stamina) + count;
  if (capped) {
    const int64_t max = Config::variables().getInt(Config::StaminaMax, "NULL");
    const int64_t excess = std::max<int64_t>(0, stamina - max);  // stamina already over the cap stays
    next = std::min(next, max + excess);
  }
  setIfFits(*this, ProfileValue::kStamina, next, "AddUserSprite: stamina ");
}

void Profile::AddReviveMoney(int count) {
  setIfFits(*this, ProfileValue::kReviveMoney, int64_t(reviveMoney) + count, "AddRiviveMoney: ");
}

void Profile::AddHellTickets(int count) {
  setIfFits(*this, ProfileValue::kHellTickets, int64_t(hellTickets) + count, "AddHellTicket: ");
}

// The new rate replaces the stored one without comparing them, so a caller that wants to keep the
// best must compare first.
void Profile::SetHellRate(int id, int rate) {
  if (!ValidId("setHellData", id)) return;
  storeEntry(StoredKey::kHellRates, hellRateList, hellRates, id, rate);
}

// Unlike the setters, reading an id outside the list is answered with 0 and no warning.
int Profile::HellRate(int id) { return id >= 0 && id < kIdCount ? hellRates[size_t(id)] : 0; }

void Profile::AddShopCount(int itemId, int count) {
  if (!ValidId("setShopData", itemId)) return;
  int64_t next = int64_t(shopCounts[size_t(itemId)]) + count;
  // Checked here rather than by setIfFits, which can only reach values that Set knows by name;
  // this one lives in a list.
  if (!fitsInt(next)) {
    GameLog::Warning("[Base] setShopData: count of item " + std::to_string(itemId) + " does not fit; ignored");
    return;
  }
  storeEntry(StoredKey::kShopCounts, shopCountList, shopCounts, itemId, int(next));
}

void Profile::AddSkinMaterial(int skinId, int count) {
  if (!ValidId("setMaterialData", skinId)) return;
  int64_t next = int64_t(skinMaterials[size_t(skinId)]) + count;
  if (!fitsInt(next)) {
    GameLog::Warning("[Base] setMaterialData: materials of skin " + std::to_string(skinId) + " do not fit; ignored");
    return;
  }
  storeEntry(StoredKey::kSkinMaterials, skinMaterialList, skinMaterials, skinId, int(next));
}

void Profile::Set(const std::string& name, int value) {
  // Leaves before the listener is called, so spending more than the balance through the Add
  // methods changes neither field nor store.
  if (value < 0) return;
  if (name == ProfileValue::kStamina) {
    stamina = value;
    Prefs::SetInt(StoredKey::kStamina, value);
  } else if (name == ProfileValue::kCoins) {
    currentCoin = value;
    Prefs::SetInt(StoredKey::kCoins, value);
  } else if (name == ProfileValue::kDiamonds) {
    currentDiamond = value;
    Prefs::SetInt(StoredKey::kDiamonds, value);
  } else if (name == ProfileValue::kCrowns) {
    currentCrown = value;
    Prefs::SetInt(StoredKey::kCrowns, value);
  } else if (name == ProfileValue::kReviveMoney) {
    reviveMoney = value;
    Prefs::SetInt(StoredKey::kReviveMoney, value);
  } else if (name == ProfileValue::kHellTickets) {
    hellTickets = value;
    Prefs::SetInt(StoredKey::kHellTickets, value);
    // Sent after the field and the store are set. The same change also reaches CountersChanged at
    // the end.
    if (listener) listener->HellTicketsChanged(value);
  } else if (name == ProfileValue::kVip) {
    // The store keeps the number as given and the field only whether it is 0. Load applies the
    // same test, so both agree after a reload.
    vip = value != 0;
    Prefs::SetInt(StoredKey::kVip, value);
  } else if (name == ProfileValue::kInfiniteRevives) {
    infiniteRevives = value != 0;
    Prefs::SetInt(StoredKey::kInfiniteRevives, value);
  } else if (name == ProfileValue::kInfiniteStamina) {
    infiniteStamina = value != 0;
    Prefs::SetInt(StoredKey::kInfiniteStamina, value);
  } else if (name == ProfileValue::kNoAds) {
    noAds = value != 0;
    Prefs::SetInt(StoredKey::kNoAds, value);
  }
  // An unknown name falls through the chain to this call too, with nothing stored.
  if (listener) listener->CountersChanged();
}
