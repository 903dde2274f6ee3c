/*
 * Plays interstitials and rewarded videos one at a time and remembers whether a banner is wanted,
 * all in the running engine's AdMediationState. A show call fills a slot, RequestClose only marks
 * the ad in it as finished, and Tick later empties the slot and runs the caller's callback.
 * Initialize must come first, since ready() and ShowBanner turn down requests made before it.
 */
#include "platform/services/AdMediation.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/AdServices.h"
#include "platform/services/AdSettings.h"
#include "platform/services/Services.h"

namespace engine::services::AdMediation {
namespace {
using Interstitial = AdMediationState::Interstitial;
using Video = AdMediationState::Video;

AdMediationState& state() { return Engine::Running().services().mediation; }

// Round robin shared by interstitials and videos: with three advertisers, turns 0, 1, 2, 3 pick
// entries 0, 1, 2, 0.
std::string nextAdvertiser(const AdServiceSettings& s) {
  if (s.mediationAdvertisers.empty()) return "";
  return s.mediationAdvertisers[state().turn++ % s.mediationAdvertisers.size()];
}
// Why the frequency cap holds an interstitial back now, or "" when one may show.
std::string capped(const AdServiceSettings& s, double now) {
  const AdMediationState& m = state();
  const double age = now - m.sessionStart;
  // Both limits are exclusive: with a 30 s delay, a 60 s interval and a session begun at 100, a
  // request at 120 is held and one at 130 passes; if that one shows, the next passes from 190 on.
  if (age < s.mediationInterstitialStartDelaySeconds) return "the session is " + std::to_string(int(age)) + " s old";
  if (m.lastInterstitial && now - *m.lastInterstitial < s.mediationInterstitialIntervalSeconds)
    return "the last one was " + std::to_string(int(now - *m.lastInterstitial)) + " s ago";
  return "";
}

// An ad already closed still occupies its slot until Tick reports it, so this can be false while
// interstitialShowing() and videoShowing() are both false.
bool ready() {
  const AdMediationState& m = state();
  if (!m.initialized) Log::Warning("[AdMediation] used before Initialize");
  return m.initialized && !m.interstitial && !m.video;
}
}  // namespace

void Initialize() {
  AdSettings::EnsureLoaded();
  AdServices::EnsureFrameStep();
  AdMediationState& m = state();
  if (!m.initialized) {
    Log::Info("[AdMediation] initialised");
    m.sessionStart = Time::realtimeSinceStartup();
  }
  m.initialized = true;
}
bool IsInitialized() { return state().initialized; }

void ShowInterstitial(InterstitialClosed closed) {
  AdServiceSettings s = AdSettings::Get();
  if (!ready() || !s.mediationInterstitialReady) {
    Log::Info("[AdMediation] no interstitial to show");
    return;
  }
  const double now = Time::realtimeSinceStartup();
  // The cap is checked before nextAdvertiser, so a held request uses up no turn; its callback is
  // dropped uncalled.
  if (std::string why = capped(s, now); !why.empty()) {
    Log::Info("[AdMediation] interstitial held back by the frequency cap: " + why);
    return;
  }
  AdMediationState& m = state();
  m.lastInterstitial = now;
  m.interstitial = Interstitial{nextAdvertiser(s), std::move(closed)};
  Log::Info("[AdMediation] interstitial from " + m.interstitial->advertiser);
  AdServices::SyncCover();
}

void ShowRewardedVideo(VideoCompleted completed) {
  AdServiceSettings s = AdSettings::Get();
  if (!ready() || !s.mediationRewardedReady) {
    Log::Info("[AdMediation] no rewarded video to show");
    state().unfilled.push_back(std::move(completed));
    return;
  }
  AdMediationState& m = state();
  m.video = Video{nextAdvertiser(s), std::move(completed), Time::realtimeSinceStartup(), s.mediationVideoSeconds,
                  std::nullopt};
  Log::Info("[AdMediation] rewarded video from " + m.video->advertiser);
  AdServices::SyncCover();
}

void ShowBanner(MediationBannerPosition position, MediationBannerType) {
  AdMediationState& m = state();
  if (!m.initialized) {
    Log::Warning("[AdMediation] used before Initialize");
    return;
  }
  m.banner = true;
  m.bannerPosition = position;
}
void HideBanner() { state().banner = false; }

bool interstitialShowing() {
  const AdMediationState& m = state();
  return m.interstitial && !m.interstitial->closing;
}
bool videoShowing() {
  const AdMediationState& m = state();
  return m.video && !m.video->ending;
}
float videoProgress() {
  if (!videoShowing()) return 0.0f;
  const Video& v = *state().video;
  if (v.length <= 0.0) return 1.0f;
  return float(std::clamp((Time::realtimeSinceStartup() - v.start) / v.length, 0.0, 1.0));
}
bool bannerShown() { return state().banner; }
MediationBannerPosition bannerPosition() { return state().bannerPosition; }

bool RequestClose() {
  AdMediationState& m = state();
  if (interstitialShowing()) {
    m.interstitial->closing = true;
    return true;
  }
  if (videoShowing()) {
    // The optional now holds a value, so videoShowing() turns false and Tick reports this false
    // instead of setting true.
    m.video->ending = false;  // closed early: not completed
    return true;
  }
  return false;
}

void Tick(double now) {
  AdMediationState& m = state();
  // Taken out of the state first, so a callback that asks for another video adds to a fresh list
  // for the next Tick instead of growing the one being walked.
  std::vector<VideoCompleted> unfilled = std::move(m.unfilled);
  m.unfilled.clear();
  for (auto& cb : unfilled)
    if (cb) cb(false, "");
  if (m.interstitial && m.interstitial->closing) {
    // Emptying the slot before the callback lets it show another ad at once, which ready() would
    // otherwise refuse.
    Interstitial done = std::move(*m.interstitial);
    m.interstitial.reset();
    if (done.closed) done.closed(done.advertiser);
  }
  if (m.video && !m.video->ending && now >= m.video->start + m.video->length) m.video->ending = true;
  if (m.video && m.video->ending) {
    Video done = std::move(*m.video);
    m.video.reset();
    if (done.completed) done.completed(*done.ending, done.advertiser);
  }
}

// Drops waiting callbacks uncalled and clears the cap, so the next Initialize starts a new
// session.
void Reset() { state() = {}; }

}  // namespace engine::services::AdMediation
