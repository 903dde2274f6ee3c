/*
 * Adds three sections to the state dump, each built by a lambda that reads static counters and the
 * live UI and world objects when it is called. The lambdas capture nothing, so no object pointer
 * outlives a call. Two helpers turn scene objects into plain values and absorb missing pieces, so
 * a dump taken without the UI still has its text and flag fields.
 */
#include "app/MetaDump.h"

#include <string>

#include "app/StateDump.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "tower/Base.h"
#include "ui/Acitivity7DayInit.h"
#include "ui/HellStage.h"
#include "ui/M_7dayShowCheck.h"
#include "ui/TiliUpdate.h"
#include "ui/UI.h"

namespace {
// A null object and an object without a Text both give an empty string, so the dump can't tell
// either from a blank label.
std::string textOf(const engine::GameObject* g) {
  auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string();
}

// A missing mark reads as false, just like a hidden one. The cell itself must not be null.
bool markShown(const engine::GameObject* cell, const char* mark) {
  const engine::GameObject* g = cell->FindChild(mark);
  return g && g->activeSelf();
}
}  // namespace

void RegisterMetaDump() {
  StateDump::AddSection("stamina", [] {
    StateDump::Json j;
    j["count"] = Base::currentSpirit;
    UI* ui = UI::Instance();
    j["countText"] = ui ? textOf(ui->spiritCount.get()) : "";
    j["timeText"] = ui ? textOf(ui->spiritRemainTime.get()) : "";
    // With no stamp stored, this is the string "null", not a JSON null.
    j[TiliUpdate::kLastAddKey] = engine::Prefs::GetString(TiliUpdate::kLastAddKey, "null");
    return j;
  });

  StateDump::AddSection("sevenDay", [] {
    StateDump::Json j;
    j["rewardsTimes"] = Base::rewardsTimes;
    j["lastrewards"] = Base::lastrewards;
    j["pageShown"] = M_7dayShowCheck::PageShown();
    j["loopGet"] = Acitivity7DayInit::loopGet;
    // Starting from an explicit object keeps the field an object even when no cell is found.
    StateDump::Json cells = StateDump::Json::object();
    for (Acitivity7DayInit* cell : engine::World::Current().FindObjectsOfType<Acitivity7DayInit>(true)) {
      const engine::GameObject* g = cell->gameObject();
      StateDump::Json c;
      c["mengban"] = markShown(g, "mengban");
      c["picHasGot"] = markShown(g, "picHasGot");
      c["nice"] = markShown(g, "nice");
      c["count"] = textOf(g->FindChild("count"));
      // The parent's name is the key, or the cell's own name at the root. Keys must differ, since
      // a repeated one replaces the earlier cell's entry.
      cells[g->parent() ? g->parent()->name : g->name] = c;
    }
    j["cells"] = cells;
    return j;
  });

  StateDump::AddSection("hell", [] {
    StateDump::Json j;
    j["currentTickets"] = Base::currentTickets;
    UI* ui = UI::Instance();
    // The null test comes first, so without a UI the box counts as not shown.
    j["boxShown"] = ui && UI::Shown(ui->hellModeBox);
    StateDump::Json stages = StateDump::Json::array();
    for (StageCell* cell : engine::World::Current().FindObjectsOfType<StageCell>(true)) {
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
}
