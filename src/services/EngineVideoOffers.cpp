#include "services/EngineVideoOffers.h"

#include "platform/services/EngineVideoAds.h"

template <class Tag>
void EngineVideoOffer<Tag>::Start() {
  namespace video = engine::services::EngineVideoAds;
  if (loadCount % 3 == 0 && video::IsReady()) video::Show();
  ++loadCount;
}

template class EngineVideoOffer<EngineVideoOfferOnStart>;
template class EngineVideoOffer<EngineVideoOfferOnLoad>;
