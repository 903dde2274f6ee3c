/*
 * Holds a single device utility in static members and offers vibration, package facts and the
 * network kind. Whichever of Instance, Initialize or Release comes first builds the Android
 * object. Its OnInitialize lets the base copy the application's facts, then judges whether the
 * device is a slow one.
 */
#include "services/InternalUtil.h"

#include <algorithm>
#include <cctype>

#include "diagnostics/Debug.h"

std::unique_ptr<InternalUtil> InternalUtil::_instance;
bool InternalUtil::_made = false;

InternalUtil* InternalUtil::Instance() {
  // Construction happens once per process. Release empties the pointer but leaves _made true, so
  // later callers get null and must check for it.
  if (!_made) {
    _made = true;
    _instance = std::make_unique<AndroidUtil>();
  }
  return _instance.get();
}

void InternalUtil::Initialize() {
  if (InternalUtil* u = Instance()) u->OnInitialize();
}

void InternalUtil::Release() {
  if (InternalUtil* u = Instance()) {
    // The hook runs while the object still exists; the reset on the next line destroys it.
    u->OnRelease();
    _instance.reset();
  }
}

void InternalUtil::OnRelease() { Debug::Log("[InternalUtil] Release ..."); }

void InternalUtil::OnInitialize() {
  Debug::Log("[InternalUtil] Initialize ...");
  _BUILD_MODEL = engine::Application::deviceModel;
  _packageName = engine::Application::identifier;
  _packageVersion = engine::Application::version;
  _packageBundleCode = 0;
}

bool InternalUtil::vibrate_start(int, int, int) {
  Debug::Log("[InternalUtil] vibrate ...");
  return true;
}

void InternalUtil::vibrate_stop() {}

void AndroidUtil::OnInitialize() {
  // Fills the model that BUILD_MODEL() returns below; without this call first, the table lookup
  // would compare an unset model.
  InternalUtil::OnInitialize();
  // Either reason is enough: a level of 20 or lower, or a listed model. Level 21 falls through to
  // the table.
  if (_SDK_LEVEL <= 20 || AndroidDevice::checkLowPerformanceDevice(_MANUFACTURER, BUILD_MODEL()))
    _hasLowPerformanceDevice = true;
}

bool AndroidUtil::vibrate_start(int milliseconds, int delay, int repeat) {
  // Without a bound Java object the call reports false, unlike the base version, which logs and
  // reports true.
  if (!_vibrateUtil) return false;
  _vibrateUtil->CallBool("start", {milliseconds, delay, repeat});
  return true;
}

void AndroidUtil::vibrate_stop() {
  if (_vibrateUtil) _vibrateUtil->Call("stop");
}

const std::vector<std::pair<std::string, std::vector<std::string>>>& AndroidDevice::lowPerformanceDevices() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
      {"smartisan", {}},
      {"meizu", {"魅族 M5 Note", "M463C"}},
      {"xiaomi", {}},
      {"lge", {"Nexus 5X"}},
  };
  return table;
}

bool AndroidDevice::checkLowPerformanceDevice(const std::string& manufacturer, const std::string& model) {
  std::string maker = manufacturer;
  // The cast matters because std::tolower is undefined for negative char values, which bytes of
  // non-ASCII text can be.
  for (char& c : maker) c = char(std::tolower(static_cast<unsigned char>(c)));
  // Makers are compared in lower case, models exactly: "Meizu" with "M463C" is true, while "Meizu"
  // with "m463c" is false. A maker missing from the table gives false.
  for (const auto& [name, models] : lowPerformanceDevices())
    if (name == maker) return std::find(models.begin(), models.end(), model) != models.end();
  return false;
}

int NetStateOf(engine::NetworkReachability reachability) {
  switch (reachability) {
    case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
      return 4;
    case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
      return 1;
    // Any other reachability value, not just an unreachable network, is reported as 255.
    default:
      return 255;
  }
}

int CurrentNetState() { return NetStateOf(engine::Application::internetReachability); }
