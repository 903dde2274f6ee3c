#include "scene/GameScene.h"

#include "app/Options.h"
#include "diagnostics/Overlays.h"
#include "platform/Camera.h"
#include "platform/SceneManager.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "scene/DebugCanvas.h"

namespace GameScene {
namespace {
bool g_debugOverlay = false;
}

void Register(const Options& options) {
  g_debugOverlay = options.debugOverlay;
  engine::SceneManager::Register("Game", Build);
  RegisterDebugCanvasTemplate();
}

void Build() {
  engine::World& w = engine::World::Current();

  engine::GameObject* cam = w.Create("Main Camera");
  cam->tag = "MainCamera";
  cam->localPosition = {0, 0, -50};
  cam->AddComponent<engine::Camera>();

  w.Create("EventSystem")->AddComponent<engine::EventSystem>();

  engine::GameObject* canvas = w.Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;

  if (g_debugOverlay) {
    w.Create("Fps")->AddComponent<Fps>();
    if (UIDebug* dbg = UIDebug::GetInstance()) dbg->gameObject()->SetActive(true);
  }
}

}  // namespace GameScene
