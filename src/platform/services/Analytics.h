// A local stand-in for the mobile analytics service: it hears the app's session notices and
// writes them to the engine log.
#pragma once

namespace engine::services::Analytics {
void AppPaused();
void AppResumed();
void AppQuitting();
}  // namespace engine::services::Analytics
