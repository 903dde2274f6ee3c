/*
 * Counts login days from a stored stamp and runs the seven-day page that goes with them. Start
 * loads the count, the stamp and the taken flag into Profile, and LastCountedDay reads the stamp
 * from there, so the loading must come first. If the stamp's day lies before today, the day is
 * counted and paid. From the second counted day on, the page is then queued in BoxQueue, whose
 * callback shows it and plays the celebration found by CountedDay.
 */
#include "ui/DailyLoginCheck.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ball/BallController.h"
#include "common/Split.h"
#include "common/StoredKeys.h"
#include "common/TimeFormats.h"
#include "config/CsvTable.h"
#include "diagnostics/GameLog.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/World.h"
#include "profile/RunState.h"
#include "tower/TowerController.h"
#include "ui/BoxQueue.h"
#include "ui/Celebration.h"
#include "ui/SevenDayCell.h"
#include "ui/UiController.h"

using engine::Prefs;

namespace {
engine::GameObject* page() { return engine::World::Current().Find(DailyLoginCheck::kPage, true); }

void refreshCells(engine::GameObject* root) {
  if (!root) return;
  for (SevenDayCell* cell : root->GetComponentsInChildren<SevenDayCell>(true)) cell->Refresh();
}
}  // namespace

DailyLoginCheck::LastDay DailyLoginCheck::LastCountedDay() {
  std::vector<std::string> parts = SplitOn(Profile::Current().lastLoginRewardStamp, '#');
  // At least five parts are required, though only the first three are read. A stamp that is too
  // short or has an unreadable date counts as Before, so it starts a new day instead of blocking
  // the login.
  if (parts.size() <= 4) return LastDay::Before;
  std::optional<int> y = CsvTable::ParseInt(parts[0]), m = CsvTable::ParseInt(parts[1]),
                     d = CsvTable::ParseInt(parts[2]);
  if (!y || !m || !d) return LastDay::Before;
  const engine::DateTime today = engine::WallClock::NowLocal();
  // Tuples compare the year first, then the month, then the day: 2024-12-31 is before 2025-01-01
  // although its month and day are larger.
  const std::tuple<int, int, int> last{*y, *m, *d}, now{today.year, today.month, today.day};
  if (last < now) return LastDay::Before;
  return last == now ? LastDay::Today : LastDay::Ahead;
}

void DailyLoginCheck::Start() {
  Profile& profile = Profile::Current();
  profile.loginRewardCount = Prefs::GetInt(StoredKey::kLoginRewardCount, 0);
  profile.lastLoginRewardStamp = Prefs::GetString(StoredKey::kLastLoginReward);
  profile.loginRewardTaken = Prefs::GetInt(StoredKey::kLoginRewardTaken, 0);
  switch (LastCountedDay()) {
    case LastDay::Today:
      return;
    case LastDay::Ahead:
      // A clock that ran fast counted that day; waiting for it would stop the daily login (for
      // years, for a stamp in 2099), counting again would pay a day twice. Today takes its
      // place unpaid, and the next day counts as usual.
      GameLog::Info("[M_7dayShowCheck] \"lastrewards\" " + profile.lastLoginRewardStamp +
                    " is ahead of the clock; today takes its place");
      profile.lastLoginRewardStamp = TimeFormats::ProfileStampNow();
      Prefs::SetString(StoredKey::kLastLoginReward, profile.lastLoginRewardStamp);
      return;
    case LastDay::Before:
      break;
  }

  Prefs::SetInt(StoredKey::kFailCount, 0);
  Prefs::SetInt(StoredKey::kReviveCount, 0);
  // The count stays at INT_MAX once there, since adding one would overflow a signed int.
  if (profile.loginRewardCount < INT_MAX) profile.loginRewardCount += 1;
  Prefs::SetInt(StoredKey::kLoginRewardCount, profile.loginRewardCount);
  // With today's stamp in place, another Start on the same day ends at LastDay::Today and pays
  // nothing.
  profile.lastLoginRewardStamp = TimeFormats::ProfileStampNow();
  Prefs::SetString(StoredKey::kLastLoginReward, profile.lastLoginRewardStamp);
  Prefs::SetInt(StoredKey::kLoginRewardTaken, 0);
  profile.loginRewardTaken = 1;
  Prefs::SetInt(StoredKey::kLoginRewardTaken, 1);
  profile.AddStamina(10, false);
  if (profile.loginRewardCount == 1) profile.AddReviveMoney(3);

  // Over the main screen only: a level that starts at once after a reload keeps the screen clear.
  // A new player's first day plays first; its page waits for the button.
  engine::GameObject* p = gameObject()->FindChild(kPage);
  refreshCells(p);
  if (p && profile.loginRewardCount > 1 && !RunState::Current().startNextLevelOnLoad &&
      RunState::Current().playState == PlayState::Waiting)
    BoxQueue::Ask(BoxQueue::Kind::SevenDay, [page = engine::ObjectRef(p)] {
      // The queue may run this after Start has returned, so the page is fetched through its
      // reference and skipped if it is gone.
      engine::GameObject* g = page.get();
      if (!g) return;
      g->SetActive(true);
      // The day just counted is celebrated as the page comes up.
      if (Celebration* c = CountedDay(g)) c->Play();
    });
}

Celebration* DailyLoginCheck::CountedDay(engine::GameObject* page) {
  // The count goes on past seven, so it is clamped to the days that have a path: a count of 9
  // gives day 7, under "C/7", and a count of 3 gives "card/days/3".
  const int day = std::clamp(Profile::Current().loginRewardCount, 1, 7);
  engine::GameObject* cell =
      page ? page->FindChild((day == 7 ? std::string("C/7") : "card/days/" + std::to_string(day)) +
                             "/cell/goods/stamina")
           : nullptr;
  return cell ? cell->GetComponent<Celebration>() : nullptr;
}

// The cells are refreshed before the page is shown, so it does not come up with old contents. The
// click sounds for hiding as well as for showing, but not when the page is missing.
void DailyLoginCheck::ShowPage(bool on) {
  engine::GameObject* p = page();
  if (!p) return;
  if (on) refreshCells(p);
  p->SetActive(on);
  if (UiController* ui = UiController::Instance())
    if (engine::GameObject* click = ui->clickSound.get())
      if (auto* s = click->GetComponent<engine::AudioSource>()) s->Play();
}

bool DailyLoginCheck::PageShown() {
  engine::GameObject* p = page();
  return p && p->activeInHierarchy();
}
