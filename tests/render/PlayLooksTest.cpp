// What play shows, read from rendered frames of the shipped scene at 360×640: the ball's plain,
// fever and super looks differ at a glance, and the three power-ups are big enough and told
// apart by colour and by shape. A thing's pixels are those that change when it is hidden.
// RINGFALL_LOOK_SHOTS=DIR keeps the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ball/BallController.h"
#include "ball/BallHeat.h"
#include "common/SceneNames.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "render/OffscreenGpu.h"
#include "support/GameSceneFixture.h"
#include "ui/Celebration.h"
#include "ui/GameStarter.h"
#include "ui/UiController.h"

namespace {

constexpr int kPhoneW = 360, kPhoneH = 640;

struct Frame {
  std::vector<uint8_t> px;
  const uint8_t* at(size_t i) const { return &px[i * 4]; }
};

// A set of pixels, one flag each, with what the tests read off it.
struct Mask {
  std::vector<bool> on;
  int count() const { return int(std::count(on.begin(), on.end(), true)); }
  // Width and height of the box round the pixels.
  std::pair<int, int> extent() const {
    int x0 = kPhoneW, x1 = -1, y0 = kPhoneH, y1 = -1;
    for (int i = 0; i < kPhoneW * kPhoneH; ++i)
      if (on[size_t(i)])
        x0 = std::min(x0, i % kPhoneW), x1 = std::max(x1, i % kPhoneW), y0 = std::min(y0, i / kPhoneW),
        y1 = std::max(y1, i / kPhoneW);
    return x1 < 0 ? std::pair{0, 0} : std::pair{x1 - x0 + 1, y1 - y0 + 1};
  }
  // The pixels moved so their box's middle lies at the picture's.
  Mask centred() const {
    int x0 = kPhoneW, x1 = -1, y0 = kPhoneH, y1 = -1;
    for (int i = 0; i < kPhoneW * kPhoneH; ++i)
      if (on[size_t(i)])
        x0 = std::min(x0, i % kPhoneW), x1 = std::max(x1, i % kPhoneW), y0 = std::min(y0, i / kPhoneW),
        y1 = std::max(y1, i / kPhoneW);
    Mask m{std::vector<bool>(on.size(), false)};
    const int dx = kPhoneW / 2 - (x0 + x1) / 2, dy = kPhoneH / 2 - (y0 + y1) / 2;
    for (int i = 0; i < kPhoneW * kPhoneH; ++i) {
      const int x = i % kPhoneW + dx, y = i / kPhoneW + dy;
      if (on[size_t(i)] && x >= 0 && x < kPhoneW && y >= 0 && y < kPhoneH) m.on[size_t(y * kPhoneW + x)] = true;
    }
    return m;
  }
};

Mask changed(const Frame& a, const Frame& b, int by = 24) {
  Mask m{std::vector<bool>(size_t(kPhoneW * kPhoneH), false)};
  for (size_t i = 0; i < m.on.size(); ++i) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(int(a.at(i)[c]) - int(b.at(i)[c]));
    m.on[i] = d > by;
  }
  return m;
}

struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean meanOver(const Frame& f, const Mask& m) {
  Mean s;
  int n = 0;
  for (size_t i = 0; i < m.on.size(); ++i)
    if (m.on[i]) s.r += f.at(i)[0], s.g += f.at(i)[1], s.b += f.at(i)[2], ++n;
  if (n > 0) s.r /= n, s.g /= n, s.b /= n;
  return s;
}
double distance(Mean a, Mean b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// Shared pixels over all pixels of the two shapes, laid over each other by their middles.
double overlap(const Mask& a, const Mask& b) {
  const Mask ca = a.centred(), cb = b.centred();
  int both = 0, either = 0;
  for (size_t i = 0; i < ca.on.size(); ++i) both += ca.on[i] && cb.on[i], either += ca.on[i] || cb.on[i];
  return either ? double(both) / either : 1.0;
}

class PlayLooksTest : public GameSceneFixture {
 protected:
  void Prepare() override {
    GameSceneFixture::Prepare();
    engine::Prefs::SetInt("currentSpirit", 5);  // a game starts rather than the stamina shop
  }
  void SetUp() override {
    GameSceneFixture::SetUp();
    OffscreenGpu& g = gpu();
    if (!g.ok && g.error.rfind("renderer:", 0) == 0) FAIL() << g.error;
    if (!g.ok) GTEST_SKIP() << "no offscreen GL context on this machine: " << g.error;
    engine::Screen::Current().width = kPhoneW;
    engine::Screen::Current().height = kPhoneH;
    g.renderer.Resize(kPhoneW, kPhoneH);
  }
  // Play on level 1, as after a tap on the start control.
  BallController* play() {
    if (!LoadGameScene()) return nullptr;
    if (GameStarter* s = GameStarter::Find()) s->StartAnimation(0);
    Frames(90);
    return BallController::Instance();
  }
  Frame draw(const std::string& shot = "") {
    OffscreenGpu& g = gpu();
    g.renderer.DrawFrame();
    if (const char* dir = std::getenv("RINGFALL_LOOK_SHOTS"); dir && !shot.empty()) {
      std::filesystem::create_directories(dir);
      g.renderer.SavePng(std::string(dir) + "/" + shot + ".png");
    }
    Frame f;
    int w = 0, h = 0;
    f.px = g.renderer.ReadPixels(w, h);
    EXPECT_EQ(w, kPhoneW);
    EXPECT_EQ(h, kPhoneH);
    return f;
  }
};

TEST_F(PlayLooksTest, PlainFeverAndSuperBallsDifferByAClearMargin) {
  BallController* ball = play();
  ASSERT_NE(ball, nullptr);
  BallHeat* heat = ball->heat.get();
  ASSERT_NE(heat, nullptr);
  engine::GameObject* model = ball->gameObject()->FindChild(ObjectName::kSkinModels);
  ASSERT_NE(model, nullptr);

  heat->Show(BallHeat::kPlain);
  const Frame plain = draw("ball-plain");
  model->SetActive(false);
  const Mask ballPixels = changed(plain, draw());
  model->SetActive(true);
  ASSERT_GT(ballPixels.count(), 200) << "the ball is in view";

  heat->Show(BallHeat::kFever);
  const Frame fever = draw("ball-fever");
  heat->Show(BallHeat::kSuper);
  const Frame super = draw("ball-super");
  const Mean p = meanOver(plain, ballPixels), f = meanOver(fever, ballPixels), s = meanOver(super, ballPixels);
  EXPECT_GE(distance(p, f), 40.0) << "plain and fever";
  EXPECT_GE(distance(f, s), 40.0) << "fever and super";
  EXPECT_GE(distance(p, s), 40.0) << "plain and super";

  // In play, the super trail streams above the burning ball and the combo counts beside it.
  ball->combo = 6;
  ball->Update();
  EXPECT_EQ(heat->level(), BallHeat::kSuper);
  draw("ball-super-trail");
}

TEST_F(PlayLooksTest, PowerUpsAreBigAndToldApartByColourAndShape) {
  BallController* ball = play();
  ASSERT_NE(ball, nullptr);
  struct Seen {
    const char* name;
    Mean colour;
    Mask body;
  };
  std::vector<Seen> seen;
  const engine::Vec3 beside = ball->gameObject()->position() + engine::Vec3{-5.0f, 1.0f, 0.0f};
  for (const char* name : {"boost", "flash", "pumpin"}) {
    SCOPED_TRACE(name);
    engine::GameObject* tpl = engine::Resources::LoadTemplate(name);
    ASSERT_NE(tpl, nullptr);
    const Frame without = draw();
    engine::GameObject* p = engine::World::Current().Instantiate(tpl, beside, engine::Quat::identity(), nullptr);
    p->SetActive(true);
    Frames(1);  // the look turns to the camera
    const Frame glowing = draw(std::string("pickup-") + name);
    engine::GameObject* glow = p->FindChild("look/glow");
    ASSERT_NE(glow, nullptr);
    glow->SetActive(false);
    const Frame bare = draw();
    const Mask body = changed(bare, without);
    EXPECT_GT(changed(glowing, without).count(), body.count() * 3 / 2) << "the glow spreads round the body";
    const auto [w, h] = body.extent();
    EXPECT_GE(std::max(w, h), int(std::ceil(kPhoneW * 0.06f))) << w << "x" << h << " px";
    EXPECT_GE(std::min(w, h), int(std::ceil(kPhoneW * 0.06f))) << w << "x" << h << " px";
    // The colour is read where the body covers the sky outright, not at its blended rim.
    seen.push_back({name, meanOver(bare, changed(bare, without, 120)), body});
    engine::World::Current().DestroyImmediate(p);
  }
  if (std::getenv("RINGFALL_LOOK_SHOTS")) {
    const engine::Vec3 at[] = {{-5.5f, 1, 0}, {5.5f, 1, 0}, {0, 5.5f, 0}};
    int i = 0;
    for (const char* name : {"boost", "flash", "pumpin"})
      engine::World::Current()
          .Instantiate(engine::Resources::LoadTemplate(name), ball->gameObject()->position() + at[i++],
                       engine::Quat::identity(), nullptr)
          ->SetActive(true);
    Frames(1);
    draw("pickups");
  }
  for (size_t a = 0; a < seen.size(); ++a)
    for (size_t b = a + 1; b < seen.size(); ++b) {
      SCOPED_TRACE(std::string(seen[a].name) + " and " + seen[b].name);
      EXPECT_GE(distance(seen[a].colour, seen[b].colour), 60.0);
      EXPECT_LE(overlap(seen[a].body, seen[b].body), 0.7);
    }
}

TEST_F(PlayLooksTest, ASkinOfferedTurnsOverABurstThatShows) {
  ASSERT_NE(play(), nullptr);
  UiController* ui = UiController::Instance();
  ASSERT_TRUE(ui->AskYesNo("?", nullptr, nullptr, 4));
  Frames(12);  // the burst has popped in
  Celebration* c = ui->messageCelebration.get();
  ASSERT_TRUE(c && c->playing());
  const Frame celebrated = draw("skin-unlock");
  c->burst->SetActive(false);
  EXPECT_GT(changed(celebrated, draw(), 12).count(), 4000) << "the burst reads round the picture";
  c->burst->SetActive(true);
}

}  // namespace
