// Moves one piece of an effect: it grows or shrinks, fades, spins, flies and falls over its
// short life, then hides; a piece with no life (trails, shields) swells and turns for as long
// as it is shown.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

class EffectMotion : public engine::ComponentT<EffectMotion> {
 public:
  float life = 0.5f;                         // seconds; 0 or less: for as long as it is shown
  float startScale = 1.0f, endScale = 1.0f;  // times its own scale
  float startAlpha = 1.0f, endAlpha = 1.0f;  // times its material's alpha
  engine::Vec3 spin{};                       // degrees per second about its own axes
  engine::Vec3 velocity{};                   // units per second, in its parent's space
  float gravity = 0.0f;                      // units per second², downwards
  float pulse = 0.0f;                        // share of its size it swells by, for pieces with no life
  float pulseRate = 2.0f;                    // swells per second

  void Start() override;
  void Update() override;

 private:
  bool begun_ = false;
  float t_ = 0.0f;
  engine::Vec3 scale_{1, 1, 1};
  float alpha_ = 1.0f;
  void apply(float u);
};
