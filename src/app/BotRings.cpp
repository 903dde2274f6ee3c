/*
 * Looks for a stored ring that still fits the layer and both radii before reading one anew, and
 * measures the ball by its sphere collider, with 0 when it has none.
 */
#include "app/BotRings.h"

#include <algorithm>
#include <cmath>

#include "ball/BallController.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics.h"

namespace BotRings {

const LayerPassage::Ring& Cache::Of(const engine::GameObject* layer, float pathRadius, float ballRadius) {
  for (size_t i = 0; i < rings_.size(); ++i)
    if (rings_[i].Current(layer, pathRadius, ballRadius)) return rings_[last_ = i];
  // A miss overwrites the slot that the previous call did not return, so two references fetched in
  // a row are both good. BotSight::Look relies on this for `here` and `below`.
  last_ = (last_ + 1) % rings_.size();
  rings_[last_].Read(layer, pathRadius, ballRadius);
  return rings_[last_];
}

float BallRadius(const BallController& ball) {
  const engine::GameObject* g = ball.gameObject();
  const auto* c = g->GetComponent<engine::SphereCollider>();
  if (!c) return 0.0f;
  const engine::Vec3 s = g->lossyScale();
  // The largest axis counts, whatever its sign: radius 0.5 at scale (1, -2, 1) gives 1.
  return c->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

}  // namespace BotRings
