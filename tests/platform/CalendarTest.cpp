// The game's own calendar arithmetic, which stands in for the C library's where its time_t is too
// small (the browser's, past 2038): the same dates as the C library where both work, and the known
// dates beyond.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "platform/WallClock.h"

using engine::DateTime;
using engine::WallClock;

namespace {

DateTime libraryUtc(int64_t millis) {
  int64_t s = millis / 1000 - (millis % 1000 < 0);
  std::time_t t = std::time_t(s);
  std::tm tm{};
  gmtime_r(&t, &tm);
  int ms = int(millis - s * 1000);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms, tm.tm_wday};
}

TEST(CalendarTest, AgreesWithTheCLibraryAndRoundTrips) {
  if (sizeof(std::time_t) < 8) GTEST_SKIP() << "the C library's time_t ends in 2038 here";
  // Every 997 hours and 13 ms from 1800 to 2500: all months, leap days and weekdays come up.
  const int64_t from = -5364662400000, to = 16725225600000, step = 997LL * 3600 * 1000 + 13;
  for (int64_t ms = from; ms < to; ms += step) {
    const DateTime ours = WallClock::CalendarOfUtc(ms);
    ASSERT_EQ(ours, libraryUtc(ms)) << ms;
    ASSERT_EQ(WallClock::UtcOfCalendar(ours), ms);
  }
}

TEST(CalendarTest, KnownDates) {
  struct Case {
    int64_t millis;
    DateTime date;
  };
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0, 4}},
      {-1, {1969, 12, 31, 23, 59, 59, 999, 3}},
      // The last second a 32-bit time_t holds, and the one after.
      {2147483647000, {2038, 1, 19, 3, 14, 7, 0, 2}},
      {2147483648000, {2038, 1, 19, 3, 14, 8, 0, 2}},
      {4070908800000, {2099, 1, 1, 0, 0, 0, 0, 4}},
      // 2100 is no leap year, 2400 is.
      {4107542400000, {2100, 3, 1, 0, 0, 0, 0, 1}},
      {13574563200000, {2400, 2, 29, 0, 0, 0, 0, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WallClock::CalendarOfUtc(c.millis), c.date) << c.millis;
    EXPECT_EQ(WallClock::UtcOfCalendar(c.date), c.millis) << c.millis;
  }
  // A day past the month's end is the next month's, as the C library's mktime takes it.
  EXPECT_EQ(WallClock::UtcOfCalendar({2099, 2, 29}), WallClock::UtcOfCalendar({2099, 3, 1}));
  EXPECT_EQ(WallClock::UtcOfCalendar({2099, 13, 1}), WallClock::UtcOfCalendar({2100, 1, 1}));
}

}  // namespace
