// The services' state that outlives a scene, owned by the game: the ad manager once made (and
// the lock that makes it once), what observes the ad reports, the engine-video offers' counts,
// the analytics notifier that lives across loads and the device utilities.
#pragma once
#include <array>
#include <memory>
#include <mutex>

#include "common/Bound.h"
#include "platform/Component.h"
#include "services/AdManager.h"

class AnalyticsSessionManager;
class DeviceUtil;

struct ServiceState {
  static constexpr const char* kBoundName = "ServiceState";
  static ServiceState& Current() { return Bound<ServiceState>::Get(); }

  ServiceState();
  ~ServiceState();

  // Serialises the making of the ad manager.
  std::recursive_mutex adCreationLock;
  bool adManagerMade = false;  // under adCreationLock
  engine::Weak<AdManager> adManager;

  // Reports are filed on whichever thread; the observer is read and set under its lock.
  std::mutex reportObserverLock;
  AdManager::ReportObserver reportObserver;

  // Scene starts counted by each kind of engine-video offer (OnStart, OnLoad).
  std::array<int, 2> engineVideoStarts{};

  // The analytics notifier that lives across loads: a newcomer asks it rather than searching.
  engine::Weak<AnalyticsSessionManager> analytics;

  // The device utilities, made at the first use.
  std::unique_ptr<DeviceUtil> deviceUtil;
  bool deviceUtilMade = false;
};
