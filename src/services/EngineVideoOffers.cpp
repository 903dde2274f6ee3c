/*
 * Shows the engine's video on some scene starts, using a count per offer class that ServiceState
 * keeps across scenes.
 */
#include "services/EngineVideoOffers.h"

#include "platform/services/EngineVideoAds.h"
#include "services/ServiceState.h"

template <class Tag>
void EngineVideoOffer<Tag>::Start() {
  namespace video = engine::services::EngineVideoAds;
  int& starts = ServiceState::Current().engineVideoStarts[size_t(Tag::kSlot)];
  // Counts 0, 3 and 6 qualify, so the first, fourth and seventh starts. The count advances even
  // when no video is ready, so a missed turn waits three more starts.
  if (starts % 3 == 0 && video::IsReady()) video::Show();
  ++starts;
}

template class EngineVideoOffer<EngineVideoOfferOnStart>;
template class EngineVideoOffer<EngineVideoOfferOnLoad>;
