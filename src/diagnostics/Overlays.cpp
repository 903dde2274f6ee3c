/*
 * Measures and shows the frame rate in two independent ways and keeps a short on-screen log.
 * FpsLabel divides frames by elapsed game time and draws directly each frame, while FpsText
 * averages the rates of single frames and writes to a text component. DebugCanvas ties the parts
 * together, adding an FpsText child when there is none and looking up the LogPanel.
 */
#include "diagnostics/Overlays.h"

#include <cstdio>

#include "diagnostics/PerformanceRecorder.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace {
std::string format2(const char* fmt, double a, double b) {
  char buf[96];
  // Output longer than the buffer is cut off, not written past its end.
  std::snprintf(buf, sizeof buf, fmt, a, b);
  return buf;
}
}  // namespace

// ---------------------------------------------------------------- Fps

void FpsLabel::Start() {
  timePassed = 0.0f;
  if (PerformanceRecorder* recorder = PerformanceRecorder::Current()) recorder->Clear();
}

void FpsLabel::Update() {
  ++frameCount;
  timePassed += engine::Time::deltaTime;
  // With a window of 0.5, 31 frames in 0.52 s give 59.62 FPS and 16.77 ms. The count is at least 1
  // here, so fps is above zero when it divides.
  if (timePassed > fpsMeasuringDelta) {
    fps = float(frameCount) / timePassed;
    frameTime = 1000.0f / fps;
    timePassed = 0.0f;
    frameCount = 0;
  }
  int x = engine::Screen::Current().width / 2 - 40;
  engine::Gui::Label({float(x), 0, 200, 200}, LabelText(), {1.0f, 0.5f, 0.0f, 1.0f}, 40);
}

std::string FpsLabel::LabelText() const {
  // Until the first window has been measured, the frames so far give the reading, not zeros.
  if (fps <= 0.0f && timePassed > 0.0f && frameCount > 0) {
    const float measured = float(frameCount) / timePassed;
    return format2("FPS: %.2f, %.2f ms", measured, 1000.0f / measured);
  }
  return format2("FPS: %.2f, %.2f ms", fps, frameTime);
}

// ---------------------------------------------------------------- FpsText

void FpsText::Awake() {
  _text = gameObject()->GetComponent<engine::Text>();
  // A text component already on the object keeps its own font, colour and content; the settings
  // below are for a new one.
  if (!_text) {
    _text = gameObject()->AddComponent<engine::Text>();
    _text->font = "Arial";
    _text->fontSize = 40;
    _text->alignment = engine::TextAnchor::MiddleLeft;
    _text->color = {0, 1, 0, 1};
    _text->bold = true;
    _text->wrap = false;
    _text->text = "FPS: 99, 99 ms";
  }
}

void FpsText::Update() {
  // Real time keeps running when the game is slowed or paused; timeScale enters only through the
  // rate added below.
  float now = float(engine::Time::realtimeSinceStartup());
  _stepTime = now - _lastFrameTime;
  _leftTime -= _stepTime;
  // A zero step (two frames at the same instant) would divide by zero.
  if (_stepTime > 0.0f) _accumulatedTime += engine::Time::timeScale / _stepTime;
  _frames += 1;
  if (_stepTime > _maxTime) _maxTime = _stepTime;
  // With an interval of 0.5, 25 steps of 0.02 s at scale 1 add 50 each, so the text shows 50.00
  // FPS and 0.5 / 25 = 20.00 ms. _frames was just raised, so it cannot be zero here.
  if (_leftTime <= 0.0f) {
    if (_text)
      _text->text =
          format2("FPS: %.2f, %.2f ms", _accumulatedTime / float(_frames), _updateInterval / float(_frames) * 1000.0f);
    _accumulatedTime = 0.0f;
    _maxTime = 0.0f;
    _leftTime = _updateInterval;
    _frames = 0;
  }
  _lastFrameTime = float(engine::Time::realtimeSinceStartup());
}

// ---------------------------------------------------------------- LogPanel

void LogPanel::Awake() {
  if (engine::GameObject* child = gameObject()->FindChild("text")) _text = child->GetComponent<engine::Text>();
  if (_text) _text->text.clear();
}

void LogPanel::appendText(const std::string& text) {
  // Dropping one line when 11 are stored keeps the list at 11 after the new one.
  if (_textList.size() > 10) _textList.pop_front();
  _textList.push_back(text);
  print();
}

void LogPanel::setText(const std::string& text) {
  _textList.clear();
  _textList.push_back(text);
  print();
}

void LogPanel::print() {
  // Lines that arrive while the panel is hidden stay in the list and appear with the first print
  // after it is shown.
  if (!_text || !_text->gameObject()->activeInHierarchy() || _textList.empty()) return;
  std::string shown;
  for (const auto& line : _textList) {
    shown += line;
    shown += "\n";
  }
  _text->text = std::move(shown);
}

// ---------------------------------------------------------------- UIDebug

void DebugCanvas::Awake() {
  engine::GameObject* canvas = gameObject();
  // An existing "FPS" child is left as it is, so no second counter is created; fpsText then stays
  // unset.
  if (!fpsText && !canvas->FindChild("FPS")) {
    engine::GameObject* fps = canvas->world()->Create("FPS", canvas);
    auto* rt = fps->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {200, 50};
    rt->anchorMin = rt->anchorMax = {0, 1};
    fps->SetLocalPosition({0, 0, 0});
    rt->anchoredPosition = {150, -120};
    fpsText = fps->AddComponent<FpsText>();
  }
  // Without a "Log" child logPanel stays null, so users of it must test it.
  if (!logPanel)
    if (engine::GameObject* log = canvas->FindChild("Log")) logPanel = log->GetComponent<LogPanel>();
}
