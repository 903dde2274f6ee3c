/*
 * Builds the palettes and themes of a scene from JSON text. Build parses the text, reads the
 * palettes, makes or reuses the decorations, then creates one Theme object for each entry and one
 * for the boss. Decorations come before themes because themes refer to them by name. Materials are
 * either the shared palette ones or tinted copies, and RefreshTints recolours the copies whenever
 * the shared ones change. The result reaches the caller only when the whole text was accepted.
 */
#include "ball/Theme.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "diagnostics/Debug.h"
#include "platform/Effects.h"
#include "platform/World.h"

using engine::Color;
using engine::Vec3;
using Json = nlohmann::json;

// Works from the shared material's present colour each time, not from the copy's own, so repeated
// calls don't darken it further. A red of 0.8 with a scale of 0.5 gives 0.4 however often this
// runs.
void Theme::RefreshTints() const {
  for (const Tint& t : tints) {
    if (!t.own || !t.from) continue;
    Color c = t.from->GetColor("_Color");
    t.own->SetColor("_Color", {c.r * t.scale.r, c.g * t.scale.g, c.b * t.scale.b, c.a * t.scale.a});
  }
}

namespace ThemeData {
namespace {

// Callers pass a null value for a missing key, so missing and non-string colours both fail here.
bool color(const Json& j, Color& out) {
  return j.is_string() && Color::FromHex(j.get<std::string>().c_str(), out);
}

// Compared as a double, before narrowing: converting a double beyond the float range is undefined.
bool fitsFloat(const Json& v) { return v.is_number() && std::fabs(v.get<double>()) <= double(std::numeric_limits<float>::max()); }

std::string shown(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

bool vec3(const Json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  // All three are checked before out is written, so a bad list leaves the caller's vector as it
  // was.
  for (const Json& v : j)
    if (!fitsFloat(v)) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

// A number that fits a float, or the fallback with one warning.
float num(const Json& j, const char* key, float fallback) {
  auto it = j.find(key);
  // A missing key or a value that isn't a number takes the fallback without a warning.
  if (it == j.end() || !it->is_number()) return fallback;
  if (fitsFloat(*it)) return it->get<float>();
  Debug::LogWarning(std::string("[colorManager] themes.json: \"") + key + "\" " + shown(it->get<double>()) +
                    " is too large; read as " + shown(fallback));
  return fallback;
}

// A count held within lo … hi, with one warning when it was outside.
int whole(const Json& j, const char* key, int fallback, int lo, int hi) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return fallback;
  const double v = it->get<double>();
  // The range is tested on the double, since casting one that doesn't fit an int is undefined.
  // Fractions are cut off: with limits 1 and 1000, 2.9 gives 2 and 5000 gives 1000 with a warning.
  if (v >= lo && v <= hi) return int(v);
  const int held = v > hi ? hi : lo;
  Debug::LogWarning(std::string("[colorManager] themes.json: \"") + key + "\" " + shown(v) + " is outside " +
                    std::to_string(lo) + " … " + std::to_string(hi) + "; read as " + std::to_string(held));
  return held;
}

constexpr int kMostDiscSides = 360;
constexpr int kMostBurst = 1000;  // particles of one decoration's burst

// A flat polygon in the x-y plane, facing the camera (−Z).
engine::MeshPtr disc(float radius, int sides) {
  // A fan of triangles round a centre vertex: 24 sides make 25 vertices and 24 triangles. The
  // centre is vertex 0, so rim vertices are counted from 1.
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
  // The remainder closes the fan: with 24 sides the last triangle is 0, 1, 24.
  for (int i = 0; i < sides; ++i) m->triangles.insert(m->triangles.end(), {0, 1 + (i + 1) % sides, 1 + i});
  m->name = "disc";
  m->MarkChanged();
  return m;
}

// A box with its base at y = 0: a building of a skyline, a block of cake.
engine::MeshPtr box(float width, float height, float depth) {
  auto m = std::make_shared<engine::Mesh>();
  const float x = width * 0.5f, z = depth * 0.5f;
  auto quad = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    // Taken before the corners are added, so the six indices below point at this face's own four
    // vertices. Faces share no vertices, because each needs its own normal at the corners.
    int base = int(m->vertices.size());
    m->vertices.insert(m->vertices.end(), {a, b, c, d});
    m->normals.insert(m->normals.end(), {n, n, n, n});
    m->uv.insert(m->uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m->triangles.insert(m->triangles.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
  };
  // Front, back, top, left and right, with no face underneath: 20 vertices and 10 triangles in
  // all.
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
  // Templates are made in a world apart from the current one, which holds the themes that point to
  // them.
  engine::World& t = engine::World::Templates();
  engine::GameObject* root = t.Create(name);
  // Every failure from here on returns through this, so a half-built root doesn't stay behind in
  // the templates world.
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
      // The is_object test has to come first, as value() throws on anything but an object.
      if (!s.is_object() || !s.contains("kind") || !s["kind"].is_string() || !vec3(s.value("at", Json()), at) ||
          !color(s.value("color", Json()), c))
        return bad("each shape needs a \"kind\", an \"at\" [x, y, z] and a \"color\"");
      const std::string kind = s["kind"].get<std::string>();
      engine::MeshPtr mesh;
      if (kind == "disc") mesh = disc(num(s, "radius", 2.0f), whole(s, "sides", 24, 3, kMostDiscSides));
      else if (kind == "box") mesh = box(num(s, "width", 4.0f), num(s, "height", 4.0f), num(s, "depth", 1.0f));
      else return bad("shapes are \"disc\" or \"box\", not '" + kind + "'");
      engine::GameObject* g = t.Create(kind, root);
      g->SetLocalPosition(at);
      g->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
      // Each shape gets a material of its own, so one shape's colour doesn't touch another's.
      auto mat = std::make_shared<engine::Material>();
      mat->name = name + "/" + kind;
      mat->SetColor("_Color", c);
      g->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
    }
  }
  if (j.contains("particles")) {
    const Json& p = j["particles"];
    // The place used when the particles have no "at"; one that is there but malformed is an error.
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
    // A zero or negative duration is raised to 0.1, so the looping effect has a period to run
    // through.
    ps->duration = std::max(0.1f, num(p, "duration", 3.0f));
  }
  // Written only on success; after a failure the caller's pointer is unchanged.
  out = root;
  return true;
}

// Decoration templates live for the process: every scene load's themes point at the same ones.
std::map<std::string, engine::ObjectRef>& decorationCache() {
  static std::map<std::string, engine::ObjectRef> cache;
  return cache;
}

}  // namespace

// The match is exact, capitals included, so the data must spell the names as they stand here. An
// unknown name leaves out untouched.
bool ThemeTypeNamed(const std::string& name, ThemeType& out) {
  static const std::pair<const char*, ThemeType> names[] = {
      {"Defualt", ThemeType::Defualt}, {"Boli", ThemeType::Boli},       {"Cake", ThemeType::Cake},
      {"TaiKong", ThemeType::TaiKong}, {"ChenShi", ThemeType::ChenShi}, {"ShuiGuo", ThemeType::ShuiGuo},
      {"ShuiGuo_HuoLongGuo", ThemeType::ShuiGuo_HuoLongGuo}};
  for (auto& [n, t] : names)
    if (name == n) {
      out = t;
      return true;
    }
  return false;
}

bool Build(const std::string& jsonText, const Shared& shared, engine::GameObject* holder, Book& out,
           std::string& error) {
  // Every scene load builds the themes from the same text: it is parsed once.
  static std::string parsedText;
  static Json parsed = Json::value_t::discarded;
  static bool haveParsed = false;
  if (!haveParsed || parsedText != jsonText) {
    // With exceptions turned off, malformed text yields a discarded value. That is kept too, so
    // the same bad text fails again without a second parse.
    parsed = Json::parse(jsonText, nullptr, false);
    parsedText = jsonText;
    haveParsed = true;
  }
  const Json& j = parsed;
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return false;
  }
  if (!shared.ring || !shared.deadly || !shared.pole || !shared.chenshi) {
    error = "the palette materials are missing";
    return false;
  }

