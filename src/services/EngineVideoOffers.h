// Scene components that offer the engine's own video on every third scene start that carries
// them. Each class counts its own starts.
#pragma once
#include "platform/Component.h"

template <class Tag>
class EngineVideoOffer : public engine::ComponentT<Tag> {
 public:
  void Start() override;
};

// Two interchangeable classes, each with its own count (the game's, by kSlot), for the scenes
// that carry them.
class EngineVideoOfferOnStart : public EngineVideoOffer<EngineVideoOfferOnStart> {
 public:
  static constexpr int kSlot = 0;
};
class EngineVideoOfferOnLoad : public EngineVideoOffer<EngineVideoOfferOnLoad> {
 public:
  static constexpr int kSlot = 1;
};

extern template class EngineVideoOffer<EngineVideoOfferOnStart>;
extern template class EngineVideoOffer<EngineVideoOfferOnLoad>;
