// Immediate-mode labels: a component asks for a label each frame; the renderer draws them.
#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {

struct GuiLabel {
  Rect rect;  // pixels from the top-left corner
  std::string text;
  Color color;
  int fontSize;
};

class Gui {
 public:
  // Shows a label for this frame only.
  static void Label(Rect rect, std::string text, Color color, int fontSize) {
    labels_.push_back({rect, std::move(text), color, fontSize});
  }
  static const std::vector<GuiLabel>& labels() { return labels_; }
  // The frame loop clears the list before the per-frame updates.
  static void BeginFrame() { labels_.clear(); }

 private:
  static inline std::vector<GuiLabel> labels_;
};

}  // namespace engine
