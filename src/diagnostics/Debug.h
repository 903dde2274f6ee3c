// The game's logger: mirrors the latest messages onto the on-screen list "LogUI".
#pragma once
#include <deque>
#include <string>

class Debug {
 public:
  // The latest messages, oldest first, at most 11.
  static inline std::deque<std::string> _logList;

  // Engine log at information level, then the on-screen list.
  static void Log(const std::string& text);
  // On-screen list only, prefixed "[Warning] ".
  static void LogWarning(const std::string& text);
  // On-screen list only, prefixed "[Error] ".
  static void LogError(const std::string& text);
  // Keeps the message and refreshes the text of "LogUI" when that object exists.
  static void LogOutput(const std::string& text);

 private:
  static void keep(const std::string& text);
};
