// Tells the analytics service when the app is paused, resumed and closed. Lives across scene
// loads; a copy that arrives with a reloaded scene removes itself, so notices are sent once.
#pragma once
#include "platform/Component.h"

class AnalyticsSessionManager : public engine::ComponentT<AnalyticsSessionManager> {
 public:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  bool _duplicate = false;  // a second copy, on its way out
};
