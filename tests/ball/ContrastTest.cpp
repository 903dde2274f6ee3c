// Readable rings: on every theme and palette of the shipped data, the safe segments stand out
// from the sky behind them and the deadly segments from the safe ones by the non-text contrast
// rule (3:1), in the colours the renderer draws: lit faces that face the camera, glass blended
// over the sky, decorations over the gradient.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ball/CameraController.h"
#include "ball/ColorScheme.h"
#include "platform/Camera.h"
#include "platform/Effects.h"
#include "platform/Mesh.h"
#include "platform/World.h"
#include "platform/render/RenderMath.h"
#include "scene/TowerTemplates.h"
#include "support/GameSceneFixture.h"
#include "tower/ThemeChooser.h"

using namespace engine;
using engine::render::ContrastRatio;
using engine::render::LitColor;
using engine::render::Over;

namespace {

constexpr double kMinContrast = 3.0;

// One flat face of a mesh: its normal and the vertex tint on it.
struct Face {
  Vec3 normal;
  Color tint;
};

// The faces of a segment mesh that the camera sees when the segment is the one under the ball:
// the mesh is centred on its local +Z, the ball waits on the camera's side (−Z).
std::vector<Face> facesTowardCamera(const Mesh& m, Vec3 toEye) {
  std::map<std::string, Face> seen;
  for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
    int i = m.triangles[t];
    Vec3 n = m.normals[size_t(i)];
    n = Vec3{-n.x, n.y, -n.z}.Normalized();  // turned half round, to face the camera
    if (Vec3::Dot(n, toEye) < 0.2f) continue;
    Color tint = m.colors.size() == m.vertices.size() ? m.colors[size_t(i)] : Color::white();
    char key[96];
    std::snprintf(key, sizeof key, "%.2f %.2f %.2f %.2f %.2f %.2f", n.x, n.y, n.z, tint.r, tint.g, tint.b);
    seen[key] = {n, tint};
  }
  std::vector<Face> out;
  for (auto& [k, f] : seen) out.push_back(f);
  return out;
}

// The colours the player reads for one theme on one palette.
struct Look {
  std::vector<Color> sky;     // the gradient's ends, and each decoration over each end
  std::vector<Color> safe;    // every face of a safe segment facing the camera, over each sky colour
  std::vector<Color> deadly;  // the same for a deadly segment
};

Color albedo(const Material& m, Color tint) {
  Color c = m.color();
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a};
}
Color shineOf(const Material& m) {
  return m.HasProperty("_SpecColor") ? m.GetColor("_SpecColor") : render::kDefaultShine;
}

// The worst pair of two sets, with the pair's ratio.
double worst(const std::vector<Color>& a, const std::vector<Color>& b) {
  double w = 1e9;
  for (Color x : a)
    for (Color y : b) w = std::min(w, ContrastRatio(x, y));
  return w;
}

class ContrastTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    engine::Prefs::SetInt("currentLevel", 0);
    ASSERT_TRUE(LoadGameScene());
    colors = World::Current().FindObjectOfType<ColorScheme>(true);
    changer = World::Current().FindObjectOfType<ThemeChooser>(true);
    set = TowerTemplates::Load();
    ASSERT_TRUE(colors && changer && set);
    // A safe and a deadly segment of the shipped templates.
    for (auto& list : set->lists)
      for (GameObject* layer : list)
        for (GameObject* seg : layer->children()) {
          auto* mf = seg->GetComponent<MeshFilter>();
          if (!mf || !mf->sharedMesh) continue;
          if (seg->tag == "Fail" && !deadlyMesh) deadlyMesh = mf->sharedMesh;
          if (seg->tag == "Untagged" && seg->name == "segment" && !safeMesh) safeMesh = mf->sharedMesh;
        }
    ASSERT_TRUE(safeMesh && deadlyMesh);
  }

  // The look of the chosen theme and palette, from the state the renderer reads.
  Look look() const {
    // From the front of the ring under the ball to the camera that follows it.
    const float yOffset = CameraController::Instance() ? CameraController::Instance()->heightAboveBall : 12.0f;
    const Vec3 toEye = Vec3{0, yOffset, CameraController::kCameraZ + set->geometry.pickupRadius}.Normalized();
    const Vec3 toLight = -RenderSettings::Current().keyLightDirection.Normalized();
    const Color light = RenderSettings::Current().keyLightColor, ambient = RenderSettings::Current().ambientLight;
    Look out;
    out.sky = {RenderSettings::Current().backgroundTop, RenderSettings::Current().backgroundBottom};
    // Decorations ride with the camera far behind the tower, facing it; those that show where
    // rings can be on screen count as sky. Rings are at least heightAboveBall below the camera (the ball
    // rests on the one it follows, the ones above are broken); what is compared are the slopes
    // of view rays in the camera's frame, so the window's shape drops out.
    const GameObject* cam = CameraController::Instance() ? CameraController::Instance()->gameObject() : nullptr;
    std::vector<Color> decorations;
    if (cam) {
      const Quat toCam = cam->rotation().Inverse();
      auto local = [&](Vec3 fromCamera) { return toCam * fromCamera; };
      float ringTop = -1e9f, ringSide = 0;
      const float R = set->geometry.outerRadius;
      for (int layer = 0; layer < 5; ++layer)
        for (int deg = 0; deg < 360; deg += 5) {
          Vec3 p = local(Vec3{R * std::cos(deg * kDeg2Rad), -yOffset + set->geometry.thickness - 15.0f * float(layer),
                              R * std::sin(deg * kDeg2Rad) - CameraController::kCameraZ});
          if (p.z <= 0) continue;
          if (layer == 0) ringTop = std::max(ringTop, p.y / p.z);
          ringSide = std::max(ringSide, std::fabs(p.x / p.z));
        }
      std::vector<GameObject*> stack(changer->backgroundParent->children().begin(),
                                     changer->backgroundParent->children().end());
      while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy()) continue;
        for (GameObject* c : g->children()) stack.push_back(c);
        auto* mr = g->GetComponent<MeshRenderer>();
        auto* mf = g->GetComponent<MeshFilter>();
        if (!mr || mr->sharedMaterials.empty() || !mf || !mf->sharedMesh) continue;
        Vec3 lo, hi;
        mf->sharedMesh->Bounds(lo, hi);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f;
        for (int k = 0; k < 8; ++k) {
          Vec3 corner{k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
          Vec3 p = local(g->position() + g->rotation() * corner - cam->position());
          float z = std::max(1.0f, p.z);
          x0 = std::min(x0, p.x / z), x1 = std::max(x1, p.x / z), y0 = std::min(y0, p.y / z);
        }
        if (x0 > ringSide || x1 < -ringSide || y0 > ringTop) continue;
        decorations.push_back(LitColor(mr->sharedMaterials[0]->color(), shineOf(*mr->sharedMaterials[0]),
                                       g->rotation() * Vec3{0, 0, -1}, g->rotation() * Vec3{0, 0, -1}, ambient, toLight,
                                       light));
      }
    }
    for (Color end : {RenderSettings::Current().backgroundTop, RenderSettings::Current().backgroundBottom})
      for (Color d : decorations) out.sky.push_back(Over(d, end));

    Theme* theme = ThemeChooser::Chosen();
    const Material& safe = theme && theme->safeMaterial ? *theme->safeMaterial : *colors->ringMaterial;
    const Material& deadly = theme && theme->deadlyMaterial ? *theme->deadlyMaterial : *colors->deadlyMaterial;
    auto seen = [&](const Material& m, const Mesh& mesh, std::vector<Color>& into) {
      for (const Face& f : facesTowardCamera(mesh, toEye)) {
        Color lit = LitColor(albedo(m, f.tint), shineOf(m), f.normal, toEye, ambient, toLight, light);
        for (Color behind : out.sky) into.push_back(Over(lit, behind));
      }
    };
    seen(safe, *safeMesh, out.safe);
    seen(deadly, *deadlyMesh, out.deadly);
    return out;
  }

  // Every theme on every palette, each that falls short named with its ratios.
  std::vector<std::string> unreadable() {
    std::vector<std::string> out;
    std::vector<std::pair<int, int>> choices;  // (level kind, theme index)
    for (int i = 0; i < int(changer->themes.size()); ++i) choices.push_back({0, i});
    choices.push_back({1, 0});  // the boss theme
    for (auto [kind, index] : choices)
      for (int p = 0; p < int(colors->ringPalette.size()); ++p) {
        changer->Choose(kind, index);
        colors->color = p;
        colors->ChangeColor();
        Theme* theme = ThemeChooser::Chosen();
        if (!theme) {
          out.push_back("theme " + std::to_string(index) + " is missing");
          continue;
        }
        Look l = look();
        double bg = worst(l.safe, l.sky), dv = worst(l.deadly, l.safe);
        if (bg < kMinContrast || dv < kMinContrast) {
          char line[200];
          std::snprintf(line, sizeof line, "theme '%s' on palette %d: safe/sky %.2f:1, deadly/safe %.2f:1",
                        theme->name.c_str(), p, bg, dv);
          out.push_back(line);
        }
      }
    return out;
  }

  ColorScheme* colors = nullptr;
  ThemeChooser* changer = nullptr;
  const TowerTemplates::Set* set = nullptr;
  MeshPtr safeMesh, deadlyMesh;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (auto& l : lines) s += "\n  " + l;
  return s;
}

}  // namespace

TEST_F(ContrastTest, EveryThemeOnEveryPaletteReadsAtThreeToOne) {
  std::vector<std::string> bad = unreadable();
  EXPECT_TRUE(bad.empty()) << bad.size() << " unreadable looks:" << joined(bad);
}

TEST_F(ContrastTest, APaleRingOnAPaleSkyIsNamed) {
  // Palette 3's rings made the colour of its sky: every theme on it is reported, by name.
  colors->ringPalette[3]->SetColor("_Color", colors->backgroundPalette[3]->color());
  std::vector<std::string> bad = unreadable();
  ASSERT_FALSE(bad.empty());
  const std::string all = joined(bad);
  EXPECT_NE(all.find("on palette 3"), std::string::npos) << all;
  EXPECT_EQ(all.find("on palette 2"), std::string::npos) << all;
  Theme* first = changer->themes[0]->GetComponent<Theme>();
  EXPECT_NE(all.find("theme '" + first->name + "' on palette 3"), std::string::npos) << all;
}
