// A table of string cells: row 0 holds the column names, data rows start at 1.
// Cells are split at every comma, with no quoting; lookups never fail loudly.
#pragma once
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/TextDecoder.h"

class CsvTable : public TextDecoder {
 public:
  std::vector<std::vector<std::string>> rows;
  int length = 0;  // index of the last data row
  // Data rows kept; the lines after them are left unread and `cut` says so.
  int rowLimit = std::numeric_limits<int>::max();
  bool cut = false;

  bool loadData(std::string_view data) override;

  int getCount() const { return int(rows.size()); }
  // Column 0 is never found by name.
  int getColumn(const std::string& name) const;
  std::string getString(int row, const std::string& name) const;
  std::string getString(int row, int col) const;
  // "NULL" selects column 1 without a header lookup.
  int getInt(int row, const std::string& name) const;
  int getInt(int row, int col) const;
  float getFloat(int row, const std::string& name) const;

  // Number forms of the tables: optional white space around, an optional leading sign, digits.
  static std::optional<int> ParseInt(std::string_view text);
  // Also a decimal point, group commas and a sign at either end; no exponent.
  static std::optional<double> ParseDecimal(std::string_view text);

 private:
  const std::string* cell(int row, int col) const;
  // A cell that is not a number is reported once and reads as 0.
  void reportBadCell(int row, int col, const std::string& text, const char* why) const;
  mutable std::set<std::pair<int, int>> reported_;
};
