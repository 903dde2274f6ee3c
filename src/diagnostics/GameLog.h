// The game's one way to log: a line with a level, either on the on-screen list "LogUI" (the
// latest eleven lines) or off it. Where a line lands:
//  - on screen, information: the engine log (stderr echo, the --log file, the test sink) and the list;
//  - on screen, a warning or an error: prefixed "[Warning] " or "[Error] ", the --log file and the list;
//  - off screen: the engine log at its level.
#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "platform/Log.h"

class GameLog {
 public:
  using Level = engine::LogLevel;
  enum Screen : bool { OffScreen = false, OnScreen = true };

  // The latest on-screen lines, oldest first, at most 11.
  static inline std::deque<std::string> screenLines;

  static void Write(Level level, std::string_view text, Screen screen = OnScreen);
  static void Info(std::string_view text, Screen screen = OnScreen) { Write(Level::Info, text, screen); }
  static void Warning(std::string_view text, Screen screen = OnScreen) { Write(Level::Warning, text, screen); }
  static void Error(std::string_view text, Screen screen = OnScreen) { Write(Level::Error, text, screen); }

 private:
  // Keeps the line and refreshes the text of "LogUI" when that object exists.
  static void show(std::string text);
};
