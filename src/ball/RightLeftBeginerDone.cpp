/*
 * Treats a held or newly pressed button 0 as a touch, which hides the hint and writes isFirstPlay.
 */
#include "ball/RightLeftBeginerDone.h"

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Prefs.h"

void RightLeftBeginerDone::Update() {
  if (engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0)) OnClick();
}

void RightLeftBeginerDone::OnClick() {
  gameObject()->SetActive(false);
  engine::Prefs::SetInt("isFirstPlay", 0);
}
