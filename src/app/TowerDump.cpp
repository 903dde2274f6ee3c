/*
 * Adds the section describing the tower: its layers in order, its turning values, the grade counts
 * and the cut of the pole. Everything is read from the `TowerController` when the dump is written,
 * and without one the whole section is null.
 */
#include "app/TowerDump.h"

#include <cmath>

#include "app/StateDump.h"
#include "platform/World.h"
#include "tower/MeshClipper.h"
#include "tower/TowerController.h"

namespace {
// The turn about +Y of a rotation, in degrees 0 … 360.
double yawOf(const engine::Quat& q) {
  // For a turn about Y alone, y is sin(a/2) and w is cos(a/2), so twice their angle is a. With y =
  // -0.7071 and w = 0.7071 this gives -90, returned as 270.
  double deg = 2.0 * std::atan2(double(q.y), double(q.w)) * 180.0 / 3.14159265358979323846;
  deg = std::fmod(deg, 360.0);
  return deg < 0 ? deg + 360.0 : deg;
}

std::string templateName(const std::string& name) {
  const std::string suffix = "(Clone)";
  // Takes off one suffix: "Ring(Clone)" gives "Ring". A name that is nothing but the suffix is
  // kept, so the result isn't empty.
  return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0
             ? name.substr(0, name.size() - suffix.size())
             : name;
}
}  // namespace

void RegisterTowerDump(StateDump& dump) {
  dump.AddSection("tower", [] {
    StateDump::Json j = StateDump::Json::object();
    TowerController* base = TowerController::Instance();
    if (!base) return StateDump::Json(nullptr);
    j["layerCount"] = base->layers.size();
    StateDump::Json layers = StateDump::Json::array();
    for (const engine::ObjectRef& ref : base->layers) {
      engine::GameObject* g = ref.get();
      if (!g) {
        // A lost layer keeps its place as null, so positions in the dump match the indices in
        // `layers`.
        layers.push_back(nullptr);
        continue;
      }
      StateDump::Json l;
      l["y"] = g->position().y;
      l["turn"] = yawOf(g->localRotation());
      l["template"] = templateName(g->name);
      l["tag"] = g->tag;
      l["shown"] = g->activeInHierarchy();
      layers.push_back(l);
    }
    j["layers"] = layers;
    j["currentAngle"] = base->currentAngle;
    j["rotateSpeed"] = base->rotateSpeed;
    j["maxRotSpeed"] = base->maxRotSpeed;
    j["minSwipeDistX"] = base->minSwipeDistX;
    j["currentAngleSpeed"] = base->currentAngleSpeed;
    // This key and the next differ from the fields they show; readers of the dump depend on the
    // keys.
    j["currentYOffset"] = base->nextLayerY;
    j["constructAngle"] = base->nextLayerAngle;
    StateDump::Json grades = StateDump::Json::array();
    // Grades count from 1: slot 0 is left out, and the first number written is grade 1.
    for (int i = 1; i <= 10; ++i) grades.push_back(base->gradeCounts[size_t(i)]);
    j["GradeCount"] = grades;
    int pieces = 0;
    StateDump::Json cut = nullptr;
    if (engine::GameObject* branch = base->poleRoot.get())
      for (engine::GameObject* piece : branch->children()) {
        if (piece->pendingDestroy()) continue;
        ++pieces;
        if (auto* clip = piece->GetComponent<MeshClipper>()) {
          // A cut already made goes before one still pending on the same piece. Among several
          // pieces the last with a height wins; with none it stays null.
          if (auto y = clip->lastCutHeight())
            cut = *y;
          else if (auto p = clip->pendingHeight())
            cut = *p;
        }
      }
    j["polePieces"] = pieces;
    j["poleCutHeight"] = cut;
    return j;
  });
}
