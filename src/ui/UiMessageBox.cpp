// The one message box: an information box with a close control, or a question with yes and no.
#include "config/Localization.h"
#include "platform/Widgets.h"
#include "ui/Celebration.h"
#include "ui/UiController.h"

namespace {
void listen(const engine::ObjectRef& button, ClickCallback callback, const char* labelKey) {
  engine::GameObject* g = button.get();
  if (!g) return;
  if (auto* b = g->GetComponent<engine::Button>()) {
    b->RemoveAllListeners();
    b->AddListener([callback] {
      if (callback) callback();
    });
  }
  g->SetActive(true);
  if (engine::GameObject* label = g->GetChild(0))
    if (auto* t = label->GetComponent<engine::Text>())
      if (auto* loc = Localization::GetInstance()) t->text = loc->GetString(labelKey);
}
}  // namespace

void UiController::MessageBox(const std::string& text, const std::string& title, ClickCallback callback) {
  if (Shown(messagePanel)) return;
  messageKind = 0;
  if (Celebration* c = messageCelebration.get()) c->Stop();
  Show(messageIcon, false);
  Show(messageBackground, true);
  Show(messageYes, false);
  Show(messageNo, false);
  Show(messageClose, true);
  SetText(messageText, text);
  if (!title.empty()) {
    SetText(messageTitle, title);
    Show(messageTitle, true);
  }
  Show(messagePanel, true);
  if (callback) messageCallback = std::move(callback);
}

bool UiController::MessageBoxYesNo(const std::string& text, const std::string& title, ClickCallback yesCallback,
                                   ClickCallback noCallback, int iconIndex) {
  if (Shown(messagePanel)) return false;
  messageKind = 1;
  Show(messageBackground, false);
  Show(messageClose, false);
  SetText(messageText, text);
  Show(messageIcon, iconIndex >= 0);
  if (iconIndex >= 0) {
    if (iconIndex > int(icons.size()) - 1) iconIndex = 0;
    if (engine::GameObject* g = messageIcon.get())
      if (auto* img = g->GetComponent<engine::Image>())
        img->sprite = icons.empty() ? std::string() : icons[size_t(iconIndex)];
  }
  // Past the first icon they are skins: one offered is celebrated, and turns while the box is up.
  if (Celebration* c = messageCelebration.get()) iconIndex >= 1 ? c->Play(true) : c->Stop();
  listen(messageYes, std::move(yesCallback), "Yes");
  listen(messageNo, std::move(noCallback), "No");
  if (!title.empty()) {
    SetText(messageTitle, title);
    Show(messageTitle, true);
  }
  Show(messagePanel, true);
  return true;
}

void UiController::CloseMessageBox(int closedBy) {
  if (closedBy == 1 && messageKind == 1 && Shown(messagePanel)) return;
  Show(messageTitle, false);
  Show(messagePanel, false);
  if (Celebration* c = messageCelebration.get()) c->Stop();
  // Taken before it runs, so a box opened from inside the callback keeps its own.
  ClickCallback pending = std::move(messageCallback);
  messageCallback = nullptr;
  if (pending) pending();
}
