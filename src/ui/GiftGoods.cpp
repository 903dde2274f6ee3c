/*
 * Builds a Goods from one table row, leaving out zero columns so that amounts lists only what is
 * given.
 */
#include "ui/GiftGoods.h"

#include "config/CsvTable.h"

namespace GiftGoods {

Goods FromRow(const CsvTable& table, int row) {
  Goods item;
  for (const auto& [column, kind] : kColumns)
    if (int n = table.getInt(row, column); n != 0) item.amounts[kind] = n;
  item.times = table.getInt(row, "time");
  return item;
}

}  // namespace GiftGoods
