/*
 * Registers a callback that joins three sources: the camera instance, the components on the
 * colorScheme object and the chosen theme. Without a camera the whole section is null, while a
 * missing theme or palette source only makes its own keys null.
 */
#include "app/CameraDump.h"

#include "app/StateDump.h"
#include "ball/ChangeThemes.h"
#include "ball/MainCamera.h"
#include "ball/colorManager.h"
#include "platform/World.h"

void RegisterCameraDump() {
  StateDump::AddSection("camera", [] {
    StateDump::Json j = StateDump::Json::object();
    MainCamera* cam = MainCamera::Instance();
    if (!cam) return StateDump::Json(nullptr);
    const engine::Vec3 p = cam->gameObject()->position();
    j["position"] = {p.x, p.y, p.z};
    j["isFolloving"] = cam->isFolloving;
    j["isshakeCamera"] = cam->isshakeCamera;
    j["shakeLevel"] = cam->shakeLevel;
    // Without selfCamera, the fieldOfView and rect keys are left out rather than written as null.
    if (cam->selfCamera) j["fieldOfView"] = cam->selfCamera->fieldOfView;
    if (cam->selfCamera) {
      const engine::Rect& r = cam->selfCamera->rect;
      j["rect"] = {r.x, r.y, r.width, r.height};
    }
    engine::GameObject* scheme = engine::World::Current().Find("colorScheme", true);
    auto* themes = scheme ? scheme->GetComponent<ChangeThemes>() : nullptr;
    auto* colors = scheme ? scheme->GetComponent<colorManager>() : nullptr;
    // This comes from a static call, not from the component found above, so themeName can be set
    // while themeIndex is null.
    Theme* theme = ChangeThemes::m_chooseTheme();
    j["themeIndex"] = themes ? StateDump::Json(themes->themeIndex) : StateDump::Json(nullptr);
    j["themeName"] = theme ? StateDump::Json(theme->m_Name) : StateDump::Json(nullptr);
    j["glassLevel"] = themes ? StateDump::Json(themes->glassLevel) : StateDump::Json(nullptr);
    j["palette"] = colors ? StateDump::Json(colors->color) : StateDump::Json(nullptr);
    return j;
  });
}
