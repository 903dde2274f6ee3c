/*
 * Simulates loading, showing and closing ads by changing flags at once on the caller's thread and
 * posting the callbacks to one worker, which Tick drives. In each ad, state_ guards the flags and
 * dispatch_ is held while callbacks run; a job releases state_ before it fires, and code that
 * needs both takes dispatch_ first. Jobs that have gone stale drop out by themselves: the shared
 * rewarded video compares generation and show numbers, while banners and interstitials use weak
 * pointers and a destroyed flag. Loads fail with an internal error until AdSdk::Initialize has
 * run.
 */
#include "platform/services/AdSdk.h"

#include <algorithm>
#include <atomic>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/services/AdServices.h"
#include "platform/services/AdSettings.h"
#include "platform/services/Services.h"

namespace engine::services {
namespace {

// One worker runs every load, show and callback, in deadline order on the published clock.
// With a fixed frame time (headless runs, tests) it runs only inside a pump, while the pumping
// (main) thread waits: callbacks stay on the worker, yet never overlap the frame loop, and each
// lands at a fixed point of a frame, so runs repeat exactly. On the real clock (play in a
// window) the frame never waits for it: what falls due runs on the worker at once and reaches
// the game through the main-thread queue, as a real SDK's callbacks do.
AdSdkState& sdk() { return Engine::Running().services().adSdk; }
PumpedWorker& worker() { return sdk().worker; }

struct Outcome {
  bool fill = false;
  std::string message;
  std::optional<std::string> adapter;
};

Outcome draw() {
  AdServiceSettings s = AdSettings::Get();
  AdSdkState::Draws& d = sdk().draws;
  std::lock_guard lock(d.m);
  if (d.seeded != s.seed) {
    d.rng.seed(s.seed);
    d.seeded = s.seed;
    d.turn = 0;
  }
  const double u = RandomFraction(d.rng);
  Outcome o;
  if (u < s.fillRate) {
    o.fill = true;
    if (!s.adapters.empty()) o.adapter = s.adapters[d.turn++ % s.adapters.size()];
  } else {
    o.message = u < s.fillRate + s.networkErrorRate ? "network error" : "no fill";
  }
  return o;
}

// The early return takes no draw, so a load refused here leaves the results of later loads
// unchanged.
Outcome loadOutcome(const std::string& unit) {
  if (!sdk().initialized || unit.empty()) return {false, "internal error", std::nullopt};
  return draw();
}
}  // namespace

// --- AdObject

std::optional<std::string> AdObject::MediationAdapterClassName() const {
  std::lock_guard lock(state_);
  return adapter_;
}

void AdObject::RemoveHandlers(const void* owner) {
  std::lock_guard lock(dispatch_);
  removeOwner(owner);
}

// --- RewardedVideoAd

RewardedVideoAd& RewardedVideoAd::Shared() { return sdk().rewarded; }

// Each use defines one Add method. Because dispatch_ is held, adding from another thread waits for
// a running callback; a handler added from inside a callback misses the Fire in progress, which
// walks a copy of the list.
#define RF_ADD_HANDLER(Class, Name, list, Args)                   \
  void Class::Name(const void* owner, AdCallbacks<Args>::Fn fn) { \
    std::lock_guard lock(dispatch_);                              \
    list.Add(owner, std::move(fn));                               \
  }
RF_ADD_HANDLER(RewardedVideoAd, AddLoadedHandler, loaded, AdArgs)
RF_ADD_HANDLER(RewardedVideoAd, AddFailedToLoadHandler, failed, AdFailedArgs)
RF_ADD_HANDLER(RewardedVideoAd, AddOpeningHandler, opening, AdArgs)
RF_ADD_HANDLER(RewardedVideoAd, AddStartedHandler, started, AdArgs)
RF_ADD_HANDLER(RewardedVideoAd, AddRewardedHandler, rewarded, AdRewardArgs)
RF_ADD_HANDLER(RewardedVideoAd, AddClosedHandler, closed, AdArgs)
RF_ADD_HANDLER(RewardedVideoAd, AddLeftApplicationHandler, left, AdArgs)
RF_ADD_HANDLER(ScreenAd, AddLoadedHandler, loadedCb, AdArgs)
RF_ADD_HANDLER(ScreenAd, AddFailedToLoadHandler, failed, AdFailedArgs)
RF_ADD_HANDLER(ScreenAd, AddOpeningHandler, opening, AdArgs)
RF_ADD_HANDLER(ScreenAd, AddClosedHandler, closed, AdArgs)
RF_ADD_HANDLER(ScreenAd, AddLeftApplicationHandler, left, AdArgs)
#undef RF_ADD_HANDLER

void RewardedVideoAd::removeOwner(const void* owner) {
  loaded.RemoveOwner(owner);
  failed.RemoveOwner(owner);
  opening.RemoveOwner(owner);
  started.RemoveOwner(owner);
  rewarded.RemoveOwner(owner);
  closed.RemoveOwner(owner);
  left.RemoveOwner(owner);
}

void RewardedVideoAd::Load(const AdLoadRequest&, const std::string& unitId) {
  uint64_t gen;
  {
    std::lock_guard lock(state_);
    if (loading_ || loaded_) {
      Log::Info("[AdSdk] rewarded video: a load is in flight or an ad is held; request ignored");
      return;
    }
    loading_ = true;
    gen = generation_;
  }
  // The job may hold a plain this because the object lives in AdSdkState, whose worker is declared
  // last and therefore destroyed first.
  worker().Post(AdSettings::Get().loadDelaySeconds, [this, gen, unitId] {
    Outcome o = loadOutcome(unitId);
    {
      std::lock_guard lock(state_);
      // A Reset came in between and has already cleared loading_, so this job must not touch the
      // new state.
      if (gen != generation_) return;
      loading_ = false;
      loaded_ = o.fill;
      adapter_ = o.adapter;
    }
    // Taken only after state_ is released: a handler may call IsLoaded() or Show(), which lock
    // state_, and that mutex is not recursive.
    std::lock_guard lock(dispatch_);
    if (o.fill)
      loaded.Fire(static_cast<AdObject*>(this), {});
    else
      failed.Fire(static_cast<AdObject*>(this), {o.message});
  });
}

bool RewardedVideoAd::IsLoaded() const {
  std::lock_guard lock(state_);
  return loaded_;
}

void RewardedVideoAd::Show() {
  AdServiceSettings s = AdSettings::Get();
  uint64_t gen, id;
  double length = s.videoSeconds;
  {
    std::lock_guard lock(state_);
    if (!loaded_ || showing_) {
      Log::Info("[AdSdk] rewarded video: nothing to show");
      return;
    }
    // Clearing this at the start of the show, not at its end, lets the next ad load while this one
    // plays; Show refuses that ad until showing_ drops.
    loaded_ = false;
    showing_ = true;
    showStart_ = worker().Now();
    showLength_ = length;
    gen = generation_;
    // Ties the end job to this show. If show 1 is closed early, show_ becomes 2 and the next show
    // gets 3; the first job, still holding 1, then returns although showing_ is true again.
    id = ++show_;
  }
  AdServices::SyncCover();
  // Copied now, so a settings change during the video does not alter the reward.
  AdRewardArgs reward{s.rewardType, s.rewardAmount};
  fireSoon(gen, {&opening, &started});
  worker().Post(length, [this, gen, id, reward] {
    {
      std::lock_guard lock(state_);
      if (gen != generation_ || id != show_ || !showing_) return;  // closed early
      showing_ = false;
    }
    std::lock_guard lock(dispatch_);
    rewarded.Fire(static_cast<AdObject*>(this), reward);
    closed.Fire(static_cast<AdObject*>(this), {});
  });
}

bool RewardedVideoAd::showing() const {
  std::lock_guard lock(state_);
  return showing_;
}

// Reads the worker's clock, the same one that stamped showStart_: a video begun at 40 with length
// 30 gives 0.5 at 55.
float RewardedVideoAd::progress() const {
  std::lock_guard lock(state_);
  if (!showing_) return 0.0f;
  if (showLength_ <= 0.0) return 1.0f;
  return float(std::clamp((worker().Now() - showStart_) / showLength_, 0.0, 1.0));
}

bool RewardedVideoAd::RequestClose() {
  uint64_t gen;
  {
    std::lock_guard lock(state_);
    if (!showing_) return false;
    showing_ = false;
    // Makes the pending end job stale, so neither the reward nor a second close is fired.
    ++show_;
    gen = generation_;
  }
  fireSoon(gen, {&closed});
  return true;
}

bool RewardedVideoAd::RequestClick() {
  uint64_t gen;
  {
    std::lock_guard lock(state_);
    if (!showing_) return false;
    gen = generation_;
  }
  fireSoon(gen, {&left});
  return true;
}

void RewardedVideoAd::fireSoon(uint64_t generation, std::initializer_list<AdCallbacks<AdArgs>*> lists) {
  // The lists are copied into a vector because an initializer_list's array does not outlive the
  // call, while the job runs later.
  worker().Post(0.0, [this, generation, lists = std::vector(lists)] {
    {
      std::lock_guard lock(state_);
      if (generation != generation_) return;
    }
    std::lock_guard lock(dispatch_);
    for (AdCallbacks<AdArgs>* list : lists) list->Fire(static_cast<AdObject*>(this), {});
  });
}

void RewardedVideoAd::Reset() {
  // Same order as a callback that calls back into the ad, which holds dispatch_ and then locks
  // state_; the reverse order could deadlock.
  std::lock_guard d(dispatch_);
  std::lock_guard lock(state_);
  loaded.Clear();
  failed.Clear();
  opening.Clear();
  started.Clear();
  rewarded.Clear();
  closed.Clear();
  left.Clear();
  loading_ = loaded_ = showing_ = false;
  adapter_.reset();
  ++generation_;
}

// --- BannerView

std::shared_ptr<BannerView> BannerView::Create(const std::string& unitId, AdSize size, int position) {
  std::shared_ptr<BannerView> v(new BannerView(unitId, size, position));
  AdSdkState& s = sdk();
  std::lock_guard lock(s.liveMutex);
  // The engine keeps only weak pointers, so the caller's shared_ptr owns the banner; entries whose
  // banner is gone are pruned here, at each new one.
  std::erase_if(s.banners, [](auto& w) { return w.expired(); });
  s.banners.push_back(v);
  return v;
}

void ScreenAd::removeOwner(const void* owner) {
  loadedCb.RemoveOwner(owner);
  failed.RemoveOwner(owner);
  opening.RemoveOwner(owner);
  closed.RemoveOwner(owner);
  left.RemoveOwner(owner);
}

// The caller passes its own on-screen flag, visible_ or showing_, by reference so that it drops
// under the same lock that sets destroyed_. Waiting for dispatch_ means no callback is still
// running on another thread on return.
void ScreenAd::destroy(bool& shown) {
  std::lock_guard d(dispatch_);
  std::lock_guard lock(state_);
  destroyed_ = true;
  shown = false;
  loadedCb.Clear();
  failed.Clear();
  opening.Clear();
  closed.Clear();
  left.Clear();
}

void ScreenAd::Load(const AdLoadRequest&) {
  {
    std::lock_guard lock(state_);
    // A loaded interstitial is refused until Show clears loaded_, while a loaded banner may load
    // again.
    if (destroyed_ || loading_ || (loaded_ && !loadsAgainWhenLoaded())) return;
    loading_ = true;
  }
  // Weak, so a pending load does not keep an ad alive after its owner lets go.
  std::weak_ptr<ScreenAd> weak = weak_from_this();
  worker().Post(AdSettings::Get().loadDelaySeconds, [weak] {
    if (auto self = weak.lock()) self->finishLoad();
  });
}

void ScreenAd::finishLoad() {
  Outcome o = loadOutcome(unit_);
  {
    std::lock_guard lock(state_);
    if (destroyed_) return;
    loading_ = false;
    loaded_ = o.fill;
    adapter_ = o.adapter;
  }
  // If Destroy runs just before this lock, the lists are already empty and nothing fires.
  std::lock_guard lock(dispatch_);
  if (o.fill)
    loadedCb.Fire(static_cast<AdObject*>(this), {});
  else
    failed.Fire(static_cast<AdObject*>(this), {o.message});
}

// Does not depend on loaded_, so VisibleBanner() can return a banner that has no ad yet.
void BannerView::Show() {
  std::lock_guard lock(state_);
  if (!destroyed_) visible_ = true;
}
void BannerView::Hide() {
  std::lock_guard lock(state_);
  visible_ = false;
}
void BannerView::Destroy() { destroy(visible_); }
bool BannerView::visible() const {
  std::lock_guard lock(state_);
  return visible_;
}
bool BannerView::loaded() const {
  std::lock_guard lock(state_);
  return loaded_;
}
bool ScreenAd::destroyed() const {
  std::lock_guard lock(state_);
  return destroyed_;
}

// --- InterstitialAd

std::shared_ptr<InterstitialAd> InterstitialAd::Create(const std::string& unitId) {
  std::shared_ptr<InterstitialAd> a(new InterstitialAd(unitId));
  AdSdkState& s = sdk();
  std::lock_guard lock(s.liveMutex);
  std::erase_if(s.interstitials, [](auto& w) { return w.expired(); });
  s.interstitials.push_back(a);
  return a;
}

bool InterstitialAd::IsLoaded() const {
  std::lock_guard lock(state_);
  return loaded_;
}

void InterstitialAd::Show() {
  {
    std::lock_guard lock(state_);
    if (destroyed_ || !loaded_ || showing_) return;
    loaded_ = false;
    showing_ = true;
  }
  AdServices::SyncCover();
  fireSoon(&InterstitialAd::opening);
}

// Takes a pointer to member rather than a list's address, so the list is looked up only once the
// weak pointer has yielded a live ad.
void InterstitialAd::fireSoon(AdCallbacks<AdArgs> InterstitialAd::*list) {
  worker().Post(0.0, [weak = weakSelf(), list] {
    auto self = weak.lock();
    if (!self || self->destroyed()) return;
    std::lock_guard lock(self->dispatch_);
    ((*self).*list).Fire(static_cast<AdObject*>(self.get()), {});
  });
}

bool InterstitialAd::showing() const {
  std::lock_guard lock(state_);
  return showing_;
}

bool InterstitialAd::RequestClose() {
  {
    std::lock_guard lock(state_);
    if (!showing_) return false;
    showing_ = false;
  }
  fireSoon(&InterstitialAd::closed);
  return true;
}

void InterstitialAd::Destroy() { destroy(showing_); }

// --- the SDK

namespace AdSdk {
void Initialize(const std::string& appId) {
  AdSettings::EnsureLoaded();
  AdServices::EnsureFrameStep();
  if (!sdk().initialized.exchange(true)) Log::Info("[AdSdk] initialised for application " + appId);
}
bool IsInitialized() { return sdk().initialized; }
// A FixedFrameTime of zero or less means the real clock, where the frame does not wait; otherwise
// the wait is limited to 2000 ms.
void Tick(double now) { worker().Pump(now, 2000, Time::FixedFrameTime() <= 0.0f); }
bool WaitIdle(int timeoutMs) { return worker().Pump(std::nullopt, timeoutMs); }

std::shared_ptr<InterstitialAd> ShowingInterstitial() {
  AdSdkState& s = sdk();
  std::lock_guard lock(s.liveMutex);
  for (auto& w : s.interstitials)
    if (auto a = w.lock(); a && a->showing()) return a;
  return nullptr;
}
std::shared_ptr<BannerView> VisibleBanner() {
  AdSdkState& s = sdk();
  std::lock_guard lock(s.liveMutex);
  for (auto& w : s.banners)
    if (auto b = w.lock(); b && b->visible()) return b;
  return nullptr;
}

void Shutdown() {
  AdSdkState& s = sdk();
  // Stopped first, so no job is using the ads or the draws while they are cleared below.
  s.worker.Stop();
  s.rewarded.Reset();
  {
    std::lock_guard lock(s.liveMutex);
    s.interstitials.clear();
    s.banners.clear();
  }
  {
    std::lock_guard lock(s.draws.m);
    // Forces the next draw to reseed and restart the adapter rotation even if the seed setting is
    // unchanged.
    s.draws.seeded.reset();
  }
  s.initialized = false;
}
}  // namespace AdSdk

}  // namespace engine::services
