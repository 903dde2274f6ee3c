// The primary pointer (mouse or first finger) and the screen size, fed by the backend or a script.
#pragma once
#include "platform/Math.h"

namespace engine {

struct Screen {
  static inline int width = 540;
  static inline int height = 960;
};

class Input {
 public:
  // Pixels from the top-left corner of the screen.
  static Vec2 mousePosition() { return position_; }
  static bool GetMouseButtonDown(int button = 0) { return button == 0 && down_; }
  static bool GetMouseButton(int button = 0) { return button == 0 && held_; }
  static bool GetMouseButtonUp(int button = 0) { return button == 0 && up_; }

  // --- fed by the backend or the script runner; "this frame" flags clear at BeginFrame
  static void BeginFrame() { down_ = up_ = false; }
  static void Press(float x, float y) { position_ = {x, y}; if (!held_) down_ = true; held_ = true; }
  static void Move(float x, float y) { position_ = {x, y}; }
  static void Release(float x, float y) { position_ = {x, y}; if (held_) up_ = true; held_ = false; }
  static void Reset() { position_ = {}; down_ = held_ = up_ = false; }

 private:
  static inline Vec2 position_{};
  static inline bool down_ = false, held_ = false, up_ = false;
};

}  // namespace engine
