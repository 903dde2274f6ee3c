/*
 * Opens an SDL window with a GL context, turns its events into calls on Input, Engine and
 * Application, and paces the loop where the swap does not wait. After Open, a loop calls
 * PumpEvents, which hands each queued event to HandleEvent, and Swap to show the frame. The pixel
 * size kept by refreshSize also scales pointer positions, so it must follow each change of the
 * window. Mouse and touch share one pointer: finger_ and mouseDown_ record which of them holds it.
 */
#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/Application.h"
#include "platform/Cores.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"

namespace engine::window {

// Blocks until the box is dismissed. Without `over` the box has no parent, so it can also report
// that a window failed to open.
bool Window::ShowError(const std::string& title, const std::string& text, const Window* over) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), over ? over->handle() : nullptr) ==
         0;
}

Window::~Window() { Close(); }

bool Window::Open(int width, int height, bool hidden) {
  WindowOptions o;
  o.width = width;
  o.height = height;
  o.hidden = hidden;
  return Open(o);
}

// Makes window and context as a pair: when the context fails the window is destroyed too, because
// the GL attributes are fixed as the window is created and another profile needs a new one.
bool Window::createContext(const WindowOptions& o, bool gles) {
  // Clears what an earlier attempt with the other profile has set.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Depth and stencil let a software rasteriser draw straight into the window, sparing a copy.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden || o.headless) flags |= SDL_WINDOW_HIDDEN;
  hidden_ = o.hidden || o.headless;
  hostPaced_ = o.hostPaced;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    error_ = std::string("window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string(gles ? "GLES 3.0" : "GL 3.3 core") + " context: " + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  gles_ = gles;
  return true;
}

// Leaves either a complete window or none, with the reason in error_. An open window is kept as it
// is and the new options are ignored.
bool Window::Open(const WindowOptions& o) {
  if (window_) return true;
  error_.clear();
  // The software rasteriser starts a thread per core of the machine, even when the process may
  // use only some of them; more threads than cores only take turns. Told otherwise, it obeys.
  if (!std::getenv("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", std::to_string(UsableCores()).c_str(), 0);
  if (o.headless) {
    // The choice of driver only counts before video starts; restart it if something else began it.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentVideoDriver() &&
        std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") != 0)
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // Override priority makes this win over a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("video: ") + SDL_GetError();
    return false;
  }
  // SDL counts the starts of each subsystem; this flag notes that one quit is owed, so Close does
  // not take away a start made elsewhere.
  videoInit_ = true;

  bool ok = createContext(o, o.preferGles);
  if (!ok) {
    // The second attempt overwrites error_, so the first reason is saved and both are reported,
    // joined by "; ".
    std::string first = error_;
    ok = createContext(o, !o.preferGles);
    if (!ok) error_ = first + "; " + error_;
  }
  if (!ok) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // Pads come as device events, those already plugged in too; headless runs have none.
  if (!o.headless) {
    // A failure here is only logged: the window works on without controllers.
    padsInit_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsInit_) Log::Warning(std::string("game controllers: ") + SDL_GetError());
  }
  SetVsync(o.vsync);
  refreshSize();
  Log::Info(std::string("window: ") + SDL_GetCurrentVideoDriver() + " driver, " + std::to_string(pixelW_) + "x" +
            std::to_string(pixelH_) + (gles_ ? ", GLES" : ", GL core"));
  return true;
}

// Can be called repeatedly, and runs from the destructor too, as each handle and flag is cleared
// once released. The order matters: pads before their subsystem, the context before its window,
// and video last.
void Window::Close() {
  // Without a word to Input: the engine may be gone already.
  for (const auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  pads_.clear();
  if (padsInit_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  padsInit_ = false;
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoInit_ = false;
  finger_ = -1;
  mouseDown_ = false;
}

// Sets the swap interval and tells the pacer what to expect. The result says whether the driver
// took the interval; the pacer covers the case where it did not.
bool Window::SetVsync(bool on) {
  if (!context_) return false;
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // An unknown display or rate is passed as 0, for which the pacer assumes 60 Hz. A rate of 144
  // gives a period of about 6.94 ms.
  pacer_.SetRefresh(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
  if (!on) {
    pacer_.SetVsync(false);
    return SDL_GL_SetSwapInterval(0) == 0;
  }
  // Late frames tear rather than wait a whole refresh, where the driver allows it.
  const bool ok = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  // A driver may accept the request and still report an interval of 0; that counts as no vsync, so
  // the pacer starts holding frames at once.
  pacer_.SetVsync(ok && SDL_GL_GetSwapInterval() != 0);
  return ok;
}

void Window::refreshSize() {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // A drawable size of zero falls back to the window's own size.
  if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
  bool changed = w != pixelW_ || h != pixelH_;
  pixelW_ = w;
  pixelH_ = h;
  // Updated before the callback, so a handler that reads Screen already sees the new size.
  Screen::Current() = {w, h};
  if (changed && onResize_) onResize_(w, h);
}

// Mouse events come in window units, while Input is given pixels. On a high-density display with a
// window 800 wide and 1600 pixels across, x = 100 becomes 200. A window size of zero passes the
// value through and avoids the division.
void Window::pointerFromWindow(float wx, float wy, float& px, float& py) const {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  px = ww > 0 ? wx * float(pixelW_) / float(ww) : wx;
  py = wh > 0 ? wy * float(pixelH_) / float(wh) : wy;
}

void Window::SetSize(int width, int height) {
  if (!window_) return;
  SDL_SetWindowSize(window_, width, height);
  refreshSize();
}

void Window::SetFullscreen(bool on) {
  if (!window_) return;
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  refreshSize();
}

bool Window::fullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::Swap() {
  if (!window_) return;
  SDL_GL_SwapWindow(window_);
  // Offscreen nothing is shown: a headless loop runs as fast as it is asked to.
  if (hidden_ || hostPaced_) return;
  // The pacer measures from swap to swap, so the time is taken right after this one. With vsync on
  // it watches 30 swaps: at 60 Hz a gap under about 11.7 ms counts as fast, and 23 fast ones (23 *
  // 4 >= 90) make it take over, while 22 do not.
  auto until = pacer_.AfterSwap(FramePacer::Clock::now());
  if (!until) return;
  if (!saidPacing_) {
    saidPacing_ = true;
    Log::Info("window: the swap does not wait for the display; frames held to " +
              std::to_string(int(std::lround(1.0 / std::chrono::duration<double>(pacer_.period()).count()))) +
              " a second");
  }
  // Sleeping until a fixed time rather than for a duration keeps small oversleeps from adding up;
  // a time already past returns at once.
  std::this_thread::sleep_until(*until);
}

bool Window::MakeCurrent() { return window_ && SDL_GL_MakeCurrent(window_, context_) == 0; }

void Window::PumpEvents() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void Window::away() {
  // A drag must not stay held while the player is away.
  if (Input::GetMouseButton(0)) Input::Release(Input::mousePosition().x, Input::mousePosition().y);
  Input::ReleaseKeysAndPad();  // a key let go elsewhere never comes back up here
  // With both cleared, the up event of the dropped press matches nothing, so Input does not get a
  // second release.
  mouseDown_ = false;
  finger_ = -1;
  Engine::SetPaused(true);
}

// The flag makes a "shown" event resume the engine only after a matching "hidden" one; the first
// showing of a new window changes nothing.
void Window::SetAway(bool gone) {
  if (gone) {
    hiddenAway_ = true;
    away();
  } else if (hiddenAway_) {
    hiddenAway_ = false;
    Engine::SetPaused(false);
  }
}

void Window::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      Application::Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          // One resize can bring both events. The second finds the size unchanged, so onResize_
          // runs once.
          refreshSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          away();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          // Focus already resumes the engine, so a "shown" event that follows has nothing left to
          // undo.
          hiddenAway_ = false;
          Engine::SetPaused(false);
          break;
        // A page put out of sight (another tab, a locked phone) is away as a window without focus is.
        case SDL_WINDOWEVENT_HIDDEN:
          // A window opened hidden is meant to run unseen, so this event must not pause it.
          if (!hidden_) SetAway(true);
          break;
        case SDL_WINDOWEVENT_SHOWN:
          SetAway(false);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          Application::Quit();
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      Engine::SetPaused(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      Engine::SetPaused(false);
      break;
    case SDL_KEYDOWN:
      // Repeats from a held key are dropped, so Input gets one KeyDown per press.
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11)
        SetFullscreen(!fullscreen());
      else
        Input::KeyDown(int(e.key.keysym.sym));
      break;
    case SDL_KEYUP:
      Input::KeyUp(int(e.key.keysym.sym));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // `which` is a device index here but an instance id in the removal event, hence the
      // different parameters of openPad and closePad.
      openPad(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      closePad(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Input::PadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      // -32768 … 32767: both ends read as a full push.
      Input::PadAxis(e.caxis.axis, std::max(-1.0f, float(e.caxis.value) / 32767.0f));
      break;
    // Touch also arrives as a synthetic mouse; the finger events carry it instead.
    case SDL_MOUSEBUTTONDOWN:
      // Refused while a finger holds the pointer, so a press from the mouse cannot cut into a
      // touch.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && finger_ < 0) {
        float x, y;
        pointerFromWindow(float(e.button.x), float(e.button.y), x, y);
        mouseDown_ = true;
        Input::Press(x, y);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID && finger_ < 0) {
        float x, y;
        pointerFromWindow(float(e.motion.x), float(e.motion.y), x, y);
        Input::Move(x, y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // Needs a press that was passed on: if the button went down during a touch, its release is
      // ignored as well.
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
        float x, y;
        pointerFromWindow(float(e.button.x), float(e.button.y), x, y);
        mouseDown_ = false;
        Input::Release(x, y);
      }
      break;
    case SDL_FINGERDOWN:
      // The first finger takes the pointer; others are ignored until it lifts, and a held mouse
      // button keeps touch out.
      if (finger_ < 0 && !mouseDown_) {
        finger_ = (long long)e.tfinger.fingerId;
        // Finger positions run from 0 to 1 across the window, so they scale by the pixel size
        // directly: 0.5 on a width of 1080 is 540.
        Input::Press(e.tfinger.x * float(pixelW_), e.tfinger.y * float(pixelH_));
      }
      break;
    case SDL_FINGERMOTION:
      if ((long long)e.tfinger.fingerId == finger_)
        Input::Move(e.tfinger.x * float(pixelW_), e.tfinger.y * float(pixelH_));
      break;
    case SDL_FINGERUP:
      if ((long long)e.tfinger.fingerId == finger_) {
        finger_ = -1;
        Input::Release(e.tfinger.x * float(pixelW_), e.tfinger.y * float(pixelH_));
      }
      break;
    default:
      break;
  }
}

void Window::openPad(int deviceIndex) {
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning(std::string("cannot open the game controller: ") + SDL_GetError());
    return;
  }
  // The instance id stays the same while the pad is connected, whereas device indexes shift as
  // pads come and go; so pads_ is keyed by it.
  const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  for (const auto& [known, open] : pads_)
    if (known == id) {
      // Opening an open pad again only adds a reference in SDL, so this close drops the extra one
      // and the stored handle stays valid.
      SDL_GameControllerClose(pad);  // the same pad told twice
      return;
    }
  pads_.emplace_back(id, pad);
  Input::PadConnected(int(pads_.size()));
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("game controller: ") + (name ? name : "unnamed"));
}

// An id not in pads_, such as that of a pad that failed to open, is passed over without touching
// Input.
void Window::closePad(int instanceId) {
  for (size_t i = 0; i < pads_.size(); ++i) {
    if (pads_[i].first != instanceId) continue;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(pads_[i].second));
    pads_.erase(pads_.begin() + std::ptrdiff_t(i));
    // A pad pulled out mid-press must not leave the tower turning.
    Input::ReleaseKeysAndPad();
    // Sent after the erase, so Input gets the number of pads that remain, 0 once the last is gone.
    Input::PadConnected(int(pads_.size()));
    return;
  }
}

// Needs no Window, and holds up the caller until the player closes the box.
void ShowAlert(const std::string& title, const std::string& text) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) != 0)
    Log::Warning("cannot show the message box: " + std::string(SDL_GetError()));
}

}  // namespace engine::window
