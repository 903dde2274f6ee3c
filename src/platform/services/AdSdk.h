// A local stand-in for the mobile ad SDK: a shared rewarded-video object, banner views and
// interstitials. Loads and shows run on one worker thread, which also makes every callback.
// The worker's clock is the frame loop's real time, handed over by the services' frame step.
// With a fixed frame time the frame waits while the worker runs what fell due, so headless runs
// repeat exactly; on the real clock the frame never waits for it. Fills and failures come from
// AdSettings.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/services/PumpedWorker.h"

namespace engine::services {

struct AdLoadRequest {};  // no targeting options
struct AdArgs {};
struct AdFailedArgs {
  std::string message;  // "no fill", "network error", "internal error"
};
struct AdRewardArgs {
  std::string type;
  double amount = 0.0;
};

class AdObject;

// One callback's subscribers. Guarded by the owning ad object's dispatch lock.
template <class A>
class AdCallbacks {
 public:
  using Fn = std::function<void(AdObject* sender, const A&)>;
  void Add(const void* owner, Fn fn) { subs_.push_back({owner, std::move(fn)}); }
  void RemoveOwner(const void* owner) {
    std::erase_if(subs_, [owner](const Sub& s) { return s.owner == owner; });
  }
  void Clear() { subs_.clear(); }
  void Fire(AdObject* sender, const A& a) const {
    for (auto& s : std::vector<Sub>(subs_))  // a callback may unsubscribe
      if (s.fn) s.fn(sender, a);
  }
  size_t size() const { return subs_.size(); }

 private:
  struct Sub {
    const void* owner;
    Fn fn;
  };
  std::vector<Sub> subs_;
};

// What every ad object shares: the adapter that served it and the callback lock.
class AdObject {
 public:
  virtual ~AdObject() = default;
  // The class name of the mediation adapter that served the current ad; none before a fill.
  std::optional<std::string> MediationAdapterClassName() const;
  // Drops an owner's callbacks; waits for a callback that is running on the worker, so the
  // owner may be destroyed on return.
  void RemoveHandlers(const void* owner);

 protected:
  virtual void removeOwner(const void* owner) = 0;
  mutable std::mutex state_;  // the fields below and the derived state
  std::optional<std::string> adapter_;
  std::recursive_mutex dispatch_;  // held while callbacks run; a callback may call back in
};

// The SDK's single shared rewarded-video object (the running engine's).
class RewardedVideoAd : public AdObject {
 public:
  static RewardedVideoAd& Shared();

  void AddLoadedHandler(const void* owner, AdCallbacks<AdArgs>::Fn fn);
  void AddFailedToLoadHandler(const void* owner, AdCallbacks<AdFailedArgs>::Fn fn);
  void AddOpeningHandler(const void* owner, AdCallbacks<AdArgs>::Fn fn);
  void AddStartedHandler(const void* owner, AdCallbacks<AdArgs>::Fn fn);
  void AddRewardedHandler(const void* owner, AdCallbacks<AdRewardArgs>::Fn fn);
  void AddClosedHandler(const void* owner, AdCallbacks<AdArgs>::Fn fn);
  void AddLeftApplicationHandler(const void* owner, AdCallbacks<AdArgs>::Fn fn);

  // Starts a load unless one is in flight or an ad is already held.
  void Load(const AdLoadRequest& request, const std::string& unitId);
  bool IsLoaded() const;
  // Starts the held video: opening and started at once, then after the video's length the
  // reward and the close. Does nothing when no ad is held.
  void Show();

  // The full-screen video, for the renderer and the close control.
  bool showing() const;
  float progress() const;  // 0 … 1
  // The close control: closing before the end forfeits the reward.
  bool RequestClose();
  // A tap on the ad: the user leaves the application.
  bool RequestClick();

  void Reset();  // forget held ads and callbacks (shutdown)

