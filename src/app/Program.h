// The ringfall program: set-up from the options, the frame loop, and the exit steps.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The program in three steps, so that a host which owns the loop (the browser, which calls back
// once a frame) runs the same frames as the desktop's loop: Start, Step until it says stop, Finish.
class Program {
 public:
  Program();
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // The host calls Step at the display's pace (the browser's frame callback): set before Start.
  void HostPacesFrames() { hostPaced_ = true; }
  // Sets up from the options; an exit code when the program ends there (help, bad options, files,
  // data or a save in use), else nothing and the loop may run.
  std::optional<int> Start(const std::vector<std::string>& args);
  // One frame: input, the script and the bot, the engine's frame. False once the run is over.
  bool Step();
  // Whether the caller must keep the frames to the display's pace itself (played with no window).
  bool paced() const;
  // Follows this script from the next frame on, in place of any other; "" when it loaded, else the
  // problem (the page's hook for tests).
  std::string RunScript(const std::string& text);
  // Where the shown object of that name (as the script's tap names it) lies on the screen, in
  // pixels from the top-left corner, as "[x, y, width, height]"; "null" when it is not shown.
  std::string RectOf(const std::string& name) const;
  // The page went out of sight or came back, between frames: paused at once, as losing focus does.
  void SetAway(bool away);
  // The exit steps (last picture, quit, dump, shut-down); the process exit code.
  int Finish();
  // The state dump's text as it stands; "" before Start.
  std::string Dump() const;

 private:
  struct Run;
  bool picture(const std::string& path);
  std::unique_ptr<Run> run_;
  bool hostPaced_ = false;
};

// Runs the program to its end; returns the process exit code (2 for bad options, files, data or
// scripts).
int RunProgram(const std::vector<std::string>& args);
