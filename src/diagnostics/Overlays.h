// The debug overlays: a frame-rate label, a frame-rate text on the debug canvas and a log panel.
#pragma once
#include <deque>
#include <string>
#include <string_view>

#include "common/Singletons.h"
#include "platform/Component.h"
#include "platform/Widgets.h"

// Immediate-mode frame-rate label at the top centre.
class Fps : public engine::ComponentT<Fps> {
 public:
  static inline Fps* instance = nullptr;
  float fpsMeasuringDelta = 2.0f;
  float timePassed = 0.0f;
  int m_FrameCount = 0;
  float m_FPS = 0.0f;
  float m_FrameTime = 0.0f;

  void Start() override;
  void Update() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  // The label's text as the immediate-mode pass shows it.
  std::string LabelText() const;
};

// Frame-rate text on the debug canvas.
class UIFPS : public engine::ComponentT<UIFPS> {
 public:
  engine::Text* _text = nullptr;
  float _updateInterval = 1.0f;
  float _lastFrameTime = 0.0f;
  float _accumultatedTime = 0.0f;
  float _maxTime = 0.0f;
  float _stepTime = 0.0f;
  float _leftTime = 0.0f;
  int _frames = 60;

  UIFPS() = default;
  UIFPS(const UIFPS& o) : ComponentT(o) {}
  void Awake() override;
  void Update() override;
};

// The log panel: the latest lines on the text of its child "text".
class UILogger : public engine::ComponentT<UILogger> {
 public:
  std::deque<std::string> _textList;
  engine::Text* _text = nullptr;

  UILogger() = default;
  UILogger(const UILogger& o) : ComponentT(o) {}
  void Awake() override;
  void appendText(const std::string& text);
  void setText(const std::string& text);
  void print();
};

// The debug canvas, kept across scenes under "GameManagers".
class UIDebug : public engine::ComponentT<UIDebug>, public PersistentGlobalObject<UIDebug> {
 public:
  static constexpr std::string_view kTypeName = "UIDebug";
  UIFPS* _fps = nullptr;
  UILogger* _logger = nullptr;

  UIDebug() = default;
  UIDebug(const UIDebug& o) : ComponentT(o) {}
  void Awake() override;
};
