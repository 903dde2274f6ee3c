/*
 * Creates the ad manager, or takes the existing one, and reports success even when there is none.
 */
#include "services/ZVBAdmobUtil.h"

#include "platform/Log.h"

bool ZVBAdmobUtil::OnInitialize() {
  _admobManager.reset(ZVXAdmobManager::NewAndInitialize());
  if (!_admobManager) engine::Log::Info("[ZVXAdmob] New and initialize ZVXAdmobManager error.");
  engine::Log::Info("[ZVXAdmobUtil] initialize Ended.");
  return true;
}
