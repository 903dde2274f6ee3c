// The pointer's events between two frames, and the button clicks they make; the keys' and the
// pad's.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Widgets.h"
#include "support/EngineFixture.h"
#include "ui/PanelIntro.h"

using namespace engine;

using PointerTest = EngineFixture;

namespace {
// A 1000-unit scroll view on the canvas over a list three times its height.
ScrollRect* MakeScrollView(GameObject* canvas, const char* name) {
  GameObject* view = World::Current().Create(name, canvas);
  view->AddComponent<RectTransform>()->sizeDelta = {1000, 1000};
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* list = World::Current().Create("list", view);
  auto* lr = list->AddComponent<RectTransform>();
  lr->anchorMin = lr->anchorMax = lr->pivot = {0.5f, 1};
  lr->sizeDelta = {1000, 3000};
  scroll->content = list;
  return scroll;
}
}  // namespace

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

// A panel still coming in is seen but takes no tap; a finger held on a button shows it pressed.
TEST_F(PointerTest, APanelComingInTakesNoTapAndAHeldButtonShowsPressed) {
  GameObject* canvas = World::Current().Create("Canvas");
  canvas->AddComponent<Canvas>();
  World::Current().Create("EventSystem")->AddComponent<EventSystem>();
  GameObject* panel = World::Current().Create("panel", canvas);
  panel->AddComponent<RectTransform>()->Fill();
  auto* intro = panel->AddComponent<PanelIntro>();
  intro->delay = 0.2f;
  intro->duration = 0.2f;
  GameObject* g = World::Current().Create("button", panel);
  g->AddComponent<RectTransform>()->sizeDelta = {100, 100};
  int clicks = 0;
  Button* button = g->AddComponent<Button>();
  button->AddListener([&] { ++clicks; });
  Frames(1);
  const Rect r = ScreenRectOf(g);
  const Vec2 at{r.x + r.width / 2, r.y + r.height / 2};
  auto* group = panel->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_LT(group->alpha, 0.01f);
  EXPECT_EQ(ButtonAt(at), nullptr) << "no tap while it comes in";

  while (!intro->done()) Frames(1);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  const Rect in = ScreenRectOf(g);
  EXPECT_EQ(ButtonAt({in.x + in.width / 2, in.y + in.height / 2}), button);
  Input::Press(in.x + in.width / 2, in.y + in.height / 2);
  Frames(1);
  EXPECT_TRUE(button->pressed());
  Input::Release(in.x + in.width / 2, in.y + in.height / 2);
  Frames(1);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(clicks, 1);
}

// A list taller than its view: a drag moves it inside its bounds and is no tap; a short wobble is.
TEST_F(PointerTest, AScrollViewFollowsADragStaysInItsBoundsAndCoastsToAStop) {
  Screen::Current().width = 540;
  Screen::Current().height = 960;
  GameObject* canvas = World::Current().Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};  // two canvas units a pixel
  World::Current().Create("EventSystem")->AddComponent<EventSystem>();
  ScrollRect* scroll = MakeScrollView(canvas, "view");
  GameObject* view = scroll->gameObject();
  GameObject* list = scroll->content;
  int clicks = 0;
  GameObject* row = World::Current().Create("row", list);
  row->AddComponent<RectTransform>()->sizeDelta = {1000, 3000};
  row->AddComponent<Button>()->AddListener([&] { ++clicks; });
  Frames(1);
  ASSERT_FLOAT_EQ(scroll->MaxOffset(), 2000.0f);
  const Rect r = ScreenRectOf(view);
  const float x = r.x + r.width / 2, y = r.y + r.height / 2;

  Input::Press(x, y);
  Input::Move(x, y - 8);  // 16 units: still a tap
  Input::Release(x, y - 8);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(scroll->Offset(), 0.0f);

  // Up by 100 pixels: the list follows by 200 units, and the lift is no tap.
  Input::Press(x, y);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    Input::Move(x, y - 10.0f * float(i));
    Frames(1);
  }
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FLOAT_EQ(scroll->Offset(), 200.0f);
  Input::Release(x, y - 100);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  const float let = scroll->Offset();
  Frames(10);
  EXPECT_GT(scroll->Offset(), let) << "it coasts on";
  Frames(300);
  const float stopped = scroll->Offset();
  Frames(5);
  EXPECT_FLOAT_EQ(scroll->Offset(), stopped) << "and comes to rest";

  // Far past either end, it stops at the end.
  for (float far : {-5000.0f, 5000.0f}) {
    Input::Press(x, y);
    Input::Move(x, y + far * 0.5f);
    Frames(1);
    Input::Release(x, y + far * 0.5f);
    Frames(60);
    EXPECT_FLOAT_EQ(scroll->Offset(), far < 0 ? 2000.0f : 0.0f);
  }
  // Content moved out of bounds by code comes back within a frame.
  list->GetComponent<RectTransform>()->anchoredPosition.y = 9000;
  Frames(1);
  EXPECT_FLOAT_EQ(scroll->Offset(), 2000.0f);
}

