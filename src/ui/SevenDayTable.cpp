/*
 * Reads the login rewards into a list and registers the loaded scene's table in ScreensState,
 * where instance finds it. Awake registers before loading, and OnDestroy withdraws the
 * registration.
 */
#include "ui/SevenDayTable.h"

#include <utility>

#include "config/CsvTable.h"
#include "config/DataFiles.h"
#include "diagnostics/GameLog.h"
#include "platform/Resources.h"
#include "ui/GiftGoods.h"
#include "ui/ScreensState.h"

void SevenDayTable::Awake() {
  ScreensState::Current().sevenDayTable.reset(this);
  Load();
}

void SevenDayTable::OnDestroy() {
  ScreensState& state = ScreensState::Current();
  // Another scene's table may have registered by now; clearing without this test would drop that
  // one.
  if (state.sevenDayTable.get() == this) state.sevenDayTable.reset(nullptr);
}

SevenDayTable* SevenDayTable::instance() {
  SevenDayTable* c = ScreensState::Current().sevenDayTable.get();
  // A failed read leaves the list empty, so the next call tries again.
  if (c && c->days.empty()) c->Load();
  return c;
}

void SevenDayTable::Load() {
  days.clear();
  const DataFiles::Limit limit = DataFiles::Of(text);
  std::optional<std::string> bytes = engine::Resources::LoadText(text, limit.bytes);
  CsvTable table;
  table.rowLimit = limit.rows;
  if (!bytes || !table.loadData(*bytes)) {
    GameLog::Warning("[Activity7dayConfig] the seven-day table \"" + text + "\" cannot be read");
    return;
  }
  // The exchange runs only for a cut table, and sets the flag as it tests it, so later reloads
  // stay quiet.
  if (table.cut && !std::exchange(ScreensState::Current().sevenDayCutSaid, true))
    GameLog::Warning("[Activity7dayConfig] the seven-day table \"" + text + "\" holds more than " +
                     std::to_string(limit.rows) + " days; the rest are left out");
  for (int r = 1; r <= table.length; ++r) days.push_back(GiftGoods::FromRow(table, r));
}

const Goods* SevenDayTable::row(int r) const {
  if (r < 1 || r > int(days.size())) return nullptr;
  return &days[size_t(r - 1)];
}
