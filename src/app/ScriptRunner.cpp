/*
 * Turns a script's text into a list of commands and carries them out frame by frame. Loading
 * checks every command's arguments, so a mistake in the last line is reported before the first one
 * runs; verbs that are not built in go to the registered extensions, which must therefore be in
 * place before a load. Step then runs commands one after another within a frame until one has to
 * wait, and later calls first settle that wait before they go on. Problems come back as text with
 * the script's line number.
 */
#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/Widgets.h"
#include "platform/World.h"

// Only the first slash splits the path: "Menu/Panel/Play" finds "Menu" in the world, then asks it
// for the child "Panel/Play". An object that exists but is inactive, itself or through a parent,
// counts as not shown.
engine::GameObject* ScriptRunner::ShownNamed(const std::string& path) {
  const size_t slash = path.find('/');
  engine::GameObject* g = engine::World::Current().Find(path.substr(0, slash));
  if (g && slash != std::string::npos) g = g->FindChild(path.substr(slash + 1));
  return g && g->activeInHierarchy() ? g : nullptr;
}

namespace {
engine::GameObject* shownNamed(const std::string& path) { return ScriptRunner::ShownNamed(path); }

// A finite number: "inf", "nan" and texts past the double range are refused.
bool number(const std::string& s, double& out) {
  // strtod reads nothing from an empty text and stops at its end, which the test below would take
  // for a valid 0.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole text must be used up: "12px" stops at the p and is refused.
  return *end == 0 && std::isfinite(out);
}

// Limits that keep counts and clock moves inside the integers they become.
constexpr double kMostFrames = 1e12;        // some five centuries of frames
constexpr double kMostClockSeconds = 1e10;  // some three centuries
constexpr double kMostPixels = 1e6;

// Both bounds are included. "1e3" passes as 1000, while "2.5" fails the floor test.
bool wholeFrames(const std::string& s, double least) {
  double x = 0;
  return number(s, x) && x >= least && x <= kMostFrames && x == std::floor(x);
}

// The carriage return is cut too, since getline leaves it on lines that end in CR LF.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// "key NAME [down|up]": the name may have spaces ("Keypad Enter"); without the last word, a press
// and a release.
struct KeyCommand {
  // An empty action means both a press and a release.
  std::string name, action;
};
KeyCommand keyCommand(const ScriptRunner::Command& c) {
  KeyCommand k;
  std::vector<std::string> words = c.args;
  // A single word is the key's name even if it reads "down" or "up".
  if (words.size() > 1 && (words.back() == "down" || words.back() == "up")) {
    k.action = words.back();
    words.pop_back();
  }
  for (const std::string& w : words) k.name += (k.name.empty() ? "" : " ") + w;
  return k;
}

// Returns "" for a good command, "?" for a verb that is not built in, and otherwise the problem.
std::string checkBuiltin(const ScriptRunner::Command& c) {
  double x = 0, y = 0;
  if (c.verb == "wait") {
    if (c.args.size() != 1 || !wholeFrames(c.args[0], 0))
      return "wait needs a whole number of frames, at most " + std::to_string((long long)kMostFrames);
  } else if (c.verb == "wait-seconds") {
    if (c.args.size() != 1 || !number(c.args[0], x) || x < 0) return "wait-seconds needs a number of seconds";
  } else if (c.verb == "press" || c.verb == "move" || c.verb == "release") {
    if (c.args.size() != 2 || !number(c.args[0], x) || !number(c.args[1], y) || std::fabs(x) > kMostPixels ||
        std::fabs(y) > kMostPixels)
      return c.verb + " needs X and Y in pixels";
  } else if (c.verb == "tap") {
    // Only the presence of a name is checked; the object itself may not exist until the script
    // gets there.
    if (c.rest.empty()) return "tap needs the name of a scene object";
  } else if (c.verb == "key") {
    if (c.args.empty() || engine::Input::KeyFromName(keyCommand(c).name) == 0)
      return "key needs an SDL key name (Left, Right, A, D, Space, Return, Escape …) and, optionally, down or up";
  } else if (c.verb == "pad") {
    if (c.args.size() != 2 || !number(c.args[1], x)) return "pad needs a button or an axis and a value";
    // Buttons are tried before axes, in the same order as in Step, so a name means the same in
    // both places.
    if (engine::Input::PadButtonFromName(c.args[0]) >= 0) {
      if (x != 0 && x != 1) return "pad " + c.args[0] + " needs 1 (down) or 0 (up)";
    } else if (engine::Input::PadAxisFromName(c.args[0]) >= 0) {
      if (x < -1 || x > 1) return "pad " + c.args[0] + " needs a value from -1 to 1";
    } else {
      return "pad needs an SDL controller button (a, b, start, dpleft …) or axis (leftx …), not '" + c.args[0] + "'";
    }
  } else if (c.verb == "wait-for") {
    if (c.args.empty() || c.args.size() > 2 || (c.args.size() == 2 && !wholeFrames(c.args[1], 1)))
      return "wait-for needs the name of a scene object and, optionally, the most frames to wait (at most " +
             std::to_string((long long)kMostFrames) + ")";
  } else if (c.verb == "clock") {
    // The sign is compulsory, which marks the number as a move from the present time. Words split
    // by the stream are never empty, so the first character can be read.
    if (c.args.size() != 1 || (c.args[0][0] != '+' && c.args[0][0] != '-') || !number(c.args[0], x) ||
        std::fabs(x) > kMostClockSeconds)
      return "clock needs a signed number of seconds, like +86400, of at most " +
             std::to_string((long long)kMostClockSeconds);
  } else if (c.verb == "dump" || c.verb == "screenshot") {
    if (c.rest.empty()) return c.verb + " needs a file name";
  } else if (c.verb == "quit") {
    if (!c.args.empty()) return "quit takes no arguments";
  } else {
    return "?";
  }
  return "";
}
}  // namespace

