/*
 * Shows the engine's video on starts 1, 4, 7 and so on, if one is ready.
 */
#include "services/Ads.h"

#include "platform/services/EngineVideoAds.h"

template <class Tag>
void EngineVideoOnStart<Tag>::Start() {
  namespace video = engine::services::EngineVideoAds;
  if (loadCount % 3 == 0 && video::IsReady()) video::Show();
  // Counted even when no video was ready, so a missed turn is not made up on the next start.
  ++loadCount;
}

template class EngineVideoOnStart<Ads>;
template class EngineVideoOnStart<AdsLoaded>;
