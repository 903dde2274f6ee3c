/*
 * Plays one interstitial from request to close through the real user interface: the cover appears,
 * a simulated finger taps its close control, and both the callback and the cover's removal are
 * checked. Frames run between the steps because the ad and the input are handled over frames.
 */
#include "platform/Widgets.h"
#include "platform/services/AdCover.h"
#include "platform/services/AdMediation.h"
#include "platform/services/AdServices.h"
#include "support/EngineFixture.h"

using namespace engine;

using AdCoverTest = EngineFixture;

TEST_F(AdCoverTest, AnInterstitialCoversTheGameUntilItsCloseControlIsTapped) {
  GameObject* canvas = World::Current().Create("AdCanvas");
  canvas->AddComponent<Canvas>()->sortingOrder = 500;
  canvas->AddComponent<services::AdCoverView>();
  World::Current().Create("EventSystem")->AddComponent<EventSystem>();
  services::AdServices::EnsureFrameStep();
  services::AdMediation::Initialize();
  Frames(2);
  EXPECT_EQ(World::Current().Find("AdCover"), nullptr);

  bool closed = false;
  services::AdMediation::ShowInterstitial([&](const std::string&) { closed = true; });
  Frames(2);
  ASSERT_NE(World::Current().Find("AdCover"), nullptr);
  GameObject* close = World::Current().Find("AdCloseButton");
  ASSERT_NE(close, nullptr);
  Rect r = ScreenRectOf(close);
  // A finger on the close control, as a player would.
  Input::Press(r.x + r.width / 2, r.y + r.height / 2);
  // The press gets a frame to itself, so that the release arrives as a separate event.
  Frames(1);
  Input::Release(r.x + r.width / 2, r.y + r.height / 2);
  Frames(3);
  EXPECT_TRUE(closed);
  EXPECT_EQ(World::Current().Find("AdCover"), nullptr);
}
