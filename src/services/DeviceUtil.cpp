/*
 * Keeps one device utility in ServiceState and reports device facts, vibration and the network
 * kind through it or beside it. Initialize and Release reach the object through Instance, which
 * builds the Android version on first use. OnInitialize copies the application's facts, and the
 * Android override then derives the low-performance flag from them.
 */
#include "services/DeviceUtil.h"

#include <algorithm>
#include <cctype>

#include "diagnostics/GameLog.h"
#include "services/ServiceState.h"

DeviceUtil* DeviceUtil::Instance() {
  ServiceState& state = ServiceState::Current();
  // The flag decides, not the pointer: after Release the pointer is null but the flag stays true,
  // so this returns null instead of building a second object.
  if (!state.deviceUtilMade) {
    state.deviceUtilMade = true;
    state.deviceUtil = std::make_unique<AndroidDeviceUtil>();
  }
  return state.deviceUtil.get();
}

void DeviceUtil::Initialize() {
  if (DeviceUtil* u = Instance()) u->OnInitialize();
}

void DeviceUtil::Release() {
  // Calling this before any use builds the object just to release it, and later calls to Instance
  // then return null.
  if (DeviceUtil* u = Instance()) {
    u->OnRelease();
    ServiceState::Current().deviceUtil.reset();
  }
}

void DeviceUtil::OnRelease() { GameLog::Info("[InternalUtil] Release ..."); }

void DeviceUtil::OnInitialize() {
  GameLog::Info("[InternalUtil] Initialize ...");
  _deviceModel = engine::Application::deviceModel;
  _packageName = engine::Application::identifier;
  _packageVersion = engine::Application::version;
  _packageBundleCode = 0;
}

bool DeviceUtil::StartVibration(int, int, int) {
  GameLog::Info("[InternalUtil] vibrate ...");
  return true;
}

void DeviceUtil::StopVibration() {}

void AndroidDeviceUtil::OnInitialize() {
  // The base must run first, since it fills the device model that the check below reads.
  DeviceUtil::OnInitialize();
  // At the default level of 19 the first test already holds, so the table is not consulted.
  if (_sdkLevel <= 20 || AndroidDeviceInfo::IsLowPerformanceDevice(_manufacturer, deviceModel()))
    _isLowPerformanceDevice = true;
}

bool AndroidDeviceUtil::StartVibration(int milliseconds, int delay, int repeat) {
  // False tells the caller that no vibration object is bound and nothing was started.
  if (!_vibrateUtil) return false;
  _vibrateUtil->CallBool("start", {milliseconds, delay, repeat});
  return true;
}

void AndroidDeviceUtil::StopVibration() {
  if (_vibrateUtil) _vibrateUtil->Call("stop");
}

const std::vector<std::pair<std::string, std::vector<std::string>>>& AndroidDeviceInfo::LowPerformanceDevices() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
      {"smartisan", {}},
      {"meizu", {"魅族 M5 Note", "M463C"}},
      {"xiaomi", {}},
      {"lge", {"Nexus 5X"}},
  };
  return table;
}

// Only the maker is folded to lower case; the model must match exactly. "LGE" with "Nexus 5X"
// gives true, "LGE" with "nexus 5x" gives false.
bool AndroidDeviceInfo::IsLowPerformanceDevice(const std::string& manufacturer, const std::string& model) {
  std::string maker = manufacturer;
  for (char& c : maker) c = char(std::tolower(static_cast<unsigned char>(c)));
  // The first entry with this maker settles the answer, so an empty model list, as for "xiaomi",
  // gives false.
  for (const auto& [name, models] : LowPerformanceDevices())
    if (name == maker) return std::find(models.begin(), models.end(), model) != models.end();
  return false;
}

int NetStateOf(engine::NetworkReachability reachability) {
  switch (reachability) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
      return 4;
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
      return 1;
    default:
      return 255;
  }
}

int CurrentNetState() { return NetStateOf(engine::Application::internetReachability); }
