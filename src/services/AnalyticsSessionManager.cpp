#include "services/AnalyticsSessionManager.h"

#include "diagnostics/GameLog.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"

void AnalyticsSessionManager::Awake() {
  engine::World& w = *gameObject()->world();
  AnalyticsSessionManager* other = survivor_.get();
  const engine::GameObject* o = other ? other->gameObject() : nullptr;
  if (other && other != this && o && o->world() == &w && !o->pendingDestroy() && o->dontDestroyOnLoad()) {
    _duplicate = true;
    w.Destroy(gameObject());
    return;
  }
  w.DontDestroyOnLoad(gameObject());
  survivor_.reset(this);
}

void AnalyticsSessionManager::OnApplicationPause(bool paused) {
  if (_duplicate) return;
  if (paused) {
    GameLog::Info("[AnalyticsSession] ---- paused ----");
    engine::services::Analytics::AppPaused();
  } else {
    GameLog::Info("[AnalyticsSession] ---- resumed ----");
    engine::services::Analytics::AppResumed();
  }
}

void AnalyticsSessionManager::OnApplicationQuit() {
  if (!_duplicate) engine::services::Analytics::AppQuitting();
}
