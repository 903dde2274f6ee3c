// The daily login check: the first start on a new calendar day counts a login day, resets the
// day's failure and revive counts and grants 10 stamina (and 3 revive money on the very first
// day). The seven-day page, its child "7day", opens then by itself over the main screen, before
// any other box the start opens by itself (ui/BoxQueue.h).
#pragma once
#include "common/SceneNames.h"
#include "platform/Component.h"

class DailyLoginCheck : public engine::ComponentT<DailyLoginCheck> {
 public:
  static constexpr const char* kPage = ObjectName::kSevenDayPage;

  void Start() override;
  // True when "lastrewards" already names today (only its year, month and day count).
  static bool CountedToday();

  // The seven-day page of the scene: shown with its cells filled, or hidden.
  static void ShowPage(bool on);
  static bool PageShown();
};
