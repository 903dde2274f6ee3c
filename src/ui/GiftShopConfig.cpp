/*
 * Turns the rows of the gift table into typed records and serves them through one registered
 * component. instance() reads the table on first use through LoadConfig(), which maps each row
 * with FromRow(). The parsed rows also stay in function statics beside their source text, so a
 * later component that loads the same text copies them instead of parsing again.
 */
#include "ui/GiftShopConfig.h"

#include <optional>

#include "config/CsvTable.h"
#include "diagnostics/Debug.h"
#include "platform/Resources.h"
#include "ui/GiftGoods.h"

namespace {
std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r\n");
  // A string of blanks ends here, so the length below cannot underflow: " ab " starts at 1, ends
  // at 2 and keeps 2 characters.
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
}  // namespace

std::string GiftItemConfigInstanceCSV::productId() const { return trimmed(strStoreType); }

GiftItemConfigInstanceCSV GiftItemConfigInstanceCSV::FromRow(const CsvTable& t, int r) {
  GiftItemConfigInstanceCSV g;
  g.nID = t.getInt(r, "nid");
  g.nType = t.getInt(r, "type");
  g.item = GiftGoods::FromRow(t, r);
  g.limit = t.getInt(r, "limit");
  g.dayLimit = t.getInt(r, "daycount");
  g.money.seead = t.getInt(r, "seead");
  g.money.usemoney = t.getFloat(r, "usemoney");
  g.money.usespirit = t.getInt(r, "usespirit");
  g.money.usecoin = t.getInt(r, "usecoin");
  g.money.usecrown = t.getInt(r, "usecrown");
  g.strStoreType = t.getString(r, "storetype");
  g.StoreType_subType = t.getInt(r, "storetype_subtype");
  g.img = t.getInt(r, "img");
  g.version = t.getInt(r, "version");
  return g;
}

void GiftShopConfig::Awake() { instance_.reset(this); }

void GiftShopConfig::OnDestroy() {
  // A newer component may have registered already; an older one going away must not clear it.
  if (instance_.get() == this) instance_.reset(nullptr);
}

GiftShopConfig* GiftShopConfig::instance() {
  GiftShopConfig* c = instance_.get();
  if (c && !c->loaded_) c->LoadConfig();
  return c;
}

void GiftShopConfig::LoadConfig() {
  // Set before the read, so a failed one is not tried again on every instance() call.
  loaded_ = true;
  _Gifts.clear();
  std::optional<std::string> bytes = engine::Resources::LoadText(text);
  // Each scene load reads the same table again: its rows are made once per text.
  static std::string readBytes;
  static std::vector<GiftItemConfigInstanceCSV> readGifts;
  static bool haveRead = false;
  if (bytes && haveRead && *bytes == readBytes) {
    _Gifts = readGifts;
    return;
  }
  CsvTable table;
  if (!bytes || !table.loadData(*bytes)) {
    Debug::LogWarning("[GiftShopConfig] the gift table \"" + text + "\" cannot be read; the shop lists nothing");
    return;
  }
  for (int r = 1; r <= table.length; ++r) _Gifts.push_back(GiftItemConfigInstanceCSV::FromRow(table, r));
  // Reached only after a successful parse, so a failed read leaves the last good copy intact.
  readBytes = *bytes;
  readGifts = _Gifts;
  haveRead = true;
}
