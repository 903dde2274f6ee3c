/*
 * Builds the purchase sheet's widgets once in Awake, then has Update copy the sandbox store's
 * current sheet into them on each call. The view keeps no purchase state of its own: the buttons
 * call straight into SandboxStore, and the result shows up when Update next reads the sheet.
 */
#include "platform/services/StoreSheetView.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/services/SandboxStore.h"

namespace engine::services {
namespace {
Text* label(GameObject* g, const char* text, int size, bool bold, Color color) {
  auto* t = g->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->bold = bold;
  t->color = color;
  return t;
}

GameObject* button(GameObject* parent, const char* name, Vec2 pos, Vec2 size, Color fill, const char* text, Color ink,
                   bool (*press)()) {
  GameObject* b = PlaceWidget(parent, name, {0.5f, 0.0f}, size, pos);
  auto* img = b->AddComponent<Image>();
  img->sprite = "rounded";
  // Half the height makes the ends full half circles: a button 140 high gets a radius of 70.
  img->cornerRadius = size.y / 2;
  img->color = fill;
  b->AddComponent<Button>()->AddListener([press] { press(); });
  GameObject* t = World::Current().Create("text", b);
  t->AddComponent<RectTransform>()->Fill();
  label(t, text, 48, true, ink);
  return b;
}
}  // namespace

void StoreSheetView::Awake() {
  World& w = World::Current();
  const Color ink{0.1f, 0.1f, 0.12f, 1};
  // The dimmed game behind: it shows through, yet takes no touch. A button that does nothing,
  // since only a button on a higher canvas shadows the canvases under it.
  GameObject* sheet = MakePanel("StoreSheet", {0, 0, 0, 0.55f});
  sheet->AddComponent<Button>();

  GameObject* panel = w.Create("StoreSheetPanel", sheet);
  auto* pr = panel->AddComponent<RectTransform>();
  pr->anchorMin = {0, 0};
  pr->anchorMax = {1, 0};
  pr->pivot = {0.5f, 0};
  pr->sizeDelta = {0, 860};
  // The shift equals the corner radius of 40, so the rounded bottom corners fall below the screen
  // edge and 820 of the 860 units stay visible.
  pr->anchoredPosition = {0, -40};  // only the top corners are rounded on screen
  auto* pi = panel->AddComponent<Image>();
  pi->sprite = "rounded";
  pi->cornerRadius = 40;
  pi->color = {0.98f, 0.98f, 0.98f, 1};

  label(PlaceWidget(panel, "StoreSheetStore", {0.5f, 1}, {900, 60}, {0, -70}), "Sandbox store", 32, false,
        {0.45f, 0.45f, 0.5f, 1});
  title_ = label(PlaceWidget(panel, "StoreSheetTitle", {0.5f, 1}, {900, 100}, {0, -170}), "", 52, true, ink);
  price_ = label(PlaceWidget(panel, "StoreSheetPrice", {0.5f, 1}, {900, 100}, {0, -290}), "", 64, true, ink);
  buy_ =
      button(panel, "StoreBuy", {0, 300}, {880, 140}, {0.16f, 0.6f, 0.34f, 1}, "Buy", {1, 1, 1, 1}, &SandboxStore::Buy);
  cancel_ =
      button(panel, "StoreCancel", {0, 140}, {880, 120}, {0.9f, 0.9f, 0.92f, 1}, "Cancel", ink, &SandboxStore::Cancel);
  // Takes the same place and size as the Buy button; Update shows one or the other, so the two do
  // not overlap.
  status_ = PlaceWidget(panel, "StoreSheetStatus", {0.5f, 0}, {880, 140}, {0, 300});
  label(status_, "Processing\u2026", 44, false, ink);
  ShowPanel(false);
}

void StoreSheetView::Update() {
  const std::optional<StoreSheet> sheet = SandboxStore::Sheet();
  // The lines below read through the optional, so this return must be taken whenever there is no
  // sheet.
  if (!ShowPanel(sheet.has_value())) return;
  title_->text = sheet->product.title;
  price_->text = sheet->product.priceText;
  // Once the store is answering, both buttons go away together, so the player can neither buy
  // twice nor cancel from here.
  buy_->SetActive(!sheet->answering);
  cancel_->SetActive(!sheet->answering);
  status_->SetActive(sheet->answering);
}

}  // namespace engine::services