  // Filled aside and moved to out at the very end, so a failure at any point leaves the caller's
  // book alone.
  Book book;
  // Ten is the least allowed; further entries are read and kept as well.
  if (!j.contains("palettes") || !j["palettes"].is_array() || j["palettes"].size() < 10) {
    error = "\"palettes\" needs ten entries";
    return false;
  }
  for (const Json& p : j["palettes"]) {
    Palette pal;
    if (!p.is_object() || !color(p.value("top", Json()), pal.top) || !color(p.value("bottom", Json()), pal.bottom) ||
        !color(p.value("ring", Json()), pal.ring) || !color(p.value("deadly", Json()), pal.deadly) ||
        !color(p.value("pole", Json()), pal.pole) || !color(p.value("ball", Json()), pal.ball)) {
      // The count of palettes read so far is the index of the failing one, from 0: a fault in the
      // third entry is reported as palette 2.
      error = "palette " + std::to_string(book.palettes.size()) +
              " needs the colours top, bottom, ring, deadly, pole and ball as \"#rrggbb\"";
      return false;
    }
    book.palettes.push_back(pal);
  }

  // Decorations first, so themes can name them.
  std::map<std::string, engine::GameObject*> decorations;
  if (j.contains("decorations")) {
    if (!j["decorations"].is_object()) {
      error = "\"decorations\" maps names to decorations";
      return false;
    }
    for (auto& [name, d] : j["decorations"].items()) {
      engine::ObjectRef& cached = decorationCache()[name];
      // A name is built only while its slot is empty. Once cached, it keeps its first shape even
      // if later text describes it differently.
      if (!cached) {
        engine::GameObject* made = nullptr;
        if (!decoration(name, d, made, error)) return false;
        cached.reset(made);
      }
      decorations[name] = cached.get();
    }
  }

