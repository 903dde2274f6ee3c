/*
 * Holds stored values to a table of allowed shapes and ranges, so that later readers can use them
 * without checks of their own. Repair walks the table and hands each entry found in the store to
 * repairOne, which tests the stored kind first and then the range or the text. What fails is
 * rewritten in the store and logged, and its key is returned. Absent keys are passed over, which
 * leaves defaults to the readers.
 */
#include "profile/StoredValues.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

#include "common/Split.h"
#include "common/StoredKeys.h"
#include "config/CsvTable.h"
#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"
#include "profile/Profile.h"
#include "profile/RunRanking.h"

using engine::Prefs;

namespace StoredValues {
namespace {
constexpr long long kLastSkin = Profile::kIdCount - 1;

// The fallback serves only an entry of the wrong kind; a number outside the range moves to the
// nearer end instead.
Range count(const char* key, long long fallback = 0) { return {key, Shape::Int, 0, kMostCount, fallback}; }
// Read as on when not 0, or only when 1.
Range onUnlessZero(const char* key) { return {key, Shape::Choice, 0, 1, 0, 1}; }
// The last number is what an out-of-range value turns into. A stored 7 becomes 1 under
// onUnlessZero but 0 here, so the repair keeps the meaning the switch had for its reader.
Range onWhenOne(const char* key) { return {key, Shape::Choice, 0, 1, 0, 0}; }

// The phrases complete "is not …" in the warning about an entry of the wrong kind.
const char* kindName(Shape s) {
  switch (s) {
    case Shape::Int:
    case Shape::Choice:
      return "a whole number";
    case Shape::Seconds:
      return "a number";
    default:
      return "a text";
  }
}

std::string rangeText(const Range& r) { return std::to_string(r.lo) + " … " + std::to_string(r.hi); }

void warn(const Range& r, const std::string& what, const std::string& repaired) {
  GameLog::Warning(std::string("[Base] stored \"") + r.key + "\" " + what + "; read as " + repaired);
}

// The list with every part that is a number held in the range and kept in its place, the others 0,
// padded with zeros or cut to the list's length.
std::string mendCounts(const Range& r, const std::string& text) {
  // With a range from 0 to 100, "5,-2,x,300" becomes 5, 0, 0, 100 and sixteen zeros. The cast to
  // int relies on the table's bounds fitting one.
  std::array<int, Profile::kIdCount> values{};
  const std::vector<std::string> parts = SplitOn(text, ',');
  for (size_t i = 0; i < parts.size() && i < values.size(); ++i)
    if (auto n = CsvTable::ParseInt(parts[i])) values[i] = int(std::clamp<long long>(*n, r.lo, r.hi));
  return Profile::JoinList(values);
}

// True when the value was repaired (and the repair stored).
bool repairOne(const Range& r, const Prefs::Entry& e) {
  // Choice is stored as an integer like Int, Seconds as a float, and the remaining shapes as text.
  const bool number = r.shape == Shape::Int || r.shape == Shape::Choice;
  const Prefs::Kind kind = number                      ? Prefs::Kind::Int
                           : r.shape == Shape::Seconds ? Prefs::Kind::Float
                                                       : Prefs::Kind::String;
  // An entry of another kind holds nothing to clamp or mend, so it is replaced outright. This must
  // precede the switch, which reads the member belonging to the expected kind.
  if (e.kind != kind) {
    std::string repaired;
    if (number) {
      Prefs::SetInt(r.key, int(r.fallback));
      repaired = std::to_string(r.fallback);
    } else if (r.shape == Shape::Seconds) {
      Prefs::SetFloat(r.key, float(r.fallback));
      repaired = std::to_string(r.fallback);
    } else {
      // Each text shape has its own empty state: skin 0 alone, no runs, or a full list of zeros.
      repaired = r.shape == Shape::SkinList ? Profile::MendSkins("") : r.shape == Shape::Runs ? "" : mendCounts(r, "");
      Prefs::SetString(r.key, repaired);
    }
    warn(r, "is not " + std::string(kindName(r.shape)), repaired);
    return true;
  }
  switch (r.shape) {
    case Shape::Int:
    case Shape::Choice: {
      if (e.i >= r.lo && e.i <= r.hi) return false;
      // A count keeps as much as the range allows, but a choice has no meaningful nearest value: a
      // stored skin 25 becomes skin 0, not 19.
      const long long held = r.shape == Shape::Int ? std::clamp(e.i, r.lo, r.hi) : r.outside;
      Prefs::SetInt(r.key, int(held));
      warn(r, std::to_string(e.i) + " is outside " + rangeText(r), std::to_string(held));
      return true;
    }
    case Shape::Seconds: {
      if (std::isfinite(e.f) && e.f >= double(r.lo) && e.f <= double(r.hi)) return false;
      // NaN fails every comparison, so clamp would hand it back unchanged; it takes the fallback
      // instead. An infinity is clamped to the end on its side, so positive infinity becomes 86400
      // for the offer's clock.
      const double held = std::isnan(e.f) ? double(r.fallback) : std::clamp(e.f, double(r.lo), double(r.hi));
      Prefs::SetFloat(r.key, float(held));
      char text[64];
      std::snprintf(text, sizeof text, "%g is not a time from ", e.f);
      warn(r, text + rangeText(r), std::to_string(int(held)));
      return true;
    }
    case Shape::Counts: {
      if (e.s.empty()) return false;  // a fresh list, made by its reader
      const std::string mended = mendCounts(r, e.s);
      // Texts are compared, not numbers, so a list counts as sound only when it is exactly what
      // JoinList would write.
      if (mended == e.s) return false;
      Prefs::SetString(r.key, mended);
      warn(r, "\"" + e.s + "\" is not " + std::to_string(Profile::kIdCount) + " whole numbers from " + rangeText(r),
           "\"" + mended + "\"");
      return true;
    }
    case Shape::SkinList: {
      // Left for the reader like an empty count list, without a warning.
      if (e.s.empty()) return false;
      const std::string mended = Profile::MendSkins(e.s);
      if (mended == e.s) return false;
      Prefs::SetString(r.key, mended);
      warn(r, "\"" + e.s + "\" is not " + std::to_string(Profile::kIdCount) + " characters of 0 and 1",
           "\"" + mended + "\"");
      return true;
    }
    case Shape::Runs: {
      // Reading and writing back drops bad entries, sorts the rest and cuts the list to its limit.
      // Any of these makes the text differ and so counts as a repair. An empty text comes back
      // empty and passes.
      const std::string kept = RunRanking::Format(RunRanking::Parse(e.s));
      if (kept == e.s) return false;
      Prefs::SetString(r.key, kept);
      warn(r, "\"" + e.s + "\" holds entries that are not runs", "\"" + kept + "\"");
      return true;
    }
  }
  return false;
}
}  // namespace

const std::vector<Range>& Table() {
  using namespace StoredKey;
  // Built on the first call and shared by reference afterwards. A key without a row here is not
  // checked by Repair.
  static const std::vector<Range> table = {
      // The wallet and the counters.
      count(kStamina),
      count(kCoins),
      count(kDiamonds),
      count(kCrowns),
      count(kReviveMoney),
      count(kHellTickets, 3),
      count(kBestScore),
      count(kSessionsCount),
      count(kLoginDays),
      count(kLoginRewardCount),
      count(kAdBoxCount),
      {kFailCount, Shape::Int, 0, 10000, 0},  // deaths on one level; no level needs more to ease
      count(kReviveCount),
      count(kReviveUseCount),
      count(kAdReviveUseCount),
      count(kBoostCount),
      count(kFlashCount),
      count(kGotPumpkinCount),
      count(kCurrentDepth),
      count(kObjectLevel),
      {kCurrentLevel, Shape::Int, 0, Profile::kMaxLevel, 0},
      {kSkinTrialLevel, Shape::Int, 0, Profile::kMaxLevel, 0},
      {kCurrentSkin, Shape::Choice, 0, kLastSkin, 0, 0},
      // Switches.
      onUnlessZero(kVip),
      onUnlessZero(kNoAds),
      onUnlessZero(kInfiniteRevives),
      onUnlessZero(kInfiniteStamina),
      onWhenOne(kVibrateOn),
      onWhenOne(kSoundsOn),
      onWhenOne(kMusicOn),
      onUnlessZero(kFirstPlay),  // only its presence counts
      onUnlessZero(kLoginRewardTaken),
      onWhenOne(kSkinTrialState),
      onUnlessZero(kReopenHellBox),
      onWhenOne(kLimitedOfferUnlocked),
      onUnlessZero(kLimitedOfferShown),
      onUnlessZero(kLimitedOfferOver),
      onUnlessZero(kLimitedOfferFirstStage),
      onUnlessZero(kLimitedOfferSecondStage),
      // The offer's clock: a day is far past its end.
      {kLimitedOfferTimePass, Shape::Seconds, 0, 86400, 0},
      // The lists.
      {kShopCounts, Shape::Counts, 0, kMostCount, 0},
      {kSkinMaterials, Shape::Counts, 0, kMostCount, 0},
      {kHellRates, Shape::Counts, 0, 100, 0},  // percent
      {kOwnedSkins, Shape::SkinList, 0, 1, 0},
      {RunRanking::kKey, Shape::Runs, 0, 0, 0},
  };
  return table;
}

std::vector<std::string> Repair() {
  std::vector<std::string> repaired;
  // Nothing is written for a key that Find does not return, so Load can still tell a vibrate
  // switch never stored from one turned off.
  for (const Range& r : Table())
    if (std::optional<Prefs::Entry> e = Prefs::Find(r.key); e && repairOne(r, *e)) repaired.push_back(r.key);
  return repaired;
}

}  // namespace StoredValues
