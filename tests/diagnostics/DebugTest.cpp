/*
 * Checks what the diagnostics show on screen and what they pass to the engine log: the message
 * list, the slow-update report, two frame-rate readouts and the log panel. Each test builds what
 * it needs, drives it by direct calls or by Frames, then compares label text, list contents or
 * CountLog results.
 */
#include "diagnostics/GameLog.h"
#include "diagnostics/Overlays.h"
#include "diagnostics/PerformanceRecorder.h"
#include "platform/Widgets.h"
#include "support/EngineFixture.h"

using namespace engine;

class DebugTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The list is static, so lines logged by an earlier test would still be in it and upset the
    // size and front checks.
    GameLog::screenLines.clear();
  }
};

TEST_F(DebugTest, OnScreenListKeepsTheLatestElevenOldestFirst) {
  Text* label = World::Current().Create("LogUI")->AddComponent<Text>();
  // Twelve messages go into a list of eleven: m1 falls out and the text runs from m2 to m12, with
  // a newline after the last one too.
  for (int i = 1; i <= 12; ++i) GameLog::Info("m" + std::to_string(i));
  std::string want;
  for (int i = 2; i <= 12; ++i) want += "m" + std::to_string(i) + "\n";
  EXPECT_EQ(label->text, want);
  EXPECT_EQ(GameLog::screenLines.size(), 11u);
  EXPECT_EQ(CountLog("m12"), 1u) << "Log also reaches the engine log";
}

TEST_F(DebugTest, WarningsAndErrorsStayOnScreen) {
  GameLog::Warning("careful");
  GameLog::Error("broken");
  EXPECT_EQ(GameLog::screenLines.back(), "[Error] broken");
  EXPECT_EQ(GameLog::screenLines.front(), "[Warning] careful");
  // Unlike Info above, neither of these is passed on to the engine log.
  EXPECT_EQ(CountLog("careful"), 0u);
  EXPECT_EQ(CountLog("broken"), 0u);
}

TEST_F(DebugTest, SlowUpdatesAreReportedOnceAtTheNextFrame) {
  PerformanceRecorder recorder;
  // Frame 1: "mc" took 49 ms, "Base" 50 ms.
  recorder.SetStart("mc");
  recorder.SetEnd("mc", 49);
  recorder.SetStart("Base");
  // The two times sit on either side of the threshold: 50 ms is reported, 49 ms is not.
  recorder.SetEnd("Base", 50);
  EXPECT_EQ(CountLog(" ms"), 0u) << "nothing is reported during the frame";
  // Frame 2: the first timed update finds its key and reports frame 1.
  recorder.SetStart("mc");
  EXPECT_EQ(CountLog("<Base> : 50 ms"), 1u);
  EXPECT_EQ(CountLog("<mc>"), 0u);
  EXPECT_TRUE(recorder.timings.empty());
  recorder.SetEnd("mc", 3);
  ASSERT_EQ(recorder.timings.size(), 1u);
  EXPECT_EQ(recorder.timings[0].second, 3);
}

TEST_F(DebugTest, FrameRateTextShowsItsFirstReadingOnTheFirstFrame) {
  GameObject* g = World::Current().Create("FPS");
  auto* fps = g->AddComponent<FpsText>();
  ASSERT_NE(fps->_text, nullptr);
  EXPECT_EQ(fps->_text->text, "FPS: 99, 99 ms");
  // The expected text follows from 60 / 61 = 0.98 and 1000 / 61 = 16.39.
  Frames(1);
  // 61 frames counted at 60 fps each (the 60 initial ones included).
  EXPECT_EQ(fps->_text->text, "FPS: 0.98, 16.39 ms");
  auto* overlay = World::Current().Create("Fps")->AddComponent<FpsLabel>();
  Frames(10);
  EXPECT_EQ(overlay->LabelText(), "FPS: 60.00, 16.67 ms") << "the frames so far, before the first window ends";
  Frames(111);
  EXPECT_NEAR(overlay->fps, 60.0f, 0.6f);
  EXPECT_EQ(overlay->LabelText().rfind("FPS: ", 0), 0u);
}

TEST_F(DebugTest, LogPanelPrintsOnlyWhenShown) {
  GameObject* log = World::Current().Create("Log");
  GameObject* text = World::Current().Create("text", log);
  Text* t = text->AddComponent<Text>();
  t->text = "old";
  auto* panel = log->AddComponent<LogPanel>();
  EXPECT_EQ(t->text, "");
  for (int i = 0; i < 12; ++i) panel->appendText(std::to_string(i));
  EXPECT_EQ(panel->_textList.size(), 11u);
  EXPECT_EQ(t->text.substr(0, 2), "1\n");
  // Only the text object is hidden, and showing it again does not bring in what was set meanwhile.
  text->SetActive(false);
  panel->setText("hidden");
  text->SetActive(true);
  EXPECT_EQ(t->text.substr(0, 2), "1\n") << "a hidden panel is not refreshed";
}
