// One day cell of the seven-day page: its reward, its title and the marks for a day already
// reached ("mengban" and "picHasGot"), today ("nice") and a day still ahead ("mengban").
// The cell's parent object is named with the day number; from the eighth login day on, day 7
// offers the repeating reward.
#pragma once
#include "platform/Component.h"

class SevenDayCell : public engine::ComponentT<SevenDayCell> {
 public:
  static constexpr int kShownDay = 0;  // the day shown of the stamina reward; nothing sets another

  void Start() override {
    init();
    Refresh();
  }
  // Fills the cell for the login days counted so far.
  void init();
  // The same as init().
  void Refresh() { init(); }
  // The parent's name as a day number; 0 (with a warning) when it is not a number.
  int DayNumber() const;

  static constexpr float kGrey = 137.0f / 255.0f;
};
