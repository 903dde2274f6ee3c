// A reward icon that flies to its counter along a curve and swells away at the end.
#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class FlyingRewardIcon : public engine::ComponentT<FlyingRewardIcon> {
 public:
  engine::Vec3 target{};
  std::function<float(float)> curve = [](float x) { return x * x * (3.0f - 2.0f * x); };
  engine::Vec3 offset{};
  engine::Vec3 start{};
  float elapsed = 0.0f;
  std::string reviveMoneyIcon = "icon_revive", staminaIcon = "icon_stamina", ticketIcon = "icon_ticket";

  // Starts the flight; type 1 revive money, 2 stamina, 3 hell ticket.
  void Launch(int type);
  void Update() override;

 private:
  bool flying_ = false;
};
