// The camera controller: following only downwards, the viewport shake, the lift.
#include "ball/CameraController.h"
#include "diagnostics/PerformanceRecorder.h"
#include "platform/Camera.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "support/GameFixture.h"
#include "support/RunProgram.h"

using namespace engine;

namespace {
class CameraTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    ball = World::Current().Create("ball");
    GameObject* g = World::Current().Create("Main Camera");
    g->tag = "MainCamera";
    camera = g->AddComponent<Camera>();
    cam = g->AddComponent<CameraController>();
    cam->ballObject = ball;
    g->SetLocalPosition({0, 12, -50});
  }
  Vec3 at() const { return cam->gameObject()->position(); }

  GameObject* ball = nullptr;
  Camera* camera = nullptr;
  CameraController* cam = nullptr;
};
}  // namespace

TEST_F(CameraTest, FollowsTheLowestPointTheBallReachedAndNeverRises) {
  // Ball heights frame by frame, and where the camera must be after each.
  struct Step {
    float ballY, cameraY;
  } steps[] = {{0, 12}, {3, 12}, {-5, 7}, {-20, -8}, {-12, -8}, {40, -8}, {-21, -9}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.ballY);
    ball->SetLocalPosition({4, s.ballY, 7});
    Frames(1);
    EXPECT_FLOAT_EQ(at().y, s.cameraY);
    EXPECT_FLOAT_EQ(at().x, 0.0f);
    EXPECT_FLOAT_EQ(at().z, -50.0f);
  }
  bool timed = false;
  for (auto& [key, ms] : PerformanceRecorder::Current()->timings) timed = timed || key == "MainCamera";
  EXPECT_TRUE(timed);

  cam->following = false;
  ball->SetLocalPosition({0, -100, 0});
  Frames(3);
  EXPECT_FLOAT_EQ(at().y, -9.0f);
}

TEST_F(CameraTest, ShakeJittersTheViewportCornerAndRestoresItAtTheEnd) {
  Random::InitState(7);
  Frames(1);  // Start sets the shake defaults
  cam->shake(3, 0.26f);
  bool moved = false;
  for (int i = 0; i < 14; ++i) {  // 14 frames of 1/60 s: still shaking
    Frames(1);
    ASSERT_TRUE(cam->shaking);
    const Rect& r = camera->rect;
    // Up to shakeDelta × (level − 1) up or right, shakeDelta down or left; size untouched.
    EXPECT_GE(r.x, -0.005f - 1e-6f);
    EXPECT_LE(r.x, 0.010f + 1e-6f);
    EXPECT_GE(r.y, -0.005f - 1e-6f);
    EXPECT_LE(r.y, 0.010f + 1e-6f);
    EXPECT_FLOAT_EQ(r.width, 1.0f);
    EXPECT_FLOAT_EQ(r.height, 1.0f);
    moved = moved || r.x != 0 || r.y != 0;
  }
  EXPECT_TRUE(moved);

  // A new shake replaces the running one's level and remaining time.
  cam->shake(5, 0.1f);
  EXPECT_FLOAT_EQ(cam->shakeLevel, 5.0f);
  EXPECT_FLOAT_EQ(cam->shakeTime, 0.1f);
  Frames(7);
  EXPECT_FALSE(cam->shaking);
  EXPECT_EQ(camera->rect, (Rect{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(cam->shakeTime, cam->defaultShakeTime);
  EXPECT_FLOAT_EQ(cam->shakeRate, cam->defaultShakeRate);
  EXPECT_FLOAT_EQ(cam->shakeDelta, 0.005f);

  // Shakes keep coming after the first has ended.
  cam->shake(3, 0.05f);
  Frames(5);
  EXPECT_FALSE(cam->shaking);
  EXPECT_EQ(camera->rect, (Rect{0, 0, 1, 1}));
}

TEST_F(CameraTest, GoUpLiftsFifteenUnitsInASecondAndStopsFollowing) {
  Frames(1);
  ASSERT_FLOAT_EQ(at().y, 12.0f);
  cam->GoUp();
  EXPECT_FALSE(cam->following);
  ball->SetLocalPosition({0, -30, 0});
  Frames(120);
  EXPECT_NEAR(at().y, 27.0f, 1e-3f);
  EXPECT_FALSE(cam->following);

  // Following again, it comes down to the ball but does not jump up first.
  cam->following = true;
  Frames(1);
  EXPECT_FLOAT_EQ(at().y, -18.0f);
}

TEST(CameraRun, DumpShowsTheCameraOverTheBallAndTheLevelsLook) {
  testrun::TempDir dir;
  ASSERT_TRUE(testrun::Seed(
      dir / "s.db", {{"currentSpirit", "int", "5"}, {"currentLevel", "int", "312"}, {"isFirstPlay", "int", "0"}}));
  testrun::WriteFile(dir / "run.txt",
                     "wait 3\n"
                     "dump " +
                         dir / "menu.json" +
                         "\n"
                         "tap StartButton\n"
                         "wait-seconds 3\n"
                         "dump " +
                         dir / "play.json" +
                         "\n"
                         "quit\n");
  auto r = testrun::RunRingfall({"--headless", "--seed", "3", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto menu = testrun::ReadJson(dir / "menu.json");
  const auto& cam = menu["camera"];
  ASSERT_TRUE(cam.is_object()) << menu.dump(1);
  EXPECT_EQ(cam["position"][0], 0.0);
  EXPECT_EQ(cam["position"][2], -50.0);
  EXPECT_EQ(cam["isFolloving"], true);
  EXPECT_EQ(cam["themeIndex"], 13);  // level 313 reads row 13
  EXPECT_EQ(cam["glassLevel"], 2);
  EXPECT_EQ(cam["palette"], 4);  // row 13 names palette 4
  EXPECT_TRUE(cam["themeName"].is_string());

  auto play = testrun::ReadJson(dir / "play.json");
  ASSERT_TRUE(play["camera"].is_object()) << play.dump(1);
  EXPECT_LE(play["camera"]["position"][1].get<double>(), cam["position"][1].get<double>());
}
