// Drawing, text, sound and the window pump, rendered for real through the offscreen driver.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Mesh.h"
#include "platform/Widgets.h"
#include "platform/audio/Mixer.h"
#include "platform/render/Gl.h"
#include "platform/render/Png.h"
#include "platform/render/RenderMath.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextRenderer.h"
#include "platform/window/SdlWindow.h"
#include "render/OffscreenGpu.h"
#include "scene/TowerTemplates.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The size that SetUp gives the shared renderer and the Screen, so a width-to-height ratio of
// 0.75. Projection sums and pixel probes in the tests are worked out from it, and several of them
// need it to stay taller than wide.
constexpr int kW = 240, kH = 320;

struct Rgb {
  int r, g, b;
};

// A picture read back from the renderer, top row first.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  // Four bytes per pixel, with the alpha byte dropped. Nothing checks the bounds, so x must stay
  // below w and y below h. In a 240 wide picture the point (120, 160) starts at byte (160 * 240 +
  // 120) * 4 = 154080.
  Rgb at(int x, int y) const {
    const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // The bounding box of pixels that pass a test; empty (w == 0) when none does.
  Rect box(const std::function<bool(Rgb)>& pass) const {
    // The minimums start past the far edges and the maximums at -1, so the first passing pixel
    // sets all four, and x1 still at -1 afterwards means that no pixel passed.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pass(at(x, y))) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return {};
    // Both ends are inclusive, hence the + 1: a single pixel at x = 5 gives a box of x 5 and width
    // 1, which keeps width 0 free to mean that nothing was found.
    return {float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
  }
};

// Compares channel by channel, each within tol of 255. The wanted colour is cut to a whole number,
// so 0.5 becomes 127. One channel out of range is enough to fail.
bool near(Rgb a, Color c, int tol = 12) {
  return std::abs(a.r - int(c.r * 255)) <= tol && std::abs(a.g - int(c.g * 255)) <= tol &&
         std::abs(a.b - int(c.b * 255)) <= tol;
}
// Red must be strong and clearly above twice each other channel. (255, 0, 0) passes and so does
// its half-dimmed (127, 0, 0), while white fails because 255 is not above 2 * 255 + 30. The
// fixture's background has no red, so it cannot pass by itself.
bool reddish(Rgb p) { return p.r > 100 && p.r > 2 * p.g + 30 && p.r > 2 * p.b + 30; }

// A unit sphere round its own origin, on a grid of (seg + 1) by (seg + 1) points: 289 vertices and
// 512 triangles at the default 16. The last column repeats the first one's positions, so the index
// sums below need no wrap-round. With radius 1 a point's position is also its normal.
MeshPtr sphereMesh(int seg = 16) {
  auto m = std::make_shared<Mesh>();
  for (int i = 0; i <= seg; ++i)
    for (int j = 0; j <= seg; ++j) {
      // th runs from the pole at y = +1 down to the one at y = -1, and ph goes once round. Each
      // pole row is seg + 1 copies of one point, so one of the two triangles in each grid cell
      // there has no area, which does no harm.
      float th = kPi * float(i) / float(seg), ph = 2 * kPi * float(j) / float(seg);
      Vec3 p{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      m->vertices.push_back(p);
      m->normals.push_back(p);
    }
  for (int i = 0; i < seg; ++i)
    for (int j = 0; j < seg; ++j) {
      // b is the point one row below a: with seg 16, row 1 and column 2 give a = 1 * 17 + 2 = 19
      // and b = 36. Both triangles of the cell share the edge from b to a + 1 and wind the same
      // way, so neither ends up facing inwards while the other faces out.
      int a = i * (seg + 1) + j, b = a + seg + 1;
      m->triangles.insert(m->triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  return m;
}

// One segment of a ring layer: an annular sector with top, bottom and walls.
MeshPtr sectorMesh(float a0, float a1, float r0 = 1.0f, float r1 = 2.0f, float h = 0.3f, int steps = 4) {
  auto m = std::make_shared<Mesh>();
  // Each face gets four vertices of its own, even where it meets another at the same positions. A
  // normal worked out at a vertex therefore comes from one flat face and the edges between top and
  // walls stay hard. The corner order given by the caller decides which side the face looks to.
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    int base = int(m->vertices.size());
    m->vertices.insert(m->vertices.end(), {a, b, c, d});
    m->triangles.insert(m->triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  };
  for (int s = 0; s < steps; ++s) {
    // The arc is cut into equal steps: 30 degrees in 4 steps are 7.5 degrees each, so step 1 runs
    // from 7.5 to 15. Each step adds the top, the bottom, the outer wall and the inner wall, in
    // that order; the two ends at a0 and a1 stay open.
    float u0 = a0 + (a1 - a0) * float(s) / float(steps), u1 = a0 + (a1 - a0) * float(s + 1) / float(steps);
    auto P = [](float r, float a, float y) { return Vec3{r * std::cos(a), y, r * std::sin(a)}; };
    quad(P(r0, u0, h), P(r1, u0, h), P(r1, u1, h), P(r0, u1, h));
    quad(P(r0, u0, 0), P(r0, u1, 0), P(r1, u1, 0), P(r1, u0, 0));
    quad(P(r1, u0, 0), P(r1, u1, 0), P(r1, u1, h), P(r1, u0, h));
    quad(P(r0, u0, 0), P(r0, u0, h), P(r0, u1, h), P(r0, u1, 0));
  }
  m->RecalculateNormals();
  return m;
}

// Makes a new material on every call, so recolouring one object in a test does not touch another.
// Where many objects are to share one, as in the tower test, call it once and hand out the result.
MaterialPtr colored(Color c) {
  auto m = std::make_shared<Material>();
  m->SetColor("_Color", c);
  return m;
}

// The position is local to the parent, and without a parent it is the world position. The object
// is returned so that callers can go on to scale or turn it. Cases that clear the world must build
// their objects again and not reuse the pointer.
GameObject* meshObject(const std::string& name, MeshPtr mesh, Color c, Vec3 pos, GameObject* parent = nullptr) {
  GameObject* g = World::Current().Create(name, parent);
  g->SetLocalPosition(pos);
  g->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  g->AddComponent<MeshRenderer>()->SetSharedMaterial(colored(c));
  return g;
}

// The 60 degrees are the full vertical angle, so half the view is tan(30 degrees) high at distance
// 1. Tests that predict where a point lands use that same 30, and must change along with this
// value.
GameObject* camera(Vec3 pos = {}, Quat rot = {}) {
  GameObject* g = World::Current().Create("Main Camera");
  g->tag = "MainCamera";
  g->SetLocalPosition(pos);
  g->SetLocalRotation(rot);
  g->AddComponent<Camera>()->fieldOfView = 60;
  return g;
}

// A root for widgets: the Canvas carries the order in which whole canvases stack, and the
// RectTransform gives the children something to be placed in. Widgets are then added with widget()
// as children of the returned object.
GameObject* canvas(int order = 0) {
  GameObject* g = World::Current().Create("Canvas");
  g->AddComponent<Canvas>()->sortingOrder = order;
  g->AddComponent<RectTransform>();
  return g;
}

// A widget placed by its centre and size in canvas units (y up, origin at the canvas centre).
template <class W>
W* widget(GameObject* parent, Vec2 centre, Vec2 size) {
  GameObject* g = World::Current().Create("w", parent);
  // Anchors and pivot are left at their defaults, and it is with those that the anchored position
  // means the centre and sizeDelta the full size.
  auto* rt = g->AddComponent<RectTransform>();
  rt->anchoredPosition = centre;
  rt->sizeDelta = size;
  return g->AddComponent<W>();
}

// The renderer and its window are shared between tests through gpu(), while the world comes from
// the base fixture. SetUp puts back only the size and the background colours, so a test that
// switches the edge pass, multisampling, per-pixel lighting or presenting must switch it back
// itself, or later tests draw differently.
class RenderFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    OffscreenGpu& g = gpu(kW, kH);
    // Only a missing GL context is a reason to skip; a context whose shaders fail is a fault.
    if (!g.ok && g.error.rfind("renderer:", 0) == 0) FAIL() << g.error;
    if (!g.ok) GTEST_SKIP() << "no offscreen GL context on this machine: " << g.error;
    // An earlier test may have left the shared renderer at another size, as the wide target test
    // does. Screen is set to the same numbers, because widget layout and the picture read back
    // have to agree on the size.
    r().Resize(kW, kH);
    Screen::Current().width = kW;
    Screen::Current().height = kH;
    // Blue above and green below: neither has any red, so red pixels in a frame come from what the
    // test drew, and the two ends of the gradient can be told apart.
    RenderSettings::Current().backgroundTop = {0.0f, 0.0f, 1.0f, 1};
    RenderSettings::Current().backgroundBottom = {0.0f, 1.0f, 0.0f, 1};
  }
  render::Renderer& r() { return gpu().renderer; }
  // Draws one real frame and reads it back. Every call counts as a frame for the renderer's caches
  // and statistics, so tests that look at what is kept between frames depend on exactly how often
  // this is called.
  Picture frame() {
    r().DrawFrame();
    Picture p;
    p.px = r().ReadPixels(p.w, p.h);
    return p;
  }
  // The widget's rectangle in pixels with y down, the same space as Picture::at, so that its edges
  // can be used directly as probe points.
  Rect screenOf(Component* c) { return ScreenRectOf(c->gameObject()); }
};

// ---------------------------------------------------------------- scene

using RenderSceneTest = RenderFixture;

// A ball of radius 1 at distance 5 covers about 57 pixels either side of the middle, so column 2
// shows only background over its whole height, while the picture's middle is well inside the ball.
TEST_F(RenderSceneTest, ObjectShowsInItsColourAndTheGradientElsewhere) {
  camera();
  meshObject("ball", sphereMesh(), {1, 0, 0, 1}, {0, 0, 5});
  Picture p = frame();
  ASSERT_EQ(p.w, kW);
  ASSERT_EQ(p.h, kH);
  EXPECT_TRUE(reddish(p.at(kW / 2, kH / 2)));
  // Top row is the top colour, bottom row the bottom colour, the middle of the edge a mix.
  EXPECT_TRUE(near(p.at(2, 0), RenderSettings::Current().backgroundTop));
  EXPECT_TRUE(near(p.at(2, kH - 1), RenderSettings::Current().backgroundBottom));
  // An even mix of the two colours has each at about 127. The bound of 80 accepts some rounding or
  // curve in the gradient, but not a hard switch from one colour to the other.
  Rgb mid = p.at(2, kH / 2);
  EXPECT_GT(mid.g, 80);
  EXPECT_GT(mid.b, 80);
}

TEST_F(RenderSceneTest, CameraLooksAlongItsPlusZWithPlusYUpAndPlusXRight) {
  struct Case {
    const char* name;
    Vec3 object;
    Quat cameraRotation;
    Vec3 seen;  // where the camera should see it: right, up, ahead
  } cases[] = {
      {"ahead", {0, 0, 6}, {}, {0, 0, 6}},
      {"right", {1.5f, 0, 6}, {}, {1.5f, 0, 6}},
      {"up", {0, 1.5f, 6}, {}, {0, 1.5f, 6}},
      {"turned round, right is now -X", {-1.5f, 0, -6}, Quat::Euler(0, 180, 0), {1.5f, 0, 6}},
      {"tilted down sees below", {0, -6, 1.5f}, Quat::Euler(90, 0, 0), {0, 1.5f, 6}},
  };
  // Half the view's height at distance 1, which is about 0.577, and its width against its height.
  // Together they turn a point given as right, up and ahead into a share of the screen.
  const float t = std::tan(30 * kDeg2Rad), aspect = float(kW) / float(kH);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Current().Clear();
    camera({}, c.cameraRotation);
    meshObject("ball", sphereMesh(), {1, 0, 0, 1}, c.object)->SetLocalScale({0.5f, 0.5f, 0.5f});
    // Multiplying by the camera's rotation puts this ball 6 units straight behind the camera
    // however the case turns it, so exactly one object has to be culled each time.
    meshObject("behind", sphereMesh(), {1, 0, 0, 1}, c.cameraRotation * Vec3{0, 0, -6});
    Rect b = frame().box(reddish);
    ASSERT_GT(b.width, 0);
    // Only the object in front shows: the one behind the camera is culled, not mirrored in.
    EXPECT_LT(b.width, kW * 0.4f);
    // Six units behind the camera, the second ball must be dropped before drawing, not merely fall
    // outside the picture. The ball in front is about 46 pixels wide, far under the 96 allowed
    // above.
    EXPECT_EQ(r().lastFrameStats().objectsCulled, 1);
    float cx = (b.x + b.width / 2) / kW, cy = (b.y + b.height / 2) / kH;
    // A point at right 1.5 and ahead 6 gives 0.25 / (0.577 * 0.75) = 0.577, and half of that added
    // to 0.5 is 0.79 of the width, near pixel 189. Upwards, 0.25 / 0.577 = 0.433 gives 0.28 of the
    // height, taken away because picture rows count down.
    EXPECT_NEAR(cx, 0.5f + 0.5f * c.seen.x / c.seen.z / (t * aspect), 0.03f);
    EXPECT_NEAR(cy, 0.5f - 0.5f * c.seen.y / c.seen.z / t, 0.03f);
  }
}

TEST_F(RenderSceneTest, AWideTargetKeepsTheViewAtFullHeightAndCentred) {
  // The field of view is vertical: a landscape window shows more at the sides, not a smaller world.
  camera();
  meshObject("ball", sphereMesh(), {1, 0, 0, 1}, {0, 0, 5});
  Rect portrait{};
  // The height stays 320 while the width goes from 240 over 568 to 960. With a vertical field of
  // view the ball must therefore keep its size in pixels in all three, and only its distance from
  // the left edge grows.
  for (auto [w, h] : {std::pair{kW, kH}, std::pair{kH * 16 / 9, kH}, std::pair{kH * 3, kH}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    r().Resize(w, h);
    Screen::Current().width = w;
    Screen::Current().height = h;
    Rect b = frame().box(reddish);
    ASSERT_GT(b.height, 0);
    // The first, portrait pass sets the measure for the other two. Height 0 can stand for not yet
    // set, because the assertion above has already refused an empty box.
    if (portrait.height == 0) portrait = b;
    EXPECT_NEAR(b.height, portrait.height, 1.0f) << "as tall as in portrait";
    EXPECT_NEAR(b.width, portrait.width, 1.0f) << "not stretched";
    EXPECT_NEAR(b.x + b.width / 2, w / 2.0f, 1.5f);
    EXPECT_NEAR(b.y + b.height / 2, h / 2.0f, 1.5f);
  }
}

TEST_F(RenderSceneTest, HiddenObjectsAndDisabledRenderersAreNotDrawn) {
  struct Case {
    const char* name;
    std::function<void(GameObject* parent, GameObject* ball)> hide;
  } cases[] = {
      {"object inactive", [](GameObject*, GameObject* b) { b->SetActive(false); }},
      {"parent inactive", [](GameObject* p, GameObject*) { p->SetActive(false); }},
      {"renderer disabled", [](GameObject*, GameObject* b) { b->GetComponent<MeshRenderer>()->SetEnabled(false); }},
      {"fully transparent",
       [](GameObject*, GameObject* b) {
         b->GetComponent<MeshRenderer>()->material()->SetColor("_Color", {1, 0, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Current().Clear();
    camera();
    GameObject* parent = World::Current().Create("parent");
    GameObject* ball = meshObject("ball", sphereMesh(), {1, 0, 0, 1}, {0, 0, 5}, parent);
    // The ball has to be seen before it is hidden. Otherwise a scene that draws nothing at all
    // would pass every one of these cases.
    ASSERT_TRUE(reddish(frame().at(kW / 2, kH / 2)));
    c.hide(parent, ball);
    EXPECT_FALSE(reddish(frame().at(kW / 2, kH / 2)));
  }
}

TEST_F(RenderSceneTest, ParentTransformsCompose) {
  camera();
  // A child offset along the parent's +X, with the parent turned -90° about Y, ends up ahead.
  GameObject* parent = World::Current().Create("pivot");
  parent->SetLocalRotation(Quat::Euler(0, -90, 0));
  parent->SetLocalScale({2, 2, 2});
  // The parent doubles the offset of 3 to 6 and its turn carries +X to +Z, so the ball lands at
  // (0, 0, 6), with a scale of 0.25 * 2 = 0.5. Were the turn left out, it would sit beside the
  // camera at x = 6 and not show.
  meshObject("ball", sphereMesh(), {1, 0, 0, 1}, {3, 0, 0}, parent)->SetLocalScale({0.25f, 0.25f, 0.25f});
  Rect b = frame().box(reddish);
  ASSERT_GT(b.width, 0);
  EXPECT_NEAR((b.x + b.width / 2) / kW, 0.5f, 0.05f);
  EXPECT_NEAR((b.y + b.height / 2) / kH, 0.5f, 0.05f);
}

TEST_F(RenderSceneTest, MeshUploadsOncePerVersionAndRedrawsItsNewShape) {
  camera();
  MeshPtr mesh = sphereMesh();
  meshObject("a", mesh, {1, 0, 0, 1}, {0, 0, 5});
  meshObject("b", mesh, {1, 0, 0, 1}, {0, 0, 50});  // same mesh, far away: no second upload
  // The counter runs over the whole life of the shared renderer, so only the difference from this
  // point says anything about this test.
  int before = r().meshUploadsTotal();
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(r().meshUploadsTotal() - before, 1);

  // The vertices are changed in place but the mesh is not told. The next frame must still show the
  // old shape, which proves that the renderer goes by the mesh's version and does not compare its
  // contents. Only MarkChanged() makes the edit visible.
  for (Vec3& v : mesh->vertices) v.x -= 1.5f;  // moves the picture left
  Rect still = frame().box(reddish);
  EXPECT_NEAR((still.x + still.width / 2) / kW, 0.5f, 0.05f) << "unchanged version must not re-upload";
  mesh->MarkChanged();
  Rect moved = frame().box(reddish);
  EXPECT_EQ(r().meshUploadsTotal() - before, 2);
  // Both balls use the mesh, so both move. The near one shifts to about 0.15 of the width and runs
  // off the left edge; the far one reaches to about 0.49. The box round the two has its middle
  // near 0.24, still clearly left of 0.4.
  EXPECT_LT((moved.x + moved.width / 2) / kW, 0.4f);
}

TEST_F(RenderSceneTest, TallTowerDrawsInFewCalls) {
  struct Case {
    const char* name;
    bool shareMeshes;
  } cases[] = {{"segments share a mesh (instanced)", true}, {"every segment its own mesh (merged)", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Current().Clear();
    // The camera stands 9 units back and looks 15 degrees down. The tower reaches more than 130
    // units below its top layer, so part of it lies outside the view and has to be culled.
    camera({0, 2, -9}, Quat::Euler(15, 0, 0));
    GameObject* tower = World::Current().Create("tower");
    MeshPtr shared = sectorMesh(0, 2 * kPi / 12);
    auto mat = colored({1, 0, 0, 1});
    for (int layer = 0; layer < 110; ++layer) {
      GameObject* ring = World::Current().Create("layer", tower);
      ring->SetLocalPosition({0, -float(layer) * 1.2f, 0});
      ring->SetLocalRotation(Quat::Euler(0, float(layer) * 17, 0));
      for (int s = 0; s < 12; ++s) {
        GameObject* seg = World::Current().Create("seg", ring);
        seg->SetLocalRotation(Quat::Euler(0, float(s) * 30, 0));
        // In the second case every segment has a mesh object of its own with the same shape, so
        // drawing many copies of one mesh cannot help and the draw calls have to be saved in
        // another way. The material is shared in both cases.
        seg->AddComponent<MeshFilter>()->sharedMesh = c.shareMeshes ? shared : sectorMesh(0, 2 * kPi / 12);
        seg->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
      }
    }
    Picture p = frame();
    // 110 layers of 12 segments are 1320 objects, so a call for each visible one would soon pass
    // this limit. The two checks after it make sure the low number does not come from drawing next
    // to nothing or from skipping the culling.
    EXPECT_LT(r().drawCallsLastFrame(), 100);
    EXPECT_GT(r().lastFrameStats().objectsDrawn, 12);
    EXPECT_GT(r().lastFrameStats().objectsCulled, 0);
    EXPECT_GT(p.box(reddish).width, kW / 3);
  }
}

TEST_F(RenderSceneTest, PlayingParticlesShowInTheirColourStoppedOnesDoNot) {
  camera();
  GameObject* g = World::Current().Create("burst");
  g->SetLocalPosition({0, 0, 6});
  auto* ps = g->AddComponent<ParticleSystem>();
  ps->startColor = {1, 0, 0, 1};
  ps->startSize = 1.0f;
  // A system that was never played must show nothing. After Play() the very next frame has to show
  // particles, and after Stop() the very next must not: no world step is run between the frames.
  EXPECT_EQ(frame().box(reddish).width, 0);
  ps->Play();
  Rect b = frame().box(reddish);
  EXPECT_GT(b.width, 0);
  EXPECT_NEAR((b.x + b.width / 2) / kW, 0.5f, 0.1f);
  ps->Stop();
  EXPECT_EQ(frame().box(reddish).width, 0);
}

TEST_F(RenderSceneTest, KeyLightBrightensTheSideItShinesOn) {
  struct Case {
    const char* name;
    bool lightObject;  // a Light shining up, in place of the settings' light from above
    bool perPixel;
  } cases[] = {{"settings light, per pixel", false, true},
               {"settings light, per vertex", false, false},
               {"light object, per pixel", true, true},
               {"light object, per vertex", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Current().Clear();
    // A switch on the shared renderer, set for each case and put back to off after the loop.
    r().SetPerPixelLighting(c.perPixel);
    camera();
    meshObject("ball", sphereMesh(24), {1, 0, 0, 1}, {0, 0, 4});
    if (c.lightObject) {
      GameObject* sun = World::Current().Create("sun");
      // Turned by -90 degrees about X the light shines upwards and must brighten the ball's
      // underside. As the settings' light comes from above, a light object that failed to replace
      // it would leave the top brighter and fail the case.
      sun->SetLocalRotation(Quat::Euler(-90, 0, 0));  // its +Z points up
      sun->AddComponent<Light>()->intensity = 1.0f;
    }
    Picture p = frame();
    EXPECT_EQ(render::gl::GetError(), GLenum(GL_NO_ERROR));
    // At distance 4 the ball reaches about 72 pixels from the middle, so points 45 above and below
    // lie on it, far enough round for the light to tell, yet clear of the rim.
    int top = p.at(kW / 2, kH / 2 - 45).r, bottom = p.at(kW / 2, kH / 2 + 45).r;
    if (c.lightObject)
      EXPECT_GT(bottom, top + 40);
    else
      EXPECT_GT(top, bottom + 40);
  }
  r().SetPerPixelLighting(false);
}

TEST_F(RenderSceneTest, GlassRingSegmentsShowTheirLitTopBlendedOnceEvenWhereTheyOverlap) {
  // Two neighbouring segments of the game's ring, of glass, their tops turned to the camera: the
  // top reads as the shading twin (RenderMath.h) predicts, blended once over the sky, in its
  // middle and on the seam where the neighbours overlap alike.
  const Color sky{0.2f, 0.3f, 0.4f, 1}, glass{0.9f, 0.85f, 0.95f, 0.6f};
  RenderSettings::Current().backgroundTop = RenderSettings::Current().backgroundBottom = sky;
  camera();
  GameObject* ring = World::Current().Create("ring");
  ring->SetLocalPosition({0, -5, 20});
  ring->SetLocalRotation(Quat::Euler(-90, 0, 0));  // the ring's up faces the camera
  // The mesh comes from the game's own template code, not from sectorMesh above, so the overlap
  // between neighbours is the one the game really has. The second segment is the same mesh turned
  // by 30 degrees.
  TowerTemplates::Geometry geometry;
  MeshPtr sector = TowerTemplates::SectorMesh(geometry, 30.0f, false);
  for (float turn : {0.0f, 30.0f}) {
    GameObject* seg = meshObject("segment", sector, glass, {}, ring);
    seg->SetLocalRotation(Quat::AngleAxis(turn, Vec3::up()));
  }
  Picture p = frame();
  const Vec3 toLight = -RenderSettings::Current().keyLightDirection.Normalized();
  // The top faces the camera squarely, so its normal and the direction to the viewer are both (0,
  // 0, -1). The expected value comes from the same shading sums in plain C++, so a change to the
  // shader needs the same change there.
  Color lit =
      render::LitColor(glass, render::kDefaultShine, {0, 0, -1}, {0, 0, -1}, RenderSettings::Current().ambientLight,
                       toLight, RenderSettings::Current().keyLightColor);
  // At an alpha of 0.6 one layer lets 0.4 of the sky through, while two blended layers would let
  // only 0.16 through. That gap is what shows a seam where the overlap was blended twice.
  Color want = render::Over(lit, sky);
  // The top's middle at radius 4.85 and the seam 15 degrees round, in pixels of this view.
  const float pxPerUnit = (kH / 2.0f) / (19.5f * std::tan(30.0f * kDeg2Rad));
  // The ring's middle is 20 units away and its top 19.5, which gives about 14.2 pixels per unit.
  // The seam at 75 degrees is then 1.26 to the right and 0.32 below the view's middle, near pixel
  // (138, 164); the segment's middle is near (120, 162).
  const float r = 4.85f, seamX = r * std::cos(75.0f * kDeg2Rad), seamY = -5 + r * std::sin(75.0f * kDeg2Rad);
  struct Spot {
    const char* what;
    int x, y;
  } spots[] = {{"middle", kW / 2, int(kH / 2 - (-5 + r) * pxPerUnit)},
               {"seam", int(std::lround(kW / 2 + seamX * pxPerUnit)), int(kH / 2 - seamY * pxPerUnit)}};
  for (const Spot& s : spots)
    for (int dx = -1; dx <= 1; ++dx) {
      SCOPED_TRACE(std::string(s.what) + " " + std::to_string(dx));
      EXPECT_TRUE(near(p.at(s.x + dx, s.y), want, 3))
          << p.at(s.x + dx, s.y).r << "," << p.at(s.x + dx, s.y).g << "," << p.at(s.x + dx, s.y).b << " want "
          << want.r * 255 << "," << want.g * 255 << "," << want.b * 255;
    }
}

TEST_F(RenderSceneTest, MultisamplingOrTheEdgePassSoftensEdgesAndEveryPassRunsWithoutGlErrors) {
  camera();
  meshObject("ball", sphereMesh(24), {1, 0, 0, 1}, {0, 0, 4})
      ->GetComponent<MeshRenderer>()
      ->material()
      ->SetColor("_SpecColor", Color::black());
  // The glass ball, the particles, the label and the icon are there so that the blended, particle,
  // text and sprite passes run under each setting. The ball and the particles sit in the lower
  // half, away from where the edges are counted.
  meshObject("glass", sphereMesh(), {1, 1, 1, 0.4f}, {1.5f, -1.5f, 6});
  auto* ps = World::Current().Create("burst")->AddComponent<ParticleSystem>();
  ps->gameObject()->SetLocalPosition({-1.5f, -1.5f, 6});
  ps->Play();
  GameObject* ui = canvas();
  auto* label = widget<Text>(ui, {0, 130}, {200, 40});
  label->text = "Ab <color=#ffcc00>12</color> こん";
  label->fontSize = 20;
  widget<Image>(ui, {80, -120}, {50, 50})->sprite = "star";
  // Lit by ambient light alone the ball is flat red, so around its upper half a red between the
  // background's (none) and the ball's (full) can only come from a blended edge.
  RenderSettings::Current().ambientLight = Color::white();
  RenderSettings::Current().keyLightColor = Color::black();
  // Counts pixels with a partial red in the 160 by 80 block above the middle. The ball's radius of
  // about 72 pixels fits inside, and the label's rows lie higher up, so neither glyphs nor glass
  // are counted.
  auto edgeBlends = [](const Picture& p) {
    int n = 0;
    for (int y = p.h / 2 - 80; y < p.h / 2; ++y)
      for (int x = p.w / 2 - 80; x < p.w / 2 + 80; ++x)
        if (Rgb c = p.at(x, y); c.r > 15 && c.r < 240) ++n;
    return n;
  };
  // Sharp, the edge pass, multisampling, and both asked for (multisampling wins). The label and
  // the icon are drawn after the edge pass: it must leave them as they are.
  struct Case {
    int samples;
    bool edgePass;
  };
  Picture sharp;
  for (Case c : {Case{0, false}, Case{0, true}, Case{4, false}, Case{4, true}}) {
    SCOPED_TRACE(std::to_string(c.samples) + (c.edgePass ? " with the edge pass" : ""));
    r().SetEdgePass(c.edgePass);
    r().SetSamples(c.samples);
    // With samples asked for, the edge pass must report itself off even though it was switched on,
    // because the two do not run together.
    EXPECT_EQ(r().edgePass(), c.edgePass && c.samples == 0);
    Picture p = frame();
    EXPECT_EQ(render::gl::GetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(reddish(p.at(kW / 2, kH / 2)));
    if (c.samples == 0 && !c.edgePass) {
      EXPECT_EQ(edgeBlends(p), 0);
      // The first case has to be the plain one: its picture is what the edge pass case below is
      // compared with.
      sharp = p;
    } else {
      EXPECT_GT(edgeBlends(p), 10);
    }
    if (c.edgePass && c.samples == 0) {
      // Compares red only, as the background has none in these rows. An edge pass run after the
      // label would soften the glyphs and change many of these pixels.
      int differ = 0;
      for (int y = kH / 2 - 140; y < kH / 2 - 110; ++y)  // the label's rows
        for (int x = 0; x < kW; ++x) differ += std::abs(p.at(x, y).r - sharp.at(x, y).r) > 2;
      EXPECT_EQ(differ, 0);
    }
  }
  r().SetEdgePass(false);
  r().SetSamples(0);
}

TEST_F(RenderSceneTest, AFrameDrawnIntoTheWindowReadsBackAsTheOffscreenOne) {
  // Drawn straight into the window, a frame never reaches the offscreen target: a picture taken
  // then must still show it, not the frame before.
  camera();
  meshObject("ball", sphereMesh(24), {1, 0, 0, 1}, {0, 0, 4});
  GameObject* ui = canvas();
  widget<Image>(ui, {80, -120}, {50, 50})->color = {1, 1, 0, 1};
  for (bool edgePass : {false, true}) {
    SCOPED_TRACE(edgePass ? "with the edge pass" : "sharp");
    r().SetEdgePass(edgePass);
    Picture offscreen = frame();
    // From here frames go straight to the window. The ball is moved before the next one, so that
    // an old offscreen picture handed back in its place can be told from the right one.
    r().SetPresent(true);
    World::Current().Find("ball")->SetLocalPosition({0.5f, 0, 4});
    Picture moved = frame();
    r().SetPresent(false);
    Picture again = frame();
    // The same scene drawn by the two routes must agree in every byte, with no tolerance. The
    // check after it makes sure the move was visible at all, without which this equality would
    // prove little.
    EXPECT_EQ(moved.px, again.px);
    EXPECT_NE(moved.px, offscreen.px);
    EXPECT_EQ(render::gl::GetError(), GLenum(GL_NO_ERROR));
    World::Current().Find("ball")->SetLocalPosition({0, 0, 4});
  }
  r().SetEdgePass(false);
}

TEST_F(RenderSceneTest, FramesIntoTheWindowMakeOnlyTheBuffersTheyDrawInto) {
  // Each offscreen buffer is a whole frame of memory: a sharp frame into the window needs none,
  // one with the edge pass its scene picture and depth; a picture taken later adds its own.
  camera();
  meshObject("ball", sphereMesh(24), {1, 0, 0, 1}, {0, 0, 4});
  widget<Image>(canvas(), {80, -120}, {50, 50})->color = {1, 1, 0, 1};
  struct Case {
    bool edgePass;
    int inWindow, afterPicture;
  } cases[] = {{false, 0, 2}, {true, 2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edgePass ? "with the edge pass" : "sharp");
    // Setting the opposite first makes the next call a real change whatever state was there
    // before, and a change drops the offscreen buffers. The count therefore starts from 0 in each
    // case.
    r().SetEdgePass(!c.edgePass);
    r().SetEdgePass(c.edgePass);  // a fresh target: the buffers go with the change
    EXPECT_EQ(r().offscreenBuffers(), 0);
    r().SetPresent(true);
    r().DrawFrame();
    r().SetPresent(false);
    if (!r().lastFrameToWindow()) continue;  // a context without depth in its window draws offscreen
    // This must be checked before ReadPixels below. Taking a picture makes the buffers it needs,
    // which raises the count from 0 to 2 for the sharp case and from 2 to 3 with the edge pass.
    EXPECT_EQ(r().offscreenBuffers(), c.inWindow);
    // What the window holds (not swapped yet) is the picture an offscreen frame gives.
    std::vector<uint8_t> window(size_t(kW) * kH * 4);
    // Framebuffer 0 is the window itself. It is read here by plain GL calls, past the renderer, so
    // that the renderer's own ReadPixels has something independent to be compared with.
    render::gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    render::gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    render::gl::ReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, window.data());
    int w = 0, h = 0;
    std::vector<uint8_t> picture = r().ReadPixels(w, h);
    ASSERT_EQ(picture.size(), window.size());
    const size_t row = size_t(kW) * 4;
    // Row y of the picture is compared with GL's row kH - 1 - y, so the top row 0 with row 319.
    // Stopping at the first differing row keeps the failure short.
    for (int y = 0; y < kH; ++y)  // GL's rows run bottom-up
      ASSERT_TRUE(std::equal(window.begin() + long(size_t(kH - 1 - y) * row),
                             window.begin() + long(size_t(kH - y) * row), picture.begin() + long(size_t(y) * row)))
          << "row " << y;
    EXPECT_EQ(r().offscreenBuffers(), c.afterPicture);
    EXPECT_EQ(render::gl::GetError(), GLenum(GL_NO_ERROR));
  }
  r().SetEdgePass(false);
}

TEST_F(RenderSceneTest, EmbeddedDialectCompilesAndDrawsTheSameScene) {
  // A second, GLES context: the same shader bodies under the "300 es" header.
  window::WindowOptions o;
  o.width = 64;
  o.height = 64;
  o.headless = true;
  o.preferGles = true;
  {
    // Opened in a scope of its own, so the second window is gone before the shared one is closed
    // and opened again below. The second renderer is created after it and so destroyed before it.
    window::Window es;
    ASSERT_TRUE(es.Open(o)) << es.lastError();
    if (!es.isGles()) GTEST_SKIP() << "the driver gave no GLES context";
    render::Renderer er;
    ASSERT_TRUE(er.Init(64, 64)) << er.lastError();
    EXPECT_TRUE(er.isEs());
    camera();
    meshObject("ball", sphereMesh(), {1, 0, 0, 1}, {0, 0, 4});
    er.DrawFrame();
    EXPECT_EQ(render::gl::GetError(), GLenum(GL_NO_ERROR));
    int w, h;
    std::vector<uint8_t> px = er.ReadPixels(w, h);
    const uint8_t* c = &px[(size_t(32) * 64 + 32) * 4];
    EXPECT_TRUE(reddish({c[0], c[1], c[2]}));
    // GL objects can only be freed while their context lives, so the renderer lets go of them
    // before the window is closed.
    er.Shutdown();
  }
  // Back to a fresh shared desktop context for the tests that follow.
  closeGpu();
  ASSERT_TRUE(gpu(kW, kH).ok) << gpu().error;
}

// ---------------------------------------------------------------- widgets

using RenderWidgetTest = RenderFixture;

TEST_F(RenderWidgetTest, ImageFillMethodsCutTheRightPart) {
  struct Case {
    const char* name;
    Image::FillMethod method;
    bool filled;
    float amount;
    std::vector<std::pair<Vec2, bool>> probes;  // point in the image (0…1, y down) -> painted?
  } cases[] = {
      {"horizontal half", Image::FillMethod::Horizontal, true, 0.5f, {{{0.2f, 0.5f}, true}, {{0.8f, 0.5f}, false}}},
      {"vertical half, from the bottom",
       Image::FillMethod::Vertical,
       true,
       0.5f,
       {{{0.5f, 0.8f}, true}, {{0.5f, 0.2f}, false}}},
      {"radial quarter, clockwise from the top",
       Image::FillMethod::Radial360,
       true,
       0.25f,
       {{{0.7f, 0.3f}, true}, {{0.3f, 0.3f}, false}, {{0.7f, 0.7f}, false}}},
      {"radial three quarters",
       Image::FillMethod::Radial360,
       true,
       0.75f,
       {{{0.7f, 0.7f}, true}, {{0.3f, 0.7f}, true}, {{0.3f, 0.3f}, false}}},
      {"amount ignored unless filled", Image::FillMethod::Horizontal, false, 0.1f, {{{0.9f, 0.5f}, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Current().Clear();
    auto* img = widget<Image>(canvas(), {0, 0}, {160, 160});
    img->color = {1, 0, 0, 1};
    img->filled = c.filled;
    img->fillMethod = c.method;
    img->fillAmount = c.amount;
    Picture p = frame();
    Rect s = screenOf(img);
    // The probes are shares of the image, so they hold at any canvas scale. A radial quarter from
    // the top going clockwise covers the upper right only: (0.7, 0.3) is painted and (0.7, 0.7) is
    // not. Three quarters leave just the upper left empty.
    for (auto [pt, painted] : c.probes) {
      Rgb px = p.at(int(s.x + pt.x * s.width), int(s.y + pt.y * s.height));
      EXPECT_EQ(reddish(px), painted) << "at " << pt.x << "," << pt.y;
    }
  }
}

TEST_F(RenderWidgetTest, CornersAndSpritesShapeTheImage) {
  struct Case {
    const char* name;
    std::string sprite;
    float radius;
    bool cornerPainted;
  } cases[] = {{"plain", "", 0, true},
               {"rounded", "", 40, false},
               {"circle sprite", "circle", 0, false},
               {"unknown sprite is a plain rectangle", "no-such-sprite", 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World::Current().Clear();
    auto* img = widget<Image>(canvas(), {0, 0}, {120, 120});
    img->color = {1, 0, 0, 1};
    img->sprite = c.sprite;
    img->cornerRadius = c.radius;
    Picture p = frame();
    Rect s = screenOf(img);
    EXPECT_TRUE(reddish(p.at(int(s.x + s.width / 2), int(s.y + s.height / 2))));
    // Three pixels in from the corner is inside a plain rectangle but outside a rounded one. At
    // one pixel per canvas unit, the arc of radius 40 has its centre 37 * 1.41, about 52, away
    // from that point.
    EXPECT_EQ(reddish(p.at(int(s.x + 3), int(s.y + 3))), c.cornerPainted);
  }
}

TEST_F(RenderWidgetTest, RegisteredSpritesAreTintedByTheImageColour) {
  render::SpriteLibrary::RegisterPainter(
      "test-left-half",
      [](int w, int h, uint8_t* px) {  // opaque white on the left half only
        // Only the left half is written, and the test expects the right half to show nothing, so
        // it relies on the painter being handed a cleared, fully transparent buffer.
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w / 2; ++x) std::fill_n(px + (size_t(y) * size_t(w) + size_t(x)) * 4, 4, uint8_t(255));
      },
      16, 16);
  auto* img = widget<Image>(canvas(), {0, 0}, {120, 120});
  img->sprite = "test-left-half";
  img->color = {1, 0, 0, 1};
  Picture p = frame();
  Rect s = screenOf(img);
  EXPECT_TRUE(reddish(p.at(int(s.x + s.width * 0.25f), int(s.y + s.height / 2))));
  EXPECT_FALSE(reddish(p.at(int(s.x + s.width * 0.75f), int(s.y + s.height / 2))));
  // The library is reached through static calls and outlives the test, so a picture registered
  // here has to be taken out by hand.
  render::SpriteLibrary::Remove("test-left-half");
}

TEST_F(RenderWidgetTest, LaterCanvasesAndLaterSiblingsDrawOnTop) {
  // The creation order is deliberately the reverse of the sorting order. Drawing canvases in the
  // order they were made would leave the blue square on top and fail the red check below.
  GameObject* low = canvas(5);  // made first, sorted last
  GameObject* high = canvas(1);
  widget<Image>(low, {0, 0}, {100, 100})->color = {1, 0, 0, 1};
  widget<Image>(high, {0, 0}, {100, 100})->color = {0, 0, 1, 1};
  Image* under = widget<Image>(high, {-60, 0}, {60, 60});
  under->color = {0, 1, 0, 1};
  Image* over = widget<Image>(high, {-60, 0}, {60, 60});
  over->color = {1, 1, 1, 1};
  Picture p = frame();
  EXPECT_TRUE(reddish(p.at(kW / 2, kH / 2)));
  Rect o = screenOf(over);
  // The probe is 5 pixels inside the left edge of the white square, where the large red and blue
  // squares do not reach. There only the order of the two siblings decides between green and
  // white.
  EXPECT_TRUE(near(p.at(int(o.x + 5), int(o.y + o.height / 2)), {1, 1, 1, 1}));
}

TEST_F(RenderWidgetTest, ScrollViewClipsItsContent) {
  GameObject* root = canvas();
  auto* view = widget<ScrollRect>(root, {0, 0}, {100, 100});
  // The content is larger than the view on every side, by 60 units to the left and right and 100
  // above and below. The two points 5 pixels outside the view would therefore be red if nothing
  // clipped it.
  auto* content = widget<Image>(view->gameObject(), {0, 0}, {220, 300});
  content->color = {1, 0, 0, 1};
  Picture p = frame();
  Rect v = screenOf(view);
  EXPECT_TRUE(reddish(p.at(int(v.x + 10), int(v.y + 10))));
  EXPECT_FALSE(reddish(p.at(int(v.x - 5), int(v.y + 10))));
  EXPECT_FALSE(reddish(p.at(int(v.x + 10), int(v.y + v.height + 5))));
}

TEST_F(RenderWidgetTest, AnOpaqueWidgetOverTheWholeScreenLeavesWhatIsUnderItUndrawn) {
  struct Case {
    const char* name;
    float alpha, radius, groupAlpha;
    Vec2 size;
    bool hides;
  } cases[] = {
      {"opaque, the whole screen", 1, 0, 1, {kW + 20.0f, kH + 20.0f}, true},
      {"a little see-through", 0.96f, 0, 1, {kW + 20.0f, kH + 20.0f}, false},
      {"rounded corners let the scene show", 1, 30, 1, {kW + 20.0f, kH + 20.0f}, false},
      {"short of an edge", 1, 0, 1, {kW - 10.0f, kH + 20.0f}, false},
      {"faded by its group", 1, 0, 0.5f, {kW + 20.0f, kH + 20.0f}, false},
  };
  for (const Case& c : cases) {
    // Only the first case may skip what lies beneath. Each of the others breaks one condition
    // alone: the alpha, the corners, the covered width or the group's fade. A shortcut that
    // ignores any of them would lose something the player can see.
    SCOPED_TRACE(c.name);
    World::Current().Clear();
    camera();
    meshObject("ball", sphereMesh(), {1, 0, 0, 1}, {0, 0, 5});
    GameObject* root = canvas();
    widget<Image>(root, {0, 0}, {40, 40})->color = {1, 0, 0, 1};  // under the page
    auto* page = widget<Image>(root, {0, 0}, c.size);
    page->color = {0, 0, 1, c.alpha};
    page->cornerRadius = c.radius;
    page->gameObject()->AddComponent<CanvasGroup>()->alpha = c.groupAlpha;
    auto* over = widget<Image>(page->gameObject(), {0, 0}, {20, 20});  // on the page
    over->color = {1, 1, 1, 1};
    Picture p = frame();
    EXPECT_EQ(r().lastFrameStats().objectsDrawn == 0, c.hides);
    // Three widgets are on the canvas: the small square, the page and the one on the page. Hiding
    // drops the first and leaves 2; nothing above the page may be dropped.
    EXPECT_EQ(r().lastFrameStats().widgets, c.hides ? 2 : 3);  // the one under the page, or not
    Rect o = screenOf(over);
    // Under a faded group the white square is see-through as well, so it is not pure white and the
    // check would not hold.
    if (c.groupAlpha == 1) {
      EXPECT_TRUE(near(p.at(int(o.x + o.width / 2), int(o.y + o.height / 2)), {1, 1, 1, 1}));
    }
    if (c.hides) {
      EXPECT_TRUE(near(p.at(5, 5), {0, 0, 1, 1}));
      // 15 pixels from the middle lies inside the red square, which reaches 20, but outside the
      // white one, which reaches 10. Blue here shows that the page really covers what was skipped.
      EXPECT_TRUE(near(p.at(kW / 2 + 15, kH / 2), {0, 0, 1, 1}));
    }
  }
}

TEST_F(RenderWidgetTest, WidgetsAtRestOverAFullScreenPageAreDrawnFromOnePictureOfThem) {
  frame();  // without widgets: the renderer remembers nothing of earlier frames' widgets
  GameObject* root = canvas();
  auto* page = widget<Image>(root, {0, 0}, {kW + 20.0f, kH + 20.0f});
  page->color = {0, 0, 1, 1};
  // Registering the same name again replaces the picture while no widget changes at all. The last
  // step uses this to check that a kept picture is also given up when only a sprite's content is
  // new.
  auto paintItem = [](bool painted) {
    render::SpriteLibrary::RegisterPainter(
        "test-kept-item",
        [painted](int w, int h, uint8_t* px) {
          std::fill_n(px, size_t(w) * size_t(h) * 4, uint8_t(painted ? 255 : 0));
        },
        8, 8);
  };
  paintItem(true);
  auto* item = widget<Image>(page->gameObject(), {-60, 0}, {60, 60});  // on the page, under the box
  item->color = {1, 0, 0, 1};
  item->sprite = "test-kept-item";
  widget<Image>(root, {0, 0}, {kW + 20.0f, kH + 20.0f})->color = {0, 0, 0, 0.5f};  // the box's dim
  auto* card = widget<Image>(root, {60, 0}, {60, 60});
  card->color = {1, 1, 1, 1};
  // Taken once, because the steps change colours and sprite content but no positions.
  Rect i = screenOf(item), c = screenOf(card);
  auto middle = [](const Picture& p, Rect r) { return p.at(int(r.x + r.width / 2), int(r.y + r.height / 2)); };
  // Each step builds on the one before, so the order matters. The four widgets are page, item, dim
  // and card. After a change all 4 are drawn; in the next frame only those from the changed one
  // upwards are, over a picture of the rest: 1 for the card, 3 for the item. Then the kept picture
  // alone serves and the count is 0. The dim halves what is beneath it, so a red item reads as
  // 0.5, while the card above it keeps its full colour.
  struct Step {
    const char* name;
    std::function<void()> change;
    int widgetsDrawn;
    Color item, card;
  } steps[] = {
      {"first frame: all of it", [] {}, 4, {0.5f, 0, 0, 1}, {1, 1, 1, 1}},
      {"as before: drawn once more, and kept", [] {}, 4, {0.5f, 0, 0, 1}, {1, 1, 1, 1}},
      {"as before: the picture alone", [] {}, 0, {0.5f, 0, 0, 1}, {1, 1, 1, 1}},
      {"the top card changes: all of it, the rest kept",
       [&] {
         card->color = {0, 1, 0, 1};
       },
       4,
       {0.5f, 0, 0, 1},
       {0, 1, 0, 1}},
      {"the card over the picture of the rest, and kept", [] {}, 1, {0.5f, 0, 0, 1}, {0, 1, 0, 1}},
      {"what lies under the box changes",
       [&] {
         item->color = {0, 1, 0, 1};
       },
       4,
       {0, 0.5f, 0, 1},
       {0, 1, 0, 1}},
      {"the page from the picture, the rest over it, and kept", [] {}, 3, {0, 0.5f, 0, 1}, {0, 1, 0, 1}},
      {"the picture alone again", [] {}, 0, {0, 0.5f, 0, 1}, {0, 1, 0, 1}},
      {"a picture under the box painted anew, clear", [&] { paintItem(false); }, 4, {0, 0, 0.5f, 1}, {0, 1, 0, 1}},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.name);
    st.change();
    Picture p = frame();
    EXPECT_EQ(r().lastFrameStats().widgets, st.widgetsDrawn);
    EXPECT_TRUE(near(middle(p, i), st.item));
    EXPECT_TRUE(near(middle(p, c), st.card));
    // The corner shows the blue page under the half-black dim in every step, whether it was drawn
    // afresh or came out of the kept picture.
    EXPECT_TRUE(near(p.at(5, 5), {0, 0, 0.5f, 1}));
  }
  render::SpriteLibrary::Remove("test-kept-item");
}

TEST_F(RenderWidgetTest, AWarmedUpRendererDrawsAsBeforeAndMakesNothingAtTheFirstPage) {
  if (r().samples() > 1) GTEST_SKIP() << "a multisampled target keeps no picture";
  // Switching the edge pass on and off makes the renderer drop its offscreen buffers, so the count
  // below does not depend on which tests ran before.
  r().SetEdgePass(true);
  r().SetEdgePass(false);  // a fresh target, without the pictures of earlier tests
  camera();
  meshObject("ball", sphereMesh(24), {1, 0, 0, 1}, {0, 0, 4});
  GameObject* root = canvas();
  widget<Image>(root, {80, -120}, {50, 50})->color = {1, 1, 0, 1};
  int painted = 0;
  render::SpriteLibrary::RegisterPainter(
      "test-later-picture",
      [&painted](int w, int h, uint8_t* px) {
        ++painted;
        // Writes green and alpha and leaves red and blue as handed over. The count tells when the
        // picture is painted, which is to be during the warm-up and not when a widget first shows
        // it.
        for (size_t i = 0; i < size_t(w) * size_t(h); ++i) px[i * 4 + 1] = px[i * 4 + 3] = 255;
      },
      8, 8);
  frame();
  // A second frame of the unchanged scene, so that everything the scene itself needs has been made
  // before the buffers are counted.
  Picture before = frame();
  const int buffers = r().offscreenBuffers();
  r().WarmUp({"test-later-picture"});
  // The warm-up makes one more buffer and paints the named picture at once. The frame after it
  // must be the same byte for byte, so none of this work may leak into what is shown.
  EXPECT_EQ(r().offscreenBuffers(), buffers + 1);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(frame().px, before.px);
  // The warm-up's copy is no picture of a page: the first frames of one draw it.
  auto* page = widget<Image>(root, {0, 0}, {kW + 20.0f, kH + 20.0f});
  page->color = {0, 0, 1, 1};
  auto* later = widget<Image>(page->gameObject(), {0, 0}, {40, 40});
  later->sprite = "test-later-picture";
  // Three frames take the page through the drawing in full, the keeping and the use of the kept
  // picture alone. All three must look alike, and the counts below show that the page needed no
  // further buffer and no second painting.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Picture p = frame();
    EXPECT_TRUE(near(p.at(kW / 2, kH / 2), {0, 1, 0, 1}));
    EXPECT_TRUE(near(p.at(5, 5), {0, 0, 1, 1}));
  }
  EXPECT_EQ(r().offscreenBuffers(), buffers + 1);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(render::gl::GetError(), GLenum(GL_NO_ERROR));
  render::SpriteLibrary::Remove("test-later-picture");
}

TEST_F(RenderWidgetTest, APictureNotKeptGoesWhenHiddenAndComesBackTheSame) {
  // A skin's large picture is a megabyte: it is painted while shown, let go a second after, and
  // painted again when next shown; one that is kept is painted once.
  int paints[2] = {0, 0};
  // The two pictures differ only in the last argument, true for the second, which asks for it to
  // be kept. Their counters sit at the same index.
  for (int k = 0; k < 2; ++k)
    render::SpriteLibrary::RegisterPainter(
        k ? "test-kept" : "test-not-kept",
        [&paints, k](int w, int h, uint8_t* px) {
          ++paints[k];
          for (size_t i = 0; i < size_t(w) * size_t(h); ++i) px[i * 4 + 1] = px[i * 4 + 3] = 255;
        },
        8, 8, k == 1);
  GameObject* root = canvas();
  auto* notKept = widget<Image>(root, {-60, 0}, {40, 40});
  notKept->sprite = "test-not-kept";
  auto* kept = widget<Image>(root, {60, 0}, {40, 40});
  kept->sprite = "test-kept";
  const Rect a = screenOf(notKept);
  EXPECT_TRUE(near(frame().at(int(a.x + a.width / 2), int(a.y + a.height / 2)), {0, 1, 0, 1}));
  // 90 frames are a second and a half at 60 a second, longer than an unused picture is held. Here
  // both stay in use, so the count must still be 1; hidden for just as long below, the first is
  // let go.
  for (int i = 0; i < 90; ++i) frame();
  EXPECT_EQ(paints[0], 1);  // drawn every frame, never let go
  notKept->gameObject()->SetActive(false);
  kept->gameObject()->SetActive(false);
  for (int i = 0; i < 90; ++i) frame();
  notKept->gameObject()->SetActive(true);
  kept->gameObject()->SetActive(true);
  EXPECT_TRUE(near(frame().at(int(a.x + a.width / 2), int(a.y + a.height / 2)), {0, 1, 0, 1}));
  // Painted a second time when it came back, and the pixel check above shows it looks the same.
  // The kept one must still stand at 1 after the same pause.
  EXPECT_EQ(paints[0], 2);
  EXPECT_EQ(paints[1], 1);
  render::SpriteLibrary::Remove("test-not-kept");
  render::SpriteLibrary::Remove("test-kept");
}

// ---------------------------------------------------------------- text

using RenderTextTest = RenderFixture;

render::TextStyle style(int size = 24) {
  render::TextStyle s;
  s.size = size;
  return s;
}

// All three channels must be bright. White text passes, while red text and the background do not:
// even halfway down, the gradient has no red.
bool lightInk(Rgb p) { return p.r > 150 && p.g > 150 && p.b > 150; }

struct ScriptCase {
  const char* name;
  const char* text;
};

// GoogleTest finds this function by the parameter's type and prints the case's name with it in
// failures and listings; without it the bytes of the struct would be shown.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class RenderScriptTest : public RenderFixture, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(RenderScriptTest, LabelDrawsWithEveryGlyphInsideItsRect) {
  const ScriptCase& c = GetParam();
  auto& text = render::TextRenderer::Shared();
  ASSERT_TRUE(text.Init()) << "no font";
  int missing = text.MissingGlyphs(c.text, style());
  // The CJK face has almost no Hangul syllables; Korean needs the second fallback installed.
  if (std::string(c.name) == "Korean" && !std::filesystem::exists("/usr/share/fonts/truetype/nanum/NanumGothic.ttf"))
    GTEST_SKIP() << "no face with Hangul syllables is installed (Debian: fonts-nanum)";
  // Checked before drawing, as a box drawn in place of a missing glyph would still count as ink
  // and pass the checks on the picture.
  EXPECT_EQ(missing, 0);
  auto* label = widget<Text>(canvas(), {0, 0}, {220, 60});
  label->text = c.text;
  label->fontSize = 28;
  Picture p = frame();
  Rect ink = p.box(lightInk);
  Rect s = screenOf(label);
  ASSERT_GT(ink.width, 10);
  EXPECT_GT(ink.height, 8);
  EXPECT_GE(ink.x, s.x);
  EXPECT_LE(ink.x + ink.width, s.x + s.width);
  EXPECT_GE(ink.y, s.y);
  EXPECT_LE(ink.y + ink.height, s.y + s.height);
}

INSTANTIATE_TEST_SUITE_P(Scripts, RenderScriptTest,
                         ::testing::Values(ScriptCase{"Latin", "Hello"}, ScriptCase{"Cyrillic", "Привет"},
                                           ScriptCase{"Japanese", "こんにちは"}, ScriptCase{"Chinese", "你好世界"},
                                           ScriptCase{"Korean", "안녕하세요"}, ScriptCase{"Mixed", "Ab こん Жж 12"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTextTest, ColourTagsColourTheTextAndAreNotDrawn) {
  auto& text = render::TextRenderer::Shared();
  ASSERT_TRUE(text.Init());
  float plain = text.Measure("A", style()).x;
  ASSERT_GT(plain, 0);
  // Exactly equal, not near: a tag must add no width at all, be it the form with eight digits, the
  // one with six, or an empty pair.
  EXPECT_EQ(text.Measure("<color=#ff0000ff>A</color>", style()).x, plain);
  EXPECT_EQ(text.Measure("<color=#ff0000>A</color>", style()).x, plain);
  EXPECT_EQ(text.Measure("<b></b>A", style()).x, plain);
  // Not a tag: shown as written, and with rich text off the tags are plain characters too.
  EXPECT_GT(text.Measure("<colour=#ff0000>A", style()).x, plain);
  render::TextStyle raw = style();
  raw.richText = false;
  EXPECT_GT(text.Measure("<color=#ff0000ff>A</color>", raw).x, plain);
  EXPECT_EQ(render::TextRenderer::VisibleText("x<color=#00ff00>y</color>z"), "xyz");

  auto* label = widget<Text>(canvas(), {0, 0}, {220, 60});
  label->text = "<color=#ff0000ff>HHHH</color>";
  label->fontSize = 30;
  Picture p = frame();
  EXPECT_GT(p.box(reddish).width, 20);
  // No white at all may show. If the label were drawn once in its base colour and again in the
  // tag's, white would appear at the rims of the glyphs.
  EXPECT_EQ(p.box(lightInk).width, 0) << "tagged text must not also show in the base colour";

  label->text = "HH<color=#ff0000>HH</color>HH";
  p = frame();
  // Each box spans everything of its colour. White stands on both sides of the red, so its box
  // must enclose the red one; a tag that coloured too much or too little to one side would break
  // this.
  Rect red = p.box(reddish), white = p.box(lightInk);
  ASSERT_GT(red.width, 0);
  ASSERT_GT(white.width, 0);
  EXPECT_LT(white.x, red.x);  // the untagged ink starts before the red and ends after it
  EXPECT_GT(white.x + white.width, red.x + red.width);
}

TEST_F(RenderTextTest, WrapsToTheWidthAndAlignsInTheRect) {
  auto& text = render::TextRenderer::Shared();
  ASSERT_TRUE(text.Init());
  render::TextStyle s = style();
  Vec2 one = text.Measure("one two three four five six", s);
  // A line can hold at most 1 / 2.5 of the whole, so two lines hold 0.8 of it and a third is
  // needed. That is where the factor 3 in the height check comes from.
  s.wrapWidth = one.x / 2.5f;
  Vec2 wrapped = text.Measure("one two three four five six", s);
  EXPECT_LE(wrapped.x, s.wrapWidth);
  EXPECT_GE(wrapped.y, 3 * one.y);
  // Spaceless scripts break between characters.
  render::TextStyle cjk = style();
  Vec2 line = text.Measure("こんにちは世界こんにちは", cjk);
  cjk.wrapWidth = line.x / 2;
  EXPECT_GE(text.Measure("こんにちは世界こんにちは", cjk).y, 2 * line.y);
  // A hard break always starts a new line.
  EXPECT_GE(text.Measure("a\nb", style()).y, 2 * text.Measure("a", style()).y);

  struct Case {
    TextAnchor anchor;
    bool left, right, top, bottom;  // which rect edges the ink must hug
  } cases[] = {{TextAnchor::UpperLeft, true, false, true, false},
               {TextAnchor::MiddleCenter, false, false, false, false},
               {TextAnchor::LowerRight, false, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.anchor));
    World::Current().Clear();
    auto* label = widget<Text>(canvas(), {0, 0}, {200, 200});
    label->text = "Hi";
    label->fontSize = 30;
    label->alignment = c.anchor;
    Picture p = frame();
    Rect ink = p.box(lightInk), rc = screenOf(label);
    ASSERT_GT(ink.width, 0);
    // The gaps between the ink and the four edges of the label. Even text set hard against an edge
    // leaves some, because glyphs do not fill their line, so up to 12 pixels sideways and 16 up or
    // down count as hugging it.
    float l = ink.x - rc.x, rt = rc.x + rc.width - (ink.x + ink.width);
    float t = ink.y - rc.y, b = rc.y + rc.height - (ink.y + ink.height);
    // Compared for equality, so it works both ways: a label aligned to the left must be close to
    // the left edge and also well away from the right one.
    EXPECT_EQ(l < 12, c.left);
    EXPECT_EQ(rt < 12, c.right);
    EXPECT_EQ(t < 16, c.top);
    EXPECT_EQ(b < 16, c.bottom);
    if (!c.left && !c.right) {
      EXPECT_NEAR(l, rt, 3);
    }
  }
}

TEST_F(RenderTextTest, LinesBreakWhereTheRulesAllowAndNeverLeaveALoneCharacter) {
  auto& text = render::TextRenderer::Shared();
  ASSERT_TRUE(text.Init());
  // One element per character: the continuation bytes of UTF-8, 10xxxxxx in bits, are left out.
  // Each element holds only the first byte and not the code point, so just the length is of use. A
  // kana of three bytes counts as 1.
  auto chars = [](const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size(); ++i)
      if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out += char32_t(static_cast<unsigned char>(s[i]));
    return out;
  };
  auto startsWith = [](const std::string& line, const std::vector<std::string>& marks) {
    for (const std::string& m : marks)
      if (line.rfind(m, 0) == 0) return true;
    return false;
  };
  // Marks that belong to the character before them.
  const std::vector<std::string> closing{"。", "、", "」", "ー", "ッ", "ョ", "ゃ", "っ", "ェ", "!", ",", "."};
  const char* texts[] = {"タップしてスタート",
                         "動画を見て無料でもらおう。",
                         "チェックしてショップへ、すぐ！",
                         "「はい」と言ってください。",
                         "点击开始，马上出发。",
                         "Нажмите, чтобы начать",
                         "Mira un vídeo y",
                         "Tippen zum Starten",
                         "Level 12 passed, a"};
  for (const char* t : texts) {
    const float whole = text.Measure(t, style()).x;
    ASSERT_GT(whole, 0) << t;
    // From a width that two lines of any of them fill up to one line's.
    for (float share = 0.6f; share < 1.0f; share += 0.02f) {
      render::TextStyle s = style();
      s.wrapWidth = whole * share;
      std::vector<std::string> lines = text.Lines(t, s);
      SCOPED_TRACE(std::string(t) + " at " + std::to_string(share));
      std::string joined;
      for (const std::string& l : lines) joined += l;
      std::string spaceless = t;
      // Spaces are taken out of both sides, since a break at a space uses it up. What is left must
      // match exactly, which shows that no character is lost, doubled or moved.
      std::erase(spaceless, ' ');
      std::erase(joined, ' ');
      EXPECT_EQ(joined, spaceless) << "every character shows once";
      for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
          EXPECT_FALSE(startsWith(lines[i], closing)) << "line " << i << " is '" << lines[i] << "'";
        }
        if (lines.size() > 1) {
          // A text that fits on one line is left out. Once it is broken, every line needs at least
          // two characters, the last one included.
          EXPECT_GT(chars(lines[i]).size(), 1u) << "line " << i << " is '" << lines[i] << "'";
        }
      }
      if (std::string(t).find(' ') != std::string::npos)
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
          // Joins a line to the next one's first word with a space and looks for that in the text.
          // A break after \"zum\" gives \"Tippen zum Starten\", which is there; a break inside a
          // word would give \"Tip pen\", which is not. Where the next line is a single word, find
          // gives npos and substr takes all of it.
          EXPECT_NE(std::string(t).find(lines[i] + " " + lines[i + 1].substr(0, lines[i + 1].find(' '))),
                    std::string::npos)
              << "spaced text breaks at its spaces only";
        }
    }
  }
}

TEST_F(RenderTextTest, ALabelShrinksToItsBoxRatherThanCutAWordOrOverflow) {
  struct Case {
    const char* text;
    Vec2 box;
    int size;
  } cases[] = {{"EINSTELLUNGEN", {120, 40}, 30}, {"НАСТРОЙКИ", {110, 40}, 30}, {"one two three four", {150, 40}, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    World::Current().Clear();
    auto* label = widget<Text>(canvas(), {0, 0}, c.box);
    label->text = c.text;
    label->fontSize = c.size;
    Rect rc = screenOf(label);
    Rect ink = frame().box(lightInk);
    ASSERT_GT(ink.width, 0);
    EXPECT_GE(ink.x, rc.x);
    EXPECT_LE(ink.x + ink.width, rc.x + rc.width);
    EXPECT_GE(ink.y, rc.y - 1);
    EXPECT_LE(ink.y + ink.height, rc.y + rc.height + 1);
    // Without the fit the same label breaks its word or runs out of its box.
    label->bestFit = false;
    Rect raw = frame().box(lightInk);
    EXPECT_TRUE(raw.height > rc.height || raw.width > rc.width || raw.y < rc.y) << "the case needs the fit";
  }
}

TEST_F(RenderTextTest, StaticLabelsRasteriseOnceAndFadesReuseTheBitmap) {
  auto& text = render::TextRenderer::Shared();
  auto* label = widget<Text>(canvas(), {0, 0}, {200, 60});
  label->text = "Best 42";
  frame();
  // The renderer behind Shared() lives on between tests, so its count is compared with the value
  // here and not with a fixed number.
  int made = text.rasterizations();
  for (int i = 0; i < 4; ++i) {
    // The alpha goes 1, 0.8, 0.6, 0.4. The fade has to be applied when the bitmap is drawn; if the
    // alpha were part of the cached bitmap, each step would make a new one.
    label->color.a = 1.0f - 0.2f * float(i);
    frame();
  }
  EXPECT_EQ(text.rasterizations(), made);
  label->text = "Best 43";
  frame();
  EXPECT_EQ(text.rasterizations(), made + 1);
}

TEST_F(RenderTextTest, AScoreCountingUpHoldsOnlyItsLatestPictures) {
  // Each value of a big score is a tenth of a megabyte: the cache keeps what was shown in the
  // last half second or so, however long the counting goes on, and keeps a label shown all along.
  render::TextRenderer text;
  ASSERT_TRUE(text.Init());
  size_t most = 0;
  for (int f = 0; f < 1200; ++f) {
    text.BeginFrame();
    ASSERT_NE(text.Rasterize("Best", style(40)), nullptr);
    // The whole-number division changes the score every fourth frame: frames 0 to 3 show 1000000,
    // frames 4 to 7 show 1005000, and so on through 300 values.
    ASSERT_NE(text.Rasterize(std::to_string(1000000 + f / 4 * 5000), style(75)), nullptr);
    most = std::max(most, text.cachedCount());
  }
  // The steady label and up to 15 scores, which is 60 frames at 4 frames each. Without letting go,
  // the cache would end up with 301 pictures.
  EXPECT_LE(most, 1 + 60 / 4u);
  const int made = text.rasterizations();
  text.Rasterize("Best", style(40));
  // \"Best\" was asked for in every frame, so it must still be cached after 1200 of them, and
  // asking again makes nothing new.
  EXPECT_EQ(text.rasterizations(), made);
}

TEST_F(RenderTextTest, EachFaceIsOpenedOnceWhateverTheSizesAndTheFramesBetween) {
  render::TextRenderer text;
  ASSERT_TRUE(text.Init());
  render::TextStyle bold = style(30);
  bold.bold = true;
  for (int f = 0; f < 900; ++f) {
    text.BeginFrame();
    // A score that changes now and then, long after the faces were last used; a fit that tries
    // many sizes; a bold caption.
    if (f % 250 == 0) {
      EXPECT_NE(text.Rasterize("Score " + std::to_string(f), style(20 + f / 50)), nullptr);
      // Searches from size 60 down to 8 for one that fits the box, so it measures at many sizes.
      // None of these may open the face again.
      text.FitSize("A caption too long for its box", style(60), 120, 40, 8);
      EXPECT_NE(text.Rasterize("Level " + std::to_string(f), bold), nullptr);
    }
  }
  EXPECT_EQ(text.faceOpens(), 2);  // the regular face and the bold one
}

// ---------------------------------------------------------------- window and output

using RenderWindowTest = RenderFixture;

TEST_F(RenderWindowTest, ResizeReachesScreenAndTheRenderer) {
  window::Window& w = gpu().win;
  int heard = 0;
  // The handler holds references to this test's locals and is stored in the shared window, so it
  // must be cleared before the test returns. The renderer learns of the new size only through it.
  w.SetResizeHandler([&](int nw, int nh) {
    ++heard;
    r().Resize(nw, nh);
  });
  SDL_SetWindowSize(w.handle(), 300, 200);
  w.PumpEvents();
  EXPECT_EQ(Screen::Current().width, 300);
  EXPECT_EQ(Screen::Current().height, 200);
  EXPECT_GE(heard, 1);
  camera();
  meshObject("ball", sphereMesh(), {1, 0, 0, 1}, {0, 0, 5});
  Picture p = frame();
  EXPECT_EQ(p.w, 300);
  EXPECT_EQ(p.h, 200);
  EXPECT_TRUE(reddish(p.at(150, 100)));
  w.SetResizeHandler({});
  // The window gets its usual size back and the event is pumped here, so that it does not arrive
  // in the middle of a later test. The renderer itself is resized by the next SetUp.
  SDL_SetWindowSize(w.handle(), kW, kH);
  w.PumpEvents();
}

TEST_F(RenderWindowTest, EventsFeedThePointerPauseAndQuit) {
  window::Window& w = gpu().win;
  // Hands an event straight to the window, past SDL's queue, stamped with the current time as a
  // real one would be.
  auto send = [&](SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    w.HandleEvent(e);
  };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 40;
  e.button.y = 60;
  send(e);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{40, 60}));
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.x = 70;
  m.motion.y = 60;
  send(m);
  e.type = SDL_MOUSEBUTTONUP;
  e.button.x = 70;
  send(e);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // One pump's events all reach the game, in order.
  const auto& seen = Input::pointerEvents();
  // Press, move and release came with no frame between them. The button state shows only the end
  // of it, a button that is up, so the list is what lets the game notice such a quick tap or drag.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen[0].type == PointerEvent::Type::Press && seen[0].position == (Vec2{40, 60}));
  EXPECT_TRUE(seen[1].type == PointerEvent::Type::Move && seen[1].position == (Vec2{70, 60}));
  EXPECT_TRUE(seen[2].type == PointerEvent::Type::Release && seen[2].position == (Vec2{70, 60}));
  e.button.which = SDL_TOUCH_MOUSEID;  // the mouse copy of a touch is ignored
  e.type = SDL_MOUSEBUTTONDOWN;
  send(e);
  EXPECT_FALSE(Input::GetMouseButton(0));

  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.fingerId = 7;
  // SDL gives finger positions as shares of the window from 0 to 1, so 0.5 and 0.25 become (120,
  // 80) in pixels at this size.
  f.tfinger.x = 0.5f;
  f.tfinger.y = 0.25f;
  send(f);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{kW * 0.5f, kH * 0.25f}));
  SDL_Event second = f;
  // A finger with another id while the first is still down. Its press and its release are both
  // sent, because either could disturb the pointer that the first finger holds.
  second.tfinger.fingerId = 8;
  second.tfinger.x = 0.9f;
  send(second);
  second.type = SDL_FINGERUP;
  send(second);
  EXPECT_TRUE(Input::GetMouseButton(0)) << "a second finger neither moves nor lifts the pointer";
  f.type = SDL_FINGERUP;
  send(f);
  EXPECT_FALSE(Input::GetMouseButton(0));

  SDL_Event win{};
  win.type = SDL_WINDOWEVENT;
  win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(win);
  EXPECT_TRUE(Application::isPaused());
  win.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  send(win);
  EXPECT_FALSE(Application::isPaused());

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  // The key switches back and forth, so it is sent twice: the second time checks the way back and
  // leaves the shared window as it was.
  bool wasFull = w.fullscreen();
  send(key);
  EXPECT_NE(w.fullscreen(), wasFull);
  send(key);
  EXPECT_EQ(w.fullscreen(), wasFull);

  // Checked just before the close event, to show that none of the events above, losing the focus
  // included, counts as a wish to quit.
  EXPECT_FALSE(Application::quitRequested());
  win.window.event = SDL_WINDOWEVENT_CLOSE;
  send(win);
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(RenderWindowTest, KeyAndControllerEventsFeedTheInputAndFocusLossLetsGo) {
  window::Window& w = gpu().win;
  auto send = [&](SDL_Event e) {
    e.common.timestamp = SDL_GetTicks();
    w.HandleEvent(e);
  };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_LEFT;
  send(key);
  EXPECT_TRUE(Input::GetKey(SDLK_LEFT) && Input::GetKeyDown(SDLK_LEFT));
  key.key.keysym.sym = SDLK_SPACE;
  key.key.repeat = 1;  // the system's repeat of a key not seen going down presses nothing
  send(key);
  EXPECT_FALSE(Input::GetKey(SDLK_SPACE));
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  send(pad);
  EXPECT_TRUE(Input::GetPadButtonDown(SDL_CONTROLLER_BUTTON_A));
  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // SDL's axis range is uneven, from -32768 to 32767. Dividing by 32767 without a limit would give
  // slightly less than -1, which this check would refuse.
  axis.caxis.value = -32768;
  send(axis);
  EXPECT_FLOAT_EQ(Input::GetPadAxis(SDL_CONTROLLER_AXIS_LEFTX), -1.0f);
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  gone.cdevice.which = 12345;  // never opened: nothing to let go of
  send(gone);
  EXPECT_TRUE(Input::GetPadButton(SDL_CONTROLLER_BUTTON_A));

  SDL_Event win{};
  win.type = SDL_WINDOWEVENT;
  win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  send(win);
  EXPECT_FALSE(Input::GetKey(SDLK_LEFT)) << "a key let go elsewhere must not stay held";
  // Losing the focus must also report the release, not just forget the key, so that code waiting
  // for the key to come up gets to see it.
  EXPECT_TRUE(Input::GetKeyUp(SDLK_LEFT));
  EXPECT_FALSE(Input::GetPadButton(SDL_CONTROLLER_BUTTON_A));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(SDL_CONTROLLER_AXIS_LEFTX), 0.0f);
  win.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  send(win);
  key.type = SDL_KEYUP;
  key.key.keysym.sym = SDLK_LEFT;
  send(key);  // its release after the focus came back changes nothing
  EXPECT_FALSE(Input::GetKey(SDLK_LEFT));
}

TEST_F(RenderWindowTest, SavedPngHoldsTheFramePixels) {
  camera();
  meshObject("ball", sphereMesh(), {1, 0, 0, 1}, {0, 0, 5});
  Picture p = frame();
  std::string path = (std::filesystem::temp_directory_path() / "ringfall-render-test.png").string();
  ASSERT_TRUE(r().SavePng(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> f((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Removed as soon as it has been read, before any check can end the test early and leave the
  // file behind.
  std::filesystem::remove(path);
  const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GT(f.size(), 60u);
  ASSERT_TRUE(std::equal(sig, sig + 8, f.begin()));
  // A frame of flat colour packs far below its raw size.
  EXPECT_LT(f.size(), size_t(kW) * kH * 4 / 10);

  // Read back by the library (which checks every chunk's checksum), it is the frame, pixel for pixel.
  png_image image{};
  // libpng's simplified reading goes in steps: set the version, begin, which fills in the size,
  // choose the output format, and then finish. PNG_IMAGE_SIZE depends on both size and format, so
  // the buffer can be made only after the format is set.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&image, f.data(), f.size())) << image.message;
  EXPECT_EQ(image.width, png_uint_32(kW));
  EXPECT_EQ(image.height, png_uint_32(kH));
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) << image.message;
  ASSERT_EQ(px.size(), p.px.size());
  EXPECT_TRUE(px == p.px);
  EXPECT_TRUE(reddish({px[(size_t(kH / 2) * kW + kW / 2) * 4], px[(size_t(kH / 2) * kW + kW / 2) * 4 + 1],
                       px[(size_t(kH / 2) * kW + kW / 2) * 4 + 2]}));

  // Nothing to write is refused without a file.
  EXPECT_TRUE(render::EncodePng(nullptr, kW, kH).empty());
  EXPECT_TRUE(render::EncodePng(p.px.data(), 0, kH).empty());
  // A path in a directory that does not exist: the write must report false rather than make the
  // directory or pass over the error.
  EXPECT_FALSE(render::WritePng((std::filesystem::temp_directory_path() / "no-such-dir" / "x.png").string(),
                                p.px.data(), kW, kH));
}

// ---------------------------------------------------------------- sound

class MixerTest : public EngineFixture {
 protected:
  // The mixer is shut down before the engine's own teardown. Some tests have already done this
  // themselves, so Shutdown() must stand being called twice.
  void TearDown() override {
    mixer.Shutdown();
    EngineFixture::TearDown();
  }
  // Frames the mixer plays before going quiet, and the loudest sample it gives.
  std::pair<int, float> drain() {
    std::vector<float> buf(256 * audio::Mixer::kChannels);
    int frames = 0;
    float peak = 0;
    // Stops after 441000 frames, ten seconds at 44100 a second, so that a voice that never ends
    // fails a check instead of hanging the run. The length is counted in blocks of 256, and so is
    // rounded up to a whole block.
    while (mixer.activeVoices() > 0 && frames < 44100 * 10) {
      mixer.Mix(buf.data(), 256);
      for (float v : buf) peak = std::max(peak, std::fabs(v));
      frames += 256;
    }
    return {frames, peak};
  }
  audio::Mixer mixer;
};

TEST_F(MixerTest, EveryBuiltInClipIsAudibleBoundedAndClickFree) {
  for (const char* name :
       {"pass", "bounce", "death", "coin", "diamond", "crown", "win", "glass", "fireworks", "click"}) {
    SCOPED_TRACE(name);
    audio::Clip c = audio::Synthesize(name);
    ASSERT_GT(c.samples.size(), 400u);
    float peak = 0;
    for (float v : c.samples) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.0f);
    // A clip that began or ended away from zero would jump from or to silence, and such a jump is
    // heard as a click.
    EXPECT_LT(std::fabs(c.samples.front()), 0.01f);
    EXPECT_LT(std::fabs(c.samples.back()), 0.01f);
  }
  EXPECT_TRUE(audio::Synthesize("no-such-sound").samples.empty());
}

TEST_F(MixerTest, PitchChangesLengthAndVolumeScalesLevel) {
  // Started so that the test pulls the sound itself through drain(). Each drain runs until no
  // voice is left, so the next clip is measured alone.
  ASSERT_TRUE(mixer.Init(false));
  mixer.Play("pass", 1.0f, 1.0f);
  auto [normalFrames, normalPeak] = drain();
  mixer.Play("pass", 2.0f, 1.0f);
  auto [fastFrames, fastPeak] = drain();
  mixer.Play("pass", 1.0f, 0.5f);
  auto [quietFrames, quietPeak] = drain();
  // Twice the pitch runs through the clip in half the time. The slack covers the rounding of both
  // lengths up to whole blocks of 256 frames.
  EXPECT_NEAR(float(fastFrames) / float(normalFrames), 0.5f, 0.05f);
  EXPECT_NEAR(quietPeak / normalPeak, 0.5f, 0.02f);
  EXPECT_EQ(quietFrames, normalFrames);
  mixer.Play("no-such-sound");
  EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, SourcesPlayThroughTheMixerWhichNeverExceedsItsVoices) {
  ASSERT_TRUE(mixer.Init(false));
  GameObject* g = World::Current().Create("speaker");
  auto* src = g->AddComponent<AudioSource>();
  src->clip = "coin";
  src->Play();
  EXPECT_EQ(mixer.activeVoices(), 1);
  src->mute = true;
  src->Play();
  // Nothing mixes in this test before the shutdown, so the first voice never runs out. The count
  // staying at 1 therefore means that the muted source started nothing, not that one voice
  // replaced another.
  EXPECT_EQ(mixer.activeVoices(), 1);
  AudioListener::Current().volume = 0.0f;
  src->mute = false;
  src->Play();
  EXPECT_EQ(mixer.activeVoices(), 1) << "a silenced listener starts nothing";
  AudioListener::Current().volume = 1.0f;
  // One voice is already playing, so this asks for four more than there is room for. The count
  // must stop at the limit exactly.
  for (int i = 0; i < audio::Mixer::kVoices + 3; ++i) mixer.Play("win");
  EXPECT_EQ(mixer.activeVoices(), audio::Mixer::kVoices);
  mixer.Shutdown();
  src->Play();  // no mixer: nothing to hear, nothing to break
}

TEST_F(MixerTest, RunsSilentWithoutASoundDevice) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied before the variable is changed, since the pointer from getenv may no longer be valid
  // after setenv. The null test on old below tells a variable that was not set from one set to
  // nothing.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // Having no sound device is not a failure: Init() still returns true, and Play() and Shutdown()
  // must work without one.
  EXPECT_TRUE(mixer.Init());
  EXPECT_FALSE(mixer.hasDevice());
  mixer.Play("bounce");
  mixer.Shutdown();
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  // The dummy driver of headless runs is a device like any other.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_TRUE(mixer.Init());
  EXPECT_TRUE(mixer.hasDevice());
  mixer.Shutdown();
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
