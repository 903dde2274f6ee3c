/*
 * Drives the ad services and answers for them as a group. A component kept across scene loads
 * passes one clock reading a frame to the SDK, the engine's videos and the mediation, then brings
 * the app's hold in line with what covers the screen. Queries and the close request try the
 * services in a fixed order until one answers. Script commands pass a check first, and then close
 * an ad or change the shared settings.
 */
#include "platform/services/AdServices.h"

#include "platform/Application.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdSettings.h"
#include "platform/services/EngineVideoAds.h"
#include "platform/services/SandboxStore.h"
#include "platform/services/Services.h"

namespace engine::services {
namespace {
// Drives the services' clocks and main-thread callbacks once a frame.
class AdServicesFrameStep : public ComponentT<AdServicesFrameStep> {
 public:
  // A covered game still needs these ticks: a playing engine video reaches its end in Tick, so
  // without them its cover would stay up.
  bool runsWhileCovered() const override { return true; }
  void Update() override {
    double now = Time::realtimeSinceStartup();
    AdSdk::Tick(now);
    EngineVideoAds::Tick(now);
    AdMediation::Tick(now);
    // Runs after the ticks, so an ad that ended in this frame releases the game in the same frame.
    AdServices::SyncCover();
  }
};

Weak<Component>& frameStep() { return Engine::Running().services().adFrameStep; }

const char* kAdUsage =
    "ad needs fill, nofill, fail, delay SECONDS, video SECONDS, engine ready|off|fail, cap SECONDS SECONDS, cap off "
    "or close";
}  // namespace

namespace AdServices {

void EnsureFrameStep() {
  if (frameStep()) return;
  World& w = World::Current();
  GameObject* holder = w.Create("AdServices");
  w.DontDestroyOnLoad(holder);
  frameStep().reset(holder->AddComponent<AdServicesFrameStep>());
  AdSdk::Tick(Time::realtimeSinceStartup());
}

CoveringAd Covering() {
  RewardedVideoAd& rv = RewardedVideoAd::Shared();
  // The first service with something up wins, and Close asks in the same order, so both mean the
  // same ad.
  if (rv.showing()) return {true, "sdk-video", true, rv.progress()};
  if (AdSdk::ShowingInterstitial()) return {true, "sdk-interstitial", false, 0.0f};
  if (EngineVideoAds::showing()) return {true, "engine-video", true, EngineVideoAds::progress()};
  if (AdMediation::interstitialShowing()) return {true, "mediation-interstitial", false, 0.0f};
  if (AdMediation::videoShowing()) return {true, "mediation-video", true, AdMediation::videoProgress()};
  return {};
}

BannerState Banner() {
  if (AdMediation::bannerShown())
    return {true, "mediation", AdMediation::bannerPosition() == MediationBannerPosition::Bottom};
  if (auto b = AdSdk::VisibleBanner()) {
    int p = b->position();
    return {true, "sdk", p == 1 || p == 4 || p == 5};  // bottom, bottom-left, bottom-right
  }
  return {};
}

void SyncCover() {
  // The store's purchase sheet holds the game the same way.
  const bool covered = Covering().showing || SandboxStore::Sheet().has_value();
  // Only a change is passed on, which keeps the call cheap enough for every frame.
  if (covered != Application::isCovered()) Engine::SetCovered(covered);
}

bool Close() {
  if (RewardedVideoAd::Shared().RequestClose()) return true;
  if (auto a = AdSdk::ShowingInterstitial(); a && a->RequestClose()) return true;
  if (EngineVideoAds::RequestClose()) return true;
  return AdMediation::RequestClose();
}

std::string CheckCommand(const std::vector<std::string>& a) {
  double x = 0;
  if (a.size() == 1 && (a[0] == "fill" || a[0] == "nofill" || a[0] == "fail" || a[0] == "close")) return "";
  if (a.size() == 2 && (a[0] == "delay" || a[0] == "video") && ParseSeconds(a[1], x)) return "";
  if (a.size() == 2 && a[0] == "engine" && (a[1] == "ready" || a[1] == "off" || a[1] == "fail")) return "";
  double y = 0;
  if (a.size() == 2 && a[0] == "cap" && a[1] == "off") return "";
  if (a.size() == 3 && a[0] == "cap" && ParseSeconds(a[1], x) && ParseSeconds(a[2], y)) return "";
  return kAdUsage;
}

std::string RunCommand(const std::vector<std::string>& a) {
  // The indexing below relies on this check: it rejects an empty list and guarantees the second
  // and third words wherever they are read.
  if (std::string problem = CheckCommand(a); !problem.empty()) return problem;
  if (a[0] == "close") {
    if (!Close()) Log::Info("[AdServices] ad close: nothing covers the game");
    return "";
  }
  // With "close" handled, a single word can only be one of the three modes SetFill accepts.
  if (a.size() == 1) {
    AdSettings::SetFill(a[0]);
    return "";
  }
  // The settings are copied, changed and put back whole, so the file must be loaded first, or the
  // copy would write defaults over its values.
  AdSettings::EnsureLoaded();
  AdServiceSettings s = AdSettings::Get();
  double x = 0;
  if (a[0] == "delay" && ParseSeconds(a[1], x)) s.loadDelaySeconds = x;
  if (a[0] == "video" && ParseSeconds(a[1], x)) s.videoSeconds = s.engineVideoSeconds = s.mediationVideoSeconds = x;
  if (a[0] == "cap") {
    double y = 0;
    const bool off = a[1] == "off";
    // "cap 30 10" gives an interval of 30 and a start delay of 10. "cap off" sets both to 0 and
    // never reads a third word.
    s.mediationInterstitialIntervalSeconds = off ? 0.0 : (ParseSeconds(a[1], x) ? x : 0.0);
    s.mediationInterstitialStartDelaySeconds = off ? 0.0 : (ParseSeconds(a[2], y) ? y : 0.0);
  }
  if (a[0] == "engine") {
    // "fail" leaves the service ready, so a show is accepted and then fails; "ready" and "off"
    // also clear an earlier "fail".
    s.engineVideoReady = a[1] != "off";
    s.engineVideoFails = a[1] == "fail";
  }
  AdSettings::Set(s);
  return "";
}

void Shutdown() {
  AdSdk::Shutdown();
  EngineVideoAds::Reset();
  AdMediation::Reset();
  AdSettings::Reset();
  // Lifted by hand, because the frame step that would do it is destroyed next.
  if (Application::isCovered()) Engine::SetCovered(false);
  if (Component* step = frameStep().get()) World::Current().DestroyImmediate(step->gameObject());
  frameStep().reset(nullptr);
}

}  // namespace AdServices
}  // namespace engine::services