// Of overlapping scroll views the last made takes the drag; hidden or destroyed, it leaves the
// drag to the one under it.
TEST_F(PointerTest, ADragGoesToTheLastShownScrollViewUnderIt) {
  Screen::Current().width = 540;
  Screen::Current().height = 960;
  GameObject* canvas = World::Current().Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>()->referenceResolution = {1080, 1920};
  World::Current().Create("EventSystem")->AddComponent<EventSystem>();
  ScrollRect* under = MakeScrollView(canvas, "under");
  ScrollRect* over = MakeScrollView(canvas, "over");
  Frames(1);
  const Rect r = ScreenRectOf(under->gameObject());
  const float x = r.x + r.width / 2, y = r.y + r.height / 2;
  auto drag = [&] {
    Input::Press(x, y);
    Frames(1);
    Input::Move(x, y - 50);
    Frames(1);
    Input::Release(x, y - 50);
    Frames(1);
  };
  drag();
  EXPECT_GT(over->Offset(), 0.0f);
  EXPECT_FLOAT_EQ(under->Offset(), 0.0f);

  over->StopMovement();
  over->gameObject()->SetActive(false);
  const float held = over->Offset();
  drag();
  EXPECT_GT(under->Offset(), 0.0f) << "a hidden view takes no drag";
  EXPECT_FLOAT_EQ(over->Offset(), held);

  World::Current().Destroy(over->gameObject());
  Frames(1);
  under->StopMovement();
  const float before = under->Offset();
  drag();
  EXPECT_GT(under->Offset(), before) << "nor does a destroyed one";
}

// Keys and the pad read per frame as the pointer does: a press and a release inside one frame
// are both seen, the system's repeat presses nothing again, and letting go of everything (focus
// lost, a pad pulled out) reads as releases.
TEST_F(PointerTest, KeysAndThePadReadPerFrameAndLetGoTogether) {
  const int left = Input::KeyFromName("Left"), space = Input::KeyFromName("Space");
  ASSERT_NE(left, 0);
  EXPECT_EQ(Input::KeyFromName("a"), Input::KeyFromName("A")) << "letters name one key either way";
  EXPECT_EQ(Input::KeyFromName("Enter"), 0) << "SDL calls it Return";
  EXPECT_EQ(Input::KeyName(Input::KeyFromName("Return")), "Return");
  const int a = Input::PadButtonFromName("a"), leftx = Input::PadAxisFromName("leftx");
  EXPECT_GE(a, 0);
  EXPECT_EQ(Input::PadButtonFromName("leftx"), -1);
  EXPECT_EQ(Input::PadAxisName(leftx), "leftx");

  Input::KeyDown(space);
  Input::KeyUp(space);
  Input::KeyDown(left);
  Input::KeyDown(left);  // repeat
  EXPECT_TRUE(Input::GetKeyDown(space) && Input::GetKeyUp(space) && !Input::GetKey(space));
  EXPECT_TRUE(Input::GetKey(left));
  EXPECT_EQ(Input::keysHeld(), std::vector<int>{left});
  Input::PadButton(a, true);
  Input::PadAxis(leftx, -3.0f);
  EXPECT_FLOAT_EQ(Input::GetPadAxis(leftx), -1.0f) << "kept to its range";
  Input::PadButton(99, true);  // not a button of any pad: ignored
  EXPECT_FALSE(Input::GetPadButton(99));

  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(left) || Input::GetKeyDown(space) || Input::GetPadButtonDown(a));
  EXPECT_TRUE(Input::GetKey(left) && Input::GetPadButton(a));

  Input::ReleaseKeysAndPad();
  EXPECT_TRUE(Input::GetKeyUp(left) && !Input::GetKey(left));
  EXPECT_FALSE(Input::GetPadButton(a));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(leftx), 0.0f);
}
