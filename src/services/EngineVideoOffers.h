// Scene components that offer the engine's own video on every third scene start that carries
// them. Each class counts its own starts.
#pragma once
#include "platform/Component.h"

template <class Tag>
class EngineVideoOffer : public engine::ComponentT<Tag> {
 public:
  static inline int loadCount = 0;
  void Start() override;
};

// Two interchangeable classes, each with its own count, for the scenes that carry them.
class EngineVideoOfferOnStart : public EngineVideoOffer<EngineVideoOfferOnStart> {};
class EngineVideoOfferOnLoad : public EngineVideoOffer<EngineVideoOfferOnLoad> {};

extern template class EngineVideoOffer<EngineVideoOfferOnStart>;
extern template class EngineVideoOffer<EngineVideoOfferOnLoad>;
