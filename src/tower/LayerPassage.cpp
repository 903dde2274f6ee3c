#include "tower/LayerPassage.h"

#include <algorithm>
#include <cmath>

#include "common/SceneNames.h"
#include "platform/physics/Physics.h"

namespace LayerPassage {
namespace {
// Clearance kept beyond the ball's radius; one whole degree more covers the sampling.
constexpr float kClearance = 0.05f;
// How far inside a run of good degrees a turn aims, so that it doesn't stop on the edge.
constexpr float kInset = 4.0f;

float wrap180(float d) { return engine::Repeat(d + 180.0f, 360.0f) - 180.0f; }

uint64_t mix(uint64_t h, uint64_t v) { return h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2)); }

uint64_t signatureOf(const std::vector<engine::GameObject*>& children) {
  uint64_t h = children.size();
  for (const engine::GameObject* c : children)
    h = mix(h, (uint64_t(c->transformVersion()) << 1) | c->activeInHierarchy());
  return h;
}

// For each degree, how far round the circle the nearest degree with `hit` set is.
template <class Hit>
std::array<int16_t, Ring::kDegrees> distanceTo(Hit&& hit) {
  constexpr int n = Ring::kDegrees;
  std::array<int16_t, n> out;
  out.fill(int16_t(Ring::kFar));
  int last = -Ring::kFar;
  for (int k = 0; k < 2 * n; ++k) {  // going up, twice round
    if (hit(k % n)) last = k;
    out[size_t(k % n)] = int16_t(std::min<int>(out[size_t(k % n)], k - last));
  }
  last = 3 * n + Ring::kFar;
  for (int k = 2 * n - 1; k >= 0; --k) {  // and going down
    if (hit(k % n)) last = k;
    out[size_t(k % n)] = int16_t(std::min<int>(out[size_t(k % n)], last - k));
  }
  for (auto& d : out) d = int16_t(std::min<int>(d, Ring::kFar));
  return out;
}

const std::array<engine::Vec2, Ring::kDegrees>& unitCircle() {
  static const auto table = [] {
    std::array<engine::Vec2, Ring::kDegrees> t{};
    for (int a = 0; a < Ring::kDegrees; ++a)
      t[size_t(a)] = {std::cos(float(a) * engine::kDeg2Rad), std::sin(float(a) * engine::kDeg2Rad)};
    return t;
  }();
  return table;
}

// Calls covered(degree) for each whole degree of the circle of `radius` (layer space) that the
// segment's sector lies over.
template <class F>
void forCovered(const engine::GameObject* seg, const engine::SectorCollider& c, float radius, F&& covered) {
  const engine::Vec3 lp = seg->localPosition(), ls = seg->localScale();
  const engine::Quat lr = seg->localRotation();
  const bool yawOnly = std::fabs(lr.x) < 1e-6f && std::fabs(lr.z) < 1e-6f && std::fabs(lp.x) < 1e-6f &&
                       std::fabs(lp.z) < 1e-6f && ls.x == ls.z && ls.x > 0.0f;
  if (yawOnly) {
    // A segment turned about the axis only: the circle meets it at one radius, and its own angle
    // of a layer degree a is a + yaw (a positive yaw moves it to smaller angles).
    const float rr = radius / ls.x;
    if (rr < c.innerRadius || rr > c.outerRadius) return;
    const float yaw = 2.0f * std::atan2(lr.y, lr.w) * engine::kRad2Deg;
    const float sweep = std::fabs(c.sweepAngle);
    if (sweep >= 360.0f) {
      for (int a = 0; a < Ring::kDegrees; ++a) covered(a);
      return;
    }
    // Only the degrees across its sweep (and one either side, for rounding) need the test.
    const float from = (c.sweepAngle < 0 ? c.startAngle + c.sweepAngle : c.startAngle) - yaw;
    for (int a = int(std::floor(from)) - 1, last = int(std::ceil(from + sweep)) + 1; a <= last; ++a)
      if (c.CoversAngle(float(a) + yaw)) covered(((a % Ring::kDegrees) + Ring::kDegrees) % Ring::kDegrees);
    return;
  }
  const auto& circle = unitCircle();
  const engine::Quat inv = lr.Inverse();
  auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  for (int a = 0; a < Ring::kDegrees; ++a) {
    const engine::Vec2 u = circle[size_t(a)];
    engine::Vec3 q = inv * (engine::Vec3{u.x * radius, 0.0f, u.y * radius} - lp);
    q = {div(q.x, ls.x), div(q.y, ls.y), div(q.z, ls.z)};
    const float rr = std::sqrt(q.x * q.x + q.z * q.z);
    if (rr < c.innerRadius || rr > c.outerRadius) continue;
    if (c.CoversAngle(engine::SectorCollider::AngleOf(q))) covered(a);
  }
}
}  // namespace

