/*
 * Writes local dates in three fixed text forms, reads two of them back, and gives the wall clock
 * as UTC counts. Each parser checks the shape of the text before the ranges of its numbers, so a
 * caller gets a complete date or none.
 */
#include "common/TimeFormats.h"

#include <cstdio>

namespace TimeFormats {

std::string ProfileStamp(const engine::DateTime& d) {
  return std::to_string(d.year) + "#" + std::to_string(d.month) + "#" + std::to_string(d.day) + "#" +
         std::to_string(d.minute) + "#" + std::to_string(d.second);
}

std::string ProfileStampNow() { return ProfileStamp(engine::WallClock::NowLocal()); }

std::string StoredDate(const engine::DateTime& d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d   %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
  return buf;
}

std::optional<engine::DateTime> ParseStoredDate(const std::string& text) {
  // Exactly 4-2-2, three blanks, 2:2:2.
  if (text.size() != 21) return std::nullopt;
  for (size_t i : {size_t(4), size_t(7)})
    if (text[i] != '-') return std::nullopt;
  if (text.substr(10, 3) != "   " || text[15] != ':' || text[18] != ':') return std::nullopt;
  // Reads len decimal digits at a fixed place: "07" gives 0, then 0 * 10 + 7 = 7. A sign or a
  // blank fails, so no field can be negative and the time fields below need only upper bounds.
  auto num = [&](size_t at, size_t len, int& out) {
    int v = 0;
    for (size_t i = at; i < at + len; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      v = v * 10 + (text[i] - '0');
    }
    out = v;
    return true;
  };
  engine::DateTime d;
  if (!num(0, 4, d.year) || !num(5, 2, d.month) || !num(8, 2, d.day) || !num(13, 2, d.hour) || !num(16, 2, d.minute) ||
      !num(19, 2, d.second))
    return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 || d.second > 59)
    return std::nullopt;
  return d;
}

std::string GeneralDate(const engine::DateTime& d) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d.month, d.day, d.year, d.hour, d.minute, d.second);
  return buf;
}

std::optional<engine::DateTime> ParseGeneralDate(const std::string& text) {
  engine::DateTime d;
  int consumed = 0;
  // %n stores the number of characters read and is not counted in the result, hence six. That
  // number must reach 19: "1/2/2024 3:4:5xxxxx" has the right size and six fields, but stops at
  // 14.
  if (text.size() != 19 ||
      std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &d.month, &d.day, &d.year, &d.hour, &d.minute, &d.second,
                  &consumed) != 6 ||
      consumed != 19)
    return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 || d.second > 59)
    return std::nullopt;
  return d;
}

int64_t UtcMillisNow() { return engine::WallClock::NowUtcMillis(); }
// The division drops the part second: 1999 ms gives 1.
int64_t UtcSecondsNow() { return engine::WallClock::NowUtcMillis() / 1000; }

}  // namespace TimeFormats