 private:
  friend struct AdSdkState;
  RewardedVideoAd() = default;
  void removeOwner(const void* owner) override;
  // Fires the lists in order on the worker, unless a Reset comes first.
  void fireSoon(uint64_t generation, std::initializer_list<AdCallbacks<AdArgs>*> lists);
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  double showStart_ = 0.0, showLength_ = 0.0;
  uint64_t generation_ = 0;  // bumped by Reset so stale worker jobs do nothing
  uint64_t show_ = 0;        // bumped per show and close
  AdCallbacks<AdArgs> loaded, opening, started, closed, left;
  AdCallbacks<AdFailedArgs> failed;
  AdCallbacks<AdRewardArgs> rewarded;
};

enum class AdSize { Standard = 0, MediumRectangle = 1, FullBanner = 2, Leaderboard = 3, Smart = 4 };

// What a banner and an interstitial share: their unit, five callbacks, and a load on the worker.
class ScreenAd : public AdObject, public std::enable_shared_from_this<ScreenAd> {
 public:
  void AddLoadedHandler(const void* owner, AdCallbacks<AdArgs>::Fn fn);
  void AddFailedToLoadHandler(const void* owner, AdCallbacks<AdFailedArgs>::Fn fn);
  void AddOpeningHandler(const void* owner, AdCallbacks<AdArgs>::Fn fn);
  void AddClosedHandler(const void* owner, AdCallbacks<AdArgs>::Fn fn);
  void AddLeftApplicationHandler(const void* owner, AdCallbacks<AdArgs>::Fn fn);

  void Load(const AdLoadRequest& request);
  bool destroyed() const;
  const std::string& unitId() const { return unit_; }

 protected:
  explicit ScreenAd(std::string unit) : unit_(std::move(unit)) {}
  // A loaded interstitial waits to be shown; a banner may load again.
  virtual bool loadsAgainWhenLoaded() const = 0;
  void removeOwner(const void* owner) override;
  void finishLoad();
  // Marks it destroyed, drops its callbacks and puts `shown` (on screen) down.
  void destroy(bool& shown);
  std::string unit_;
  bool loaded_ = false, loading_ = false, destroyed_ = false;
  AdCallbacks<AdArgs> loadedCb, opening, closed, left;
  AdCallbacks<AdFailedArgs> failed;
};

class BannerView : public ScreenAd {
 public:
  static std::shared_ptr<BannerView> Create(const std::string& unitId, AdSize size, int position);

  void Show();
  void Hide();
  // Removes the view; pending loads and callbacks are dropped.
  void Destroy();

  bool visible() const;
  bool loaded() const;
  AdSize size() const { return size_; }
  int position() const { return position_; }

 private:
  BannerView(std::string unit, AdSize size, int position)
      : ScreenAd(std::move(unit)), size_(size), position_(position) {}
  bool loadsAgainWhenLoaded() const override { return true; }
  AdSize size_;
  int position_;
  bool visible_ = false;
};

class InterstitialAd : public ScreenAd {
 public:
  static std::shared_ptr<InterstitialAd> Create(const std::string& unitId);

  bool IsLoaded() const;
  // Covers the game until the close control is used.
  void Show();
  bool showing() const;
  bool RequestClose();
  void Destroy();

 private:
  explicit InterstitialAd(std::string unit) : ScreenAd(std::move(unit)) {}
  bool loadsAgainWhenLoaded() const override { return false; }
  std::weak_ptr<InterstitialAd> weakSelf() { return std::static_pointer_cast<InterstitialAd>(shared_from_this()); }
  // Fires the list on the worker, unless the ad is destroyed or gone first.
  void fireSoon(AdCallbacks<AdArgs> InterstitialAd::*list);
  bool showing_ = false;
};

namespace AdSdk {
void Initialize(const std::string& appId);
bool IsInitialized();
// Hands the frame loop's real time to the worker and lets it run what is due by then (the
// services' frame step calls this once a frame). With a fixed frame time it waits for what was
// due, so runs repeat; on the real clock it never waits. With nothing due it only takes a lock.
void Tick(double now);
// Lets the worker run what is due at its current time and waits; true when it is idle.
bool WaitIdle(int timeoutMs = 2000);
// The interstitial that covers the game, and a shown banner (none when there is none).
std::shared_ptr<InterstitialAd> ShowingInterstitial();
std::shared_ptr<BannerView> VisibleBanner();
// Stops and joins the worker, drops pending jobs and resets the shared rewarded object.
void Shutdown();
}  // namespace AdSdk

// One engine's SDK (Services::adSdk): the ads it made, its fill draws and its worker. The SDK's
// functions and ad objects work on the running engine's.
struct AdSdkState {
  // The fill draws: one seeded sequence, restarted when the seed setting changes or at shutdown.
  struct Draws {
    std::mutex m;
    std::mt19937_64 rng;
    std::optional<uint64_t> seeded;
    uint64_t turn = 0;
  };
  std::atomic<bool> initialized{false};
  Draws draws;
  RewardedVideoAd rewarded;
  std::mutex liveMutex;  // the two lists
  std::vector<std::weak_ptr<InterstitialAd>> interstitials;
  std::vector<std::weak_ptr<BannerView>> banners;
  // Last, so that it is joined before what its jobs use goes.
  PumpedWorker worker{"[AdSdk]"};
};

}  // namespace engine::services
