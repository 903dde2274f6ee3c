// One day cell of the seven-day page: the goods that day's login pays (stamina, revive money)
// as the seven-day table holds them, its title and the marks for a day already reached
// ("mengban" and "picHasGot"), today ("nice") and a day still ahead ("mengban").
// The cell's parent object is named with the day number; from the eighth login day on, day 7
// shows and offers the repeating reward (the table's row 8).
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
