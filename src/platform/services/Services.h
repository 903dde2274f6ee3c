// The local service stand-ins one engine owns: their settings, and the state of the ad SDK, the
// engine's video ads, the mediation front end, the sandbox store and the Java bridge. The
// services' functions work on the running engine's.
#pragma once
#include "platform/Engine.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdSdk.h"
#include "platform/services/AdSettings.h"
#include "platform/services/EngineVideoAds.h"
#include "platform/services/JavaBridge.h"
#include "platform/services/SandboxStore.h"
#include "platform/services/SettingsFile.h"
#include "platform/services/StoreSettings.h"

namespace engine::services {

struct Services {
  Services();
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  SettingsFile<AdServiceSettings> adSettings;
  SettingsFile<StoreSettingsData> storeSettings;
  AdSdkState adSdk;
  AdMediationState mediation;
  EngineVideoAdsState videoAds;
  JavaCallRecord javaCalls;
  SandboxStoreState store;
  Weak<Component> adFrameStep;  // drives the ads' clocks (AdServices::EnsureFrameStep)
};

}  // namespace engine::services
