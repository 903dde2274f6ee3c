// The login offer of three revive money for a video: shown at most once an hour, to players
// past the first levels who hold little revive money, and never over the seven-day page.
#pragma once
#include "platform/Component.h"

class LoginReviveOffer : public engine::ComponentT<LoginReviveOffer> {
 public:
  static constexpr const char* kOffer = "AnChanceToGetRevive";
  static constexpr int kMostReviveMoney = 22;  // players holding more are not offered more

  void Start() override;
  // Whether the offer shows now (the checks alone, nothing shown).
  bool ShouldShow() const;
};
