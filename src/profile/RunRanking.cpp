/*
 * Keeps the best runs as one text in the store. Record reads that text through Parse, adds the new
 * run and writes the result of Format back. Parse also builds its list through Insert, so order
 * and length hold even when the stored text is out of order or too long.
 */
#include "profile/RunRanking.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "common/Split.h"
#include "platform/Prefs.h"
#include "profile/Profile.h"

namespace {
// A whole number in the int range, digits only.
bool number(const std::string& s, int& out) {
  // Ten digits at most keep atoll well within range; the comparison below then refuses values such
  // as 2147483648. Signs and spaces fail the digit test.
  if (s.empty() || s.size() > 10 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const long long v = std::atoll(s.c_str());
  if (v > std::numeric_limits<int>::max()) return false;
  out = int(v);
  return true;
}

bool date(const std::string& s) {
  int y = 0, m = 0, d = 0;
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  if (!number(s.substr(0, 4), y) || !number(s.substr(5, 2), m) || !number(s.substr(8, 2), d)) return false;
  return y >= 1970 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

bool better(const RankedRun& a, const RankedRun& b) {
  return a.score != b.score ? a.score > b.score : a.level > b.level;
}
}  // namespace

std::string RunRanking::Date(const engine::DateTime& local) {
  char buf[16];
  // Holding the year to four digits keeps the text at the ten characters that date() demands.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", std::clamp(local.year, 0, 9999), local.month, local.day);
  return buf;
}

void RunRanking::Insert(std::vector<RankedRun>& runs, const RankedRun& run) {
  // The list must already be sorted by `better`. upper_bound lands behind equal runs, which lets
  // the earlier one stay ahead.
  runs.insert(std::upper_bound(runs.begin(), runs.end(), run, better), run);
  if (runs.size() > kKept) runs.resize(kKept);
}

std::vector<RankedRun> RunRanking::Parse(const std::string& text) {
  std::vector<RankedRun> runs;
  if (text.empty()) return runs;
  for (const std::string& entry : SplitOn(text, ';')) {
    const std::vector<std::string> f = SplitOn(entry, ',');
    RankedRun run;
    if (f.size() != 3 || !number(f[0], run.score) || !number(f[1], run.level) || run.level < 1 ||
        run.level > Profile::kMaxLevel + 1 || !date(f[2]))
      continue;
    run.date = f[2];
    Insert(runs, run);
  }
  return runs;
}

std::string RunRanking::Format(const std::vector<RankedRun>& runs) {
  std::string text;
  for (const RankedRun& r : runs) {
    if (!text.empty()) text += ';';
    text += std::to_string(r.score) + "," + std::to_string(r.level) + "," + r.date;
  }
  return text;
}

std::vector<RankedRun> RunRanking::Stored() { return Parse(engine::Prefs::GetString(kKey, "")); }

void RunRanking::Record(int score, int level, const engine::DateTime& endedLocal) {
  std::vector<RankedRun> runs = Stored();
  // Clamped to what Parse accepts: a negative score would be written with a sign and dropped at
  // the next read.
  Insert(runs, {std::max(0, score), std::clamp(level, 1, Profile::kMaxLevel + 1), Date(endedLocal)});
  engine::Prefs::SetString(kKey, Format(runs));
}
