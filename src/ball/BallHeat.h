// How hot the ball looks: plain, on fever, or super (the next deadly segment breaks). The ball
// itself shows it, with a coloured shell, a glow and sparks that grow with the heat.
#pragma once
#include "platform/Component.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"

class BallHeat : public engine::ComponentT<BallHeat> {
 public:
  enum Level { kPlain = 0, kFever = 1, kSuper = 2 };
  engine::ObjectRef shell, glow, feverSparks, superSparks;  // wired by the scene

  // Shows the level at once; a change of level restarts the sparks.
  void Show(int level);
  int level() const { return level_; }
  static const char* Name(int level);
  // The glow breathes a little while it is shown.
  void Update() override;

 private:
  int level_ = kPlain;
  float t_ = 0.0f;
};
