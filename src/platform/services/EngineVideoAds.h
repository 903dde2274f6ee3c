// A local stand-in for the engine's own video-ad service. Main thread only: results arrive
// from the services' frame step. Placements: "video" (the default) and "rewardedVideo".
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::services {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  std::vector<std::function<void(ShowResult)>> resultCallbacks;  // called in order
};

namespace EngineVideoAds {
constexpr const char* kDefaultPlacement = "video";
constexpr const char* kRewardedPlacement = "rewardedVideo";
// The class name under which the ad SDK's mediation reports this network's ads.
constexpr const char* kAdapterClassName = "com.ringfall.engine.ads.EngineVideoAdapter";

// Ready when the service has a video for the placement ("" means the default) and none plays.
bool IsReady(const std::string& placement = "");
// Plays the placement's video; a placement that is not ready, or a failing playback, reports
// failed on the next frame; closing early reports skipped; watching to the end, finished.
void Show(const std::string& placement = "", ShowOptions options = {});

bool showing();
std::string showingPlacement();
float progress();  // 0 … 1
bool RequestClose();

void Tick(double now);  // the services' frame step
void Reset();
}  // namespace EngineVideoAds

// One engine's video-ad service (Services::videoAds); the functions above work on the running
// engine's.
struct EngineVideoAdsState {
  struct Play {
    std::string placement;
    ShowOptions options;
    double start = 0.0, length = 0.0;
    std::optional<ShowResult> ending;  // decided but not yet reported
  };
  std::optional<Play> play;
  std::vector<Play> refused;  // shows asked for while another plays; they fail next frame
};

}  // namespace engine::services
