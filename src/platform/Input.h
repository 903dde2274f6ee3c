// The primary pointer (mouse or first finger), the keys and one game pad, and the screen size,
// fed by the backend or a script. Keys are SDL key codes and the pad's parts SDL's controller
// buttons and axes; the game decides what they mean.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace engine {

// The screen size in pixels, fed by the backend (or set by a test); one per engine.
struct Screen {
  int width = 540;
  int height = 960;
  // The running engine's.
  static Screen& Current() { return Engine::Running().screen(); }
};

// One thing the pointer did, at a position in pixels from the top-left corner.
struct PointerEvent {
  enum class Type { Press, Move, Release };
  Type type;
  Vec2 position;
};

// The primary pointer as one engine has it.
struct PointerState {
  Vec2 position{};
  bool down = false, held = false, up = false;
  bool claimed = false;  // the held touch belongs to a cover
  std::vector<PointerEvent> events;
};

// The keys held now, and those pressed and released since the last frame.
struct KeyState {
  std::vector<int> held, down, up;
};

// One pad, whichever of the connected controllers moved last: buttons as the keys are, and the
// axes from -1 to 1 (triggers from 0).
struct PadState {
  static constexpr size_t kButtons = 32, kAxes = 8;
  std::array<bool, kButtons> held{}, down{}, up{};
  std::array<float, kAxes> axes{};
  int connected = 0;
};

// All of it, as one engine has it; Input reads and feeds the running engine's.
struct InputState {
  PointerState pointer;
  KeyState keys;
  PadState pad;
};

class Input {
 public:
  // Pixels from the top-left corner of the screen: where the pointer is now.
  static Vec2 mousePosition() { return pointer().position; }
  // Whether a press came this frame, the pointer is held now, a release came this frame. A tap
  // that comes and goes inside one frame reads as pressed and released, and not held.
  static bool GetMouseButtonDown(int button = 0) { return button == 0 && pointer().down; }
  static bool GetMouseButton(int button = 0) {
    const PointerState& s = pointer();
    return button == 0 && s.held && !s.claimed;
  }
  static bool GetMouseButtonUp(int button = 0) { return button == 0 && pointer().up; }
  // Everything the pointer did since the last frame, in the order it came: a press, moves while
  // held, a release. Several of them, even whole taps, can come between two frames.
  static const std::vector<PointerEvent>& pointerEvents() { return pointer().events; }

  // Keys by SDL key code: held now, pressed this frame, released this frame. A key pressed and
  // released inside one frame reads as pressed and released, and not held.
  static bool GetKey(int key) { return has(keys().held, key); }
  static bool GetKeyDown(int key) { return has(keys().down, key); }
  static bool GetKeyUp(int key) { return has(keys().up, key); }
  static const std::vector<int>& keysHeld() { return keys().held; }
  // The pad by SDL controller button and axis; out-of-range parts read as untouched.
  static bool GetPadButton(int b) { return b >= 0 && size_t(b) < PadState::kButtons && pad().held[size_t(b)]; }
  static bool GetPadButtonDown(int b) { return b >= 0 && size_t(b) < PadState::kButtons && pad().down[size_t(b)]; }
  static float GetPadAxis(int a) { return a >= 0 && size_t(a) < PadState::kAxes ? pad().axes[size_t(a)] : 0.0f; }
  static const PadState& padState() { return pad(); }

  // SDL's names ("Left", "Space", "Return"; "a", "start", "leftx"): 0 for a key, -1 for a pad
  // part, when the name is none.
  static int KeyFromName(const std::string& name);
  static std::string KeyName(int key);
  static int PadButtonFromName(const std::string& name);
  static int PadAxisFromName(const std::string& name);
  static std::string PadButtonName(int button);
  static std::string PadAxisName(int axis);

  // --- fed by the backend or the script runner; the frame's events clear at BeginFrame
  static void BeginFrame() {
    PointerState& s = pointer();
    s.down = s.up = false;
    s.events.clear();
    keys().down.clear();
    keys().up.clear();
    PadState& p = pad();
    p.down = {};
    p.up = {};
  }
  static void Press(float x, float y) {
    PointerState& s = pointer();
    if (s.held) return Move(x, y);  // a second press without a release only moves the pointer
    s.position = {x, y};
    s.down = s.held = true;
    push(s, {PointerEvent::Type::Press, s.position});
  }
  // Moves of a pointer that is not held only change its position.
  static void Move(float x, float y) {
    PointerState& s = pointer();
    s.position = {x, y};
    if (s.held && !s.claimed) push(s, {PointerEvent::Type::Move, s.position});
  }
  static void Release(float x, float y) {
    PointerState& s = pointer();
    s.position = {x, y};
    if (!s.held) return;
    s.held = false;
    if (s.claimed) {
      s.claimed = false;  // the claimed touch ends unseen
      return;
    }
    s.up = true;
    push(s, {PointerEvent::Type::Release, s.position});
  }
  // A key already held does not press again (the system's key repeat).
  static void KeyDown(int key) {
    KeyState& k = keys();
    if (key == 0 || has(k.held, key)) return;
    k.held.push_back(key);
    if (!has(k.down, key)) k.down.push_back(key);
  }
  static void KeyUp(int key) {
    KeyState& k = keys();
    auto at = std::find(k.held.begin(), k.held.end(), key);
    if (at == k.held.end()) return;
    k.held.erase(at);
    if (!has(k.up, key)) k.up.push_back(key);
  }
  static void PadButton(int b, bool down) {
    if (b < 0 || size_t(b) >= PadState::kButtons) return;
    PadState& p = pad();
    const size_t i = size_t(b);
    if (p.held[i] == down) return;
    p.held[i] = down;
    (down ? p.down : p.up)[i] = true;
  }
  static void PadAxis(int a, float value) {
    if (a < 0 || size_t(a) >= PadState::kAxes) return;
    pad().axes[size_t(a)] = std::clamp(value, -1.0f, 1.0f);
  }
  static void PadConnected(int count) { pad().connected = count; }
  // Nothing held any more, as when the window loses the focus or the last pad goes: every held
  // key and button reads as released this frame, every axis at rest.
  static void ReleaseKeysAndPad() {
    while (!keys().held.empty()) KeyUp(keys().held.back());
    for (size_t i = 0; i < PadState::kButtons; ++i) PadButton(int(i), false);
    pad().axes = {};
  }
  // Something full-screen came or went over the game: this frame's events were its, and a touch
  // held now is its too, unseen until it is lifted; the next press is the game's again.
  static void Claim() {
    PointerState& s = pointer();
    s.down = s.up = false;
    s.events.clear();
    s.claimed = s.held;
  }
  // Input as a fresh engine has it: nothing held, nothing pending.
  static void Reset() { state() = {}; }

 private:
  // A stalled loop must not hoard motion: past this many events a move replaces the move before it.
  static constexpr size_t kMaxEvents = 1024;
  static InputState& state() { return Engine::Running().input(); }
  static PointerState& pointer() { return state().pointer; }
  static KeyState& keys() { return state().keys; }
  static PadState& pad() { return state().pad; }
  static bool has(const std::vector<int>& v, int key) { return std::find(v.begin(), v.end(), key) != v.end(); }
  static void push(PointerState& s, const PointerEvent& e) {
    if (s.events.size() >= kMaxEvents && e.type == PointerEvent::Type::Move &&
        s.events.back().type == PointerEvent::Type::Move) {
      s.events.back() = e;
      return;
    }
    s.events.push_back(e);
  }
};

}  // namespace engine
