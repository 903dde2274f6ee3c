// The combo count beside the ball ("x3", "x4" …): each new count pops in and rises a little.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class ComboCount : public engine::ComponentT<ComboCount> {
 public:
  static constexpr int kFirstShown = 2;  // one layer passed is no combo yet
  static constexpr float kPopSeconds = 0.3f, kRise = 40.0f, kPopScale = 1.6f;
  engine::ObjectRef label;  // a Text under this object; wired by the scene

  // The layers passed in a row and how hot the ball is; hidden under kFirstShown.
  void Show(int streak, int heat);
  int shown() const { return shown_; }
  void Update() override;

 private:
  int shown_ = 0;
  float age_ = kPopSeconds;
  void place();
};
