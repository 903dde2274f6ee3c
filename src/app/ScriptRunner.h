// Follows an automation script: one command a line, run before the frame they fall on.
//   wait N | wait-seconds S | wait-for NAME [N] | press X Y | move X Y | release X Y | key NAME [down|up] |
//   pad BUTTON|AXIS VALUE | tap NAME | clock +S | dump FILE | screenshot FILE | quit, plus the commands
//   other modules register; '#' starts a comment. Pointer, key and pad commands feed the input as
//   the window's events do.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class ScriptRunner {
 public:
  struct Command {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
    std::string rest;  // everything after the verb, trimmed (names with spaces)
  };
  // A registered command: checks its arguments at load (returns "" when fine, else the problem)
  // and runs them (returns "" when fine, else an error that stops the run).
  struct Extension {
    std::function<std::string(const Command&)> check;
    std::function<std::string(const Command&)> run;
    // Only for a command that waits: asked before each frame after `run` until it returns false;
    // an error it sets stops the run.
    std::function<bool(const Command&, std::string& error)> pending;
  };
  // A later registration of the same verb replaces the earlier one.
  void Register(const std::string& verb, Extension ext);

  // Reads and checks a whole script; false with a message naming the line on any problem.
  bool Load(const std::string& path, std::string& error);
  bool LoadText(const std::string& text, std::string& error);
  // Runs the commands due before this frame; false with an error when a command fails.
  bool Step(std::string& error);
  bool finished() const {
    return next_ >= commands_.size() && waitFrames_ <= 0 && waitUntil_ < 0 && waitFor_.empty() && !waitingOn_;
  }
  static constexpr long long kWaitForFrames = 3600;  // a minute of frames, unless the script says
  bool quitRequested() const { return quit_; }

  // The first shown object of that name, or a path "name/child/…" below it (what tap and
  // wait-for look for); null when there is none.
  static engine::GameObject* ShownNamed(const std::string& path);

  // True when the script takes screenshots (the program then draws offscreen).
  bool wantsScreenshots() const;
  // Writes the state dump and the screenshot; set by the program. Without one, "dump" or
  // "screenshot" fails.
  std::function<bool(const std::string&)> dumpHook;
  std::function<bool(const std::string&)> screenshotHook;

 private:
  std::map<std::string, Extension> extensions_;
  std::vector<Command> commands_;
  size_t next_ = 0;
  long long waitFrames_ = 0;
  double waitUntil_ = -1.0;
  std::string waitFor_;  // a shown object the script waits for
  long long waitForLeft_ = 0;
  int waitForLine_ = 0;
  const Command* waitingOn_ = nullptr;  // a registered command that waits
  bool quit_ = false;
};
