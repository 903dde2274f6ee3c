// Keys and pad for the screens: Space, Return (and the keypad's Enter), the pad's A and Start
// press the shown screen's main control; Escape, the pad's B and Back close the top box as its
// close control would. Turning the tower by keys is the tower's own (tower/TurnKeys.h).
//
// A control counts only where a tap on its middle would reach it, so a control under a box or
// under an ad never answers, and the top box is the one whose close control is not covered. The
// main controls start, continue, restart or let a box go; none of them spends money or says yes
// to a question (a purchase, a skin), and with no box up Escape does nothing.
#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"

class KeyControls : public engine::ComponentT<KeyControls> {
 public:
  // The main controls and the close controls, by scene object name.
  static const std::vector<std::string>& MainControls();
  static const std::vector<std::string>& CloseControls();

  void Awake() override;
  void Update() override;
  // The ad cover's close control answers Escape too.
  bool runsWhileCovered() const override { return true; }

  // Clicks the uncovered control of one of these names; false when none takes a tap now.
  static bool PressFirstOf(const std::vector<std::string>& names);

 private:
  std::vector<int> mainKeys_, closeKeys_, mainPad_, closePad_;
};
