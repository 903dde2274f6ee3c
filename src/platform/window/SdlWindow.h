// The desktop window: an SDL window with a GL 3.3 core context (GLES 3.0 when core is not to
// be had), and the event pump that feeds the pointer, the screen size, pause and quit.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/FramePacer.h"

struct SDL_Window;
union SDL_Event;

namespace engine::window {

struct WindowOptions {
  int width = 540;  // portrait, like the phones the game is laid out for
  int height = 960;
  std::string title = "Ringfall";
  bool hidden = false;    // never shown (captures, tests)
  bool headless = false;  // the offscreen video driver: no display server needed; implies hidden
  bool vsync = true;
  bool fullscreen = false;
  bool preferGles = false;  // ask for GLES 3.0 before desktop GL
  bool hostPaced = false;   // the host calls each frame at the display's pace (a browser): Swap never waits
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // A message box the player must close, over the window when one is given; no window needs to
  // be open. False when none can be shown (no display).
  static bool ShowError(const std::string& title, const std::string& text, const Window* over = nullptr);

  bool Open(int width, int height, bool hidden);
  bool Open(const WindowOptions& options);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  // Handles every pending event: pointer (mouse button 1, first finger), keys and game
  // controllers to Input, size to Screen and the resize handler, F11 to full screen, focus to
  // pause, close to quit.
  void PumpEvents();
  // Shows the frame; where the swap does not wait for the display's refresh, waits out the rest
  // of the refresh itself (at 60 Hz when the display does not say).
  void Swap();
  const FramePacer& pacer() const { return pacer_; }
  // Makes this window's context the current one (when more than one window is open).
  bool MakeCurrent();

  void SetSize(int width, int height);
  void SetFullscreen(bool on);
  bool fullscreen() const;
  bool SetVsync(bool on);
  // Pixels of the drawable surface (more than the window's points on high-density screens).
  int pixelWidth() const { return pixelW_; }
  int pixelHeight() const { return pixelH_; }
  bool isGles() const { return gles_; }
  const std::string& lastError() const { return error_; }
  // Hears every change of the drawable size, in pixels (the renderer's target follows it).
  void SetResizeHandler(std::function<void(int, int)> handler) { onResize_ = std::move(handler); }
  SDL_Window* handle() const { return window_; }

  // The window went out of sight (true) or came back: the player is away as without focus.
  void SetAway(bool away);

  // One event as the pump sees it (exposed so tests can feed synthetic events).
  void HandleEvent(const SDL_Event& e);

 private:
  bool createContext(const WindowOptions& o, bool gles);
  void refreshSize();
  void pointerFromWindow(float wx, float wy, float& px, float& py) const;
  // The player left: the pointer lets go and the game pauses.
  void away();
  void openPad(int deviceIndex);
  void closePad(int instanceId);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool hidden_ = false;
  bool hostPaced_ = false;
  bool hiddenAway_ = false;  // paused because the window went out of sight
  bool saidPacing_ = false;
  bool videoInit_ = false;
  int pixelW_ = 0, pixelH_ = 0;
  long long finger_ = -1;  // the finger that drives the pointer, or -1
  bool mouseDown_ = false;
  bool padsInit_ = false;
  std::vector<std::pair<int, void*>> pads_;  // open controllers by joystick instance id
  std::string error_;
  std::function<void(int, int)> onResize_;
  FramePacer pacer_;
};

// A message the player must see before the game goes on (or stops): the desktop's own box,
// which needs no open window.
void ShowAlert(const std::string& title, const std::string& text);

}  // namespace engine::window