// Registering a verb again replaces its extension. Built-in verbs are matched first, so an
// extension cannot take one over.
void ScriptRunner::Register(const std::string& verb, Extension ext) { extensions_[verb] = std::move(ext); }

bool ScriptRunner::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the script '" + path + "'";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return LoadText(ss.str(), error);
}

bool ScriptRunner::LoadText(const std::string& text, std::string& error) {
  commands_.clear();
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    // A # starts a comment anywhere in a line, so names and paths in a script cannot contain one.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw = raw.substr(0, hash);
    std::string line = trim(raw);
    if (line.empty()) continue;
    Command c;
    c.line = lineNo;
    std::istringstream words(line);
    words >> c.verb;
    for (std::string w; words >> w;) c.args.push_back(w);
    // The rest keeps the spaces inside it: "tap Main Menu" has the arguments "Main" and "Menu" but
    // the rest "Main Menu".
    c.rest = trim(line.substr(c.verb.size()));
    std::string problem = checkBuiltin(c);
    if (problem == "?") {
      auto it = extensions_.find(c.verb);
      // An extension without a check accepts whatever arguments it is given.
      problem =
          it == extensions_.end() ? "unknown command '" + c.verb + "'" : (it->second.check ? it->second.check(c) : "");
    }
    if (!problem.empty()) {
      error = "script line " + std::to_string(lineNo) + ": " + problem;
      return false;
    }
    commands_.push_back(std::move(c));
  }
  // A script loaded after another starts with nothing waiting.
  next_ = 0;
  waitFrames_ = 0;
  waitUntil_ = -1.0;
  waitFor_.clear();
  waitingOn_ = nullptr;
  return true;
}

bool ScriptRunner::wantsScreenshots() const {
  for (const auto& c : commands_)
    if (c.verb == "screenshot") return true;
  return false;
}

