// The stamina timer and the resource box.
#include <map>
#include <string>

#include "platform/Widgets.h"
#include "platform/World.h"
#include "scene/MetaScreens.h"
#include "scene/SceneCache.h"
#include "scene/UiBuild.h"
#include "ui/ResourceBox.h"
#include "ui/ResourceCell.h"
#include "ui/ResourceOffers.h"
#include "ui/StaminaRefill.h"
#include "ui/UiController.h"

namespace GameScene {
namespace {
using namespace GameScene::widgets;

// One cell: the kind's icon, the amount, and the button that takes it. Made once a game.
GameObject* buyCellTemplate() {
  // The reference into the scene cache is held by address, so storing the finished cell through it
  // at the end is what makes the next call return early.
  engine::ObjectRef& made = SceneCache::Current().resourceCell;
  if (GameObject* g = made.get()) return g;
  engine::World& t = engine::World::Templates();
  GameObject* cell = t.Create("BuyCell");
  auto* r = cell->AddComponent<engine::RectTransform>();
  r->sizeDelta = {840, 220};
  paint(cell, "rounded", kGlass, 60, false);
  cell->AddComponent<ResourceCell>();

  // Children are created in the template world under the cell. Position and size are set straight
  // on the transform, so anchors and pivot keep the defaults of a new RectTransform.
  auto child = [&](const char* name, Vec2 pos, Vec2 size) {
    GameObject* g = t.Create(name, cell);
    auto* cr = g->AddComponent<engine::RectTransform>();
    cr->anchoredPosition = pos;
    cr->sizeDelta = size;
    return g;
  };
  paint(child("icon", {-310, 0}, {130, 130}), "icon_stamina", kWhite, 0, false);
  write(child("count", {-80, 0}, {300, 120}), "X0", 64, true);
  GameObject* take = child("text", {250, 0}, {280, 130});
  paint(take, "rounded", kWinAccent, 46);
  take->AddComponent<engine::Button>();
  write(take, "", 50, true);
  // Stored only once the cell is complete, so the early return above hands out a finished one.
  made = cell;
  return cell;
}
}  // namespace

void BuildStaminaTimer(UiController& u, GameObject* holder) {
  GameObject* g = engine::World::Current().Create("staminaTimer", holder);
  auto* timer = g->AddComponent<StaminaRefill>();
  // Both labels are taken from u at this moment, so they have to be built before this call.
  timer->timeText = u.staminaRefillText;
  timer->countText = u.staminaCount;
}

void BuildResourceBox(UiController& u, GameObject* secondLevelBoxes) {
  GameObject* box = panel("_ResouceShop", secondLevelBoxes, false);
  paint(box, "", kPage);
  u.resourceShop = box;
  // The box's parts in the order the box reads them: its title, then the cells' holder.
  value("title", box, {0.5f, 1}, {0, -110}, {titleWidth(1080), 110}, 72, kPlayAccent);
  GameObject* body = node("body", box, {0.5f, 1}, {0, -260}, {900, 1400}, {0.5f, 1});
  // The pivot is the bottom edge, placed 800 below the body's top. At 800 tall, the list therefore
  // starts level with that top. Three cells of 220 with two gaps of 40 take 740, so they fit.
  GameObject* list = node("content", body, {0.5f, 1}, {0, -800}, {900, 800}, {0.5f, 0});
  auto* layout = list->AddComponent<engine::LayoutGroup>();
  layout->cellSize = {840, 220};
  layout->spacing = {0, 40};
  ResourceBox* shop = box->AddComponent<ResourceBox>();
  shop->cellTemplate = buyCellTemplate();
  // The handler captures nothing and looks the box up at the click, so a controller or box that is
  // gone by then makes the click do nothing.
  closeButton(box, "ResourceClose", [] {
    if (UiController* v = UiController::Instance())
      if (GameObject* b = v->resourceShop.get())
        if (auto* s = b->GetComponent<ResourceBox>()) s->Close();
  });

  auto* config = box->AddComponent<ResourceOffers>();
  // Three amounts for each kind, and three button texts to go with them. The icons follow the
  // order of the count lists: stamina, coin, revive.
  config->staminaCounts = {1, 5, 10};
  config->coinCounts = {100, 500, 1000};
  config->reviveMoneyCounts = {1, 3, 10};
  config->buttonTexts = {"TAKE", "TAKE", "TAKE"};
  config->icons = {"icon_stamina", "icon_coin", "icon_revive"};
}

void BuildDeveloperTools(GameObject* canvas) {
  GameObject* tools = node("DeveloperTools", canvas, {0, 0.5f}, {20, 300}, {180, 560}, {0, 0.5f});
  const struct {
    const char* name;
    const char* sprite;
    ResourceKind type;
  } kinds[] = {{"DevStaminaBox", "icon_stamina", ResourceKind::Stamina},
               {"DevCoinBox", "icon_coin", ResourceKind::Coin},
               {"DevReviveBox", "icon_revive", ResourceKind::ReviveMoney}};
  // The buttons land at 190, 0 and -190. At 150 tall they leave gaps of 40 and span 530 of the
  // column's 560.
  float y = 190;
  for (const auto& k : kinds) {
    // The kind is copied into the handler because the array and the loop variable are gone when
    // the button is pressed.
    GameObject* b =
        button(k.name, tools, {0.5f, 0.5f}, {0, y}, {150, 150}, {0.2f, 0.2f, 0.25f, 0.85f}, [type = k.type] {
          if (UiController* v = UiController::Instance())
            if (GameObject* box = v->resourceShop.get())
              if (auto* s = box->GetComponent<ResourceBox>()) s->Open(int(type));
        });
    icon("icon", b, {0, 0}, 80, k.sprite);
    y -= 190;
  }
}

}  // namespace GameScene
