// The ringfall program's command-line options.
#pragma once
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool headless = false;
  long long frames = -1;  // -1: until quit
  float fixedDt = 0.0f;   // 0: real frame time
  std::string dataDir;
  std::string storePath;
  std::optional<unsigned long long> seed;
  std::string clock;  // ISO 8601 local time
  std::string lang;
  std::string logPath;
  std::string dumpPath;
  std::string scriptPath;
  std::string screenshotPath;
  std::string windowSize;  // "WxH"
  std::string autoplay;    // "": no bot; "win", "lose" or "human"
  bool debugOverlay = false;
  bool help = false;
  bool version = false;
};

// Parses argv; on a problem returns false with a message naming it.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
// The --help text.
std::string OptionsHelp();
