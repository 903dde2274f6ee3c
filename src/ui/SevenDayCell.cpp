/*
 * Fills one day cell from three inputs: the day number in its parent's name, the login days
 * counted in the profile and the seven-day table's row for that day. The goods and title are set
 * first, then the marks, and last the repeating reward may override the marks on day 7. Filling
 * can be repeated, since each run resets the marks before choosing them. The stored date of the
 * repeating reward decides whether it is open today, and ScreensState passes that answer on.
 */
#include "ui/SevenDayCell.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "common/SceneNames.h"
#include "common/StoredKeys.h"
#include "common/TimeFormats.h"
#include "config/CsvTable.h"
#include "config/Localization.h"
#include "diagnostics/GameLog.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "tower/TowerController.h"
#include "ui/ScreensState.h"
#include "ui/SevenDayTable.h"

namespace {
void show(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

void setText(engine::GameObject* g, const std::string& text) {
  if (auto* t = g ? g->GetComponent<engine::Text>() : nullptr) t->text = text;
}

// "SignLoopDate" as a calendar day: a stored date, or its leading "yyyy-MM-dd".
bool dayOf(const std::string& text, engine::DateTime& out) {
  if (auto d = TimeFormats::ParseStoredDate(text)) {
    out = *d;
    return true;
  }
  // Midnight is appended to the first ten characters because ParseIso is given a date with a time;
  // the length check comes first, so a shorter text is refused.
  return text.size() >= 10 && engine::WallClock::ParseIso(text.substr(0, 10) + "T00:00", out);
}

// Empty, or a day before today: the repeating reward has not been taken today.
bool loopOpen(const std::string& signLoopDate) {
  if (signLoopDate.empty()) return true;
  engine::DateTime d;
  // A date that cannot be read counts as taken, so damaged text does not open the reward.
  if (!dayOf(signLoopDate, d)) return false;
  const engine::DateTime today = engine::WallClock::NowLocal();
  // Compared by year, then month, then day: day 31 of month 5 comes before day 1 of month 6,
  // though 31 is larger. A stored day later than today keeps the reward closed.
  return std::tie(d.year, d.month, d.day) < std::tie(today.year, today.month, today.day);
}

// A day's goods slot: shown with "x" and its amount when the day pays it, hidden (and empty)
// when not.
void showGoods(engine::GameObject* cell, const std::string& slot, int amount) {
  engine::GameObject* g = cell->FindChild("goods/" + slot);
  show(g, amount > 0);
  setText(g ? g->FindChild("count") : nullptr, amount > 0 ? "x" + std::to_string(amount) : "");
}

engine::LayoutGroup* goodsRow(engine::GameObject* cell) {
  engine::GameObject* g = cell->FindChild("goods");
  return g ? g->GetComponent<engine::LayoutGroup>() : nullptr;
}

// The page's parts named by path from the page object "7day".
engine::GameObject* pagePart(const engine::GameObject* cell, const char* path) {
  // Walks up from the cell itself to the page, so the cell may sit at any depth; without the page
  // above it the result is null.
  for (const engine::GameObject* g = cell; g; g = g->parent())
    if (g->name == ObjectName::kSevenDayPage) return g->FindChild(path);
  return nullptr;
}
}  // namespace

int SevenDayCell::DayNumber() const {
  const engine::GameObject* parent = gameObject()->parent();
  const std::string name = parent ? parent->name : "";
  if (auto n = CsvTable::ParseInt(name)) return *n;
  GameLog::Warning("[Acitivity7DayInit] a day cell's parent is named \"" + name + "\", not a day number");
  return 0;
}

void SevenDayCell::init() {
  engine::GameObject* self = gameObject();
  const int d = DayNumber();
  const int r = Profile::Current().loginRewardCount;
  int sp = 0;
  // A parent name that is no number gives day 0, which skips the whole filling and leaves the cell
  // as it was.
  if (d >= 1 && d <= 7) {
    SevenDayTable* config = SevenDayTable::instance();
    // From the eighth login day on, the seventh cell stands for the repeating reward.
    const Goods* g = config ? config->row(r >= 8 && d == 7 ? 8 : d) : nullptr;
    int rv = 0;
    // A missing table, row or reward leaves both amounts at 0, which hides both slots.
    if (g && !g->empty()) {
      rv = g->amount(GoodsKind::ReviveMoney);
      sp = g->amount(GoodsKind::Stamina);
    }
    showGoods(self, "stamina", sp);
    showGoods(self, "revive", rv);
    // One column per slot shown, so a single reward gets a row of its own; at least 1 even when
    // the day pays nothing.
    if (auto* row = goodsRow(self)) row->columns = std::max(1, int(sp > 0) + int(rv > 0));

    const std::string title = Localization::TextOr(d == 7 ? "7_DAY" : "X_DAY", std::to_string(d));
    setText(self->FindChild("Text_has_get"), title);
    setText(self->FindChild("HasNotGet/Text_has_not_get"), title);

    engine::GameObject* shade = self->FindChild("mengban");
    engine::GameObject* picHasGot = self->FindChild("picHasGot");
    engine::GameObject* nice = self->FindChild("nice");
    show(shade, false);
    show(picHasGot, false);
    show(nice, false);
    // With 3 login days counted, day 3 gets "nice", days 4 to 7 the shade alone, and days 1 and 2
    // the shade with "picHasGot".
    if (d >= r) {
      show(d == r ? nice : shade, true);
    } else {
      show(shade, true);
      show(picHasGot, true);
    }

    // Day 7 was marked as taken just above, since 7 is less than 8; an open repeating reward turns
    // it back into today's cell.
    if (r >= 8 && d == 7) {
      const Goods* g8 = config ? config->row(8) : nullptr;
      engine::GameObject* button = pagePart(self, "C/button");
      auto* img = button ? button->GetComponent<engine::Image>() : nullptr;
      // Back to white first, so a grey left by an earlier run does not stay once the reward is
      // open again.
      if (img) img->color = {1, 1, 1, 1};
      if (loopOpen(engine::Prefs::GetString(StoredKey::kRepeatRewardDate))) {
        show(nice, true);
        show(shade, false);
        show(picHasGot, false);
        ScreensState::Current().repeatRewardToday = true;
        sp = g8 ? g8->amount(GoodsKind::Stamina) : 0;
      } else if (img) {
        img->color = {kGrey, kGrey, kGrey, 1};
      }
    }
  }
  if (kShownDay >= 1) setText(pagePart(self, "tili/text"), "X" + std::to_string(sp));
}
