/*
 * Turns a table row into a GiftItem, giving no _typecounts entry to goods whose column reads 0.
 */
#include "ui/GiftGoods.h"

#include "config/CSV.h"

namespace GiftGoods {

GiftItem FromRow(const CSV& table, int row) {
  GiftItem item;
  for (const auto& [column, kind] : kColumns)
    if (int n = table.getInt(row, column); n != 0) item._typecounts[kind] = n;
  item._Times = table.getInt(row, "time");
  return item;
}

}  // namespace GiftGoods
