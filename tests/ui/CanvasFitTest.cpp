// The screens' canvas on windows of every shape: text as large as the boxes allow, boxes whole.
#include <gtest/gtest.h>

#include <string>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Widgets.h"
#include "support/GameSceneFixture.h"
#include "ui/UiController.h"

using namespace engine;

namespace {
class CanvasFitTest : public GameSceneFixture {
 protected:
  void TearDown() override {
    Screen::Current().width = 540;
    Screen::Current().height = 960;
    GameSceneFixture::TearDown();
  }
  // Screen pixels per canvas unit, read off the best-score label (80 units high).
  static float pixelsPerUnit() { return ScreenRectOf(World::Current().Find("best", true)).height / 80.0f; }
  // The first widget of the screens that sticks out of the window, or "".
  static std::string outside(GameObject* g) {
    const Rect r = ScreenRectOf(g);
    const std::string& n = g->name;
    if ((n == "card" || n == "stamina" || n == "revive" || n == "StartButton" || n == "RankButton" ||
         n == "SevenDayButton" || n == "ADButton") &&
        (r.x < -0.5f || r.y < -0.5f || r.x + r.width > float(Screen::Current().width) + 0.5f ||
         r.y + r.height > float(Screen::Current().height) + 0.5f))
      return n;
    for (GameObject* ch : g->children())
      if (std::string o = outside(ch); !o.empty()) return n + "/" + o;
    return "";
  }
};
}  // namespace

TEST_F(CanvasFitTest, TextGrowsWithTheWindowAsFarAsEveryBoxStaysWhole) {
  struct Case {
    int w, h;
    float scale;   // pixels per canvas unit
    bool resized;  // the window changes size after the scene has loaded
  } cases[] = {
      {540, 960, 0.5f, false},     // the portrait default: as laid out
      {1080, 1920, 1.0f, false},   // a phone: fits the width
      {540, 1200, 0.5f, false},    // a taller phone: fits the width
      {1280, 720, 0.5f, false},    // landscape: by the height, as large as the default
      {1920, 1080, 0.75f, false},  // a large landscape window: text above the default's
      {1280, 720, 0.5f, true},     // turned to landscape while running
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.resized ? " after a resize" : ""));
    World::Current().Clear();
    Screen::Current().width = c.resized ? 540 : c.w;
    Screen::Current().height = c.resized ? 960 : c.h;
    ASSERT_TRUE(LoadGameScene());
    Screen::Current().width = c.w;
    Screen::Current().height = c.h;
    Frames(1);
    EXPECT_NEAR(pixelsPerUnit(), c.scale, 1e-4f);
    GameObject* canvas = UiController::Instance()->mainScreen->parent();
    EXPECT_EQ(outside(canvas), "");
  }
}
