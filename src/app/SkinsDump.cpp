/*
 * Adds the "skins" section, which sets the static skin state in Base beside what the scene shows:
 * the ball, the model list and the cells of the skins page. Each source is looked up afresh for
 * every dump and may be absent. Absent ones become null, false or an empty list, so the section
 * keeps the same top-level keys.
 */
#include "app/SkinsDump.h"

#include "app/StateDump.h"
#include "ball/mc.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "tower/Base.h"
#include "ui/CSCell.h"
#include "ui/NowSkinIndex.h"
#include "ui/SkinSetting.h"
#include "ui/SkinsListInfo.h"
#include "ui/UI.h"

namespace {
std::string textOf(const engine::ObjectRef& r) {
  engine::GameObject* g = r.get();
  auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string();
}

// Tests the object's own flag, not its parents', so a cell's bar or description can read as shown
// while the page around it is hidden.
bool shownSelf(const engine::ObjectRef& r) { return r && r->activeSelf(); }
}  // namespace

void RegisterSkinsDump() {
  StateDump::AddSection("skins", [] {
    StateDump::Json j = StateDump::Json::object();
    j["currentSkin"] = Base::currentSkin;
    const NowSkinIndex* now = NowSkinIndex::Find();
    // Null keeps a missing object apart from a real index.
    j["NowIndex"] = now ? StateDump::Json(now->NowIndex) : StateDump::Json(nullptr);
    mc* ball = mc::Instance();
    j["isBat"] = ball && ball->isBat;
    const SkinsListInfo* list = SkinsListInfo::Find();
    j["modelShown"] = list ? StateDump::Json(list->Shown()) : StateDump::Json(nullptr);
    j["batShown"] = list && list->Batman && list->Batman->activeSelf();
    j["testedSkinStat"] = Base::testedSkinStat;
    UI* ui = UI::Instance();
    j["pageShown"] = ui && UI::Shown(ui->skinBox);
    j["presentationShown"] = ui && UI::Shown(ui->skinShowBox);
    j["trialShown"] = ui && UI::Shown(ui->skinChanceBox);

    StateDump::Json cells = StateDump::Json::array();
    const SkinSetting* page = SkinSetting::Find();
    // Nothing here asks whether the page is shown; pageShown above tells that.
    if (engine::GameObject* layout = page ? page->itemList.get() : nullptr)
      for (engine::GameObject* g : layout->children()) {
        const CSCell* c = g->GetComponent<CSCell>();
        if (!c) continue;
        StateDump::Json cell;
        cell["object"] = g->name;
        cell["id"] = c->id;
        cell["open"] = c->open;
        cell["active"] = c->active;
        cell["type"] = c->type;
        cell["now"] = c->now;
        cell["need"] = c->need;
        const bool bar = shownSelf(c->pbar);
        const engine::Image* fill = c->process.get();
        // Null means no visible bar, which a reader can tell from a visible bar filled to 0.
        cell["bar"] = bar && fill ? StateDump::Json(fill->fillAmount) : StateDump::Json(nullptr);
        cell["choose"] = shownSelf(c->choose);
        cell["name"] = textOf(c->iname);
        // A hidden description is written as null, whereas the name is written either way.
        cell["desc"] = shownSelf(c->desc) ? StateDump::Json(textOf(c->desc)) : StateDump::Json(nullptr);
        cells.push_back(cell);
      }
    j["cells"] = cells;
    return j;
  });
}
