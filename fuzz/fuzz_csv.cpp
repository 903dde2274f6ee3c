// The CSV reader, its number forms, the text decoder and the line splitter.
#include "FuzzSupport.h"
#include "common/Split.h"
#include "config/CSV.h"
#include "config/TextLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string text = fuzz::Text(data, size);
  CSV table;
  if (table.loadData(text)) {
    for (int row = -1; row <= table.getCount(); ++row) {
      table.getString(row, 0);
      table.getInt(row, "NULL");
      table.getInt(row, 1);
      if (!table.m_ArrayData.empty() && !table.m_ArrayData[0].empty()) {
        const std::string& name = table.m_ArrayData[0].back();
        table.getFloat(row, name);
        table.getInt(row, name);
      }
    }
  }
  for (const std::string& part : SplitOn(text, ',')) {
    CSV::ParseInt(part);
    CSV::ParseDecimal(part);
  }
  SplitOn(text, '#');
  try {
    TextLoader::Decode(text);
  } catch (const std::exception&) {  // a refused encoding is reported by throwing
  }
  return 0;
}
