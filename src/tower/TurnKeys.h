// The keys and pad controls that turn the tower: the left arrow and A, the right arrow and D,
// the pad's d-pad and left stick.
#pragma once

class TurnKeys {
 public:
  TurnKeys();
  // How hard the player pushes to turn now, from -1 (all the way left) to 1.
  float Push() const;
  // Below this share of its travel the stick is at rest: worn sticks never centre exactly.
  static constexpr float kStickDeadZone = 0.25f;

 private:
  int left_[2], right_[2];
  int padLeft_, padRight_, stick_;
};
