/*
 * Turns the themes' JSON text into palettes, decoration templates and theme objects. readPlan
 * first checks the text and reduces it to plain values and indices, then Build makes game objects
 * and materials from that plan. ThemeCache keeps the parsed text with its plan, so another Build
 * with the same text goes straight to the second stage. Decoration templates are cached there by
 * name, while theme objects and their tinted materials are made anew by each successful Build.
 * Errors met while reading stay in the plan, and Build reports them.
 */
#include "tower/Theme.h"

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "diagnostics/GameLog.h"
#include "platform/Effects.h"
#include "platform/World.h"
#include "tower/ThemeCache.h"

using engine::Color;
using engine::Vec3;
using Json = nlohmann::json;

void Theme::RefreshTints() const {
  for (const Tint& t : tints) {
    if (!t.own || !t.from) continue;
    Color c = t.from->GetColor("_Color");
    t.own->SetColor("_Color", {c.r * t.scale.r, c.g * t.scale.g, c.b * t.scale.b, c.a * t.scale.a});
  }
}

namespace ThemeData {
namespace {

bool color(const Json& j, Color& out) { return j.is_string() && Color::FromHex(j.get<std::string>().c_str(), out); }

// Compares as double, before any narrowing: 1e39 is a valid JSON number but lies past the largest
// float, about 3.4e38.
bool fitsFloat(const Json& v) {
  return v.is_number() && std::fabs(v.get<double>()) <= double(std::numeric_limits<float>::max());
}

std::string shown(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

bool vec3(const Json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const Json& v : j)
    if (!fitsFloat(v)) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

// A number that fits a float, or the fallback with one warning (logged, or kept in `warnings`).
float num(const Json& j, const char* key, float fallback, std::vector<std::string>* warnings = nullptr) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  if (fitsFloat(*it)) return it->get<float>();
  std::string warning = std::string("[colorManager] themes.json: \"") + key + "\" " + shown(it->get<double>()) +
                        " is too large; read as " + shown(fallback);
  // Theme values are read once but built many times, so their warnings go into the list and Build
  // logs them each time. Decoration values pass no list and are logged as the template is made.
  if (warnings)
    warnings->push_back(std::move(warning));
  else
    GameLog::Warning(warning);
  return fallback;
}

// A count held within lo … hi, with one warning when it was outside.
int whole(const Json& j, const char* key, int fallback, int lo, int hi) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  const double v = it->get<double>();
  // A fraction inside the range is cut, not rounded: 24.9 sides become 24. Outside it the nearer
  // bound is taken, so 1000 sides are held at 360 and 2 at 3. Testing the double first keeps the
  // cast to int in range.
  if (v >= lo && v <= hi) return int(v);
  const int held = v > hi ? hi : lo;
  GameLog::Warning(std::string("[colorManager] themes.json: \"") + key + "\" " + shown(v) + " is outside " +
                   std::to_string(lo) + " … " + std::to_string(hi) + "; read as " + std::to_string(held));
  return held;
}

constexpr int kMostDiscSides = 360;
constexpr int kMostBurst = 1000;  // particles of one decoration's burst

// A flat polygon in the x-y plane, facing the camera (−Z).
engine::MeshPtr disc(float radius, int sides) {
  auto m = std::make_shared<engine::Mesh>();
  sides = std::max(3, sides);
  m->vertices.push_back({0, 0, 0});
  m->normals.push_back({0, 0, -1});
  m->uv.push_back({0.5f, 0.5f});
  for (int i = 0; i < sides; ++i) {
    float a = 2.0f * 3.14159265f * float(i) / float(sides);
    m->vertices.push_back({radius * std::cos(a), radius * std::sin(a), 0});
    m->normals.push_back({0, 0, -1});
    m->uv.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
  }
  // A fan around vertex 0, the rim being vertices 1 … sides. The modulo closes it: with 3 sides
  // the triangles are (0, 2, 1), (0, 3, 2) and (0, 1, 3). Listing the next rim vertex before the
  // current one gives a winding that agrees with the −Z normals.
  for (int i = 0; i < sides; ++i) m->triangles.insert(m->triangles.end(), {0, 1 + (i + 1) % sides, 1 + i});
  m->name = "disc";
  m->MarkChanged();
  return m;
}

// A box with its base at y = 0: a building of a skyline, a block of cake.
engine::MeshPtr box(float width, float height, float depth) {
  auto m = std::make_shared<engine::Mesh>();
  const float x = width * 0.5f, z = depth * 0.5f;
  // Corners come in order round the face; the triangles (a, c, b) and (a, d, c) reverse that order
  // so the winding agrees with `n`. Each face has its own four vertices, since a shared corner
  // could hold only one normal.
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    int base = int(m->vertices.size());
    m->vertices.insert(m->vertices.end(), {a, b, c, d});
    m->normals.insert(m->normals.end(), {n, n, n, n});
    m->uv.insert(m->uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->triangles.insert(m->triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  };
  // Five faces: the underside is left out, so a box seen from below is open.
  quad({-x, 0, -z}, {x, 0, -z}, {x, height, -z}, {-x, height, -z}, {0, 0, -1});
  quad({x, 0, z}, {-x, 0, z}, {-x, height, z}, {x, height, z}, {0, 0, 1});
  quad({-x, height, -z}, {x, height, -z}, {x, height, z}, {-x, height, z}, {0, 1, 0});
  quad({-x, 0, z}, {-x, 0, -z}, {-x, height, -z}, {-x, height, z}, {-1, 0, 0});
  quad({x, 0, -z}, {x, 0, z}, {x, height, z}, {x, height, -z}, {1, 0, 0});
  m->name = "box";
  m->MarkChanged();
  return m;
}

// A decoration template: flat shapes far behind the tower and, optionally, a looping effect.
bool decoration(const std::string& name, const Json& j, engine::GameObject*& out, std::string& error) {
  if (!j.is_object()) {
    error = "decoration '" + name + "' is not an object";
    return false;
  }
  engine::World& t = engine::World::Templates();
  engine::GameObject* root = t.Create(name);
  // The one way out for bad data: it records the reason and destroys root, under which the parts
  // so far were created. `out` is written only at the end, so a caller never gets a half-built
  // decoration.
  auto bad = [&](const std::string& why) {
    error = "decoration '" + name + "': " + why;
    t.DestroyImmediate(root);
    return false;
  };
  if (j.contains("shapes")) {
    if (!j["shapes"].is_array()) return bad("\"shapes\" is a list");
    for (const Json& s : j["shapes"]) {
      Vec3 at;
      Color c;
      // A missing "at" or "color" is read as null, which vec3 and color reject, so one test covers
      // missing and malformed fields.
      if (!s.is_object() || !s.contains("kind") || !s["kind"].is_string() || !vec3(s.value("at", Json()), at) ||
          !color(s.value("color", Json()), c))
        return bad("each shape needs a \"kind\", an \"at\" [x, y, z] and a \"color\"");
      const std::string kind = s["kind"].get<std::string>();
      engine::MeshPtr mesh;
      if (kind == "disc")
        mesh = disc(num(s, "radius", 2.0f), whole(s, "sides", 24, 3, kMostDiscSides));
      else if (kind == "box")
        mesh = box(num(s, "width", 4.0f), num(s, "height", 4.0f), num(s, "depth", 1.0f));
      else
        return bad("shapes are \"disc\" or \"box\", not '" + kind + "'");
      engine::GameObject* g = t.Create(kind, root);
      g->SetLocalPosition(at);
      g->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
      auto mat = std::make_shared<engine::Material>();
      mat->name = name + "/" + kind;
      mat->SetColor("_Color", c);
      g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    }
  }
  if (j.contains("particles")) {
    const Json& p = j["particles"];
    Vec3 at{0, 0, 40};
    Color c;
    if (!p.is_object() || !color(p.value("color", Json()), c)) return bad("\"particles\" need a \"color\"");
    if (p.contains("at") && !vec3(p["at"], at)) return bad("\"at\" of the particles is [x, y, z]");
    engine::GameObject* g = t.Create("particles", root);
    g->SetLocalPosition(at);
    auto* ps = g->AddComponent<engine::ParticleSystem>();
    ps->startColor = c;
    ps->loop = true;
    ps->playOnAwake = true;
    ps->burst = whole(p, "burst", 40, 1, kMostBurst);
    ps->startSpeed = num(p, "speed", 6.0f);
    ps->startSize = num(p, "size", 0.6f);
    // Held at 0.1 or more, so a zero or negative duration in the data cannot give the looping
    // effect an empty cycle.
    ps->duration = std::max(0.1f, num(p, "duration", 3.0f));
  }
  out = root;
  return true;
}

// Decoration templates live as long as the game: every scene load's themes point at the same ones.
std::map<std::string, engine::ObjectRef>& decorationCache() { return ThemeCache::Current().decorations; }

}  // namespace

bool ThemeTypeNamed(const std::string& name, ThemeType& out) {
  static const std::pair<const char*, ThemeType> names[] = {{"Defualt", ThemeType::Default},
                                                            {"Boli", ThemeType::Glass},
                                                            {"Cake", ThemeType::Cake},
                                                            {"TaiKong", ThemeType::Space},
                                                            {"ChenShi", ThemeType::City},
                                                            {"ShuiGuo", ThemeType::Fruit},
                                                            {"ShuiGuo_HuoLongGuo", ThemeType::DragonFruit}};
  for (auto& [n, t] : names)
    if (name == n) {
      out = t;
      return true;
    }
  return false;
}

namespace {

// What the file says of the themes, read once per text: every scene load makes the same
// objects from it, and walking the JSON again cost more than making them.
struct SlotPlan {
  // None leaves the theme's material null, Shared uses the palette material itself, and Copy gives
  // the theme a material of its own, tinted from the palette one.
  enum class Kind { None, Shared, Copy } kind = Kind::None;
  int from = 0;  // which shared material: ring, deadly, pole, chenshi
  Color scale{1, 1, 1, 1};
  bool hasShine = false, hasTexture = false;
  Color shine;
  std::string texture;
};

struct ThemePlan {
  std::string name;
  ThemeType type = ThemeType::Default;
  SlotPlan pole, plate, themeSegment, deadly;
  bool hasLight = false, hasBaseLight = false;
  Color light, baseLight;
  int background = -1, effect = -1;  // index into the decorations
};

struct Plan {
  bool object = false;       // the text is a JSON object
  std::string paletteError;  // these errors in the order a reading meets them
  std::vector<Palette> palettes;
  std::string decorationsError;
  // These pointers reach into Reading::json, so the plan is usable only while that document stays
  // alive, unchanged and in place.
  std::vector<std::pair<std::string, const Json*>> decorations;  // into the parsed text
  std::vector<ThemePlan> themes;                                 // read before themeError
  ThemePlan boss;
  std::string themeError;
  bool failed = false;                // by themeError, which may be empty
  std::vector<std::string> warnings;  // of the themes' values, logged by every build
};

// The themes' text as read: the parsed JSON and the plan that points into it.
struct Reading {
  Json json = Json::value_t::discarded;
  Plan plan;
};

// The position in this list is the index into Build's sharedBy, so the two orders must stay the
// same: "chenshi" is 3 and selects shared.themeSegment. An unknown name gives −1, which readSlot
// turns into an error.
int sharedIndex(const std::string& n) {
  static const char* names[] = {"ring", "deadly", "pole", "chenshi"};
  for (int i = 0; i < 4; ++i)
    if (n == names[i]) return i;
  return -1;
}

// Null means no material and is accepted. A string, or an object with a "from", must name a shared
// material; an unknown name falls through both branches to the common error at the end.
bool readSlot(const Json& m, const std::string& theme, const char* slot, SlotPlan& out, Plan& plan) {
  if (m.is_null()) return true;
  if (m.is_string()) {
    out.from = sharedIndex(m.get<std::string>());
    if (out.from >= 0) {
      out.kind = SlotPlan::Kind::Shared;
      return true;
    }
  } else if (m.is_object() && m.contains("from") && m["from"].is_string()) {
    out.from = sharedIndex(m["from"].get<std::string>());
    if (out.from >= 0) {
      out.kind = SlotPlan::Kind::Copy;
      if (m.contains("tint") && !color(m["tint"], out.scale)) {
        plan.themeError = "theme '" + theme + "': \"" + slot + "\" has a \"tint\" that is not \"#rrggbb\"";
        return false;
      }
      // Assigned after the tint, so the alpha comes from "alpha" alone, 1 when absent, whatever
      // the tint's string carried. An "alpha" of 0.4 over a palette alpha of 1 gives 0.4 in
      // RefreshTints.
      out.scale.a = num(m, "alpha", 1.0f, &plan.warnings);
      if (m.contains("shine") && color(m["shine"], out.shine)) out.hasShine = true;
      if (m.contains("texture") && m["texture"].is_string()) {
        out.hasTexture = true;
        out.texture = m["texture"].get<std::string>();
      }
      return true;
    }
  }
  plan.themeError =
      "theme '" + theme + "': \"" + slot + "\" is ring, deadly, pole, chenshi or {\"from\": one of them, …}";
  return false;
}

bool readTheme(const Json& t, ThemePlan& out, Plan& plan) {
  if (!t.is_object() || !t.contains("name") || !t["name"].is_string() || !t.contains("type") ||
      !t["type"].is_string()) {
    plan.themeError = "a theme needs a \"name\" and a \"type\"";
    return false;
  }
  out.name = t["name"].get<std::string>();
  const std::string& name = out.name;
  if (!ThemeTypeNamed(t["type"].get<std::string>(), out.type)) {
    plan.themeError =
        "theme '" + name + "': types are Defualt, Boli, Cake, TaiKong, ChenShi, ShuiGuo or ShuiGuo_HuoLongGuo";
    return false;
  }
  // The defaults differ by slot: a theme that omits "pole", "chenshi" or "deadly" uses the palette
  // material of that name, while an omitted "plate" leaves safeMaterial null. An explicit null
  // empties any of the slots, since a default applies only to a missing key.
  if (!readSlot(t.value("pole", Json("pole")), name, "pole", out.pole, plan) ||
      !readSlot(t.value("plate", Json()), name, "plate", out.plate, plan) ||
      !readSlot(t.value("chenshi", Json("chenshi")), name, "chenshi", out.themeSegment, plan) ||
      !readSlot(t.value("deadly", Json("deadly")), name, "deadly", out.deadly, plan))
    return false;
  if (t.contains("light")) {
    if (!color(t["light"], out.light)) {
      plan.themeError = "theme '" + name + "': \"light\" is \"#rrggbbaa\"";
      return false;
    }
    out.hasLight = true;
  }
  if (t.contains("baseLight")) {
    if (!color(t["baseLight"], out.baseLight)) {
      plan.themeError = "theme '" + name + "': \"baseLight\" is \"#rrggbbaa\"";
      return false;
    }
    out.hasBaseLight = true;
  }
  // The field starts at −1 and stays there when no decoration has the name, so a wrong type and an
  // unknown name end in the same error. An absent or null key means no decoration and is skipped.
  for (auto [key, field] : {std::pair{"background", &out.background}, std::pair{"effect", &out.effect}}) {
    if (!t.contains(key) || t[key].is_null()) continue;
    if (t[key].is_string()) {
      const std::string wanted = t[key].get<std::string>();
      for (size_t i = 0; i < plan.decorations.size(); ++i)
        if (plan.decorations[i].first == wanted) *field = int(i);
    }
    if (*field < 0) {
      plan.themeError = "theme '" + name + "': \"" + key + "\" names no decoration";
      return false;
    }
  }
  return true;
}

void readPlan(const Json& j, Plan& plan) {
  plan = Plan{};
  plan.object = !j.is_discarded() && j.is_object();
  if (!plan.object) return;
  if (!j.contains("palettes") || !j["palettes"].is_array() || j["palettes"].size() < 10) {
    plan.paletteError = "\"palettes\" needs ten entries";
    return;
  }
  for (const Json& p : j["palettes"]) {
    Palette pal;
    if (!p.is_object() || !color(p.value("top", Json()), pal.top) || !color(p.value("bottom", Json()), pal.bottom) ||
        !color(p.value("ring", Json()), pal.ring) || !color(p.value("deadly", Json()), pal.deadly) ||
        !color(p.value("pole", Json()), pal.pole) || !color(p.value("ball", Json()), pal.ball)) {
      plan.paletteError = "palette " + std::to_string(plan.palettes.size()) +
                          " needs the colours top, bottom, ring, deadly, pole and ball as \"#rrggbb\"";
      return;
    }
    plan.palettes.push_back(pal);
  }
  if (j.contains("decorations")) {
    if (!j["decorations"].is_object()) {
      plan.decorationsError = "\"decorations\" maps names to decorations";
      return;
    }
    for (auto& [name, d] : j["decorations"].items()) plan.decorations.emplace_back(name, &d);
  }
  // Set before the themes are read and cleared only after the boss, so a return from anywhere
  // between counts as a failure.
  plan.failed = true;
  if (!j.contains("themes") || !j["themes"].is_array() || j["themes"].size() < 16) {
    plan.themeError = "\"themes\" needs sixteen entries";
    return;
  }
  for (const Json& t : j["themes"]) {
    ThemePlan theme;
    if (!readTheme(t, theme, plan)) return;
    plan.themes.push_back(std::move(theme));
  }
  if (!j.contains("boss") || !readTheme(j["boss"], plan.boss, plan)) {
    if (plan.themeError.empty()) plan.themeError = "\"boss\" is missing";
    return;
  }
  plan.failed = false;
}

}  // namespace

bool Build(const std::string& jsonText, const Shared& shared, engine::GameObject* holder, Book& out,
           std::string& error) {
  // Every scene load builds the themes from the same text: it is read once.
  ThemeCache& cache = ThemeCache::Current();
  // The whole text is the key: any change to it parses again and replaces the old reading. The
  // pointer is tested too, because before the first build there is no reading to use, whatever the
  // text is.
  if (!cache.parsed || cache.parsedText != jsonText) {
    auto reading = std::make_shared<Reading>();
    // With exceptions off, malformed text yields a discarded value, which readPlan records as not
    // being an object. The plan is read from the json in its final place on the heap, since it
    // keeps pointers into it.
    reading->json = Json::parse(jsonText, nullptr, false);
    readPlan(reading->json, reading->plan);
    cache.parsedText = jsonText;
    cache.parsed = reading;
  }
  const Plan& plan = static_cast<const Reading*>(cache.parsed.get())->plan;
  if (!plan.object) {
    error = "not a JSON object";
    return false;
  }
  if (!shared.ring || !shared.deadly || !shared.pole || !shared.themeSegment) {
    error = "the palette materials are missing";
    return false;
  }
  if (!plan.paletteError.empty()) {
    error = plan.paletteError;
    return false;
  }
  if (!plan.decorationsError.empty()) {
    error = plan.decorationsError;
    return false;
  }

  // Decorations first, so themes can name them. They outlive the text (a scene may still show
  // one) and are made again only when they are gone.
  std::vector<engine::GameObject*> decorations;
  decorations.reserve(plan.decorations.size());
  for (const auto& [name, d] : plan.decorations) {
    engine::ObjectRef& cached = decorationCache()[name];
    if (!cached) {
      engine::GameObject* made = nullptr;
      // The cache entry is filled only on success, so a decoration that failed is tried again by
      // the next Build.
      if (!decoration(name, *d, made, error)) return false;
      cached.reset(made);
    }
    decorations.push_back(cached.get());
  }
  for (const std::string& w : plan.warnings) GameLog::Warning(w);
  // Themes are judged only after the decorations are made and the warnings logged. Up to here no
  // theme object exists in the live scene, and no later step reports an error, so `holder` gets
  // all the themes or none.
  if (plan.failed) {
    error = plan.themeError;
    return false;
  }

  const engine::MaterialPtr sharedBy[] = {shared.ring, shared.deadly, shared.pole, shared.themeSegment};
  engine::World& w = engine::World::Current();
  auto slot = [&](const SlotPlan& p, const std::string& theme, const char* name, engine::MaterialPtr& mat,
                  std::vector<Theme::Tint>& tints) {
    if (p.kind == SlotPlan::Kind::None) return;
    const engine::MaterialPtr& from = sharedBy[p.from];
    if (p.kind == SlotPlan::Kind::Shared) {
      mat = from;
      return;
    }
    // The copy starts with what the shared material has, then departs from it in name, shine and
    // texture. Its colour is not scaled here but by the RefreshTints call at the end of `make`,
    // for which the tint entry keeps both materials.
    mat = std::make_shared<engine::Material>(*from);
    mat->name = theme + "/" + name;
    if (p.hasShine) mat->SetColor("_SpecColor", p.shine);
    if (p.hasTexture) mat->texture = p.texture;
    tints.push_back({mat, from, p.scale});
  };
  auto make = [&](const ThemePlan& p) {
    engine::GameObject* g = w.Create(p.name, holder);
    auto* th = g->AddComponent<Theme>();
    th->name = p.name;
    th->type = p.type;
    slot(p.pole, p.name, "pole", th->poleMaterial, th->tints);
    slot(p.plate, p.name, "plate", th->safeMaterial, th->tints);
    slot(p.themeSegment, p.name, "chenshi", th->themeSegmentMaterial, th->tints);
    slot(p.deadly, p.name, "deadly", th->deadlyMaterial, th->tints);
    if (p.hasLight) th->light = p.light;
    if (p.hasBaseLight) th->baseLight = p.baseLight;
    if (p.background >= 0) th->background = decorations[size_t(p.background)];
    if (p.effect >= 0) th->effect = decorations[size_t(p.effect)];
    th->RefreshTints();
    return g;
  };
  Book book;
  book.palettes = plan.palettes;
  book.themes.reserve(plan.themes.size());
  for (const ThemePlan& p : plan.themes) book.themes.push_back(make(p));
  book.boss = make(plan.boss);
  out = std::move(book);
  return true;
}

}  // namespace ThemeData
