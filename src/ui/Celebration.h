// A short celebration of something gained (a new skin, a login day, a bought pack): a burst of
// rays pops in behind its picture, turns and fades, while the picture turns about its upright.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class Celebration : public engine::ComponentT<Celebration> {
 public:
  static constexpr float kSeconds = 1.6f;      // the burst's life
  static constexpr float kTurnSeconds = 1.6f;  // one turn of the picture
  engine::ObjectRef burst, picture;            // wired by the scene; the burst is hidden at rest
  bool hidesPicture = false;                   // the picture is the celebration's own: it goes with the burst
  float pictureScale = 1.0f;                   // the picture is shown this much bigger while it plays

  // Starts over; with `keepTurning` the picture turns on after the burst, until Stop.
  void Play(bool keepTurning = false);
  // The burst hidden and the picture at rest, facing the player.
  void Stop();
  bool playing() const { return playing_; }
  void Update() override;

 private:
  bool playing_ = false, keepTurning_ = false;
  float age_ = 0.0f;
  void apply();
};
