#include "platform/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/Engine.h"
#include "platform/Time.h"

namespace engine {
namespace {
WallClockState& state() { return Engine::Running().wallClock(); }

int64_t systemNow() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

DateTime fromTm(const std::tm& t, int ms) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, ms, t.tm_wday};
}

// The remainder takes the sign of the dividend, so -1 gives -1 and is lifted to 999.
int msPart(int64_t utcMillis) {
  int64_t ms = utcMillis % 1000;
  return int(ms < 0 ? ms + 1000 : ms);
}

int64_t secondsOf(int64_t utcMillis) {
  int64_t s = utcMillis / 1000;
  if (utcMillis % 1000 < 0) --s;
  return s;
}

// The C library's calendar needs its time_t, which is 32 bits in the browser's: past 2038 (or
// before 1902) the dates come from these, with the local offset of the nearest date it has.
bool fitsTimeT(int64_t s) { return int64_t(std::time_t(s)) == s; }

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar; the day may run past the month.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  y += floorDiv(m - 1, 12);
  m -= 12 * floorDiv(m - 1, 12);
  y -= m <= 2;
  const int64_t era = floorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + (d - 1);
}

DateTime civilFromSeconds(int64_t s, int ms) {
  const int64_t days = floorDiv(s, 86400);
  const int64_t rem = s - days * 86400;
  const int64_t z = days + 719468;
  const int64_t era = floorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int day = int(doy - (153 * mp + 2) / 5 + 1);
  const int month = int(mp < 10 ? mp + 3 : mp - 9);
  const int year = int(yoe + era * 400 + (month <= 2));
  const int wday = int(days - 7 * floorDiv(days + 4, 7) + 4);  // 1970-01-01 was a Thursday
  return {year, month, day, int(rem / 3600), int(rem / 60 % 60), int(rem % 60), ms, wday};
}

int64_t secondsOfCivil(const std::tm& t) {
  return daysFromCivil(int64_t(t.tm_year) + 1900, t.tm_mon + 1, t.tm_mday) * 86400 + t.tm_hour * 3600 + t.tm_min * 60 +
         t.tm_sec;
}

// Local time minus UTC at `s`, or at the nearest second the C library can take.
int64_t localOffsetNear(int64_t s) {
  // A day inside the range, so that the local date is inside it too.
  constexpr int64_t kDay = 86400;
  const int64_t lo = int64_t(std::numeric_limits<std::time_t>::min()) + kDay;
  const int64_t hi = int64_t(std::numeric_limits<std::time_t>::max()) - kDay;
  const std::time_t near = std::time_t(std::clamp(s, lo, hi));
  std::tm t{};
  localtime_r(&near, &t);
  return secondsOfCivil(t) - int64_t(near);
}
}  // namespace

int64_t WallClock::NowUtcMillis() {
  WallClockState& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.set) return systemNow() + s.offset;
  double elapsed = Time::realtimeSinceStartup() - s.baseReal;
  return s.baseUtc + int64_t(elapsed * 1000.0) + s.offset;
}

DateTime WallClock::NowLocal() { return ToLocal(NowUtcMillis()); }
DateTime WallClock::NowUtc() { return ToUtc(NowUtcMillis()); }

DateTime WallClock::ToLocal(int64_t utcMillis) {
  const int64_t seconds = secondsOf(utcMillis);
  if (!fitsTimeT(seconds)) return civilFromSeconds(seconds + localOffsetNear(seconds), msPart(utcMillis));
  std::time_t s = std::time_t(seconds);
  std::tm t{};
  localtime_r(&s, &t);
  return fromTm(t, msPart(utcMillis));
}

DateTime WallClock::ToUtc(int64_t utcMillis) {
  const int64_t seconds = secondsOf(utcMillis);
  if (!fitsTimeT(seconds)) return civilFromSeconds(seconds, msPart(utcMillis));
  std::time_t s = std::time_t(seconds);
  std::tm t{};
  gmtime_r(&s, &t);
  return fromTm(t, msPart(utcMillis));
}

int64_t WallClock::FromLocal(const DateTime& d) {
  std::tm t{};
  t.tm_year = d.year - 1900;
  t.tm_mon = d.month - 1;
  t.tm_mday = d.day;
  t.tm_hour = d.hour;
  t.tm_min = d.minute;
  t.tm_sec = d.second;
  t.tm_isdst = -1;
  // Read as UTC first: a date the C library cannot take is placed by the offset nearest to it.
  const int64_t asUtc = secondsOfCivil(t);
  if (!fitsTimeT(asUtc - 2 * 86400) || !fitsTimeT(asUtc + 2 * 86400))
    return (asUtc - localOffsetNear(asUtc)) * 1000 + d.millisecond;
  return int64_t(std::mktime(&t)) * 1000 + d.millisecond;
}

DateTime WallClock::CalendarOfUtc(int64_t utcMillis) {
  return civilFromSeconds(secondsOf(utcMillis), msPart(utcMillis));
}

int64_t WallClock::UtcOfCalendar(const DateTime& d) {
  return (daysFromCivil(d.year, d.month, d.day) * 86400 + int64_t(d.hour) * 3600 + int64_t(d.minute) * 60 + d.second) *
             1000 +
         d.millisecond;
}

bool WallClock::ParseIso(const std::string& iso, DateTime& out) {
  DateTime d;
  char sep = 0;
  int n = 0;
  int consumed = 0;
  n = std::sscanf(iso.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &d.year, &d.month, &d.day, &sep, &d.hour, &d.minute,
                  &consumed);
  if (n != 6 || (sep != 'T' && sep != ' ')) return false;
  std::string rest = iso.substr(size_t(consumed));
  if (!rest.empty()) {
    int c2 = 0;
    if (std::sscanf(rest.c_str(), ":%2d%n", &d.second, &c2) != 1 || size_t(c2) != rest.size()) return false;
  }
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 || d.second > 60 ||
      d.hour < 0 || d.minute < 0 || d.second < 0)
    return false;
  out = d;
  return true;
}

bool WallClock::SetLocal(const std::string& iso) {
  DateTime d;
  if (!ParseIso(iso, d)) return false;
  SetUtcMillis(FromLocal(d));
  return true;
}

void WallClock::SetUtcMillis(int64_t utcMillis) {
  WallClockState& s = state();
  std::lock_guard lock(s.mutex);
  s.set = true;
  s.baseUtc = utcMillis;
  s.baseReal = Time::realtimeSinceStartup();
  s.offset = 0;
}

void WallClock::Advance(double seconds) {
  // Held within some thirty thousand years either way, so the sum stays a calendar date and an int64.
  constexpr double kMostMillis = 1e15;
  WallClockState& s = state();
  std::lock_guard lock(s.mutex);
  if (std::isnan(seconds)) return;
  const int64_t step = int64_t(std::clamp(seconds * 1000.0, -2 * kMostMillis, 2 * kMostMillis));
  s.offset = std::clamp<int64_t>(s.offset + step, int64_t(-kMostMillis), int64_t(kMostMillis));
}

}  // namespace engine
