// A clean engine plus ad services that load at once and always fill, a wall clock at a known
// time, and the filed ad reports captured.
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "platform/WallClock.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdServices.h"
#include "platform/services/AdSettings.h"
#include "services/AdManager.h"
#include "support/GameFixture.h"

namespace ads = engine::services;

class AdFixture : public GameFixture {
 protected:
  static constexpr int64_t kStart = 1'700'000'000'000;  // 2023-11-14 22:13:20 UTC

  void Prepare() override {
    ads::AdServices::Shutdown();
    engine::Resources::SetDataFolder(RINGFALL_DATA);
    AdManager::ObserveReports([this](const std::string& table, const std::string& data) {
      std::lock_guard lock(reportMutex);
      reports.push_back(table + ":" + data);
    });
    ads::AdServiceSettings s;
    s.loadDelaySeconds = 0;
    s.fillRate = 1;
    s.networkErrorRate = 0;
    s.videoSeconds = s.engineVideoSeconds = s.mediationVideoSeconds = 1;
    s.rewardType = "coins";
    s.rewardAmount = 10;
    s.adapters = {"com.google.ads.mediation.admob.AdMobAdapter"};
    ads::AdSettings::Set(s);
    engine::WallClock::SetUtcMillis(kStart);
  }
  void Finish() override {
    ads::AdServices::Shutdown();  // the worker is joined before the world and the game go
  }

  void Settings(void (*change)(ads::AdServiceSettings&)) {
    auto s = ads::AdSettings::Get();
    change(s);
    ads::AdSettings::Set(s);
  }
  // Frames one at a time, letting the SDK's worker finish what each frame made due.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      engine::Engine::Frame();
      ASSERT_TRUE(ads::AdSdk::WaitIdle());
    }
  }
  void Settle() { ASSERT_TRUE(ads::AdSdk::WaitIdle()); }
  // The manager after its first frame (SDK initialised, callbacks registered).
  AdManager* Started() {
    AdManager* m = AdManager::Instance();
    Step(1);
    return m;
  }
  std::vector<std::string> Reports() {
    std::lock_guard lock(reportMutex);
    return reports;
  }
  // The "action" value of every report so far, in filing order.
  std::vector<int> Actions() {
    std::vector<int> out;
    for (auto& r : Reports()) {
      size_t at = r.find("&action=");
      out.push_back(std::stoi(r.substr(at + 8)));
    }
    return out;
  }
  void ClearReports() {
    std::lock_guard lock(reportMutex);
    reports.clear();
  }

  std::mutex reportMutex;
  std::vector<std::string> reports;
};

using Action = AdManager::AdsAction;
inline int A(Action a) { return int(a); }
