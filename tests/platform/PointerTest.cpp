// The pointer's events between two frames, and the button clicks they make.
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Widgets.h"
#include "support/EngineFixture.h"

using namespace engine;

using PointerTest = EngineFixture;

TEST_F(PointerTest, AFrameKeepsEveryEventInOrderAndTheFlagsSumThemUp) {
  Input::Move(5, 5);  // hovering only moves the pointer
  Input::Press(10, 20);
  Input::Move(30, 20);
  Input::Press(40, 20);  // pressed again without a lift: a move
  Input::Release(50, 20);
  Input::Release(60, 20);  // not held any more: nothing to lift
  const std::vector<PointerEvent>& e = Input::pointerEvents();
  using T = PointerEvent::Type;
  ASSERT_EQ(e.size(), 4u);
  EXPECT_TRUE(e[0].type == T::Press && e[0].position == (Vec2{10, 20}));
  EXPECT_TRUE(e[1].type == T::Move && e[1].position == (Vec2{30, 20}));
  EXPECT_TRUE(e[2].type == T::Move && e[2].position == (Vec2{40, 20}));
  EXPECT_TRUE(e[3].type == T::Release && e[3].position == (Vec2{50, 20}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0) && Input::GetMouseButtonUp(0) && !Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{60, 20}));

  Frames(1);
  EXPECT_TRUE(Input::pointerEvents().empty());
  EXPECT_FALSE(Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0));

  Input::Press(0, 0);  // a flood of moves keeps the queue bounded, and its last position
  for (int i = 1; i <= 100000; ++i) Input::Move(float(i), 0);
  EXPECT_LE(Input::pointerEvents().size(), 1024u);
  EXPECT_EQ(Input::pointerEvents().back().position, (Vec2{100000, 0}));
}

TEST_F(PointerTest, ButtonsClickByWhereThePressAndTheReleaseLandedInOneFrame) {
  GameObject* canvas = World::Current().Create("Canvas");
  canvas->AddComponent<Canvas>();
  World::Current().Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* g = World::Current().Create("button", canvas);
  auto* rt = g->AddComponent<RectTransform>();
  rt->sizeDelta = {100, 100};
  int clicks = 0;
  g->AddComponent<Button>()->AddListener([&] { ++clicks; });
  Frames(1);
  const Rect r = ScreenRectOf(g);
  const float inX = r.x + r.width / 2, inY = r.y + r.height / 2, outX = r.x + r.width + 50;

  struct Case {
    const char* name;
    std::vector<std::pair<char, float>> events;  // p(ress) m(ove) r(elease) at an x on the button's row
    int clicks;
  } cases[] = {
      {"a tap inside one frame", {{'p', inX}, {'r', inX}}, 1},
      {"pressed on it, slid off and lifted", {{'p', inX}, {'m', outX}, {'r', outX}}, 0},
      {"pressed beside it, lifted on it", {{'p', outX}, {'m', inX}, {'r', inX}}, 0},
      {"two taps inside one frame", {{'p', inX}, {'r', inX}, {'p', inX}, {'r', inX}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    for (auto [kind, x] : c.events) {
      if (kind == 'p') Input::Press(x, inY);
      if (kind == 'm') Input::Move(x, inY);
      if (kind == 'r') Input::Release(x, inY);
    }
    Frames(1);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(PointerTest, ACanvasAboveTakesThePointWhereItOnlyBlocks) {
  GameObject* game = World::Current().Create("game");
  game->AddComponent<Canvas>();
  GameObject* b = World::Current().Create("button", game);
  b->AddComponent<RectTransform>()->sizeDelta = {100, 100};
  Button* button = b->AddComponent<Button>();
  GameObject* over = World::Current().Create("cover");
  over->AddComponent<Canvas>()->sortingOrder = 500;
  GameObject* panel = World::Current().Create("panel", over);
  panel->AddComponent<RectTransform>()->Fill();
  panel->AddComponent<Image>();
  const Rect r = ScreenRectOf(b);
  const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  EXPECT_EQ(ButtonAt(at), nullptr) << "the cover's panel blocks the game's button";
  panel->SetActive(false);
  EXPECT_EQ(ButtonAt(at), button);
}
