// The daily login check: the first start on a day later than the last counted one counts a
// login day, resets the day's failure and revive counts and grants 10 stamina (and 3 revive
// money on the very first day). From the second login day on, the seven-day page, its child
// "7day", opens then by itself over the main screen, before any other box the start opens by
// itself (ui/BoxQueue.h); on the first, the new player plays first and the page waits for its
// button.
#pragma once
#include "common/SceneNames.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class Celebration;

class DailyLoginCheck : public engine::ComponentT<DailyLoginCheck> {
 public:
  static constexpr const char* kPage = ObjectName::kSevenDayPage;

  void Start() override;
  // Where the day of "lastrewards" (only its year, month and day count) stands to today:
  // before it (or no stamp at all), today, or ahead of it (a clock that ran fast wrote it).
  enum class LastDay { Before, Today, Ahead };
  static LastDay LastCountedDay();

  // The seven-day page of the scene: shown with its cells filled, or hidden.
  static void ShowPage(bool on);
  static bool PageShown();
  // The celebration of the day the login counted last, on the page given; none off the page.
  static Celebration* CountedDay(engine::GameObject* page);
};
