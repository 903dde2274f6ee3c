/*
 * Finds texts by key in the column of the system language. The first find calls Load, which
 * decodes the resource, picks the column, cuts each line with SplitLine and keeps one text per
 * key; a line too short for the column gives its English text. The GetString forms fill in markers
 * on a copy, so the table stays unchanged. SystemText reads the resource by itself and leaves the
 * table and the stored language alone, while TextOr falls back to the key.
 */
#include "config/Localization.h"

#include <cctype>

#include "common/StoredKeys.h"
#include "config/DataFiles.h"
#include "config/TextDecoder.h"
#include "diagnostics/GameLog.h"
#include "platform/Application.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/World.h"

namespace {
// Indexed by the result of LanguageColumn, so the order must match the numbers returned there.
const char* const kLanguageNames[] = {"English",  "German",  "Italian", "Spanish", "Portuguese",
                                      "Japanese", "Chinese", "French",  "Russian"};
}

// The result counts languages from 0, and callers add 1 to step over the key's cell. Case and "_"
// are evened out first: "zh_Hans_CN" becomes "zh-hans-cn", with lang "zh" and sub "hans", and
// gives 6; "zh-TW" gives 0, as does an unknown language.
int Localization::LanguageColumn(const std::string& code) {
  std::string c;
  for (char ch : code) c += ch == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(ch)));
  std::string lang = c.substr(0, c.find('-'));
  std::string rest = c.find('-') == std::string::npos ? "" : c.substr(c.find('-') + 1);
  if (lang == "de") return 1;
  if (lang == "it") return 2;
  if (lang == "es") return 3;
  if (lang == "pt") return 4;
  if (lang == "ja") return 5;
  if (lang == "fr") return 7;
  if (lang == "ru") return 8;
  // Only Simplified Chinese has a column; plain "zh" and Traditional read English.
  if (lang == "zh") {
    std::string sub = rest.substr(0, rest.find('-'));
    if (sub == "hans" || sub == "cn" || sub == "sg") return 6;
  }
  return 0;
}

std::vector<std::string> Localization::SplitLine(std::string_view s) {
  // Each step mirrors one match of the table's cell pattern, tried in its order: empty before
  // a separator, quoted, then plain.
  std::vector<std::string> cells;
  const size_t n = s.size();
  auto separator = [](char c) { return c == ',' || c == '\r' || c == '\n'; };
  size_t pos = 0;
  // A comma that ends the line adds no empty cell: "k,en," gives two cells, while "k,en,,x" gives
  // four. Load therefore sees a missing last column as too short a line.
  while (pos < n) {
    if (separator(s[pos])) {
      cells.emplace_back();
      ++pos;  // a comma is eaten; an empty match before CR or LF moves on by one
      continue;
    }
    if (s[pos] == '"') {
      // Greedy run of non-quotes and doubled quotes, then the closing quote.
      size_t i = pos + 1, runs = 0, lastPair = std::string_view::npos;
      // For "a,b" in quotes the run passes the comma and stops at the closing quote, so the cell
      // is a,b. Doubled quotes are stepped over in pairs and stay doubled in the cell.
      while (i < n) {
        if (s[i] != '"') {
          ++i;
        } else if (i + 1 < n && s[i + 1] == '"') {
          lastPair = i;
          i += 2;
        } else {
          break;
        }
        ++runs;
      }
      size_t close = std::string_view::npos;
      if (i < n && runs > 0) close = i;
      // At the end of the line the run gives back its last doubled quote to close the cell.
      else if (i >= n && lastPair != std::string_view::npos && lastPair > pos + 1)
        close = lastPair;
      if (close != std::string_view::npos) {
        cells.emplace_back(s.substr(pos + 1, close - pos - 1));
        pos = close + 1;
        if (pos < n && s[pos] == ',') ++pos;
        continue;
      }
    }
    // A quote that found no close, or an empty pair of quotes, also ends up here and keeps its
    // quote characters as plain text.
    size_t end = pos;
    while (end < n && !separator(s[end])) ++end;
    cells.emplace_back(s.substr(pos, end - pos));
    pos = end;
    if (pos < n && s[pos] == ',') ++pos;
  }
  return cells;
}

void Localization::ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  // An empty pattern matches everywhere, and the loop would never end. The search goes on behind
  // the inserted text, so a replacement that contains the pattern is not replaced again.
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

