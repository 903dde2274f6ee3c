#include "platform/services/AdMediation.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/AdServices.h"
#include "platform/services/AdSettings.h"

namespace engine::services::AdMediation {
namespace {
bool g_initialized = false;
size_t g_turn = 0;
double g_sessionStart = 0.0;               // real time of the first Initialize
std::optional<double> g_lastInterstitial;  // real time the last interstitial was shown

struct Interstitial {
  std::string advertiser;
  InterstitialClosed closed;
  bool closing = false;
};
struct Video {
  std::string advertiser;
  VideoCompleted completed;
  double start = 0.0, length = 0.0;
  std::optional<bool> ending;  // decided (watched to the end or not), reported next step
};
std::optional<Interstitial> g_interstitial;
std::optional<Video> g_video;
std::vector<VideoCompleted> g_unfilled;  // video asks with no ad: answered next step
bool g_banner = false;
MediationBannerPosition g_bannerPosition = MediationBannerPosition::Bottom;

std::string nextAdvertiser(const AdServiceSettings& s) {
  if (s.mediationAdvertisers.empty()) return "";
  return s.mediationAdvertisers[g_turn++ % s.mediationAdvertisers.size()];
}
// Why the frequency cap holds an interstitial back now, or "" when one may show.
std::string capped(const AdServiceSettings& s, double now) {
  const double age = now - g_sessionStart;
  if (age < s.mediationInterstitialStartDelaySeconds) return "the session is " + std::to_string(int(age)) + " s old";
  if (g_lastInterstitial && now - *g_lastInterstitial < s.mediationInterstitialIntervalSeconds)
    return "the last one was " + std::to_string(int(now - *g_lastInterstitial)) + " s ago";
  return "";
}

bool ready() {
  if (!g_initialized) Log::Warning("[AdMediation] used before Initialize");
  return g_initialized && !g_interstitial && !g_video;
}
}  // namespace

void Initialize() {
  AdSettings::EnsureLoaded();
  AdServices::EnsureFrameStep();
  if (!g_initialized) {
    Log::Info("[AdMediation] initialised");
    g_sessionStart = Time::realtimeSinceStartup();
  }
  g_initialized = true;
}
bool IsInitialized() { return g_initialized; }

void ShowInterstitial(InterstitialClosed closed) {
  AdServiceSettings s = AdSettings::Get();
  if (!ready() || !s.mediationInterstitialReady) {
    Log::Info("[AdMediation] no interstitial to show");
    return;
  }
  const double now = Time::realtimeSinceStartup();
  if (std::string why = capped(s, now); !why.empty()) {
    Log::Info("[AdMediation] interstitial held back by the frequency cap: " + why);
    return;
  }
  g_lastInterstitial = now;
  g_interstitial = Interstitial{nextAdvertiser(s), std::move(closed)};
  Log::Info("[AdMediation] interstitial from " + g_interstitial->advertiser);
  AdServices::SyncCover();
}

void ShowRewardedVideo(VideoCompleted completed) {
  AdServiceSettings s = AdSettings::Get();
  if (!ready() || !s.mediationRewardedReady) {
    Log::Info("[AdMediation] no rewarded video to show");
    g_unfilled.push_back(std::move(completed));
    return;
  }
  g_video = Video{nextAdvertiser(s), std::move(completed), Time::realtimeSinceStartup(), s.mediationVideoSeconds,
                  std::nullopt};
  Log::Info("[AdMediation] rewarded video from " + g_video->advertiser);
  AdServices::SyncCover();
}

void ShowBanner(MediationBannerPosition position, MediationBannerType) {
  if (!g_initialized) {
    Log::Warning("[AdMediation] used before Initialize");
    return;
  }
  g_banner = true;
  g_bannerPosition = position;
}
void HideBanner() { g_banner = false; }

bool interstitialShowing() { return g_interstitial && !g_interstitial->closing; }
bool videoShowing() { return g_video && !g_video->ending; }
float videoProgress() {
  if (!videoShowing()) return 0.0f;
  if (g_video->length <= 0.0) return 1.0f;
  return float(std::clamp((Time::realtimeSinceStartup() - g_video->start) / g_video->length, 0.0, 1.0));
}
bool bannerShown() { return g_banner; }
MediationBannerPosition bannerPosition() { return g_bannerPosition; }

bool RequestClose() {
  if (interstitialShowing()) {
    g_interstitial->closing = true;
    return true;
  }
  if (videoShowing()) {
    g_video->ending = false;  // closed early: not completed
    return true;
  }
  return false;
}

void Tick(double now) {
  std::vector<VideoCompleted> unfilled = std::move(g_unfilled);
  g_unfilled.clear();
  for (auto& cb : unfilled)
    if (cb) cb(false, "");
  if (g_interstitial && g_interstitial->closing) {
    Interstitial done = std::move(*g_interstitial);
    g_interstitial.reset();
    if (done.closed) done.closed(done.advertiser);
  }
  if (g_video && !g_video->ending && now >= g_video->start + g_video->length) g_video->ending = true;
  if (g_video && g_video->ending) {
    Video done = std::move(*g_video);
    g_video.reset();
    if (done.completed) done.completed(*done.ending, done.advertiser);
  }
}

void Reset() {
  g_initialized = false;
  g_turn = 0;
  g_sessionStart = 0.0;
  g_lastInterstitial.reset();
  g_interstitial.reset();
  g_video.reset();
  g_unfilled.clear();
  g_banner = false;
  g_bannerPosition = MediationBannerPosition::Bottom;
}

}  // namespace engine::services::AdMediation
