// The game's five uses of the ad mediation front end. Errors from the front end are logged,
// never passed on: the level flow must go on whatever the ads do. The interstitial and the video
// come up without the player asking for them, so a player who bought no ads gets neither.
#pragma once
#include <functional>
#include <string>

namespace MediationAds {
// Called with the advertiser's name when a shown interstitial closes.
using InterstitialClosed = std::function<void(const std::string& advertiser)>;
// Called when a rewarded video ends: watched to the end or not, and by whom.
using CompleteMethod = std::function<void(bool completed, const std::string& advertiser)>;

// Profile start-up, before any show.
void Initialize();
// Between games (with a closed callback) and from the ad box (without); nothing, and no callback,
// for a no-ads owner.
void ShowInterstitial(InterstitialClosed closed = {});
// The video a paid revive plays; nothing, and no callback, for a no-ads owner.
void ShowRewardedVideo(CompleteMethod complete);
// The start-of-game animation: a smart banner at the bottom of the screen.
void ShowBanner();
}  // namespace MediationAds
