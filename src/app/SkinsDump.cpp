/*
 * Adds the section that sets the profile's skin values beside what the ball, the model list and
 * the skins page hold, so a mismatch between them can be seen in one dump. Each source is looked
 * up when the dump is written. A missing one gives null, false or no cells, while the section
 * itself stays an object.
 */
#include "app/SkinsDump.h"

#include "app/StateDump.h"
#include "ball/BallController.h"
#include "ball/SkinModelList.h"
#include "ball/WornSkinModel.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "tower/TowerController.h"
#include "ui/SkinCell.h"
#include "ui/SkinsPage.h"
#include "ui/UiController.h"

namespace {
// Reads the text whether or not the object is shown; callers that care check `shownSelf` first.
std::string labelOf(const engine::ObjectRef& r) {
  engine::GameObject* g = r.get();
  auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string();
}

// Asks for the object's own switch, not its parents', so a cell's markers can read true while the
// page around them is hidden.
bool shownSelf(const engine::ObjectRef& r) { return r && r->activeSelf(); }
}  // namespace

void RegisterSkinsDump(StateDump& dump) {
  dump.AddSection("skins", [] {
    StateDump::Json j = StateDump::Json::object();
    j["currentSkin"] = Profile::Current().currentSkin;
    const WornSkinModel* now = WornSkinModel::Find();
    j["NowIndex"] = now ? StateDump::Json(now->index) : StateDump::Json(nullptr);
    BallController* ball = BallController::Instance();
    j["isBat"] = ball && ball->isBat;
    const SkinModelList* list = SkinModelList::Find();
    j["modelShown"] = list ? StateDump::Json(list->Shown()) : StateDump::Json(nullptr);
    j["batShown"] = list && list->bat && list->bat->activeSelf();
    j["testedSkinStat"] = Profile::Current().skinTrialState;
    UiController* ui = UiController::Instance();
    j["pageShown"] = ui && UiController::Shown(ui->skinBox);
    j["presentationShown"] = ui && UiController::Shown(ui->skinShowBox);
    j["trialShown"] = ui && UiController::Shown(ui->skinChanceBox);

    StateDump::Json cells = StateDump::Json::array();
    const SkinsPage* page = SkinsPage::Find();
    if (engine::GameObject* layout = page ? page->cellList.get() : nullptr)
      for (engine::GameObject* g : layout->children()) {
        const SkinCell* c = g->GetComponent<SkinCell>();
        // Children of the list without a `SkinCell` are passed over.
        if (!c) continue;
        StateDump::Json cell;
        cell["object"] = g->name;
        cell["id"] = c->id;
        cell["open"] = c->open;
        cell["active"] = c->active;
        cell["type"] = c->type;
        cell["now"] = c->now;
        cell["need"] = c->need;
        const bool bar = shownSelf(c->progressBar);
        const engine::Image* fill = c->progressFill.get();
        // Null means no bar is switched on, so 0 is left to mean a bar that is on but empty.
        cell["bar"] = bar && fill ? StateDump::Json(fill->fillAmount) : StateDump::Json(nullptr);
        cell["choose"] = shownSelf(c->wornMarker);
        cell["name"] = labelOf(c->nameText);
        // Null for a description switched off, "" for one switched on without text.
        cell["desc"] = shownSelf(c->desc) ? StateDump::Json(labelOf(c->desc)) : StateDump::Json(nullptr);
        cells.push_back(cell);
      }
    j["cells"] = cells;
    return j;
  });
}
