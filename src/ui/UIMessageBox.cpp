// The one message box: an information box with a close control, or a question with yes and no.
#include "platform/Widgets.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/UI.h"

namespace {
// Rewires one answer button for the question about to be shown. The listeners of an earlier
// question are removed first, otherwise one tap would run the old answer as well as the new one.
// An empty callback is allowed: the tap then does nothing. Without a localization manager the
// label keeps the text it had.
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
      if (auto* loc = LanguageLocalizationManager::GetInstance()) t->text = loc->GetString(labelKey);
}
}  // namespace

void UI::MessageBox(const std::string& text, const std::string& title, ClickCallback callback) {
  if (Shown(messagebox)) return;
  messageboxType = 0;
  Show(messageICON, false);
  Show(messageBG, true);
  Show(messageYes, false);
  Show(messageNo, false);
  Show(messageClose, true);
  SetText(messageText, text);
  if (!title.empty()) {
    SetText(messageTitle, title);
    Show(messageTitle, true);
  }
  Show(messagebox, true);
  if (callback) _callback = std::move(callback);
}

// Returns true only when this question went up. When a box is already shown, the request is
// dropped and neither callback is kept.
bool UI::MessageBoxYes_No(const std::string& text, const std::string& title, ClickCallback yesCallback,
                          ClickCallback noCallback, int iconid) {
  if (Shown(messagebox)) return false;
  messageboxType = 1;
  Show(messageBG, false);
  Show(messageClose, false);
  SetText(messageText, text);
  Show(messageICON, iconid >= 0);
  if (iconid >= 0) {
    // An index past the end falls back to the first icon: with 3 icons, 5 becomes 0. A negative
    // index hides the icon instead.
    if (iconid > int(icons.size()) - 1) iconid = 0;
    if (engine::GameObject* g = messageICON.get())
      if (auto* img = g->GetComponent<engine::Image>())
        img->sprite = icons.empty() ? std::string() : icons[size_t(iconid)];
  }
  listen(messageYes, std::move(yesCallback), "Yes");
  listen(messageNo, std::move(noCallback), "No");
  if (!title.empty()) {
    SetText(messageTitle, title);
    Show(messageTitle, true);
  }
  Show(messagebox, true);
  return true;
}

void UI::CloseMessageBox(int ctype) {
  // A close with ctype 1 is ignored while a question is up; other values close it.
  if (ctype == 1 && messageboxType == 1 && Shown(messagebox)) return;
  Show(messageTitle, false);
  Show(messagebox, false);
  // Taken before it runs, so a box opened from inside the callback keeps its own.
  ClickCallback pending = std::move(_callback);
  // A moved-from callback is not guaranteed to be empty, so it is cleared here to keep a later
  // close from running it again.
  _callback = nullptr;
  if (pending) pending();
}
