// The debug overlays: a frame-rate label, a frame-rate text on the debug canvas and a log panel.
#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "diagnostics/Singletons.h"
#include "platform/Component.h"
#include "platform/Widgets.h"

// Immediate-mode frame-rate label at the top centre.
class FpsLabel : public engine::ComponentT<FpsLabel> {
 public:
  float fpsMeasuringDelta = 2.0f;
  float timePassed = 0.0f;
  int frameCount = 0;
  float fps = 0.0f;
  float frameTime = 0.0f;

  void Start() override;
  void Update() override;
  // The label's text as the immediate-mode pass shows it.
  std::string LabelText() const;
};

// Frame-rate text on the debug canvas.
class FpsText : public engine::ComponentT<FpsText> {
 public:
  engine::Text* _text = nullptr;
  float _updateInterval = 1.0f;
  float _lastFrameTime = 0.0f;
  float _accumulatedTime = 0.0f;
  float _maxTime = 0.0f;
  float _stepTime = 0.0f;
  float _leftTime = 0.0f;
  int _frames = 60;

  FpsText() = default;
  FpsText(const FpsText& o) : ComponentT(o) {}
  void Awake() override;
  void Update() override;
};

// The log panel: the latest lines on the text of its child "text".
class LogPanel : public engine::ComponentT<LogPanel> {
 public:
  std::deque<std::string> _textList;
  engine::Text* _text = nullptr;

  LogPanel() = default;
  LogPanel(const LogPanel& o) : ComponentT(o) {}
  void Awake() override;
  void appendText(const std::string& text);
  void setText(const std::string& text);
  void print();
};

// The debug canvas, kept across scenes under "GameManagers".
class DebugCanvas : public engine::ComponentT<DebugCanvas>, public PersistentGlobalObject<DebugCanvas> {
 public:
  static constexpr std::string_view kTypeName = "UIDebug";
  FpsText* fpsText = nullptr;
  LogPanel* logPanel = nullptr;

  DebugCanvas() = default;
  DebugCanvas(const DebugCanvas& o) : ComponentT(o) {}
  void Awake() override;
};
