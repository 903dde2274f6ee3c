/*
 * Reads the command line into an Options in one pass from left to right. The first bad argument
 * ends the pass with a message in the caller's error string, and whatever was set before it stays
 * set. When an option is repeated, the later one wins. The list must start with the first option,
 * not the program name, since item 0 is parsed like the rest.
 */
#include "app/Options.h"

#include <cerrno>
#include <cstdlib>

#include "app/HelpText.h"

namespace {
// Takes the text only if the number reaches its end: "12x" stops at the x and fails. On failure
// the output is left alone.
bool parseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // Cleared first because strtoll sets errno on overflow but doesn't reset it on success, so an
  // old error would reject a good number.
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno || *end) return false;
  out = v;
  return true;
}
bool parseFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(s.c_str(), &end);
  if (errno || *end) return false;
  out = v;
  return true;
}
}  // namespace

std::string OptionsHelp() { return std::string(kHelpText); }

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances the loop's index past the value, so it isn't parsed as an option itself. A leading
    // dash is no obstacle, which lets "--frames -5" reach the range check.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--autoplay") {
      o.autoplay = "win";
      // Only these three words are consumed. In "--autoplay --headless" the mode stays "win" and
      // the loop handles the second option next.
      if (i + 1 < args.size() && (args[i + 1] == "human" || args[i + 1] == "win" || args[i + 1] == "lose"))
        o.autoplay = args[++i];
    } else if (a == "--debug-overlay")
      o.debugOverlay = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--frames") {
      if (!value(v)) return false;
      if (!parseInt(v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of frames, not '" + v + "'";
        return false;
      }
    } else if (a == "--fixed-dt") {
      if (!value(v)) return false;
      if (!parseFloat(v, o.fixedDt) || o.fixedDt <= 0.0f || o.fixedDt > 1.0f) {
        error = "--fixed-dt needs seconds between 0 and 1, not '" + v + "'";
        return false;
      }
    } else if (a == "--seed") {
      if (!value(v)) return false;
      long long s = 0;
      // Negatives are refused before the cast below, which would wrap them to huge seeds.
      if (!parseInt(v, s) || s < 0) {
        error = "--seed needs a whole number, not '" + v + "'";
        return false;
      }
      o.seed = (unsigned long long)s;
    } else if (a == "--data") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--store") {
      if (!value(o.storePath)) return false;
    } else if (a == "--clock") {
      if (!value(o.clock)) return false;
    } else if (a == "--lang") {
      if (!value(o.lang)) return false;
    } else if (a == "--log") {
      if (!value(o.logPath)) return false;
    } else if (a == "--dump") {
      if (!value(o.dumpPath)) return false;
    } else if (a == "--script") {
      if (!value(o.scriptPath)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotPath)) return false;
    } else if (a == "--window") {
      if (!value(o.windowSize)) return false;
      auto x = o.windowSize.find('x');
      long long w = 0, h = 0;
      // The missing x is tested first, as the substr calls rely on its position. "540x960" splits
      // into 540 and 960; "540x960x2" fails on "960x2". The numbers only check the text, which is
      // what is kept.
      if (x == std::string::npos || !parseInt(o.windowSize.substr(0, x), w) ||
          !parseInt(o.windowSize.substr(x + 1), h) || w < 64 || h < 64 || w > 16384 || h > 16384) {
        error = "--window needs a size like 540x960, not '" + o.windowSize + "'";
        return false;
      }
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return false;
    }
  }
  return true;
}