void Localization::Load() {
  std::string text;
  const DataFiles::Limit limit = DataFiles::Of("Localization");
  if (std::optional<std::string> raw = engine::Resources::LoadText("Localization", limit.bytes)) {
    try {
      text = TextDecoder::Decode(*raw);
    } catch (const std::exception& e) {
      GameLog::Error(std::string("[Localization] the table cannot be read: ") + e.what());
    }
  } else {
    GameLog::Error("[Localization] the table \"Localization\" is missing");
  }

  // The table exists from here on even if nothing could be read, so find does not load and log the
  // error again at every lookup.
  table.emplace();
  language = LanguageColumn(engine::Application::systemLanguage());
  // Each load overwrites the stored language with the system's.
  engine::Prefs::SetInt(StoredKey::kLanguage, language);

  const size_t cell = size_t(language) + 1;
  size_t start = 0, lineNo = 0;
  // A broken table says what is wrong with its first lines, and how many more there are.
  constexpr int kMostWarnings = 20;
  int warnings = 0;
  auto warn = [&warnings](const std::string& text) {
    // The count goes on past the limit: 25 faults write 20 warnings, and the last line of Load
    // reports 5 more.
    if (++warnings <= kMostWarnings) GameLog::Warning(text);
  };
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line =
        std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The last line sets start past the end, which stops the loop. Text that ends in a line break
    // gives one more, empty line, which is skipped.
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    ++lineNo;
    // The CR must go before the split: SplitLine would make one more empty cell of it, and "k,en"
    // would then seem to have an empty German text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    // Blank lines count too, since lineNo follows the file.
    if (lineNo > size_t(limit.rows)) {
      GameLog::Warning("[Localization] line " + std::to_string(lineNo) + ": more than " + std::to_string(limit.rows) +
                       " lines; the rest are left out");
      break;
    }
    std::vector<std::string> cells = SplitLine(line);
    // The line is not empty, so SplitLine gives at least this one cell.
    const std::string& key = cells[0];
    const std::string where = "[Localization] line " + std::to_string(lineNo) + " (" + key + ")";
    std::string value;
    if (cells.size() > cell) {
      value = cells[cell];
    } else if (cells.size() > 1) {
      warn(where + " has no " + kLanguageNames[language] + " text; the English text is used");
      value = cells[1];
    } else {
      warn(where + " has no text; skipped");
      continue;
    }
    if (!table->emplace(key, std::move(value)).second) warn(where + " repeats a key; the first text is kept");
  }
  if (warnings > kMostWarnings)
    GameLog::Warning("[Localization] " + std::to_string(warnings - kMostWarnings) + " more lines like these");
}

const std::string* Localization::find(const std::string& key) {
  if (!table) Load();
  auto it = table->find(key);
  return it == table->end() ? nullptr : &it->second;
}

// Only this form turns the marks into colour tags: "<<5>> coins" becomes
// "<color=#ffffffff>5</color> coins".
std::string Localization::GetString(const std::string& key) {
  const std::string* t = find(key);
  if (!t) return kNotFound;
  std::string s = *t;
  ReplaceAll(s, "<<", "<color=#ffffffff>");
  ReplaceAll(s, ">>", "</color>");
  return s;
}

std::string Localization::GetString(const std::string& key, const std::string& xxx) {
  const std::string* t = find(key);
  if (!t) return kNotFound;
  std::string s = *t;
  ReplaceAll(s, "XXX", xxx);
  return s;
}

std::string Localization::GetString(const std::string& key, const std::string& xxx, const std::string& yyy) {
  const std::string* t = find(key);
  if (!t) return kNotFound;
  std::string s = *t;
  ReplaceAll(s, "XXX", xxx);
  // This second pass also sees the text just put in for XXX, so a "YYY" inside xxx is replaced as
  // well.
  ReplaceAll(s, "YYY", yyy);
  return s;
}

std::string Localization::SystemText(const std::string& key) {
  std::optional<std::string> raw = engine::Resources::LoadText("Localization");
  if (!raw) return key;
  std::string text;
  try {
    text = TextDecoder::Decode(*raw);
  } catch (const std::exception&) {
    return key;
  }
  const size_t cell = size_t(LanguageColumn(engine::Application::systemLanguage())) + 1;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    std::string_view line = std::string_view(text).substr(start, end == std::string::npos ? end : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    // The key must open the line and be followed by a comma, so "play" does not match "player,".
    // The first matching line decides.
    if (!line.starts_with(key + ",")) continue;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> cells = SplitLine(line);
    // An empty cell falls back to English here, whereas Load keeps it as an empty text.
    if (cells.size() > cell && !cells[cell].empty()) return cells[cell];
    return cells.size() > 1 ? cells[1] : key;
  }
  return key;
}

void Localization::RegisterTemplate() {
  const std::string name(kTypeName);
  // A template already registered is kept, so a repeated call creates no second one.
  if (engine::Resources::LoadTemplate(name)) return;
  engine::GameObject* t = engine::World::Templates().Create(name);
  t->AddComponent<Localization>();
  engine::Resources::RegisterTemplate(name, t);
}

std::string Localization::TextOr(const std::string& key, const std::string& xxx) {
  if (auto* lang = GetInstance()) {
    // An empty xxx picks the form without a parameter, which leaves any "XXX" standing and colours
    // the marked parts.
    std::string t = xxx.empty() ? lang->GetString(key) : lang->GetString(key, xxx);
    if (t != kNotFound) return t;
  }
  std::string s = key;
  if (!xxx.empty()) ReplaceAll(s, "XXX", xxx);
  return s;
}
