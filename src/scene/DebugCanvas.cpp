/*
 * Builds the debug canvas as a tree of objects in the templates world and registers its root as
 * "UIDebug". The root carries the canvas, and two text areas hang below it: the log panel in the
 * lower part and a list in the upper half.
 */
#include "scene/DebugCanvas.h"

#include "common/SceneNames.h"
#include "diagnostics/Overlays.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace GameScene {

void RegisterDebugCanvasTemplate() {
  // A repeated call finds the template registered before and leaves it alone, instead of building
  // a second tree.
  if (engine::Resources::LoadTemplate("UIDebug")) return;
  engine::World& t = engine::World::Templates();
  engine::GameObject* root = t.Create("UIDebug");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 100;  // above the game's screens
  root->AddComponent<engine::CanvasScaler>();
  root->AddComponent<engine::RectTransform>();

  engine::GameObject* log = t.Create("Log", root);
  auto* logRect = log->AddComponent<engine::RectTransform>();
  logRect->anchorMin = {0, 0};
  logRect->anchorMax = {1, 0};
  logRect->pivot = {0.5f, 0};
  // The anchors span the full width, so -40 leaves 20 free on either side; both sit at the bottom
  // edge, so 520 is the plain height.
  logRect->sizeDelta = {-40, 520};
  logRect->anchoredPosition = {0, 20};
  log->AddComponent<LogPanel>();
  engine::GameObject* text = t.Create("text", log);
  text->AddComponent<engine::RectTransform>()->Fill();
  auto* label = text->AddComponent<engine::Text>();
  label->fontSize = 26;
  label->alignment = engine::TextAnchor::LowerLeft;
  label->color = {1, 1, 1, 0.9f};

  engine::GameObject* logUI = t.Create(ObjectName::kLogList, root);
  auto* r = logUI->AddComponent<engine::RectTransform>();
  r->anchorMin = {0, 0.5f};
  r->anchorMax = {1, 1};
  r->sizeDelta = {-40, -260};
  auto* lt = logUI->AddComponent<engine::Text>();
  lt->fontSize = 24;
  lt->alignment = engine::TextAnchor::UpperLeft;
  lt->color = {1, 1, 0.6f, 0.9f};

  root->AddComponent<DebugCanvas>();
  engine::Resources::RegisterTemplate("UIDebug", root);
}

}  // namespace GameScene
