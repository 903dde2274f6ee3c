// A dynamic singleton whose only job is to create the ad manager at game start.
#pragma once
#include <string_view>

#include "diagnostics/Singletons.h"
#include "platform/Component.h"
#include "services/AdManager.h"

class AdManagerStarter : public SingletonDynamicManager<AdManagerStarter> {
 public:
  static constexpr std::string_view kTypeName = "ZVBAdmobUtil";

  AdManagerStarter() = default;
  AdManagerStarter(const AdManagerStarter& o) : SingletonDynamicManager<AdManagerStarter>(o) {}

  bool OnInitialize() override;

  engine::Weak<AdManager> adManager;  // the manager it created (or found)
};