  // Fills one material slot of a theme. Null leaves the slot as it is, a name gives the shared
  // material itself, and an object with "from" gives a copy with its own tint. Only the copy is
  // added to tints, since a shared material already changes with the palette.
  auto material = [&](const Json& m, const std::string& theme, const char* slot, engine::MaterialPtr& mat,
                      std::vector<Theme::Tint>& tints) -> bool {
    auto sharedNamed = [&](const std::string& n) -> engine::MaterialPtr {
      if (n == "ring") return shared.ring;
      if (n == "deadly") return shared.deadly;
      if (n == "pole") return shared.pole;
      if (n == "chenshi") return shared.chenshi;
      return nullptr;
    };
    if (m.is_null()) return true;
    if (m.is_string()) {
      mat = sharedNamed(m.get<std::string>());
      if (mat) return true;
    } else if (m.is_object() && m.contains("from") && m["from"].is_string()) {
      engine::MaterialPtr from = sharedNamed(m["from"].get<std::string>());
      if (from) {
        // Copied, because tinting the shared material would recolour everything else drawn with
        // it.
        mat = std::make_shared<engine::Material>(*from);
        mat->name = theme + "/" + slot;
        Color scale{1, 1, 1, 1};
        if (m.contains("tint") && !color(m["tint"], scale)) return false;
        // Alpha is taken from "alpha" alone and replaces whatever the tint's hex text gave;
        // without the key it is 1.
        scale.a = num(m, "alpha", 1.0f);
        Color shine;
        if (m.contains("shine") && color(m["shine"], shine)) mat->SetColor("_SpecColor", shine);
        if (m.contains("texture") && m["texture"].is_string()) mat->texture = m["texture"].get<std::string>();
        // Only the scale is recorded here; the copy gets its tinted colour when RefreshTints runs.
        tints.push_back({mat, from, scale});
        return true;
      }
    }
    error = "theme '" + theme + "': \"" + slot + "\" is ring, deadly, pole, chenshi or {\"from\": one of them, …}";
    return false;
  };

