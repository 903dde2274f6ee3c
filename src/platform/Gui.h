// Immediate-mode labels: a component asks for a label each frame; the renderer draws them.
#pragma once
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace engine {

struct GuiLabel {
  Rect rect;  // pixels from the top-left corner
  std::string text;
  Color color;
  int fontSize;
};

// One engine's labels of this frame; Gui works on the running engine's.
struct GuiState {
  std::vector<GuiLabel> labels;
};

class Gui {
 public:
  // Shows a label for this frame only.
  static void Label(Rect rect, std::string text, Color color, int fontSize) {
    state().labels.push_back({rect, std::move(text), color, fontSize});
  }
  static const std::vector<GuiLabel>& labels() { return state().labels; }
  // The frame loop clears the list before the per-frame updates.
  static void BeginFrame() { state().labels.clear(); }

 private:
  static GuiState& state() { return Engine::Running().gui(); }
};

}  // namespace engine