void Ring::Read(const engine::GameObject* layer, float pathRadius, float ballRadius) {
  under_.fill(Under::Gap);
  flags_.fill(0);
  passCount_ = deadlyCount_ = widestGap_ = 0;
  top_ = 0.0f;
  layerId_ = layer ? layer->id() : 0;
  pathRadius_ = pathRadius;
  ballRadius_ = ballRadius;
  children_.clear();
  signature_ = 0;
  const float reach = pathRadius > 0.0f ? std::min(1.0f, (ballRadius + kClearance) / pathRadius) : 1.0f;
  halfWidth_ = int(std::ceil(std::asin(reach) * engine::kRad2Deg)) + 1;
  if (layer) {
    const auto& kids = layer->children();
    children_.assign(kids.begin(), kids.end());
    signature_ = signatureOf(kids);
    bool anyTop = false;
    for (const engine::GameObject* seg : kids) {
      if (!seg->activeInHierarchy()) continue;
      const auto* c = seg->GetComponent<engine::SectorCollider>();
      if (!c || !c->enabled()) continue;
      const Under kind = seg->tag == Tag::kDeadly ? Under::Deadly : Under::Safe;
      bool hit = false;
      forCovered(seg, *c, pathRadius, [&](int a) {
        hit = true;
        // Deadly wins where segments overlap: the ball meets both.
        if (under_[size_t(a)] != Under::Deadly) under_[size_t(a)] = kind;
      });
      if (hit) {
        const float t = seg->localPosition().y + (c->bottom + c->height) * seg->localScale().y;
        top_ = anyTop ? std::max(top_, t) : t;
        anyTop = true;
      }
    }
  }
  // Sliding windows of the ball's width over the circle.
  const int w = std::min(halfWidth_, kDegrees / 2);
  int solid = 0, deadly = 0;
  auto at = [&](int d) { return under_[size_t(wrap(d))]; };
  for (int k = -w; k <= w; ++k) {
    solid += at(k) != Under::Gap;
    deadly += at(k) == Under::Deadly;
  }
  for (int a = 0; a < kDegrees; ++a) {
    uint8_t f = 0;
    if (solid == 0 && 2 * w + 1 <= kDegrees) f |= kPasses;
    if (deadly > 0) f |= kTouchesDeadly;
    flags_[size_t(a)] = f;
    passCount_ += (f & kPasses) != 0;
    deadlyCount_ += under_[size_t(a)] == Under::Deadly;
    solid += (at(a + w + 1) != Under::Gap) - (at(a - w) != Under::Gap);
    deadly += (at(a + w + 1) == Under::Deadly) - (at(a - w) == Under::Deadly);
  }
  passDepth_ = distanceTo([&](int a) { return (flags_[size_t(a)] & kPasses) == 0; });
  safeDistance_ = distanceTo([&](int a) { return (flags_[size_t(a)] & kTouchesDeadly) == 0; });
  // The widest gap under the middle, going round.
  int run = 0, best = 0;
  for (int k = 0; k < 2 * kDegrees; ++k) {
    run = at(k) == Under::Gap ? run + 1 : 0;
    best = std::max(best, run);
  }
  widestGap_ = std::min(best, kDegrees);
}

bool Ring::Current(const engine::GameObject* layer, float pathRadius, float ballRadius) const {
  if (!layer || layer->id() != layerId_ || std::fabs(pathRadius - pathRadius_) > 0.01f || ballRadius != ballRadius_)
    return false;
  const auto& kids = layer->children();
  return kids.size() == children_.size() && std::equal(kids.begin(), kids.end(), children_.begin()) &&
         signatureOf(kids) == signature_;
}

bool Ring::meets(Want want, int degree) const {
  switch (want) {
    case kPassThrough:
      return passes(degree);
    case kLandSafely:
      return !touchesDeadly(degree);
    case kHitDeadly:
      return middle(degree) == Under::Deadly;
  }
  return false;
}

std::optional<float> Ring::TurnTo(Want want, float angle) const {
  int count = 0;
  for (int a = 0; a < kDegrees; ++a) count += meets(want, a);
  if (count == 0) return std::nullopt;
  if (count == kDegrees) return 0.0f;
  // The nearest good degree, either way round (in degrees counted on from `angle`, not wrapped).
  const int base = int(std::floor(angle));
  std::optional<int> nearest;
  for (int k = 0; k <= kDegrees / 2 + 1 && !nearest; ++k)
    for (int t : {base - k, base + 1 + k})
      if (meets(want, t) && (!nearest || std::fabs(float(t) - angle) < std::fabs(float(*nearest) - angle))) nearest = t;
  // Its run, and a point a little inside it: a ball already there stays.
  int lo = *nearest, hi = *nearest;
  while (hi - lo < kDegrees && meets(want, lo - 1)) --lo;
  while (hi - lo < kDegrees && meets(want, hi + 1)) ++hi;
  const float inset = std::min(kInset, float(hi - lo) * 0.5f);
  const float target = std::clamp(angle, float(lo) + inset, float(hi) - inset);
  return wrap180(target - angle);
}

Polar OnLayer(const engine::GameObject* layer, engine::Vec3 worldPoint) {
  if (!layer) return {};
  const engine::Vec3 p = layer->InverseTransformPoint(worldPoint);
  return {engine::SectorCollider::AngleOf(p), std::sqrt(p.x * p.x + p.z * p.z)};
}

}  // namespace LayerPassage
