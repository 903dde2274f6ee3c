// The seven-day table: the reward of each login day 1 … 7, then the repeating reward (row 8).
#pragma once
#include <string>
#include <vector>

#include "common/Types.h"
#include "platform/Component.h"

class SevenDayTable : public engine::ComponentT<SevenDayTable> {
 public:
  std::vector<Goods> days;                // index = data row − 1
  std::string text = "activity7day.csv";  // the table's text asset

  // Registers itself and reads the table.
  void Awake() override;
  void OnDestroy() override;
  // The registered instance, its table read again first while the list is empty; null outside the scene.
  static SevenDayTable* instance();
  // (Re)reads the table; an unreadable one leaves the list empty.
  void Load();
  // Data row `row` (1-based), or null when the table has no such row.
  const Goods* row(int row) const;
};
