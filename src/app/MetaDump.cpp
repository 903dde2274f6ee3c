/*
 * Adds four sections to the state dump, each a callback that builds a JSON object about the
 * player's progress. The callbacks capture nothing: whenever one runs, it looks up the profile,
 * the preferences and the widgets afresh. Stored numbers stand next to texts and marks read back
 * from the widgets, so a dump can show where the two disagree. Without a UiController its texts
 * come out empty and its shown flags false.
 */
#include "app/MetaDump.h"

#include <string>

#include "app/StateDump.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "profile/RunRanking.h"
#include "tower/TowerController.h"
#include "ui/DailyLoginCheck.h"
#include "ui/HellStageList.h"
#include "ui/ScreensState.h"
#include "ui/SevenDayCell.h"
#include "ui/StaminaRefill.h"
#include "ui/UiController.h"

namespace {
// A null object and one without a Text component both give an empty string, so callers pass lookup
// results on unchecked.
std::string textOf(const engine::GameObject* g) {
  auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string();
}

// A cell without this mark counts as not showing it. The cell itself must not be null.
bool markShown(const engine::GameObject* cell, const char* mark) {
  const engine::GameObject* g = cell->FindChild(mark);
  return g && g->activeSelf();
}
}  // namespace

void RegisterMetaDump(StateDump& dump) {
  dump.AddSection("stamina", [] {
    StateDump::Json j;
    j["count"] = Profile::Current().stamina;
    UiController* ui = UiController::Instance();
    j["countText"] = ui ? textOf(ui->staminaCount.get()) : "";
    j["timeText"] = ui ? textOf(ui->staminaRefillText.get()) : "";
    j["timeShown"] = ui && UiController::Shown(ui->staminaRefillText);
    // A stamp that was never stored appears as the string "null", not as a JSON null.
    j[StaminaRefill::kLastAddKey] = engine::Prefs::GetString(StaminaRefill::kLastAddKey, "null");
    return j;
  });

  dump.AddSection("sevenDay", [] {
    StateDump::Json j;
    j["rewardsTimes"] = Profile::Current().loginRewardCount;
    j["lastrewards"] = Profile::Current().lastLoginRewardStamp;
    j["pageShown"] = DailyLoginCheck::PageShown();
    j["loopGet"] = ScreensState::Current().repeatRewardToday;
    StateDump::Json cells = StateDump::Json::object();
    for (SevenDayCell* cell : engine::World::Current().FindObjectsOfType<SevenDayCell>(true)) {
      const engine::GameObject* g = cell->gameObject();
      StateDump::Json c;
      c["mengban"] = markShown(g, "mengban");
      c["picHasGot"] = markShown(g, "picHasGot");
      c["nice"] = markShown(g, "nice");
      c["count"] = textOf(g->FindChild("goods/revive/count"));  // the revive money the day pays
      c["staminaCount"] = textOf(g->FindChild("goods/stamina/count"));
      // Keyed by the parent's name, or the cell's own when it has no parent. Of two cells with the
      // same key, only the later one stays.
      cells[g->parent() ? g->parent()->name : g->name] = c;
    }
    j["cells"] = cells;
    return j;
  });

  dump.AddSection("hell", [] {
    StateDump::Json j;
    j["currentTickets"] = Profile::Current().hellTickets;
    UiController* ui = UiController::Instance();
    j["boxShown"] = ui && UiController::Shown(ui->hellModeBox);
    StateDump::Json stages = StateDump::Json::array();
    for (HellStageCell* cell : engine::World::Current().FindObjectsOfType<HellStageCell>(true)) {
      StateDump::Json s;
      s["id"] = cell->id;
      s["object"] = cell->gameObject()->name;
      s["rate"] = textOf(cell->rate.get());
      s["name"] = textOf(cell->name.get());
      stages.push_back(s);
    }
    j["stages"] = stages;
    return j;
  });

  dump.AddSection("rank", [] {
    StateDump::Json j;
    StateDump::Json runs = StateDump::Json::array();
    // Runs keep the order Stored() returns them in; nothing is sorted or cut here.
    for (const RankedRun& run : RunRanking::Stored()) {
      StateDump::Json r;
      r["score"] = run.score;
      r["level"] = run.level;
      r["date"] = run.date;
      runs.push_back(r);
    }
    j["runs"] = runs;
    UiController* ui = UiController::Instance();
    j["boxShown"] = ui && UiController::Shown(ui->rankBox);
    return j;
  });
}
