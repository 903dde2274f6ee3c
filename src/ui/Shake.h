// Shakes a widget from side to side for a moment and puts it back: a refusal the player sees.
#pragma once
#include <optional>

#include "platform/Component.h"
#include "platform/Math.h"

class Shake : public engine::ComponentT<Shake> {
 public:
  float duration = 0.4f;    // seconds
  float amplitude = 24.0f;  // canvas units at the start; it dies away
  float cycles = 4.0f;      // to and fro over the duration

  // Starts the shake again from the rest position.
  void Play();
  bool playing() const { return playing_; }
  void Update() override;
  void OnDisable() override;

  // Shakes a widget, adding the component when it has none.
  static void Widget(engine::GameObject* widget);

 private:
  void settle();
  std::optional<engine::Vec3> rest_;  // where the widget sits, read when a shake starts from rest
  float elapsed_ = 0.0f;
  bool playing_ = false;
};
