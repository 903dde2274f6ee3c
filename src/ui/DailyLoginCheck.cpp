#include "ui/DailyLoginCheck.h"

#include <climits>
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "common/Split.h"
#include "common/StoredKeys.h"
#include "common/TimeFormats.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/World.h"
#include "profile/RunState.h"
#include "tower/TowerController.h"
#include "ui/BoxQueue.h"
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

bool DailyLoginCheck::CountedToday() {
  std::vector<std::string> parts = SplitOn(Profile::Current().lastLoginRewardStamp, '#');
  const engine::DateTime today = engine::WallClock::NowLocal();
  return parts.size() > 4 && parts[0] == std::to_string(today.year) && parts[1] == std::to_string(today.month) &&
         parts[2] == std::to_string(today.day);
}

void DailyLoginCheck::Start() {
  Profile::Current().loginRewardCount = Prefs::GetInt(StoredKey::kLoginRewardCount, 0);
  Profile::Current().lastLoginRewardStamp = Prefs::GetString(StoredKey::kLastLoginReward);
  Profile::Current().loginRewardTaken = Prefs::GetInt(StoredKey::kLoginRewardTaken, 0);
  if (CountedToday()) return;

  Prefs::SetInt(StoredKey::kFailCount, 0);
  Prefs::SetInt(StoredKey::kReviveCount, 0);
  if (Profile::Current().loginRewardCount < INT_MAX) Profile::Current().loginRewardCount += 1;
  Prefs::SetInt(StoredKey::kLoginRewardCount, Profile::Current().loginRewardCount);
  Profile::Current().lastLoginRewardStamp = TimeFormats::ProfileStampNow();
  Prefs::SetString(StoredKey::kLastLoginReward, Profile::Current().lastLoginRewardStamp);
  Prefs::SetInt(StoredKey::kLoginRewardTaken, 0);
  Profile::Current().loginRewardTaken = 1;
  Prefs::SetInt(StoredKey::kLoginRewardTaken, 1);
  Profile::Current().AddStamina(10, false);
  if (Profile::Current().loginRewardCount == 1) Profile::Current().AddReviveMoney(3);

  // Over the main screen only: a level that starts at once after a reload keeps the screen clear.
  engine::GameObject* p = gameObject()->FindChild(kPage);
  refreshCells(p);
  if (p && !RunState::Current().startNextLevelOnLoad && RunState::Current().playState == PlayState::Waiting)
    BoxQueue::Ask(BoxQueue::Kind::SevenDay, [page = engine::ObjectRef(p)] {
      if (engine::GameObject* g = page.get()) g->SetActive(true);
    });
}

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
