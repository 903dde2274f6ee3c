/*
 * Splits decoded text into rows of string cells and turns single cells into numbers on request.
 * loadData fills the rows; the getters then find a column by its header, go through cell for the
 * bounds check, and parse the text afresh at each call. A missing or empty cell quietly reads as 0
 * or an empty string, while a malformed number is also logged.
 */
#include "config/CsvTable.h"

#include <cstdint>
#include <limits>

#include "common/Split.h"
#include "diagnostics/GameLog.h"
#include "platform/StdCompat.h"

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

bool CsvTable::loadData(std::string_view data) {
  // The base class goes first because the lines are cut from its _data. If it fails, the rows of
  // an earlier load stay as they were.
  if (!TextDecoder::loadData(data)) return false;
  rows.clear();
  reported_.clear();
  cut = false;
  const std::string& text = _data;
  size_t pos = 0;
  while (pos < text.size()) {
    // With rowLimit 2 the loop stores rows 0, 1 and 2 and stops at size 3. A line break that ends
    // the last kept row leaves no text behind it, so cut stays false.
    if (int64_t(rows.size()) > int64_t(rowLimit)) {  // the header and rowLimit data rows
      cut = true;
      break;
    }
    size_t end = text.find_first_of("\r\n", pos);
    std::string_view line =
        std::string_view(text).substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    rows.push_back(SplitOn(line, ','));
    if (end == std::string::npos) break;
    // CR LF counts as one break, a lone CR or LF as one too. A blank line still becomes a row with
    // one empty cell, so row numbers keep matching the file's lines.
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  length = int(rows.size()) - 1;
  return true;
}

int CsvTable::getColumn(const std::string& name) const {
  if (rows.empty()) return -1;
  const auto& header = rows[0];
  for (size_t i = 1; i < header.size(); ++i)
    if (header[i] == name) return int(i);
  return -1;
}

// The pointer leads into rows and holds until the next load. A row shorter than the header gives
// null for the columns it lacks, as does the -1 of an unknown name.
const std::string* CsvTable::cell(int row, int col) const {
  if (row < 0 || row >= int(rows.size()) || col < 0) return nullptr;
  const auto& r = rows[size_t(row)];
  return col < int(r.size()) ? &r[size_t(col)] : nullptr;
}

std::string CsvTable::getString(int row, const std::string& name) const { return getString(row, getColumn(name)); }

std::string CsvTable::getString(int row, int col) const {
  const std::string* c = cell(row, col);
  return c ? *c : std::string();
}

int CsvTable::getInt(int row, const std::string& name) const {
  return getInt(row, name == "NULL" ? 1 : getColumn(name));
}

int CsvTable::getInt(int row, int col) const {
  const std::string* c = cell(row, col);
  if (!c || c->empty()) return 0;
  if (auto v = ParseInt(*c)) return *v;
  reportBadCell(row, col, *c, "is not a whole number");
  return 0;
}

float CsvTable::getFloat(int row, const std::string& name) const {
  // "NULL" has no special meaning here, unlike in getInt: it is looked up as a column name.
  int col = getColumn(name);
  const std::string* c = cell(row, col);
  if (!c || c->empty()) return 0.0f;
  if (auto v = ParseDecimal(*c)) return float(*v);
  reportBadCell(row, col, *c, "is not a number");
  return 0.0f;
}

void CsvTable::reportBadCell(int row, int col, const std::string& text, const char* why) const {
  // insert tells whether the pair is new, so a cell read every frame logs once. loadData clears
  // the set, and a new load reports again.
  if (!reported_.insert({row, col}).second) return;
  std::string table = _filename.empty() ? "table" : _filename;
  std::string column = std::to_string(col);
  if (const std::string* h = cell(0, col); h && !h->empty()) column += " (" + *h + ")";
  GameLog::Warning("[CSV] " + table + " row " + std::to_string(row) + ", column " + column + ": \"" + text + "\" " +
                   why + "; read as 0");
}

std::optional<int> CsvTable::ParseInt(std::string_view text) {
  std::string_view s = trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // The bound is one above the largest int because the sign is not applied yet: "-2147483648"
    // must pass, and the check after the loop turns away "2147483648" without a minus. Stopping
    // here also keeps a long run of digits from overflowing v.
    if (v > int64_t(std::numeric_limits<int>::max()) + 1) return std::nullopt;  // outside 32 bits
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return int(v);
}

std::optional<double> CsvTable::ParseDecimal(std::string_view text) {
  std::string_view s = trim(text);
  bool negative = false, signed_ = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    signed_ = true;
    s.remove_prefix(1);
  }
  if (!s.empty() && (s.back() == '+' || s.back() == '-')) {
    // One sign at most: "5-" gives -5, but "-5-" is no number.
    if (signed_) return std::nullopt;
    negative = s.back() == '-';
    s.remove_suffix(1);
  }
  // Digits with group commas before the point, digits after it; at least one digit.
  std::string plain;
  bool point = false, digit = false;
  // Commas are dropped wherever they stand between the first digit and the point, without checking
  // groups of three: "1,234.5" becomes "1234.5". A comma before the first digit or after the point
  // fails.
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') {
      plain += c;
      digit = true;
    } else if (c == ',' && !point && digit) {
      continue;
    } else if (c == '.' && !point) {
      plain += c;
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  double v = 0;
  auto [end, ec] = compat::FromChars(plain.data(), plain.data() + plain.size(), v);
  if (ec != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return negative ? -v : v;
}
