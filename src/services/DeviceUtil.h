// Vibration, device and package facts, and the low-performance device rule. A platform-neutral
// base with its Android implementation, which talks to Java objects through the engine bridge.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/services/JavaBridge.h"

class DeviceUtil {
 public:
  virtual ~DeviceUtil() = default;

  // The single utility object, made on first use; none after Release().
  static DeviceUtil* Instance();
  static void Initialize();
  static void Release();

  const std::string& deviceModel() const { return _deviceModel; }
  const std::optional<std::string>& packageName() const { return _packageName; }
  const std::optional<std::string>& packageVersion() const { return _packageVersion; }
  int32_t packageBundleCode() const { return _packageBundleCode; }

  virtual void OnRelease();
  virtual void OnInitialize();
  virtual bool StartVibration(int milliseconds, int delay, int repeat);
  virtual void StopVibration();

 protected:
  std::string _deviceModel;
  std::optional<std::string> _packageName;
  std::optional<std::string> _packageVersion;
  int32_t _packageBundleCode = 0;
};

class AndroidDeviceUtil : public DeviceUtil {
 public:
  const std::string& manufacturer() const { return _manufacturer; }
  int32_t sdkLevel() const { return _sdkLevel; }
  bool isLowPerformanceDevice() const { return _isLowPerformanceDevice; }

  void OnInitialize() override;
  bool StartVibration(int milliseconds, int delay, int repeat) override;
  void StopVibration() override;

  // Java-side objects; none is bound in this game, so vibration does nothing.
  std::shared_ptr<engine::services::JavaObject> _activityMain;
  std::shared_ptr<engine::services::JavaObject> _systemUtil;
  std::shared_ptr<engine::services::JavaObject> _vibrateUtil;

 protected:
  std::string _manufacturer;
  int32_t _sdkLevel = 19;
  bool _isLowPerformanceDevice = false;
};

class AndroidDeviceInfo {
 public:
  // Lower-case manufacturer → models known to be slow. Makers without models never match.
  static const std::vector<std::pair<std::string, std::vector<std::string>>>& LowPerformanceDevices();
  static bool IsLowPerformanceDevice(const std::string& manufacturer, const std::string& model);
};

// The network kind as the game reports it: 4 over a carrier's data network, 1 over a local
// network (Wi-Fi or cable), 255 when the internet cannot be reached.
int NetStateOf(engine::NetworkReachability reachability);
int CurrentNetState();
