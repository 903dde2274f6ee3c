// The primary pointer (mouse or first finger) and the screen size, fed by the backend or a script.
#pragma once
#include <cstddef>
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

// The primary pointer as one engine has it; Input reads and feeds the running engine's.
struct PointerState {
  Vec2 position{};
  bool down = false, held = false, up = false;
  bool claimed = false;  // the held touch belongs to a cover
  std::vector<PointerEvent> events;
};

class Input {
 public:
  // Pixels from the top-left corner of the screen: where the pointer is now.
  static Vec2 mousePosition() { return state().position; }
  // Whether a press came this frame, the pointer is held now, a release came this frame. A tap
  // that comes and goes inside one frame reads as pressed and released, and not held.
  static bool GetMouseButtonDown(int button = 0) { return button == 0 && state().down; }
  static bool GetMouseButton(int button = 0) {
    const PointerState& s = state();
    return button == 0 && s.held && !s.claimed;
  }
  static bool GetMouseButtonUp(int button = 0) { return button == 0 && state().up; }
  // Everything the pointer did since the last frame, in the order it came: a press, moves while
  // held, a release. Several of them, even whole taps, can come between two frames.
  static const std::vector<PointerEvent>& pointerEvents() { return state().events; }

  // --- fed by the backend or the script runner; the frame's events clear at BeginFrame
  static void BeginFrame() {
    PointerState& s = state();
    s.down = s.up = false;
    s.events.clear();
  }
  static void Press(float x, float y) {
    PointerState& s = state();
    if (s.held) return Move(x, y);  // a second press without a release only moves the pointer
    s.position = {x, y};
    s.down = s.held = true;
    push(s, {PointerEvent::Type::Press, s.position});
  }
  // Moves of a pointer that is not held only change its position.
  static void Move(float x, float y) {
    PointerState& s = state();
    s.position = {x, y};
    if (s.held && !s.claimed) push(s, {PointerEvent::Type::Move, s.position});
  }
  static void Release(float x, float y) {
    PointerState& s = state();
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
  // Something full-screen came or went over the game: this frame's events were its, and a touch
  // held now is its too, unseen until it is lifted; the next press is the game's again.
  static void Claim() {
    PointerState& s = state();
    s.down = s.up = false;
    s.events.clear();
    s.claimed = s.held;
  }
  // A pointer as a fresh engine has it: nothing held, nothing pending.
  static void Reset() { state() = {}; }

 private:
  // A stalled loop must not hoard motion: past this many events a move replaces the move before it.
  static constexpr size_t kMaxEvents = 1024;
  static PointerState& state() { return Engine::Running().input(); }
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
