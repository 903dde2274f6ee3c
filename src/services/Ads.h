// Scene components that offer the engine's own video on every third scene start that carries
// them. Each class counts its own starts.
#pragma once
#include "platform/Component.h"

template <class Tag>
class EngineVideoOnStart : public engine::ComponentT<Tag> {
 public:
  static inline int loadCount = 0;
  void Start() override;
};

class Ads : public EngineVideoOnStart<Ads> {};
class AdsLoaded : public EngineVideoOnStart<AdsLoaded> {};

extern template class EngineVideoOnStart<Ads>;
extern template class EngineVideoOnStart<AdsLoaded>;
