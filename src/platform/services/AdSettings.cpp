/*
 * Holds the one set of ad settings that the services share, with a mutex around every access.
 * Parse lays JSON text over the values it is given, and EnsureLoaded does this once with the file.
 * Set and SetFill change the result at run time, and both keep a later load from replacing it. Get
 * hands out a copy, so a caller that needs the newest values must ask again.
 */
#include "platform/services/AdSettings.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace engine::services::AdSettings {
namespace {
std::mutex g_mutex;
AdServiceSettings g_settings;
bool g_loaded = false;

using nlohmann::json;

// Leaves `out` alone when the key is absent or not a number, and clamps the rest: with limits 0
// and 600, a 900 becomes 600.
void readNumber(const json& o, const char* key, double& out, double lo, double hi) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return;
  double v = it->get<double>();
  if (!std::isfinite(v)) return;
  out = std::clamp(v, lo, hi);
}
void readBool(const json& o, const char* key, bool& out) {
  auto it = o.find(key);
  if (it != o.end() && it->is_boolean()) out = it->get<bool>();
}
void readString(const json& o, const char* key, std::string& out) {
  auto it = o.find(key);
  if (it != o.end() && it->is_string()) out = it->get<std::string>();
}
// Replaces the whole list instead of adding to it. Entries that are not strings are dropped, so
// ["a", 3] gives one name, and an empty array empties the list.
void readStrings(const json& o, const char* key, std::vector<std::string>& out) {
  auto it = o.find(key);
  if (it == o.end() || !it->is_array()) return;
  std::vector<std::string> v;
  for (auto& e : *it)
    if (e.is_string()) v.push_back(e.get<std::string>());
  out = std::move(v);
}
const json& section(const json& o, const char* key) {
  // Static, because a reference to it is returned. A missing section reads as an empty object, so
  // the readers find no keys and change nothing.
  static const json empty = json::object();
  auto it = o.find(key);
  return it != o.end() && it->is_object() ? *it : empty;
}

// Rates share one draw, so together they cannot pass 1.
void normalise(AdServiceSettings& s) {
  s.fillRate = std::clamp(s.fillRate, 0.0, 1.0);
  // The fill rate takes precedence: with a fill rate of 0.9 and an error rate of 0.5, the error
  // rate drops to 0.1.
  s.networkErrorRate = std::clamp(s.networkErrorRate, 0.0, 1.0 - s.fillRate);
}
}  // namespace

AdServiceSettings Get() {
  std::lock_guard lock(g_mutex);
  return g_settings;
}

void Set(const AdServiceSettings& s) {
  std::lock_guard lock(g_mutex);
  g_settings = s;
  normalise(g_settings);
  g_loaded = true;  // explicit settings win over the file
}

bool Parse(const std::string& text, AdServiceSettings& out, std::string& error) {
  // The false turns exceptions off; bad text comes back as a discarded value. `out` is untouched
  // on this failure.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    error = "not a JSON object";
    return false;
  }
  const json& services = section(root, "services");
  const json& sdk = section(services, "sdk");
  readNumber(sdk, "load_delay_seconds", out.loadDelaySeconds, 0.0, 600.0);
  readNumber(sdk, "fill_rate", out.fillRate, 0.0, 1.0);
  readNumber(sdk, "network_error_rate", out.networkErrorRate, 0.0, 1.0);
  // A negative or fractional seed is ignored.
  if (auto it = sdk.find("seed"); it != sdk.end() && it->is_number_unsigned()) out.seed = it->get<uint64_t>();
  readNumber(sdk, "video_seconds", out.videoSeconds, 0.0, 600.0);
  readString(sdk, "reward_type", out.rewardType);
  readNumber(sdk, "reward_amount", out.rewardAmount, -1e9, 1e9);
  readStrings(sdk, "adapters", out.adapters);
  const json& video = section(services, "engine_video");
  readBool(video, "ready", out.engineVideoReady);
  readBool(video, "fails", out.engineVideoFails);
  readNumber(video, "video_seconds", out.engineVideoSeconds, 0.0, 600.0);
  const json& med = section(services, "mediation");
  readBool(med, "interstitial_ready", out.mediationInterstitialReady);
  readBool(med, "rewarded_ready", out.mediationRewardedReady);
  readNumber(med, "video_seconds", out.mediationVideoSeconds, 0.0, 600.0);
  readStrings(med, "advertisers", out.mediationAdvertisers);
  const json& cap = section(med, "interstitial_cap");
  readNumber(cap, "interval_seconds", out.mediationInterstitialIntervalSeconds, 0.0, 86400.0);
  readNumber(cap, "start_delay_seconds", out.mediationInterstitialStartDelaySeconds, 0.0, 86400.0);
  normalise(out);
  return true;
}

bool EnsureLoaded() {
  {
    std::lock_guard lock(g_mutex);
    if (g_loaded) return true;
  }
  // Read outside the lock; only the main thread loads.
  AdServiceSettings s;
  bool ok = false;
  if (auto text = Resources::LoadText("ads.json")) {
    std::string error;
    ok = Parse(*text, s, error);
    if (!ok) Log::Warning("[AdServices] ads.json: " + error + "; using the built-in settings");
  }
  std::lock_guard lock(g_mutex);
  // Settings stored while the lock was free stay. A missing or bad file also ends here as loaded,
  // so it is not tried again before Reset, and later calls return true.
  if (!g_loaded) {
    g_settings = s;
    g_loaded = true;
  }
  return ok;
}

bool SetFill(const std::string& mode) {
  EnsureLoaded();  // an override made before the services start must not be replaced by the file
  std::lock_guard lock(g_mutex);
  if (mode == "fill") {
    g_settings.fillRate = 1.0;
    g_settings.networkErrorRate = 0.0;
  } else if (mode == "nofill") {
    // With both rates at 0, every load falls into the remainder, "no fill".
    g_settings.fillRate = 0.0;
    g_settings.networkErrorRate = 0.0;
  } else if (mode == "fail") {
    g_settings.fillRate = 0.0;
    g_settings.networkErrorRate = 1.0;
  } else {
    return false;
  }
  return true;
}

void Reset() {
  std::lock_guard lock(g_mutex);
  g_settings = {};
  g_loaded = false;
}

}  // namespace engine::services::AdSettings
