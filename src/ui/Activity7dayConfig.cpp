/*
 * Keeps the seven-day table in memory as parsed goods rows, read on waking and again on access
 * while the list is empty, so a failed read is retried.
 */
#include "ui/Activity7dayConfig.h"

#include "config/CsvTable.h"
#include "diagnostics/Debug.h"
#include "platform/Resources.h"
#include "ui/GiftGoods.h"

void Activity7dayConfig::Awake() {
  instance_.reset(this);
  LoadConfig();
}

void Activity7dayConfig::OnDestroy() {
  // Another instance may have registered since; its registration must stay.
  if (instance_.get() == this) instance_.reset(nullptr);
}

Activity7dayConfig* Activity7dayConfig::instance() {
  Activity7dayConfig* c = instance_.get();
  if (c && c->_7dayConfig.empty()) c->LoadConfig();
  return c;
}

void Activity7dayConfig::LoadConfig() {
  _7dayConfig.clear();
  std::optional<std::string> bytes = engine::Resources::LoadText(text);
  CsvTable table;
  if (!bytes || !table.loadData(*bytes)) {
    Debug::LogWarning("[Activity7dayConfig] the seven-day table \"" + text + "\" cannot be read");
    return;
  }
  for (int r = 1; r <= table.length; ++r) _7dayConfig.push_back(GiftGoods::FromRow(table, r));
}

const Goods* Activity7dayConfig::row(int r) const {
  // Rows count from 1, so row 1 is element 0. The pointer returned is valid only until the next
  // LoadConfig.
  if (r < 1 || r > int(_7dayConfig.size())) return nullptr;
  return &_7dayConfig[size_t(r - 1)];
}
