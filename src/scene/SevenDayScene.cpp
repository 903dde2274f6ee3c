// The login check and its seven-day page: six day cells, the seventh day's card with its
// repeating reward, and the main screen's control that opens the page.
#include <string>

#include "platform/Widgets.h"
#include "platform/World.h"
#include "scene/MetaScreens.h"
#include "scene/UiBuild.h"
#include "ui/Celebration.h"
#include "ui/DailyLoginCheck.h"
#include "ui/LoginReviveOffer.h"
#include "ui/SevenDayCell.h"
#include "ui/SevenDayTable.h"

namespace GameScene {
namespace {
using namespace GameScene::widgets;

const Color kDayAccent{0.35f, 0.8f, 1.0f, 1};

// One of the goods a day pays: its icon over its amount; the stamina's is celebrated (a burst
// behind it, the icon turning) when its day is counted.
void goodsSlot(const char* name, GameObject* row, const char* sprite, Color tint, float iconSize, bool celebrated) {
  GameObject* slot = node(name, row, {0.5f, 1}, {0, 0}, {130, 180});
  Celebration* counted = celebrated ? celebration(slot, "burst", {0, 35}, iconSize * 2.8f) : nullptr;
  GameObject* picture = icon("icon", slot, {0, 35}, iconSize, sprite, tint);
  if (counted) counted->picture = picture;
  value("count", slot, {0.5f, 0.5f}, {0, -55}, {130, 60}, 42);
}

// A day cell filling its parent (named with the day number): the day's title, the goods its
// login pays side by side (the cell shows those it pays, and sets the row's columns to match),
// and the marks for a past day, today and a day ahead.
GameObject* dayCell(GameObject* parent, bool wide) {
  GameObject* cell = panel("cell", parent, true);
  paint(cell, "rounded", kGlass, 40, false);
  cell->AddComponent<SevenDayCell>();
  GameObject* ribbon = node("HasNotGet", cell, {0.5f, 1}, {0, -40}, {wide ? 520.0f : 250.0f, 60});
  value("Text_has_not_get", ribbon, {0.5f, 0.5f}, {0, 0}, {wide ? 520.0f : 250.0f, 60}, 38, kDayAccent);
  GameObject* got = value("Text_has_get", cell, {0.5f, 1}, {0, -40}, {250, 60}, 38, kSoft);
  got->SetActive(false);
  GameObject* goods =
      node("goods", cell, {0.5f, 1}, {0, wide ? -74.0f : -100.0f}, {wide ? 520.0f : 270.0f, 180}, {0.5f, 1});
  auto* row = goods->AddComponent<engine::LayoutGroup>();
  row->columns = 2;
  row->cellSize = {130, 180};
  row->spacing = {wide ? 60.0f : 6.0f, 0};
  const float iconSize = wide ? 110.0f : 92.0f;
  goodsSlot("stamina", goods, "icon_stamina", kPlayAccent, iconSize, true);
  goodsSlot("revive", goods, "icon_revive", kFailAccent, iconSize, false);

  GameObject* shade = panel("mengban", cell, false);
  paint(shade, "rounded", {0, 0, 0, 0.55f}, 40, false);
  GameObject* mark = panel("picHasGot", cell, false);
  icon("check", mark, {0, 0}, 130, "icon_check", kWinAccent);
  GameObject* nice = panel("nice", cell, false);
  paint(nice, "frame", kPlayAccent, 0, false);
  return cell;
}
}  // namespace

void BuildSevenDay(GameObject* canvas, GameObject* mainScreen) {
  // Over the main screen, under the message box; it blocks nothing while its page is closed.
  GameObject* host = panel("LoginRewards", canvas, true);
  host->AddComponent<SevenDayTable>();
  host->AddComponent<DailyLoginCheck>();
  // After the login check, which may open the page this offer gives way to.
  host->AddComponent<LoginReviveOffer>();

  GameObject* page = panel(DailyLoginCheck::kPage, host, false);
  dim(page);
  GameObject* c = card("card", page, {960, 1440});
  label("title", c, {0.5f, 1}, {0, -100}, {titleWidth(960), 100}, "DAILY_REWARDS", 64, true, kDayAccent);
  closeButton(c, "SevenDayClose", [] { DailyLoginCheck::ShowPage(false); });

  GameObject* days = node("days", c, {0.5f, 1}, {0, -200}, {900, 670}, {0.5f, 1});
  auto* grid = days->AddComponent<engine::LayoutGroup>();
  grid->columns = 3;
  grid->cellSize = {280, 320};
  grid->spacing = {30, 30};
  for (int d = 1; d <= 6; ++d) {
    GameObject* holder = node(std::to_string(d).c_str(), days, {0.5f, 1}, {0, 0}, {280, 320});
    dayCell(holder, false);
  }

  // The seventh day: its own card at the bottom of the page's card (the page's direct child, where
  // the day cells look for it), with the repeating reward's button from the eighth day on.
  GameObject* seventh = node("C", page, {0.5f, 0.5f}, {0, -610}, {880, 420}, {0.5f, 0});
  GameObject* holder7 = node("7", seventh, {0.5f, 1}, {0, 0}, {880, 280}, {0.5f, 1});
  dayCell(holder7, true);
  // "Every day" is the card's badge, not a control: nothing is taken by tapping it. It is white
  // (greyed only on a day the repeating reward was taken already).
  GameObject* loop = node("button", seventh, {0.5f, 0}, {0, 140}, {380, 64}, {0.5f, 0.5f});
  paint(loop, "rounded", kWhite, 32, false);
  label("text", loop, {0.5f, 0.5f}, {0, 0}, {360, 60}, "EVERY_DAY", 36, true, {0.1f, 0.1f, 0.12f, 1});

  GameObject* staminaLine = node("tili", page, {0.5f, 0.5f}, {0, -680}, {400, 80});
  value("text", staminaLine, {0.5f, 0.5f}, {0, 0}, {400, 80}, 40, kPlayAccent);
  staminaLine->SetActive(false);

  BuildChanceOffer(host);

  // The main screen's way to the page, on the side opposite the video button.
  GameObject* open = node("SevenDayButton", mainScreen, {0, 0.5f}, {36, -120}, {150, 150}, {0, 0.5f});
  paint(open, "circle", kGlass);
  open->AddComponent<engine::Button>()->AddListener([] { DailyLoginCheck::ShowPage(true); });
  icon("icon", open, {0, 8}, 84, "icon_calendar", kDayAccent);
  label("caption", open, {0.5f, 0.0f}, {0, -36}, {210, 56}, "DAILY", 36, true, kSoft);
}

}  // namespace GameScene
