#include "platform/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine::Log {
namespace {
struct State {
  std::mutex mutex;
  std::ofstream transcript;
  Sink sink;
  bool echo = true;
};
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
}  // namespace

void Write(LogLevel level, std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), int(text.size()), text.data());
  if (s.transcript.is_open()) {
    s.transcript << levelName(level) << ": " << text << '\n';
    s.transcript.flush();
  }
  if (s.sink) s.sink(level, text);
}

bool OpenTranscript(const std::string& path) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.transcript.is_open()) s.transcript.close();
  if (path.empty()) return true;
  s.transcript.open(path, std::ios::out | std::ios::trunc);
  return s.transcript.is_open();
}

void Transcript(std::string_view text) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.transcript.is_open()) {
    s.transcript << "game: " << text << '\n';
    s.transcript.flush();
  }
}

void SetSink(Sink sink) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
}

void SetEcho(bool on) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  s.echo = on;
}
}  // namespace engine::Log
