/*
 * Holds the running engine's ad settings and keeps their values within range. Callers get a copy,
 * and changes go in whole through Set or in place through SetFill. Parse lays JSON text over the
 * values it is given, so a partial file changes just the fields it names. Set and Parse both
 * finish by fitting the two rates together.
 */
#include "platform/services/AdSettings.h"

#include "platform/services/JsonFields.h"
#include "platform/services/Services.h"

namespace engine::services::AdSettings {
namespace {
using namespace json_fields;

SettingsFile<AdServiceSettings>& file() { return Engine::Running().services().adSettings; }

// Rates share one draw, so together they cannot pass 1.
void normalise(AdServiceSettings& s) {
  // The fill rate is settled first because it bounds the other: 0.75 and 0.5 become 0.75 and 0.25.
  s.fillRate = std::clamp(s.fillRate, 0.0, 1.0);
  s.networkErrorRate = std::clamp(s.networkErrorRate, 0.0, 1.0 - s.fillRate);
}
}  // namespace

AdServiceSettings Get() { return file().Get(); }

void Set(const AdServiceSettings& s) {
  AdServiceSettings normal = s;
  normalise(normal);
  file().Set(normal);
}

bool Parse(const std::string& text, AdServiceSettings& out, std::string& error) {
  std::optional<json> root = ParseObject(text, error);
  // Bad JSON leaves `out` untouched, as no field has been read yet.
  if (!root) return false;
  // A missing section comes back as an empty object, so the reads below need no checks and simply
  // find nothing.
  const json& services = Section(*root, "services");
  const json& sdk = Section(services, "sdk");
  ReadNumber(sdk, "load_delay_seconds", out.loadDelaySeconds, 0.0, 600.0);
  ReadNumber(sdk, "fill_rate", out.fillRate, 0.0, 1.0);
  ReadNumber(sdk, "network_error_rate", out.networkErrorRate, 0.0, 1.0);
  // Only a non-negative whole number counts as a seed; -1 or 1.5 keeps the old one.
  if (auto it = sdk.find("seed"); it != sdk.end() && it->is_number_unsigned()) out.seed = it->get<uint64_t>();
  ReadNumber(sdk, "video_seconds", out.videoSeconds, 0.0, 600.0);
  ReadString(sdk, "reward_type", out.rewardType);
  ReadNumber(sdk, "reward_amount", out.rewardAmount, -1e9, 1e9);
  ReadStrings(sdk, "adapters", out.adapters);
  const json& video = Section(services, "engine_video");
  ReadBool(video, "ready", out.engineVideoReady);
  ReadBool(video, "fails", out.engineVideoFails);
  ReadNumber(video, "video_seconds", out.engineVideoSeconds, 0.0, 600.0);
  const json& med = Section(services, "mediation");
  ReadBool(med, "interstitial_ready", out.mediationInterstitialReady);
  ReadBool(med, "rewarded_ready", out.mediationRewardedReady);
  ReadNumber(med, "video_seconds", out.mediationVideoSeconds, 0.0, 600.0);
  ReadStrings(med, "advertisers", out.mediationAdvertisers);
  const json& cap = Section(med, "interstitial_cap");
  ReadNumber(cap, "interval_seconds", out.mediationInterstitialIntervalSeconds, 0.0, 86400.0);
  ReadNumber(cap, "start_delay_seconds", out.mediationInterstitialStartDelaySeconds, 0.0, 86400.0);
  // Each rate was held to 0 to 1 on its own, but the sum can still pass 1, also when the file
  // names only one of them.
  normalise(out);
  return true;
}

bool EnsureLoaded() { return file().EnsureLoaded(); }

bool SetFill(const std::string& mode) {
  SettingsFile<AdServiceSettings>& f = file();
  f.EnsureLoaded();  // an override made before the services start must not be replaced by the file
  if (mode != "fill" && mode != "nofill" && mode != "fail") return false;
  // Both rates change together, so nothing of an earlier mode remains. "nofill" sets both to 0,
  // which leaves every draw in the "no fill" remainder.
  f.Edit([&mode](AdServiceSettings& s) {
    s.fillRate = mode == "fill" ? 1.0 : 0.0;
    s.networkErrorRate = mode == "fail" ? 1.0 : 0.0;
  });
  return true;
}

void Reset() { file().Reset(); }

}  // namespace engine::services::AdSettings
