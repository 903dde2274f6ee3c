// The primary pointer (mouse or first finger) and the screen size, fed by the backend or a script.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/Math.h"

namespace engine {

struct Screen {
  static inline int width = 540;
  static inline int height = 960;
};

// One thing the pointer did, at a position in pixels from the top-left corner.
struct PointerEvent {
  enum class Type { Press, Move, Release };
  Type type;
  Vec2 position;
};

class Input {
 public:
  // Pixels from the top-left corner of the screen: where the pointer is now.
  static Vec2 mousePosition() { return position_; }
  // Whether a press came this frame, the pointer is held now, a release came this frame. A tap
  // that comes and goes inside one frame reads as pressed and released, and not held.
  static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
  static bool GetMouseButton(int button = 0) { return button == 0 && held_ && !claimed_; }
  static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }
  // Everything the pointer did since the last frame, in the order it came: a press, moves while
  // held, a release. Several of them, even whole taps, can come between two frames.
  static const std::vector<PointerEvent>& pointerEvents() { return events_; }

  // --- fed by the backend or the script runner; the frame's events clear at BeginFrame
  static void BeginFrame() {
    down_ = up_ = false;
    events_.clear();
  }
  static void Press(float x, float y) {
    if (held_) return Move(x, y);  // a second press without a release only moves the pointer
    position_ = {x, y};
    down_ = held_ = true;
    push({PointerEvent::Type::Press, position_});
  }
  // Moves of a pointer that is not held only change its position.
  static void Move(float x, float y) {
    position_ = {x, y};
    if (held_ && !claimed_) push({PointerEvent::Type::Move, position_});
  }
  static void Release(float x, float y) {
    position_ = {x, y};
    if (!held_) return;
    held_ = false;
    if (claimed_) {
      claimed_ = false;  // the claimed touch ends unseen
      return;
    }
    up_ = true;
    push({PointerEvent::Type::Release, position_});
  }
  // Something full-screen came or went over the game: this frame's events were its, and a touch
  // held now is its too, unseen until it is lifted; the next press is the game's again.
  static void Claim() {
    down_ = up_ = false;
    events_.clear();
    claimed_ = held_;
  }
  static void Reset() {
    position_ = {};
    down_ = held_ = up_ = claimed_ = false;
    events_.clear();
  }

 private:
  // A stalled loop must not hoard motion: past this many events a move replaces the move before it.
  static constexpr size_t kMaxEvents = 1024;
  static void push(const PointerEvent& e) {
    if (events_.size() >= kMaxEvents && e.type == PointerEvent::Type::Move &&
        events_.back().type == PointerEvent::Type::Move) {
      events_.back() = e;
      return;
    }
    events_.push_back(e);
  }

  static inline Vec2 position_{};
  static inline bool down_ = false, held_ = false, up_ = false;
  static inline bool claimed_ = false;  // the held touch belongs to a cover
  static inline std::vector<PointerEvent> events_;
};

}  // namespace engine
