// The wall clock (local and UTC) behind one interface that tests and scripts can set and move.
// It runs with the frame loop's real time, so a fixed frame time makes runs repeat.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

namespace engine {

struct DateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  int dayOfWeek = 4;  // 0 Sunday … 6 Saturday
  bool operator==(const DateTime&) const = default;
};

// One engine's wall clock: the system clock, or a time it was set to and runs on from. WallClock
// reads and sets the running engine's; any thread may read it.
struct WallClockState {
  std::mutex mutex;
  bool set = false;
  int64_t baseUtc = 0;    // the clock's value when it was set
  double baseReal = 0.0;  // the loop's real time then
  int64_t offset = 0;     // moves added since
};

class WallClock {
 public:
  // Milliseconds since 1970-01-01 UTC, now.
  static int64_t NowUtcMillis();
  static DateTime NowLocal();
  static DateTime NowUtc();
  // Starts the clock at a local time; false (and unchanged) for a text that is not ISO 8601
  // "YYYY-MM-DDTHH:MM[:SS]" (a space may stand for the T).
  static bool SetLocal(const std::string& iso);
  static void SetUtcMillis(int64_t utcMillis);
  // Moves the clock by the given seconds (may be negative).
  static void Advance(double seconds);

  // Conversions between UTC milliseconds and local calendar time.
  static DateTime ToLocal(int64_t utcMillis);
  static DateTime ToUtc(int64_t utcMillis);
  static int64_t FromLocal(const DateTime& local);
  static bool ParseIso(const std::string& iso, DateTime& out);
  // The same in UTC by the game's own calendar arithmetic, for any year: what the conversions use
  // where the C library's time_t cannot hold the date (32 bits in the browser's, past 2038).
  static DateTime CalendarOfUtc(int64_t utcMillis);
  static int64_t UtcOfCalendar(const DateTime& utc);
};

}  // namespace engine
