// The three time formats the game stores and reports.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/WallClock.h"

namespace TimeFormats {
// Profile stamp: local year#month#day#minute#second, no leading zeros, no hour ("2024#3#7#5#9").
std::string ProfileStamp(const engine::DateTime& local);
std::string ProfileStampNow();
// Stored dates: "yyyy-MM-dd   HH:mm:ss" with three blanks.
std::string StoredDate(const engine::DateTime& local);
// Reads a stored date back; empty for anything that does not match the pattern exactly.
std::optional<engine::DateTime> ParseStoredDate(const std::string& text);
// The general date-time text of the invariant culture, "MM/dd/yyyy HH:mm:ss", and back (empty
// for anything else).
std::string GeneralDate(const engine::DateTime& local);
std::optional<engine::DateTime> ParseGeneralDate(const std::string& text);
// UTC milliseconds (or seconds) since 1970 from the wall clock.
int64_t UtcMillisNow();
int64_t UtcSecondsNow();
}  // namespace TimeFormats
