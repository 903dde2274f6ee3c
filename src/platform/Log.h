// The engine log: one function with levels and a redirectable sink, safe from any thread.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
// Writes one line at the given level to every sink (stderr unless muted, the transcript, the hook).
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

// Copies every line (engine log and game lines passed to Transcript) into a file, after a first
// line `header` when one is given; empty path closes it.
bool OpenTranscript(const std::string& path, const std::string& header = "");
// A transcript a player keeps across runs: appended to, private to its owner (0600), begun with
// `header`, and rotated whenever it would pass `limitBytes`: the full file becomes path + ".1"
// (replacing the one before) and a fresh one begins, with the header again.
bool OpenRotatingTranscript(const std::string& path, const std::string& header, size_t limitBytes);
// Adds a line to the transcript only (the game's on-screen-only messages go here).
void Transcript(std::string_view text);
// Replaces the extra sink; tests capture lines with it. Pass {} to remove.
using Sink = std::function<void(LogLevel, std::string_view)>;
void SetSink(Sink sink);
// Turns stderr echo on or off (off keeps test output quiet).
void SetEcho(bool on);
}  // namespace Log

}  // namespace engine