  std::vector<engine::GameObject*> made;
  engine::World& w = engine::World::Current();
  // Takes back the theme objects made in the current world. Decorations stay, since the cache owns
  // them beyond this call.
  auto fail = [&]() {
    for (auto* o : made) w.DestroyImmediate(o);
    return false;
  };
  auto theme = [&](const Json& t, engine::GameObject*& slot) -> bool {
    if (!t.is_object() || !t.contains("name") || !t["name"].is_string() || !t.contains("type") || !t["type"].is_string()) {
      error = "a theme needs a \"name\" and a \"type\"";
      return false;
    }
    const std::string name = t["name"].get<std::string>();
    ThemeType type;
    if (!ThemeTypeNamed(t["type"].get<std::string>(), type)) {
      error = "theme '" + name + "': types are Defualt, Boli, Cake, TaiKong, ChenShi, ShuiGuo or ShuiGuo_HuoLongGuo";
      return false;
    }
    engine::GameObject* g = w.Create(name, holder);
    // Noted right after creation, so that fail also removes a theme that breaks off at a later
    // key.
    made.push_back(g);
    auto* th = g->AddComponent<Theme>();
    th->m_Name = name;
    th->m_ThemeType = type;
    // A missing "pole", "chenshi" or "deadly" falls back to the shared material of that name,
    // while a missing "plate" leaves its slot as the component made it. An explicit null leaves
    // any of the four that way.
    if (!material(t.value("pole", Json("pole")), name, "pole", th->m_ClinderMat, th->tints) ||
        !material(t.value("plate", Json()), name, "plate", th->m_Panzi, th->tints) ||
        !material(t.value("chenshi", Json("chenshi")), name, "chenshi", th->x_Panzi, th->tints) ||
        !material(t.value("deadly", Json("deadly")), name, "deadly", th->m_DiePanzi, th->tints))
      return false;
    if (t.contains("light") && !color(t["light"], th->m_ThemeLight)) {
      error = "theme '" + name + "': \"light\" is \"#rrggbbaa\"";
      return false;
    }
    if (t.contains("baseLight") && !color(t["baseLight"], th->m_baseLight)) {
      error = "theme '" + name + "': \"baseLight\" is \"#rrggbbaa\"";
      return false;
    }
    for (auto [key, field] : {std::pair{"background", &th->m_BackGround}, std::pair{"effect", &th->m_Effect}}) {
      if (!t.contains(key) || t[key].is_null()) continue;
      // A value that isn't a string is treated like an unknown name, so both end in the same
      // error.
      auto it = t[key].is_string() ? decorations.find(t[key].get<std::string>()) : decorations.end();
      if (it == decorations.end()) {
        error = "theme '" + name + "': \"" + key + "\" names no decoration";
        return false;
      }
      *field = it->second;
    }
    // Colours the copies from the palette as it is now; colorManager calls this again after it
    // applies another.
    th->RefreshTints();
    slot = g;
    return true;
  };

  // At least sixteen; any more are built too and keep their order in the book.
  if (!j.contains("themes") || !j["themes"].is_array() || j["themes"].size() < 16) {
    error = "\"themes\" needs sixteen entries";
    return false;
  }
  for (const Json& t : j["themes"]) {
    engine::GameObject* g = nullptr;
    if (!theme(t, g)) return fail();
    book.themes.push_back(g);
  }
  // The boss goes through the same steps as a listed theme but has its own place in the book, so
  // it doesn't shift the indices of the others.
  if (!j.contains("boss") || !theme(j["boss"], book.boss)) {
    if (error.empty()) error = "\"boss\" is missing";
    return fail();
  }
  out = std::move(book);
  return true;
}

}  // namespace ThemeData