// True means carry on with the frame, also when the script is waiting or has ended; false means an
// error was set.
bool ScriptRunner::Step(std::string& error) {
  if (!waitFor_.empty()) {
    if (!shownNamed(waitFor_)) {
      // The object is looked for before the count drops, so with a limit of 3 it may still appear
      // by the third call after the command.
      if (--waitForLeft_ > 0) return true;
      error = "script line " + std::to_string(waitForLine_) + ": wait-for " + waitFor_ + ": not shown in time";
      return false;
    }
    waitFor_.clear();
  }
  if (waitingOn_) {
    std::string problem;
    const bool more = extensions_[waitingOn_->verb].pending(*waitingOn_, problem);
    // A problem ends the wait even if the extension also says there is more to come.
    if (!problem.empty()) {
      error = "script line " + std::to_string(waitingOn_->line) + ": " + problem;
      waitingOn_ = nullptr;
      return false;
    }
    if (more) return true;
    waitingOn_ = nullptr;
  }
  // After "wait 3" the next two calls count down to 2 and 1 and return; the third reaches 0 and
  // runs the next command.
  if (waitFrames_ > 0 && --waitFrames_ > 0) return true;
  if (waitUntil_ >= 0) {
    // The small margin keeps rounding in the summed frame times from costing an extra frame.
    if (engine::Time::time + 1e-9 < waitUntil_) return true;
    waitUntil_ = -1.0;
  }
  while (next_ < commands_.size() && !quit_) {
    const Command& c = commands_[next_++];
    auto fail = [&](const std::string& what) {
      error = "script line " + std::to_string(c.line) + ": " + what;
      return false;
    };
    // Read for every verb, though a name just gives 0 here; only verbs whose check demanded
    // numbers use them.
    double x = c.args.size() > 0 ? std::strtod(c.args[0].c_str(), nullptr) : 0;
    double y = c.args.size() > 1 ? std::strtod(c.args[1].c_str(), nullptr) : 0;
    if (c.verb == "wait-for") {
      // Already shown: the script goes on in the same frame. The name is one word here, as a
      // second one is the limit.
      if (shownNamed(c.args[0])) continue;
      waitFor_ = c.args[0];
      waitForLeft_ = c.args.size() > 1 ? (long long)y : kWaitForFrames;
      waitForLine_ = c.line;
      return true;
    }
    if (c.verb == "wait") {
      waitFrames_ = (long long)x;
      if (waitFrames_ > 0) return true;
    } else if (c.verb == "wait-seconds") {
      waitUntil_ = engine::Time::time + x;
      if (x > 0) return true;
      waitUntil_ = -1;
    } else if (c.verb == "press") {
      engine::Input::Press(float(x), float(y));
    } else if (c.verb == "move") {
      engine::Input::Move(float(x), float(y));
    } else if (c.verb == "release") {
      engine::Input::Release(float(x), float(y));
    } else if (c.verb == "key") {
      const KeyCommand k = keyCommand(c);
      const int key = engine::Input::KeyFromName(k.name);
      // With no action both calls happen, so the key goes down and up within one frame.
      if (k.action != "up") engine::Input::KeyDown(key);
      if (k.action != "down") engine::Input::KeyUp(key);
    } else if (c.verb == "pad") {
      const double v = std::strtod(c.args[1].c_str(), nullptr);
      if (int b = engine::Input::PadButtonFromName(c.args[0]); b >= 0)
        engine::Input::PadButton(b, v != 0);
      else
        engine::Input::PadAxis(engine::Input::PadAxisFromName(c.args[0]), float(v));
    } else if (c.verb == "tap") {
      engine::GameObject* g = shownNamed(c.rest);
      auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
      // The button must sit on the named object itself. It is clicked directly, without pointer
      // input.
      if (!b || !b->enabled() || !b->interactable) return fail("tap " + c.rest + ": no shown button of that name");
      b->Click();
    } else if (c.verb == "clock") {
      engine::WallClock::Advance(x);
    } else if (c.verb == "dump") {
      // A hook that was never set fails the command just as a failed write does.
      if (!dumpHook || !dumpHook(c.rest)) return fail("dump: cannot write '" + c.rest + "'");
    } else if (c.verb == "screenshot") {
      if (!screenshotHook || !screenshotHook(c.rest)) return fail("screenshot: cannot write '" + c.rest + "'");
    } else if (c.verb == "quit") {
      // Ends the loop, so later commands do not run.
      quit_ = true;
    } else {
      auto it = extensions_.find(c.verb);
      if (it == extensions_.end() || !it->second.run) return fail("unknown command '" + c.verb + "'");
      std::string problem = it->second.run(c);
      if (!problem.empty()) return fail(problem);
      if (it->second.pending) {
        // Asked at once after the run, so a command that is already over costs no frame.
        if (it->second.pending(c, problem)) {
          waitingOn_ = &c;
          return true;
        }
        if (!problem.empty()) return fail(problem);
      }
    }
  }
  return true;
}
