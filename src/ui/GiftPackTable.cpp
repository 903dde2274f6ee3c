/*
 * Turns the gift table's text into GiftPack records for the shop. Awake registers the table in
 * ScreensState, and instance() finds it there and loads it on first use, so it returns null until
 * a table is registered. Load also leaves the text and its packs in ScreensState, so that a later
 * table with the same text copies them instead of parsing again.
 */
#include "ui/GiftPackTable.h"

#include <optional>

#include "config/CsvTable.h"
#include "config/DataFiles.h"
#include "diagnostics/GameLog.h"
#include "platform/Resources.h"
#include "ui/GiftGoods.h"
#include "ui/ScreensState.h"

namespace {
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
}  // namespace

// Blanks around the id are dropped; a cell of blanks alone gives an empty id, for which
// GiftPackCell::pay starts no purchase.
std::string GiftPack::productId() const { return trimmed(storeType); }

GiftPack GiftPack::FromRow(const CsvTable& t, int r) {
  GiftPack g;
  g.id = t.getInt(r, "nid");
  g.shopType = t.getInt(r, "type");
  g.item = GiftGoods::FromRow(t, r);
  g.limit = t.getInt(r, "limit");
  g.dayLimit = t.getInt(r, "daycount");
  g.money.videos = t.getInt(r, "seead");
  g.money.money = t.getFloat(r, "usemoney");
  g.money.stamina = t.getInt(r, "usespirit");
  g.money.coins = t.getInt(r, "usecoin");
  g.money.crowns = t.getInt(r, "usecrown");
  g.storeType = t.getString(r, "storetype");
  g.storeSubtype = t.getInt(r, "storetype_subtype");
  g.img = t.getInt(r, "img");
  g.version = t.getInt(r, "version");
  return g;
}

void GiftPackTable::Awake() { ScreensState::Current().giftTable.reset(this); }

void GiftPackTable::OnDestroy() {
  ScreensState& state = ScreensState::Current();
  // The slot is cleared only while it still holds this table, so another one registered since then
  // stays.
  if (state.giftTable.get() == this) state.giftTable.reset(nullptr);
}

GiftPackTable* GiftPackTable::instance() {
  GiftPackTable* c = ScreensState::Current().giftTable.get();
  if (c && !c->loaded_) c->Load();
  return c;
}

void GiftPackTable::Load() {
  // Set before reading, so a table that fails to load is not read again on each instance() call.
  loaded_ = true;
  packs.clear();
  const DataFiles::Limit limit = DataFiles::Of(text);
  std::optional<std::string> bytes = engine::Resources::LoadText(text, limit.bytes);
  ScreensState& state = ScreensState::Current();
  if (bytes && state.giftRead && *bytes == state.giftText) {
    packs = state.giftPacks;
    return;
  }
  CsvTable table;
  table.rowLimit = limit.rows;
  if (!bytes || !table.loadData(*bytes)) {
    GameLog::Warning("[GiftShopConfig] the gift table \"" + text + "\" cannot be read; the shop lists nothing");
    return;
  }
  if (table.cut)
    GameLog::Warning("[GiftShopConfig] the gift table \"" + text + "\" holds more than the " +
                     std::to_string(limit.rows) + " packs the shop lists; the rest are left out");
  for (int r = 1; r <= table.length; ++r) packs.push_back(GiftPack::FromRow(table, r));
  // The text is stored only after a successful parse, so a failed read never replaces the kept
  // packs.
  state.giftText = *bytes;
  state.giftPacks = packs;
  state.giftRead = true;
}
