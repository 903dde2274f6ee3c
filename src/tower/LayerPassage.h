// What a falling ball meets on one layer: the layer's ring read once along the ball's path, by
// whole degree of the layer's own angle, so that choosing a turn is a lookup rather than a
// geometry test per candidate. Used by the bot and by the checks that every level has a way down.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace LayerPassage {

enum class Under : uint8_t { Gap, Safe, Deadly };

// Angles follow the ring segments' own convention: 0 along local +X, growing towards +Z. A turn
// of the tower by +d degrees moves the ball, seen from a layer, to the angle a + d.
class Ring {
 public:
  static constexpr int kDegrees = 360;

  // Reads the layer's shown ring segments (its children with an enabled sector collider) along
  // the circle of `pathRadius` about the layer's axis, for a ball of `ballRadius` (layer units).
  void Read(const engine::GameObject* layer, float pathRadius, float ballRadius);
  // True while the layer still holds what was read: the same children, shown the same way and
  // not moved. Segments leave a layer when it breaks.
  bool Current(const engine::GameObject* layer, float pathRadius, float ballRadius) const;

  // What lies under the ball's middle at a whole degree (taken modulo 360).
  Under middle(int degree) const { return under_[wrap(degree)]; }
  // The ball's whole width is over a gap: it falls through without touching.
  bool passes(int degree) const { return (flags_[wrap(degree)] & kPasses) != 0; }
  // Some of the ball's width is over a deadly segment.
  bool touchesDeadly(int degree) const { return (flags_[wrap(degree)] & kTouchesDeadly) != 0; }
  // The same at an angle between whole degrees: true only if both neighbours say so.
  bool passes(float angle) const { return passes(int(std::floor(angle))) && passes(int(std::ceil(angle))); }
  bool touchesDeadly(float angle) const {
    return touchesDeadly(int(std::floor(angle))) || touchesDeadly(int(std::ceil(angle)));
  }
  // Degrees from here to the nearest degree where the ball doesn't pass (0 where it doesn't),
  // and to the nearest degree where it touches nothing deadly (0 where it touches none);
  // kFar when there is no such degree.
  static constexpr int kFar = 1000;
  int passDepth(int degree) const { return passDepth_[wrap(degree)]; }
  int safeDistance(int degree) const { return safeDistance_[wrap(degree)]; }
  bool anyPass() const { return passCount_ > 0; }
  bool anyDeadly() const { return deadlyCount_ > 0; }
  // The widest run of gap under the ball's middle, in degrees.
  int widestGap() const { return widestGap_; }
  // Local height of the highest segment top (0 for an empty layer).
  float top() const { return top_; }
  // Half the ball's width, in whole degrees, as the checks above count it.
  int halfWidth() const { return halfWidth_; }

  enum Want : uint8_t { kPassThrough, kLandSafely, kHitDeadly };
  // The turn (degrees, −180 … 180) that brings a ball at `angle` to the nearest degree meeting
  // `want`, aimed at the middle of that degree's run so small errors don't matter; none when
  // no degree meets it, 0 when every degree does.
  std::optional<float> TurnTo(Want want, float angle) const;

 private:
  static int wrap(int d) { return ((d % kDegrees) + kDegrees) % kDegrees; }
  bool meets(Want want, int degree) const;
  static constexpr uint8_t kPasses = 1, kTouchesDeadly = 2;

  std::array<Under, kDegrees> under_{};
  std::array<uint8_t, kDegrees> flags_{};
  std::array<int16_t, kDegrees> passDepth_{}, safeDistance_{};
  int passCount_ = 0, deadlyCount_ = 0, widestGap_ = 0, halfWidth_ = 0;
  float top_ = 0.0f;
  // What was read, to tell whether it still holds.
  uint64_t layerId_ = 0;
  float pathRadius_ = -1.0f, ballRadius_ = -1.0f;
  std::vector<const engine::GameObject*> children_;
  uint64_t signature_ = 0;
};

// The angle (0 … 360) and distance from the axis of a world point, seen from the layer.
struct Polar {
  float angle = 0.0f;
  float radius = 0.0f;
};
Polar OnLayer(const engine::GameObject* layer, engine::Vec3 worldPoint);

}  // namespace LayerPassage
