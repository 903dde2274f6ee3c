/*
 * Sends log lines to stderr, an optional transcript file and an optional callback, all kept in one
 * process-wide state behind one mutex. Each public call locks that mutex for its whole run, so
 * lines from different threads don't mix in the transcript. A plain transcript starts empty and
 * grows freely, while a rotating one is appended to and swapped out by writeLine before a line
 * would take it past the limit.
 */
#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace engine::Log {
namespace {
struct State {
  std::mutex mutex;
  std::ofstream transcript;
  // Rotation: 0 for a plain transcript.
  std::string path;
  std::string header;
  size_t limit = 0;
  // Seeded by openPrivate and then counted by writeLine, so no line has to ask the file system for
  // the size.
  size_t size = 0;
  Sink sink;
  bool echo = true;
};
// Built on first use, so code that logs during static initialisation finds it ready.
State& state() {
  static State s;
  return s;
}
const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}
// Opens the transcript file for appending, 0600; its size so far goes to s.size.
bool openPrivate(State& s) {
  int fd = ::open(s.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // A log may tell where the player was and when: for its owner only, whatever made it first.
  ::fchmod(fd, 0600);
  struct stat st {};
  s.size = ::fstat(fd, &st) == 0 ? size_t(st.st_size) : 0;
  ::close(fd);
  // The stream cannot set a file mode, so it opens the file by name only after the descriptor has
  // created it as 0600.
  s.transcript.open(s.path, std::ios::out | std::ios::app);
  return s.transcript.is_open();
}

// One line: level (or other prefix), separator, text.
void writeLine(State& s, std::string_view prefix, std::string_view separator, std::string_view text) {
  const size_t bytes = prefix.size() + separator.size() + text.size() + 1;
  // An empty file takes a line of any length, since rotating would gain nothing. With a limit of
  // 100 and 90 bytes written, "info: " plus ten characters is 17 bytes with its newline, and 107
  // rotates first.
  if (s.limit && s.size > 0 && s.size + bytes > s.limit) {
    s.transcript.close();
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    if (!openPrivate(s)) return;
    if (!s.header.empty()) {
      s.transcript << s.header << '\n';
      s.size += s.header.size() + 1;
    }
  }
  s.transcript << prefix << separator << text << '\n';
  s.transcript.flush();
  s.size += bytes;
}
}  // namespace

void Write(LogLevel level, std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
  if (s.transcript.is_open()) writeLine(s, levelName(level), ": ", text);
  // Runs with the mutex held, so a sink must not call back into Log: the mutex is not recursive.
  if (s.sink) s.sink(level, text);
}

bool OpenTranscript(const std::string& path, const std::string& header) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.transcript.is_open()) s.transcript.close();
  // Cleared before the header is written, so a limit left from a rotating transcript cannot rotate
  // this file.
  s.limit = 0;
  if (path.empty()) return true;
  s.transcript.open(path, std::ios::out | std::ios::trunc);
  if (s.transcript.is_open() && !header.empty()) writeLine(s, "", "", header);
  return s.transcript.is_open();
}

bool OpenRotatingTranscript(const std::string& path, const std::string& header, size_t limitBytes) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.transcript.is_open()) s.transcript.close();
  s.path = path;
  s.header = header;
  s.limit = limitBytes;
  if (!openPrivate(s)) {
    s.limit = 0;
    return false;
  }
  if (!header.empty()) writeLine(s, "", "", header);
  return true;
}

void Transcript(std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.transcript.is_open()) writeLine(s, "game", ": ", text);
}

void SetSink(Sink sink) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  // Waits for a Write in progress, so the old sink is not called once this returns.
  s.sink = std::move(sink);
}

void SetEcho(bool on) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}
}  // namespace engine::Log
