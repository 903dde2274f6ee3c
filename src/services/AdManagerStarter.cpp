/*
 * Creates the ad manager when the singleton initialises, and reports success even when no manager
 * came back.
 */
#include "services/AdManagerStarter.h"

#include "diagnostics/GameLog.h"

bool AdManagerStarter::OnInitialize() {
  adManager.reset(AdManager::NewAndInitialize());
  if (!adManager) GameLog::Info("[ZVXAdmob] New and initialize ZVXAdmobManager error.", GameLog::OffScreen);
  GameLog::Info("[ZVXAdmobUtil] initialize Ended.", GameLog::OffScreen);
  return true;
}
