#include "services/AdManagerStarter.h"

#include "platform/Log.h"

bool AdManagerStarter::OnInitialize() {
  adManager.reset(AdManager::NewAndInitialize());
  if (!adManager) engine::Log::Info("[ZVXAdmob] New and initialize ZVXAdmobManager error.");
  engine::Log::Info("[ZVXAdmobUtil] initialize Ended.");
  return true;
}
