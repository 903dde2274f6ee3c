// The hell box: the ticket count, the stage list and a video for more tickets.
#include <string>

#include "common/SceneNames.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "scene/MetaScreens.h"
#include "scene/SceneCache.h"
#include "scene/UiBuild.h"
#include "ui/HellStageList.h"
#include "ui/UiController.h"

namespace GameScene {
namespace {
using namespace GameScene::widgets;

// One stage a row, the whole card wide: its line about the stage reads at phone size.
const Vec2 kCell{900, 170};

// One stage: its name, a line about it and the best progress. Made once a game.
GameObject* stageCellTemplate() {
  // A reference into the scene cache, so the assignment at the end fills the slot itself and the
  // next build of the box gets the same cell back.
  engine::ObjectRef& made = SceneCache::Current().hellStageCell;
  if (GameObject* g = made.get()) return g;
  engine::World& t = engine::World::Templates();
  GameObject* cell = t.Create(ObjectName::kHellStageList);
  auto* r = cell->AddComponent<engine::RectTransform>();
  r->sizeDelta = kCell;
  paint(cell, "rounded", {0.32f, 0.08f, 0.07f, 0.95f}, 44);
  cell->AddComponent<engine::Button>();
  cell->AddComponent<HellStageCell>();
  cell->AddComponent<HellStageButton>();
  // Adds one line of text to the cell. In the 900 wide cell the name reaches from -430 to 170 and
  // the rate from 240 to 420, so the two share the upper line without touching; a wider name has
  // 70 to grow into.
  auto child = [&](const char* name, Vec2 pos, Vec2 size, int font, bool bold, Color color, engine::TextAnchor align) {
    GameObject* g = t.Create(name, cell);
    auto* cr = g->AddComponent<engine::RectTransform>();
    cr->anchoredPosition = pos;
    cr->sizeDelta = size;
    // The text starts empty, as the template belongs to no stage yet.
    engine::Text* text = write(g, "", font, bold, color);
    text->alignment = align;
    return g;
  };
  child("name", {-130, 42}, {600, 60}, 44, true, kWhite, engine::TextAnchor::MiddleLeft);
  child("desc", {0, -32}, {860, 84}, 36, false, kSoft, engine::TextAnchor::UpperLeft);
  child("rate", {330, 42}, {180, 60}, 40, true, kPlayAccent, engine::TextAnchor::MiddleRight);
  made = cell;
  return cell;
}
}  // namespace

// Builds the box under the canvas and leaves the box and its ticket count in the controller's
// fields. The buttons look the controller up when pressed instead of holding on to `u`, and do
// nothing if there is none.
void BuildHellBox(UiController& u, GameObject* canvas) {
  GameObject* hell = panel("hellModeBox", canvas, false);
  u.hellModeBox = hell;
  dim(hell);
  GameObject* hc = card("card", hell, {960, 1440});
  label("title", hc, {0.5f, 1}, {0, -100}, {titleWidth(960), 100}, "HELL_MODE", 70, true, kHellAccent);
  closeButton(hc, "HellClose", [] {
    if (UiController* v = UiController::Instance()) v->closeHellModeBox();
  });
  icon("ticket", hc, {-90, 500}, 96, "icon_ticket", kHellAccent)->tag = "ticketTargerpos";
  u.hellTickets = value("hellTickets", hc, {0.5f, 0.5f}, {70, 500}, {200, 96}, 68);
  label("ticketsLabel", hc, {0.5f, 0.5f}, {0, 425}, {800, 52}, "HELL_TICKETS", 38, true, kSoft);

  // The stages scroll within the card.
  GameObject* stages = node(ObjectName::kHellStageList, hc, {0.5f, 1}, {0, -340}, {900, 900}, {0.5f, 1});
  // Anchor and pivot are both at the top middle, so the list keeps its first row in place and
  // grows downwards as stages are added.
  GameObject* list = node("stages", stages, {0.5f, 1}, {0, 0}, {900, 900}, {0.5f, 1});
  auto* grid = list->AddComponent<engine::LayoutGroup>();
  // A row takes 170 and a gap of 20: four rows need 740 and fit the 900 high view, five need 930
  // and have to scroll.
  grid->columns = 1;
  grid->cellSize = kCell;
  grid->spacing = {0, 20};
  grid->fitHeight = true;
  stages->AddComponent<engine::ScrollRect>()->content = list;
  auto* hs = stages->AddComponent<HellStageList>();
  hs->cellList = list;
  // The list gets the shared template, not a cell of its own, so a change made to it here would
  // show in later scene loads too.
  hs->cellTemplate = stageCellTemplate();

  wideButton("seeADGetTickets", hc, {0.5f, 0}, {0, 110}, {700, 130}, kHellAccent, "WATCH_VIDEO", "icon_ad", [] {
    if (UiController* v = UiController::Instance()) v->WatchVideoForTickets();
  });
}

}  // namespace GameScene
