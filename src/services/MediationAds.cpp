/*
 * Forwards the game's ad requests to the mediation front end. Interstitials and rewarded videos
 * first pass the no-ads check, then run inside a wrapper that logs exceptions; start-up and the
 * banner use the wrapper alone.
 */
#include "services/MediationAds.h"

#include <exception>

#include "diagnostics/GameLog.h"
#include "platform/services/AdMediation.h"
#include "profile/Profile.h"

namespace med = engine::services::AdMediation;

namespace {
// Runs f immediately, before returning, which is why the callers' lambdas may capture their
// parameters by reference.
template <class F>
void guarded(const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    GameLog::Error(std::string("[ZVXAdmob] <") + what + "> Exception : " + e.what(), GameLog::OffScreen);
  }
}

// The bought "remove ads" holds back every full-screen ad the player did not ask for.
bool heldBackForNoAds(const char* what) {
  const Profile* profile = Bound<Profile>::TryGet();
  // With no profile bound, ownership cannot be known and the ad is allowed.
  if (!profile || !profile->noAds) return false;
  GameLog::Info(std::string("[ZVXAdmob] <") + what + "> no ads owned: not shown", GameLog::OffScreen);
  return true;
}
}  // namespace

namespace MediationAds {
void Initialize() {
  guarded("MediationInitialize", [] { med::Initialize(); });
}
void ShowInterstitial(InterstitialClosed closed) {
  // Returning here drops the callback uncalled, so a caller must not wait for it to continue the
  // game.
  if (heldBackForNoAds("ShowInterstitial")) return;
  guarded("ShowInterstitial", [&] { med::ShowInterstitial(std::move(closed)); });
}
void ShowRewardedVideo(CompleteMethod complete) {
  if (heldBackForNoAds("ShowRewardedVideo")) return;
  guarded("ShowRewardedVideo", [&] { med::ShowRewardedVideo(std::move(complete)); });
}
void ShowBanner() {
  // There is no ownership check here: the banner is requested for a no-ads owner too.
  guarded("ShowBanner", [] {
    med::ShowBanner(engine::services::MediationBannerPosition::Bottom, engine::services::MediationBannerType::Smart);
  });
}
}  // namespace MediationAds
