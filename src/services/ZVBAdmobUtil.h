// A dynamic singleton whose only job is to create the ad manager at game start.
#pragma once
#include <string_view>

#include "common/Singletons.h"
#include "platform/Component.h"
#include "services/ZVXAdmobManager.h"

class ZVBAdmobUtil : public SingletonDynamicManager<ZVBAdmobUtil> {
 public:
  static constexpr std::string_view kTypeName = "ZVBAdmobUtil";

  ZVBAdmobUtil() = default;
  ZVBAdmobUtil(const ZVBAdmobUtil& o) : SingletonDynamicManager<ZVBAdmobUtil>(o) {}

  bool OnInitialize() override;

  engine::Weak<ZVXAdmobManager> _admobManager;  // the manager it created (or found)
};
