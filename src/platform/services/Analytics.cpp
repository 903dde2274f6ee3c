/*
 * Writes one fixed line to the engine log for each session notice and keeps no state.
 */
#include "platform/services/Analytics.h"

#include "platform/Log.h"

namespace engine::services::Analytics {
void AppPaused() { Log::Info("[Analytics] app paused"); }
void AppResumed() { Log::Info("[Analytics] app resumed"); }
void AppQuitting() { Log::Info("[Analytics] app quitting"); }
}  // namespace engine::services::Analytics
