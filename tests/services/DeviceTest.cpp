/*
 * Checks what the game learns of the device it runs on: the slow-device rule, the package facts,
 * vibration and the network code. The utility is reached through DeviceUtil::Instance, filled by
 * Initialize and gone after Release. Vibration is observed through the calls that JavaBridge
 * records.
 */
#include <gtest/gtest.h>

#include "platform/services/JavaBridge.h"
#include "services/DeviceUtil.h"
#include "support/GameFixture.h"

namespace {
class DeviceTest : public GameFixture {
 protected:
  // The recorded calls are kept statically and would otherwise carry over from one test to the
  // next.
  void Prepare() override { engine::services::JavaBridge::ClearCalls(); }
};
}  // namespace

// Maker and model must both fit: a Nexus 5X counts under lge but not under samsung.
TEST_F(DeviceTest, LowPerformanceDevicesMatchMakerInAnyCaseAndModelExactly) {
  struct Case {
    const char* maker;
    const char* model;
    bool low;
  } cases[] = {{"lge", "Nexus 5X", true}, {"LGE", "Nexus 5X", true},       {"lge", "nexus 5x", false},
               {"Meizu", "M463C", true},  {"meizu", "魅族 M5 Note", true}, {"smartisan", "anything", false},
               {"xiaomi", "", false},     {"samsung", "Nexus 5X", false},  {"", "", false}};
  for (const Case& c : cases)
    EXPECT_EQ(AndroidDeviceInfo::IsLowPerformanceDevice(c.maker, c.model), c.low) << c.maker << " " << c.model;
}

TEST_F(DeviceTest, InitialiseReadsTheDeviceAndPackageFacts) {
  auto* u = dynamic_cast<AndroidDeviceUtil*>(DeviceUtil::Instance());
  ASSERT_NE(u, nullptr);
  // Until Initialize runs, the model is an empty string and the package name is absent.
  EXPECT_EQ(u->deviceModel(), "");
  EXPECT_FALSE(u->packageName());
  DeviceUtil::Initialize();
  EXPECT_EQ(u->deviceModel(), engine::Application::deviceModel);
  EXPECT_EQ(u->packageName(), engine::Application::identifier);
  EXPECT_EQ(u->packageVersion(), engine::Application::version);
  EXPECT_EQ(u->packageBundleCode(), 0);
  EXPECT_EQ(u->sdkLevel(), 19);
  EXPECT_TRUE(u->isLowPerformanceDevice()) << "API level 19 counts as slow";
  EXPECT_EQ(CountLog("[InternalUtil] Initialize ..."), 1u);
}

TEST_F(DeviceTest, VibrationNeedsTheJavaObject) {
  auto* u = dynamic_cast<AndroidDeviceUtil*>(DeviceUtil::Instance());
  // Without the Java object, starting returns false and stopping does nothing, so no call is
  // recorded.
  EXPECT_FALSE(u->StartVibration(20, 0, -1));
  u->StopVibration();
  EXPECT_TRUE(engine::services::JavaBridge::Calls().empty());

  // The test sets the field itself. The three numbers must then reach the Java method unchanged
  // and in order.
  u->_vibrateUtil = engine::services::JavaBridge::NewObject("vibrator");
  EXPECT_TRUE(u->StartVibration(20, 0, -1));
  u->StopVibration();
  auto calls = engine::services::JavaBridge::Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "start");
  EXPECT_EQ(calls[0].args, (std::vector<int>{20, 0, -1}));
  EXPECT_EQ(calls[1].method, "stop");
}

TEST_F(DeviceTest, AfterReleaseThereIsNoUtility) {
  ASSERT_NE(DeviceUtil::Instance(), nullptr);
  DeviceUtil::Release();
  EXPECT_EQ(CountLog("[InternalUtil] Release ..."), 1u);
  EXPECT_EQ(DeviceUtil::Instance(), nullptr);
  // Release is final: Initialize does not bring the utility back, and neither call logs again, so
  // the release line still counts one.
  DeviceUtil::Initialize();
  DeviceUtil::Release();
  EXPECT_EQ(CountLog("[InternalUtil] Initialize ..."), 0u);
  EXPECT_EQ(CountLog("[InternalUtil] Release ..."), 1u);
}

TEST_F(DeviceTest, NetworkStateCodes) {
  using R = engine::NetworkReachability;
  EXPECT_EQ(NetStateOf(R::ReachableViaCarrierDataNetwork), 4);
  EXPECT_EQ(NetStateOf(R::ReachableViaLocalAreaNetwork), 1);
  EXPECT_EQ(NetStateOf(R::NotReachable), 255);
  // The current state is the same mapping applied to the reachability the engine reports.
  EXPECT_EQ(CurrentNetState(), NetStateOf(engine::Application::internetReachability));
}
