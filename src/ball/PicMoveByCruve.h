// A reward icon that flies to its counter along a curve and swells away at the end.
#pragma once
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class PicMoveByCruve : public engine::ComponentT<PicMoveByCruve> {
 public:
  engine::Vec3 m_targetPos{};
  std::function<float(float)> m_picMoveCurve = [](float x) { return x * x * (3.0f - 2.0f * x); };
  engine::Vec3 m_DertaPos{};
  engine::Vec3 m_ZeroPos{};
  float _f_time = 0.0f;
  std::string revive = "icon_revive", sprite = "icon_stamina", ticket = "icon_ticket";

  // Starts the flight; type 1 revive money, 2 stamina, 3 hell ticket.
  void init(int type);
  void Update() override;

 private:
  bool flying_ = false;
};
