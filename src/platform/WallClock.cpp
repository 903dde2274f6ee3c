#include "platform/WallClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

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

int msPart(int64_t utcMillis) {
  int64_t ms = utcMillis % 1000;
  return int(ms < 0 ? ms + 1000 : ms);
}

std::time_t secondsOf(int64_t utcMillis) {
  int64_t s = utcMillis / 1000;
  if (utcMillis % 1000 < 0) --s;
  return std::time_t(s);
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
  std::time_t s = secondsOf(utcMillis);
  std::tm t{};
  localtime_r(&s, &t);
  return fromTm(t, msPart(utcMillis));
}

DateTime WallClock::ToUtc(int64_t utcMillis) {
  std::time_t s = secondsOf(utcMillis);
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
  return int64_t(std::mktime(&t)) * 1000 + d.millisecond;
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
