// A local stand-in for the ad mediation front end: interstitials, rewarded videos and a
// banner chosen among several networks by its own settings. Main thread only: callbacks
// arrive from the services' frame step.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::services {

enum class MediationBannerPosition { Top = 0, Bottom = 1 };
enum class MediationBannerType { Standard = 0, Smart = 1 };

namespace AdMediation {
using InterstitialClosed = std::function<void(const std::string& advertiser)>;
using VideoCompleted = std::function<void(bool completed, const std::string& advertiser)>;

void Initialize();
bool IsInitialized();

// Covers the game until the close control is used, then reports the advertiser. With no ad
// available nothing is shown and nothing is reported.
void ShowInterstitial(InterstitialClosed closed = {});
// Plays a video; completed is true when it was watched to the end. With no ad available the
// callback reports (false, "") on the next frame.
void ShowRewardedVideo(VideoCompleted completed);
void ShowBanner(MediationBannerPosition position, MediationBannerType type);
void HideBanner();

bool interstitialShowing();
bool videoShowing();
float videoProgress();  // 0 … 1
bool bannerShown();
MediationBannerPosition bannerPosition();
bool RequestClose();

void Tick(double now);  // the services' frame step
void Reset();
}  // namespace AdMediation

// One engine's mediation front end (Services::mediation); the functions above work on the
// running engine's.
struct AdMediationState {
  struct Interstitial {
    std::string advertiser;
    AdMediation::InterstitialClosed closed;
    bool closing = false;
  };
  struct Video {
    std::string advertiser;
    AdMediation::VideoCompleted completed;
    double start = 0.0, length = 0.0;
    std::optional<bool> ending;  // decided (watched to the end or not), reported next step
  };
  bool initialized = false;
  size_t turn = 0;
  double sessionStart = 0.0;               // real time of the first Initialize
  std::optional<double> lastInterstitial;  // real time the last interstitial was shown
  std::optional<Interstitial> interstitial;
  std::optional<Video> video;
  std::vector<AdMediation::VideoCompleted> unfilled;  // video asks with no ad: answered next step
  bool banner = false;
  MediationBannerPosition bannerPosition = MediationBannerPosition::Bottom;
};

}  // namespace engine::services
