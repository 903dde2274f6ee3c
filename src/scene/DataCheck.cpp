/*
 * Checks the data files before play and reports the first fault found as a file, a place in it and
 * a reason. Run goes through the checks in order and stops at the first that returns a Fault; an
 * empty result means that none did. The sizes come first, so the later checks parse files already
 * held against their limits. The table checks read through Config, while the texts and layers are
 * loaded here for the check.
 */
#include "scene/DataCheck.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "config/Config.h"
#include "config/CsvTable.h"
#include "config/DataFiles.h"
#include "config/Localization.h"
#include "config/TextDecoder.h"
#include "platform/Resources.h"
#include "scene/TowerTemplates.h"

namespace DataCheck {
namespace {
// The files without which the game cannot be played.
const char* const kNeeded[] = {"variable.csv", "skin.csv", "GradeSet.csv", "Localization.csv", "layers.json"};
constexpr int kLanguages = 9;
constexpr int kTuningRows = 26;  // the last row Config names
constexpr int kLevelRows = 300;  // the level table cycles through them

// A cell as a message line can show it: printable ASCII, cut short.
std::string shown(const std::string& cell) {
  // A longer cell gives 40 characters and three dots. The test goes byte by byte, so a letter
  // stored in two bytes shows as two question marks.
  constexpr size_t kMost = 40;
  std::string out;
  for (char c : cell.substr(0, kMost)) out += c >= 0x20 && c < 0x7f ? c : '?';
  return cell.size() > kMost ? out + "..." : out;
}

std::optional<Fault> sizes() {
  // Only files listed in kLimits are looked at, so a name in kNeeded is reported missing only if
  // it has a limit there too. Other absent files pass, and a file of exactly the limit's size is
  // accepted.
  for (const DataFiles::Limit& l : DataFiles::kLimits) {
    std::optional<engine::Resources::Stamp> stamp = engine::Resources::StampOf(l.file);
    const bool needed =
        std::any_of(std::begin(kNeeded), std::end(kNeeded), [&](const char* n) { return std::string(n) == l.file; });
    if (!stamp && needed) return Fault{l.file, "", "missing"};
    if (stamp && stamp->size > l.bytes)
      return Fault{
          l.file, "",
          std::to_string(stamp->size) + " bytes, more than the " + std::to_string(l.bytes) + " the game reads"};
  }
  return std::nullopt;
}

// A table that decoded to no rows at all cannot be read as text.
std::optional<Fault> unreadable(const CsvTable& t, const char* file) {
  if (t.rows.empty() || (t.rows.size() == 1 && t.rows[0].size() <= 1 && t.rows[0][0].empty()))
    return Fault{file, "", "cannot be read as a table (empty, or not text)"};
  return std::nullopt;
}

std::optional<Fault> missingColumns(const CsvTable& t, const char* file, const std::vector<std::string>& columns) {
  for (const std::string& c : columns)
    if (t.getColumn(c) < 0) return Fault{file, "line 1", "no column \"" + c + "\""};
  return std::nullopt;
}

std::optional<Fault> tuning() {
  const CsvTable& t = Config::variables();
  if (auto f = unreadable(t, "variable.csv")) return f;
  // Row 0 is left out, so 26 rows need a count of at least 27. With a count of 20, rows 1 to 19
  // are read and row 20 is reported missing.
  for (int row = 1; row <= kTuningRows; ++row) {
    const std::string name = shown(t.getString(row, 0));
    const std::string where = "row " + std::to_string(row) + (name.empty() ? "" : " (" + name + ")");
    if (row >= t.getCount()) return Fault{"variable.csv", where, "missing"};
    if (!CsvTable::ParseInt(t.getString(row, 1)))
      return Fault{"variable.csv", where, "\"" + shown(t.getString(row, 1)) + "\" is not a whole number"};
  }
  return std::nullopt;
}

std::optional<Fault> levels() {
  const CsvTable& t = Config::levelTable();
  if (auto f = unreadable(t, "GradeSet.csv")) return f;
  std::vector<std::string> degrees;
  for (int i = 1; i <= 10; ++i) degrees.push_back("degree" + std::to_string(i));
  if (auto f = missingColumns(t, "GradeSet.csv", degrees)) return f;
  if (t.length < kLevelRows)
    return Fault{
        "GradeSet.csv", "",
        std::to_string(std::max(0, t.length)) + " level rows; the levels cycle through " + std::to_string(kLevelRows)};
  for (int row = 1; row <= kLevelRows; ++row) {
    // Ten cells near the int's most would overflow an int, so the sum is kept in a long long.
    long long layers = 0;
    for (const std::string& d : degrees) {
      const std::string cell = t.getString(row, d);
      auto n = CsvTable::ParseInt(cell);
      if (!cell.empty() && !n)
        return Fault{"GradeSet.csv", "row " + std::to_string(row) + " (" + d + ")",
                     "\"" + shown(cell) + "\" is not a whole number"};
      // An empty or negative cell adds nothing, so cells of -3 and 2 count as 2 layers and a
      // negative one cannot cancel the others.
      layers += std::max(0, n.value_or(0));
    }
    // A row whose degrees add up to nothing still passes when its "manual" cell is filled.
    if (layers == 0 && t.getString(row, "manual").empty())
      return Fault{"GradeSet.csv", "row " + std::to_string(row), "no layers"};
  }
  return std::nullopt;
}

std::optional<Fault> skins() {
  const CsvTable& t = Config::skinTable();
  if (auto f = unreadable(t, "skin.csv")) return f;
  if (auto f = missingColumns(t, "skin.csv", {"skinid", "open", "level", "dig", "days", "material", "cash", "name"}))
    return f;
  // Skin 0 may stand in any row. An id that is not a number compares unequal to 0 and is passed
  // over, and a table with no rows ends in the fault below.
  for (int row = 1; row <= t.length; ++row)
    if (CsvTable::ParseInt(t.getString(row, "skinid")) == 0) return std::nullopt;
  return Fault{"skin.csv", "", "no row for skin 0, the skin every player owns"};
}

std::optional<Fault> texts() {
  std::optional<std::string> raw = engine::Resources::LoadText("Localization", DataFiles::Of("Localization").bytes);
  if (!raw) return Fault{"Localization.csv", "", "cannot be read"};
  std::string text;
  // Decode throws on bytes it cannot turn into text; caught here, that becomes a fault like the
  // others.
  try {
    text = TextDecoder::Decode(*raw);
  } catch (const std::exception& e) {
    return Fault{"Localization.csv", "", std::string("not text: ") + e.what()};
  }
  const std::string first = text.substr(0, text.find('\n'));
  std::vector<std::string> header = Localization::SplitLine(first);
  if (!header.empty() && !header.back().empty() && header.back().back() == '\r') header.back().pop_back();
  // The key column and nine languages make ten cells at least; further columns are accepted.
  if (header.size() < size_t(kLanguages) + 1 || header[0] != "LANGUAGE")
    return Fault{
        "Localization.csv", "line 1",
        "not the languages' header (LANGUAGE and the names of the " + std::to_string(kLanguages) + " languages)"};
  // A header followed by nothing but line ends counts as no texts.
  if (text.find('\n') == std::string::npos || text.find_first_not_of("\r\n", text.find('\n')) == std::string::npos)
    return Fault{"Localization.csv", "", "no texts"};
  return std::nullopt;
}

std::optional<Fault> layers() {
  std::string why;
  if (!TowerTemplates::Load(&why)) return Fault{"layers.json", "", why};
  return std::nullopt;
}
}  // namespace

// Gives one line such as: data/GradeSet.csv row 12 (degree3): "abc" is not a whole number. An
// empty place leaves out its space too.
std::string Fault::Line() const {
  return engine::Resources::DataFolder() + "/" + file + (where.empty() ? "" : " " + where) + ": " + what;
}

std::optional<Fault> Run() {
  for (auto check : {sizes, tuning, levels, skins, texts, layers})
    if (std::optional<Fault> f = check()) return f;
  return std::nullopt;
}

}  // namespace DataCheck
