// The finger of a new player's first game: it sweeps from side to side over the tower, showing
// the drag, until the player first turns the tower (by drag or keys). It hides while play is not
// free to take a drag (a box over it, the end of the game), so it never lies over a box.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class FingerHint : public engine::ComponentT<FingerHint> {
 public:
  engine::ObjectRef finger;  // the picture that moves; its own object, shown and hidden
  float sweep = 170.0f;      // canvas units either side of the centre
  float period = 1.8f;       // seconds for a sweep there and back

  // A game of a new player begins: the finger waits for the player's first turn.
  void Arm();
  bool armed() const { return armed_; }
  bool Showing() const;
  void Update() override;

 private:
  bool armed_ = false;
  long long turnsAtArm_ = 0;
  float t_ = 0.0f;
};
