// The CSV reader, its number forms, the text decoder and the line splitter.
#include "FuzzSupport.h"
#include "common/Split.h"
#include "config/CsvTable.h"
#include "config/TextDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string text = fuzz::Text(data, size);
  CsvTable table;
  if (table.loadData(text)) {
    for (int row = -1; row <= table.getCount(); ++row) {
      table.getString(row, 0);
      table.getInt(row, "NULL");
      table.getInt(row, 1);
      if (!table.rows.empty() && !table.rows[0].empty()) {
        const std::string& name = table.rows[0].back();
        table.getFloat(row, name);
        table.getInt(row, name);
      }
    }
  }
  for (const std::string& part : SplitOn(text, ',')) {
    CsvTable::ParseInt(part);
    CsvTable::ParseDecimal(part);
  }
  SplitOn(text, '#');
  try {
    TextDecoder::Decode(text);
  } catch (const std::exception&) {  // a refused encoding is reported by throwing
  }
  return 0;
}
