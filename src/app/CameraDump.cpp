/*
 * Adds a dump section that joins the camera controller's state with the theme and palette of the
 * scene's colour scheme object. Everything is looked up anew on each call. Without a camera
 * controller the whole section is null, while a missing theme or palette makes only its own keys
 * null.
 */
#include "app/CameraDump.h"

#include "app/StateDump.h"
#include "ball/CameraController.h"
#include "ball/ColorScheme.h"
#include "common/SceneNames.h"
#include "platform/World.h"
#include "tower/ThemeChooser.h"

void RegisterCameraDump(StateDump& dump) {
  dump.AddSection("camera", [] {
    StateDump::Json j = StateDump::Json::object();
    CameraController* cam = CameraController::Instance();
    if (!cam) return StateDump::Json(nullptr);
    const engine::Vec3 p = cam->gameObject()->position();
    j["position"] = {p.x, p.y, p.z};
    j["isFolloving"] = cam->following;
    j["isshakeCamera"] = cam->shaking;
    j["shakeLevel"] = cam->shakeLevel;
    // With no camera attached, fieldOfView and rect are left out altogether, unlike the theme keys
    // below, which stay present as null.
    if (cam->camera) j["fieldOfView"] = cam->camera->fieldOfView;
    if (cam->camera) {
      const engine::Rect& r = cam->camera->rect;
      j["rect"] = {r.x, r.y, r.width, r.height};
    }
    engine::GameObject* scheme = engine::World::Current().Find(ObjectName::kColorScheme, true);
    auto* themes = scheme ? scheme->GetComponent<ThemeChooser>() : nullptr;
    auto* colors = scheme ? scheme->GetComponent<ColorScheme>() : nullptr;
    // This doesn't come from the object found above, so themeName can be set while themeIndex is
    // null.
    Theme* theme = ThemeChooser::Chosen();
    j["themeIndex"] = themes ? StateDump::Json(themes->themeIndex) : StateDump::Json(nullptr);
    j["themeName"] = theme ? StateDump::Json(theme->name) : StateDump::Json(nullptr);
    j["glassLevel"] = themes ? StateDump::Json(themes->glassLevel) : StateDump::Json(nullptr);
    j["palette"] = colors ? StateDump::Json(colors->color) : StateDump::Json(nullptr);
    return j;
  });
}
