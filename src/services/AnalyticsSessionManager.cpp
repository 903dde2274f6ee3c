/*
 * Passes pause, resume and quit notices to analytics from one surviving component. Awake settles
 * which copy survives through the weak reference in ServiceState, and the two application
 * callbacks then obey the flag it leaves.
 */
#include "services/AnalyticsSessionManager.h"

#include "diagnostics/GameLog.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/services/Analytics.h"
#include "services/ServiceState.h"

void AnalyticsSessionManager::Awake() {
  engine::World& w = *gameObject()->world();
  engine::Weak<AnalyticsSessionManager>& survivor = ServiceState::Current().analytics;
  AnalyticsSessionManager* other = survivor.get();
  const engine::GameObject* o = other ? other->gameObject() : nullptr;
  // The earlier copy wins only while it is in this same world, not about to be destroyed and kept
  // across loads; otherwise the newcomer takes its place.
  if (other && other != this && o && o->world() == &w && !o->pendingDestroy() && o->dontDestroyOnLoad()) {
    // Set before Destroy so that any callback still reaching this copy stays silent.
    _duplicate = true;
    w.Destroy(gameObject());
    return;
  }
  w.DontDestroyOnLoad(gameObject());
  survivor.reset(this);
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
