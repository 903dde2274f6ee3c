// The ad reports of the table "zorvexsdk_ads": twelve pairs in a fixed order, written as
// key=value joined by '&'. Built on whichever thread files them.
#include <cctype>
#include <chrono>
#include <mutex>

#include "common/StoredKeys.h"
#include "platform/Prefs.h"
#include "platform/services/EngineVideoAds.h"
#include "services/AdManager.h"
#include "services/ServiceState.h"

namespace {
// Ties an adapter class name to the number its reports carry as ad_source. Names may share a
// number: both IronSource adapters give 4.
struct AdapterSource {
  const char* adapter;
  int source;
};
// Exact, case-sensitive names; the first match wins.
const AdapterSource kAdapterSources[] = {
    {"com.google.ads.mediation.admob.AdMobAdapter", 1},
    {"com.zorvex.ad.Interstitial.AdxAds", 2},
    {engine::services::EngineVideoAds::kAdapterClassName, 3},
    {"com.google.ads.mediation.ironsource.IronSourceAdapter", 4},
    {"com.google.ads.mediation.ironsource.IronSourceRewardedAdapter", 4},
    {"com.vungle.mediation.VungleAdapter", 5},
    {"com.applovin.mediation.ApplovinAdapter", 6},
    {"com.google.ads.mediation.facebook.FacebookAdapter", 7},
    {"GADMAdapterMoPub", 8},
    {"com.google.ads.mediation.chartboost.ChartboostAdapter", 9},
    {"WMRewardVideoCustomEvent", 10},
    {"com.jirbo.adcolony.AdColonyAdapter", 11},
    {"com.google.ads.mediation.tapjoy.TapjoyAdapter", 12},
};
}  // namespace

// An absent name and a name missing from the table both give 0, so a report's ad_source alone
// can't tell them apart; reserve3 still carries the name.
int AdManager::AdSourceOf(const std::optional<std::string>& adapterName) {
  if (!adapterName) return 0;
  for (const auto& e : kAdapterSources)
    if (*adapterName == e.adapter) return e.source;
  return 0;
}

// The whole message has to match once lowercased: "No Fill" gives 1, while "no fill from server"
// falls through to Unknown, as does an absent message.
int AdManager::ToErrorCode(const std::optional<std::string>& message) {
  if (!message) return int(ErrorCode::Unknown);
  std::string m = *message;
  // The cast matters where char is signed: a byte above 127 would reach tolower as a negative
  // number, which is undefined behaviour.
  for (char& c : m) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (m == "no fill") return int(ErrorCode::NoFill);
  if (m == "network error") return int(ErrorCode::NetworkError);
  if (m == "internal error") return int(ErrorCode::InternalError);
  return int(ErrorCode::Unknown);
}

int32_t AdManager::TickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
  // Going through unsigned keeps the low 32 bits, so 2147483648 ms, about 25 days, comes out as
  // -2147483648. Measure elapsed time by unsigned subtraction, not by comparing two counts.
  return int32_t(uint32_t(uint64_t(ms)));
}

bool AdManager::NoAdsFlag() { return engine::Prefs::GetInt(StoredKey::kNoAds, 0) != 0; }

void AdManager::ReportAd(const std::optional<std::string>& adapterName, AdsType scene, AdsAction action,
                         bool commercial, int failure, bool removeAds, int64_t startTime, uint8_t failFlag) {
  ReportAdData(adapterName, scene, action, AdSourceOf(adapterName), commercial, failure, removeAds, startTime, failFlag,
               "");
}

void AdManager::ReportAdData(const std::optional<std::string>& adapterName, AdsType scene, AdsAction action,
                             int adSource, bool commercial, int failure, bool removeAds, int64_t startTime,
                             uint8_t failFlag, const std::string& attachData) {
  ReportTable("zorvexsdk_ads", BuildReport(adapterName, scene, action, adSource, commercial, failure, removeAds,
                                           startTime, failFlag, attachData));
}

AdManager::ReportPairs AdManager::BuildReport(const std::optional<std::string>& adapterName, AdsType scene,
                                              AdsAction action, int adSource, bool commercial, int failure,
                                              bool removeAds, int64_t startTime, uint8_t failFlag,
                                              const std::string& attachData) {
  const int32_t s = int32_t(uint32_t(uint64_t(GetTimeStamp(true))));  // the low 32 bits, signed
  // The braces fix the order in which the pairs are serialized. Both time fields come from the
  // same reading, first as a number and then as text, so they can't differ by a second. The casts
  // select the variant alternative each value is stored as.
  return {
      {"uptime2", int64_t(s)},
      {"player_time", std::to_string(s)},
      {"scene", int32_t(scene)},
      {"action", int32_t(action)},
      {"ad_source", int32_t(adSource)},
      {"commercial", int32_t(commercial ? 1 : 0)},
      {"failure", int32_t(failure)},
      {"remove_ads", int32_t(removeAds ? 1 : 0)},
      {"reserve1", int64_t(startTime)},
      {"reserve2", uint8_t(failFlag)},
      {"reserve3", adapterName.value_or("")},
      {"reserve4", attachData},
  };
}

// Keeps the order of the pairs and puts '&' only between them, so scene 5 followed by action 8
// gives "scene=5&action=8", and an empty list gives an empty string.
std::string AdManager::SerializeReport(const ReportPairs& pairs) {
  std::string out;
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i) out += '&';
    out += pairs[i].first;
    out += '=';
    std::visit(
        [&out](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          // The branch has to be chosen at compile time, because the numeric one would not compile
          // for a string.
          if constexpr (std::is_same_v<V, std::string>)
            out += v;
          else
            out += std::to_string(int64_t(v));  // a byte prints as its number
        },
        pairs[i].second);
  }
  return out;
}

void AdManager::ReportTable(const std::string& tableName, const ReportPairs& reportDict) {
  ReportData(tableName, SerializeReport(reportDict));
}

// Does nothing without a service state or an observer. The observer runs on the reporting thread
// with the lock held, so it should be quick and must not call back into ReportData or
// ObserveReports.
void AdManager::ReportData(const std::string& tableName, const std::string& data) {
  ServiceState* state = Bound<ServiceState>::TryGet();
  if (!state) return;
  std::lock_guard lock(state->reportObserverLock);
  if (state->reportObserver) state->reportObserver(tableName, data);
}

// Replaces the previous observer. Taking the same lock as ReportData makes this wait for a call in
// progress on another thread, so the old observer is not running once this returns. Passing {}
// stores an empty function, which ReportData skips.
void AdManager::ObserveReports(ReportObserver observer) {
  ServiceState& state = ServiceState::Current();
  std::lock_guard lock(state.reportObserverLock);
  state.reportObserver = std::move(observer);
}
