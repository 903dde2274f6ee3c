/*
 * Polls the mouse button each frame; held or just pressed, it hides the object and writes the
 * stored key.
 */
#include "ball/DragHint.h"

#include "common/StoredKeys.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Prefs.h"

void DragHint::Update() {
  if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0)) OnClick();
}

void DragHint::OnClick() {
  gameObject()->SetActive(false);
  engine::Prefs::SetInt(StoredKey::kFirstPlay, 0);
}
