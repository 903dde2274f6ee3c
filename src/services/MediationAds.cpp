#include "services/MediationAds.h"

#include <exception>

#include "diagnostics/GameLog.h"
#include "platform/services/AdMediation.h"

namespace med = engine::services::AdMediation;

namespace {
template <class F>
void guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    GameLog::Error(std::string("[ZVXAdmob] <") + what + "> Exception : " + e.what(), GameLog::OffScreen);
  }
}
}  // namespace

namespace MediationAds {
void Initialize() {
  guarded("MediationInitialize", [] { med::Initialize(); });
}
void ShowInterstitial(InterstitialClosed closed) {
  guarded("ShowInterstitial", [&] { med::ShowInterstitial(std::move(closed)); });
}
void ShowRewardedVideo(CompleteMethod complete) {
  guarded("ShowRewardedVideo", [&] { med::ShowRewardedVideo(std::move(complete)); });
}
void ShowBanner() {
  guarded("ShowBanner", [] {
    med::ShowBanner(engine::services::MediationBannerPosition::Bottom, engine::services::MediationBannerType::Smart);
  });
}
}  // namespace MediationAds
