// Settings of the local ad and analytics services: read from the "services" section of
// ads.json in the data folder, and changeable at run time so scripts and tests can steer
// fills and timings. Reads are safe from any thread; loading and overrides belong to the main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::services {

struct AdServiceSettings {
  // The ad SDK.
  double loadDelaySeconds = 1.5;   // how long a load takes on the SDK's worker
  double fillRate = 0.9;           // share of loads that fill
  double networkErrorRate = 0.05;  // share that fail with "network error"; the rest are "no fill"
  uint64_t seed = 1;               // seeds the fill draws, so a run repeats
  double videoSeconds = 5.0;       // length of a rewarded video
  std::string rewardType = "reward";
  double rewardAmount = 1.0;
  std::vector<std::string> adapters = {"com.google.ads.mediation.admob.AdMobAdapter"};  // reported in turn
  // The engine's own video ads.
  bool engineVideoReady = true;
  bool engineVideoFails = false;  // playback fails at once (result failed)
  double engineVideoSeconds = 5.0;
  // The mediation front end.
  bool mediationInterstitialReady = true;
  bool mediationRewardedReady = true;
  double mediationVideoSeconds = 5.0;
  std::vector<std::string> mediationAdvertisers = {"house"};
  // Its frequency cap, applied on every ask to show an interstitial (0: none): the shortest time
  // from one interstitial to the next, and the time from the session's start before the first.
  double mediationInterstitialIntervalSeconds = 0.0;
  double mediationInterstitialStartDelaySeconds = 0.0;
};

// The running engine's settings (Services::adSettings).
namespace AdSettings {
AdServiceSettings Get();
void Set(const AdServiceSettings& s);
// Reads ads.json once per engine (or after Reset); false, with defaults kept, when it is
// missing or unreadable. Fields that are absent or of the wrong type keep their value.
bool EnsureLoaded();
// Applies the "services" section of an ads.json text over `out`; false with a reason on bad JSON.
bool Parse(const std::string& text, AdServiceSettings& out, std::string& error);
// "fill": every load fills; "nofill": loads fail with "no fill"; "fail": with "network error".
bool SetFill(const std::string& mode);
// Back to the defaults; the next EnsureLoaded reads the file again.
void Reset();
}  // namespace AdSettings

}  // namespace engine::services
