/*
 * Paints sprites pixel by pixel from signed distances, negative inside a shape, and registers the
 * painters by name with the sprite library. For a ball, paintBall stacks a shadow, the rear
 * accents, the shaded sphere and the front accents into one Px per pixel, then writes it out as
 * plain RGBA bytes. Rewards take a shorter path as lists of flat layers, back to front, and the
 * padlock is registered as a bare distance function. Painting happens later than registering, so
 * whatever a painter captures has to live as long as its registration.
 */
#include "scene/SkinPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/render/SpriteLibrary.h"
#include "scene/Distances.h"
#include "scene/SkinLooks.h"

namespace SkinPictures {
namespace {
using Distances::circle;
using Distances::ellipse;
using Distances::polygon;
using Distances::segment;
using engine::Color;
using engine::Vec2;
using SkinLooks::Accent;
using SkinLooks::Look;
constexpr float kPi = 3.14159265f;

// Corners alternate between the outer and inner radius, starting at the top and going
// anticlockwise. Five points give ten corners 36 degrees apart: i = 0 is the tip at 90 degrees, i
// = 1 the notch at 126.
std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points = 5, float turn = 0) {
  std::vector<Vec2> p;
  for (int i = 0; i < points * 2; ++i) {
    float a = kPi * 0.5f + turn + float(i) / float(points * 2) * 2 * kPi, r = i % 2 ? inner : outer;
    p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
  return p;
}

// ---------------------------------------------------------------- compositing

// A pixel being built, premultiplied.
struct Px {
  float r = 0, g = 0, b = 0, a = 0;
  // Lays a colour over what is already there. The colour comes in unmultiplied and is weighted
  // here by its alpha times the coverage. White at coverage 0.5 on an empty pixel leaves r = 0.5
  // and a = 0.5, and dividing the two at the end gives full white again, so soft edges do not
  // darken.
  void over(Color c, float coverage) {
    const float k = std::clamp(c.a * coverage, 0.0f, 1.0f);
    r = c.r * k + r * (1 - k);
    g = c.g * k + g * (1 - k);
    b = c.b * k + b * (1 - k);
    a = k + a * (1 - k);
  }
};

// Scales brightness and leaves alpha alone. Factors above 1 are allowed, as the lit side of the
// ball uses up to about 1.15, so each channel is capped at 1.
Color shade(Color c, float k) {
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

// One picture: where the ball sits and how large, in the square [-1, 1]² (y up).
struct Frame {
  float cx, cy, R, px;  // px: one pixel in these units, for soft edges
};

// Turns a distance into an edge one px wide: half covered on the outline itself, full from half a
// px inside and nothing from half a px outside. Passing a larger px blurs the edge, which is how
// the shadows get soft.
float coverage(float d, float px) { return std::clamp(0.5f - d / px, 0.0f, 1.0f); }

// The shaded ball: the look's paint wrapped on a sphere lit from the upper left.
void ball(const Look& look, const Frame& f, float x, float y, Px& out) {
  const float dx = (x - f.cx) / f.R, dy = (y - f.cy) / f.R, d2 = dx * dx + dy * dy;
  // The distance is measured on a unit disc, so it is multiplied by R to bring it back to picture
  // units, the ones f.px is in.
  const float cov = coverage((std::sqrt(d2) - 1.0f) * f.R, f.px);
  if (cov <= 0) return;
  // Height of the sphere towards the viewer at this pixel. Soft-edge pixels lie slightly outside
  // the disc, where 1 - d2 is negative, so it is held at 0 to keep the root valid.
  const float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
  // The normal used for lighting is a copy. Facets change only this copy, while the paint below is
  // still looked up from the smooth position, so the pattern is not broken up with the light.
  float nx = dx, ny = dy, nzz = nz;
  if (look.shape == Accent::Facets) {
    // Cut facets: the normal of the nearest facet, so the light breaks into planes.
    float yaw = std::atan2(nx, nzz), pitch = std::asin(std::clamp(ny, -1.0f, 1.0f));
    // Facets are 45 degrees wide both ways, and each angle snaps to the middle of its step: a yaw
    // of 10 degrees becomes 22.5. A pitch of exactly 90 would snap to 112.5, past the pole, hence
    // the clamp on the next lines.
    const float fy = 2 * kPi / 8, fp = kPi / 4;
    yaw = (std::floor(yaw / fy) + 0.5f) * fy;
    pitch = std::clamp((std::floor(pitch / fp) + 0.5f) * fp, -kPi * 0.5f, kPi * 0.5f);
    nx = std::cos(pitch) * std::sin(yaw), ny = std::sin(pitch), nzz = std::cos(pitch) * std::cos(yaw);
  }
  // Towards the viewer is -z in the world: u = 0.75 faces the camera, as on the model.
  const float wx = dx, wy = dy, wz = -nz;
  float u = std::atan2(wz, wx) / (2 * kPi);
  // atan2 gives a range from -0.5 to 0.5 of a turn, and this wraps it into 0 to 1. At the ball's
  // centre it gives -0.25, which becomes the 0.75 that faces the camera.
  u -= std::floor(u);
  // Runs from 0 at the top of the ball to 1 at the bottom. The clamp keeps soft-edge pixels just
  // beyond the pole inside the range acos accepts.
  const float v = std::acos(std::clamp(wy, -1.0f, 1.0f)) / kPi;
  Color paint = SkinLooks::PaintAt(look, u, v);
  // The light's direction, up, left and towards the viewer, with a length close to 1. Lambert
  // therefore stays between 0 and about 1, and the paint is shaded from 0.45 in shadow to about
  // 1.15 in full light.
  const float lx = -0.45f, ly = 0.6f, lz = 0.66f;
  const float lambert = std::max(0.0f, nx * lx + ny * ly + nzz * lz);
  Color c = shade(paint, 0.45f + 0.7f * lambert);
  // A soft highlight, and a rim that keeps the ball round against any ground.
  const float hx = nx - lx, hy = ny - ly, hl = std::hypot(hx, hy);
  // The highlight is strongest, 0.8 of the way to white, where the normal's x and y match the
  // light's, and it is gone at a distance of 1 / 1.8, about 0.56. It uses the snapped normal, so
  // on a gem a whole facet shines evenly.
  const float shine = std::pow(std::max(0.0f, 1.0f - hl * 1.8f), 3.0f) * 0.8f;
  c = Color::Lerp(c, {1, 1, 1, 1}, shine);
  // nz is 1 in the middle and 0 at the outline, so the darkening grows from nothing to 35% and is
  // bunched near the edge by the cube.
  const float rim = std::pow(1.0f - nz, 3.0f) * 0.35f;
  c = shade(c, 1.0f - rim);
  // The ball is solid whatever alpha the paint or the blending gave; only the edge coverage may
  // thin it out.
  c.a = 1;
  out.over(c, cov);
}

void shape(Px& out, float d, Color c, const Frame& f) { out.over(c, coverage(d, f.px)); }

// The accents behind the ball (front = false) or over it (front = true).
void accents(const Look& look, const Frame& f, float x, float y, bool front, Px& out) {
  const float cx = f.cx, cy = f.cy, R = f.R;
  const Color d = look.detail;
  const Color dark = shade(d, 0.7f);
  const float top = cy + R;
  // This runs twice for each pixel, once per side of the ball, so a case that draws has to test
  // front or it would be blended twice. Bolts, bat ears and the ring have parts on both sides. All
  // sizes are multiples of R, so the accents fit the icon and the large picture alike.
  switch (look.shape) {
    case Accent::None:
      break;
    case Accent::Bubble:
      if (front) {
        shape(out, circle(x, y, cx + R * 0.78f, cy + R * 0.55f, R * 0.4f), d, f);
        shape(out, circle(x, y, cx + R * 0.66f, cy + R * 0.7f, R * 0.09f), {1, 1, 1, 0.9f}, f);
      }
      break;
    case Accent::Leaf:
      if (!front) {
        shape(out, segment(x, y, cx, top - R * 0.1f, cx + R * 0.05f, top + R * 0.25f, R * 0.05f), dark, f);
        // A leaf leaning to the right: an ellipse turned by 35 degrees.
        const float a = 0.6f, lx = x - (cx + R * 0.32f), ly = y - (top + R * 0.28f);
        // The pixel is turned into the leaf's own axes instead of turning the leaf, so a plain
        // upright ellipse can be tested. The vein uses the same turned point and thus runs along
        // the leaf's length.
        const float rx = lx * std::cos(a) + ly * std::sin(a), ry = -lx * std::sin(a) + ly * std::cos(a);
        shape(out, ellipse(rx, ry, 0, 0, R * 0.38f, R * 0.16f), d, f);
        shape(out, segment(rx, ry, -R * 0.3f, 0, R * 0.3f, 0, R * 0.015f), dark, f);
      }
      break;
    case Accent::Flames:
      if (!front)
        for (int i = -1; i <= 1; ++i) {
          // The bases are sunk 0.25R below the top so the ball, painted afterwards, hides them. At
          // a side flame's outer corner, 0.64R from the middle, the ball still reaches 0.77R, just
          // above the base at 0.75R, so no gap shows.
          const float fx = cx + float(i) * R * 0.42f, h = i == 0 ? R * 0.75f : R * 0.5f;
          std::vector<Vec2> flame{
              {fx - R * 0.22f, top - R * 0.25f}, {fx + R * 0.22f, top - R * 0.25f}, {fx + R * 0.05f, top + h}};
          shape(out, polygon(x, y, flame), d, f);
          std::vector<Vec2> inner{
              {fx - R * 0.1f, top - R * 0.2f}, {fx + R * 0.1f, top - R * 0.2f}, {fx, top + h * 0.55f}};
          shape(out, polygon(x, y, inner), {1.0f, 0.95f, 0.5f, 1}, f);
        }
      break;
    case Accent::Helmet:
      if (front) {
        // The larger of two distances is their overlap: inside a circle slightly bigger than the
        // ball and above the brim line at 0.28R. That cuts the cap out with a straight lower edge.
        const float cap = std::max(circle(x, y, cx, cy, R * 1.06f), -(y - (cy + R * 0.28f)));
        shape(out, cap, d, f);
        shape(out, segment(x, y, cx - R * 1.02f, cy + R * 0.28f, cx + R * 1.02f, cy + R * 0.28f, R * 0.06f), dark, f);
        // A faint disc at 35% alpha goes down first as the lamp's glow, then the smaller solid
        // lamp over it.
        shape(out, circle(x, y, cx, cy + R * 0.68f, R * 0.3f), {0.95f, 0.95f, 0.85f, 0.35f}, f);
        shape(out, circle(x, y, cx, cy + R * 0.68f, R * 0.17f), {1, 1, 0.85f, 1}, f);
      }
      break;
    case Accent::Rays:
      if (!front)
        for (int i = 0; i < 8; ++i) {
          // The extra eighth of pi turns the rays by 22.5 degrees, so none points straight up or
          // sideways. (ca, sa) is the way outwards and (-sa, ca) the way across, which gives each
          // triangle a base 0.4R wide just off the ball and a tip at 1.45R.
          const float a = float(i) / 8.0f * 2 * kPi + kPi / 8, ca = std::cos(a), sa = std::sin(a);
          const float b0 = R * 1.05f, b1 = R * 1.45f, w = R * 0.2f;
          std::vector<Vec2> ray{{cx + ca * b0 - sa * w, cy + sa * b0 + ca * w},
                                {cx + ca * b0 + sa * w, cy + sa * b0 - ca * w},
                                {cx + ca * b1, cy + sa * b1}};
          shape(out, polygon(x, y, ray), d, f);
        }
      break;
    case Accent::Bolts:
      if (!front)
        for (float s : {-1.0f, 1.0f}) {
          shape(out, segment(x, y, cx + s * R * 0.9f, cy - R * 0.15f, cx + s * R * 1.25f, cy - R * 0.15f, R * 0.1f), d,
                f);
          shape(out, segment(x, y, cx + s * R * 1.25f, cy - R * 0.3f, cx + s * R * 1.25f, cy, R * 0.07f), dark, f);
        }
      if (front)  // a stitched scar across the brow
        for (int i = -2; i <= 2; ++i)
          shape(out,
                segment(x, y, cx + float(i) * R * 0.16f, cy + R * 0.38f, cx + float(i) * R * 0.16f, cy + R * 0.5f,
                        R * 0.02f),
                {0.1f, 0.15f, 0.1f, 1}, f);
      break;
    case Accent::BatEars:
      if (!front)
        for (float s : {-1.0f, 1.0f}) {
          // Multiplying x by s mirrors one set of corners for both sides. The inner ear is the
          // same shape drawn smaller and laid over the outer one.
          std::vector<Vec2> ear{{cx + s * R * 0.25f, top - R * 0.2f},
                                {cx + s * R * 0.85f, top - R * 0.5f},
                                {cx + s * R * 0.7f, top + R * 0.35f}};
          shape(out, polygon(x, y, ear), d, f);
          std::vector<Vec2> inner{{cx + s * R * 0.4f, top - R * 0.25f},
                                  {cx + s * R * 0.75f, top - R * 0.42f},
                                  {cx + s * R * 0.66f, top + R * 0.12f}};
          shape(out, polygon(x, y, inner), {0.75f, 0.15f, 0.25f, 1}, f);
        }
      if (front)  // two fangs
        for (float s : {-1.0f, 1.0f}) {
          std::vector<Vec2> fang{{cx + s * R * 0.12f, cy - R * 0.3f},
                                 {cx + s * R * 0.32f, cy - R * 0.3f},
                                 {cx + s * R * 0.22f, cy - R * 0.55f}};
          shape(out, polygon(x, y, fang), {1, 1, 1, 1}, f);
        }
      break;
    case Accent::Spikes:
      if (!front)
        for (int i = -1; i <= 1; ++i) {
          const float sx = cx + float(i) * R * 0.45f, h = i == 0 ? R * 0.7f : R * 0.45f;
          std::vector<Vec2> spike{
              {sx - R * 0.18f, top - R * 0.3f}, {sx + R * 0.18f, top - R * 0.3f}, {sx + float(i) * R * 0.1f, top + h}};
          shape(out, polygon(x, y, spike), d, f);
        }
      break;
    case Accent::Crown:
      if (front) {
        // Painted in front with its base 0.15R below the ball's top, so the crown sits on the ball
        // instead of behind it. The corners go up the right side, through two notches at 0.55h
        // with the taller middle point between them, and down the left.
        const float b = top - R * 0.15f, h = R * 0.55f, w = R * 0.55f;
        std::vector<Vec2> crown{{cx - w, b},        {cx + w, b},
                                {cx + w, b + h},    {cx + w * 0.5f, b + h * 0.55f},
                                {cx, b + h * 1.1f}, {cx - w * 0.5f, b + h * 0.55f},
                                {cx - w, b + h}};
        shape(out, polygon(x, y, crown), d, f);
        shape(out, circle(x, y, cx, b + h * 0.35f, R * 0.08f), {0.9f, 0.15f, 0.25f, 1}, f);
      }
      break;
    case Accent::Drill:
      if (!front) {
        std::vector<Vec2> bit{{cx - R * 0.5f, cy - R * 0.7f}, {cx + R * 0.5f, cy - R * 0.7f}, {cx, cy - R * 1.55f}};
        shape(out, polygon(x, y, bit), d, f);
        for (int i = 0; i < 3; ++i) {
          // Grooves get shorter as they go down to follow the cone: half widths of 0.35R, 0.245R
          // and 0.14R at depths of 0.95R, 1.15R and 1.35R. Each slants a little, like a thread.
          const float yy = cy - R * (0.95f + 0.2f * float(i)), hw = R * 0.35f * (1 - 0.3f * float(i));
          shape(out, segment(x, y, cx - hw, yy + R * 0.06f, cx + hw, yy - R * 0.06f, R * 0.025f), dark, f);
        }
      }
      break;
    case Accent::Clover:
      if (!front) {
        shape(out, segment(x, y, cx, top - R * 0.1f, cx + R * 0.1f, top + R * 0.25f, R * 0.05f), dark, f);
        // Each circle is moved from the centre by its own radius, so the four leaves meet at one
        // point with no hole between them.
        const float kx = cx + R * 0.1f, ky = top + R * 0.45f, r = R * 0.17f;
        for (Vec2 o : {Vec2{-1, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{0, -1}})
          shape(out, circle(x, y, kx + o.x * r, ky + o.y * r, r), d, f);
      }
      break;
    case Accent::SaturnRing: {
      const float a = -0.25f, lx = x - cx, ly = y - cy;
      // As with the leaf, the pixel is turned into the ring's axes. The sign of ry then tells
      // which side of the ring's long axis it is on, which decides the pass that paints it.
      const float rx = lx * std::cos(a) + ly * std::sin(a), ry = -lx * std::sin(a) + ly * std::cos(a);
      // Taking the absolute distance to the ellipse and subtracting 0.07R leaves a band along its
      // outline instead of a filled shape. Pixels with ry below 0 are painted in the front pass
      // and the rest in the back pass, so each gets the ring exactly once.
      const float ring = std::fabs(ellipse(rx, ry, 0, 0, R * 1.55f, R * 0.38f)) - R * 0.07f;
      // The far half goes behind the ball, the near half over it.
      if (front == (ry < 0)) shape(out, ring, d, f);
      break;
    }
    case Accent::Facets:
      // Only the glints are drawn here, two thin four-pointed stars; the cut planes themselves
      // come from the snapped normals in ball().
      if (front)
        for (Vec2 s : {Vec2{0.55f, 0.55f}, Vec2{-0.6f, -0.35f}})
          shape(out, polygon(x, y, starPoints(cx + s.x * R, cy + s.y * R, R * 0.2f, R * 0.05f, 4)), {1, 1, 1, 0.95f},
                f);
      break;
    case Accent::PandaEars:
      if (!front)
        for (float s : {-1.0f, 1.0f}) shape(out, circle(x, y, cx + s * R * 0.68f, cy + R * 0.72f, R * 0.3f), d, f);
      break;
    case Accent::Horns:
      if (!front)
        for (float s : {-1.0f, 1.0f}) {
          std::vector<Vec2> horn{{cx + s * R * 0.3f, top - R * 0.2f},
                                 {cx + s * R * 0.75f, top - R * 0.45f},
                                 {cx + s * R * 0.95f, top + R * 0.4f}};
          shape(out, polygon(x, y, horn), d, f);
          shape(out, circle(x, y, cx + s * R * 0.92f, top + R * 0.33f, R * 0.08f), {1.0f, 0.3f, 0.05f, 1}, f);
        }
      break;
    case Accent::Halo:
      // A band along a flat ellipse, made like the planet's ring but painted whole in front of the
      // ball.
      if (front) shape(out, std::fabs(ellipse(x, y, cx, top + R * 0.3f, R * 0.62f, R * 0.16f)) - R * 0.06f, d, f);
      break;
    case Accent::Headband:
      if (!front)
        for (float s : {0.0f, 1.0f})
          shape(out,
                segment(x, y, cx + R * 0.85f, cy + R * 0.2f, cx + R * (1.35f + 0.1f * s), cy + R * (0.45f - 0.45f * s),
                        R * 0.07f),
                d, f);
      break;
    case Accent::Star:
      if (!front) shape(out, polygon(x, y, starPoints(cx, top + R * 0.2f, R * 0.5f, R * 0.22f)), d, f);
      break;
    case Accent::Question:
      if (front) {
        const float qx = x - cx, qy = y - (cy + R * 0.2f);
        // The hook of the question mark starts as a full ring of radius 0.28R around a point 0.2R
        // above the ball's centre.
        float arc = std::fabs(std::hypot(qx, qy) - R * 0.28f) - R * 0.08f;
        const float ang = std::atan2(qy, qx);
        // Pixels from -81 to -180 degrees around that point are pushed at least R outside the
        // shape, so they get no coverage and the ring opens there.
        if (ang < -kPi * 0.45f && ang > -kPi) arc = std::max(arc, 0.0f) + R;  // open at the lower left
        const float stem = segment(x, y, cx, cy - R * 0.05f, cx, cy - R * 0.22f, R * 0.08f);
        // Joining hook and stem with min before painting makes them one shape. Painted apart,
        // their soft edges would blend twice where they meet.
        shape(out, std::min(arc, stem), d, f);
        shape(out, circle(x, y, cx, cy - R * 0.45f, R * 0.09f), d, f);
      }
      break;
  }
}

void paintBall(const Look& look, bool art, int w, int h, uint8_t* rgba) {
  // The ball sits below the middle to leave room on top. In the icon its top is at 0.48, and the
  // tallest accent, the clover, adds 0.79R and ends near 0.95, still inside the square. The large
  // picture uses a smaller ball to leave space for the glow. At 128 pixels, px is 2 / 128.
  Frame f{0.0f, art ? -0.08f : -0.12f, art ? 0.5f : 0.6f, 2.0f / float(std::min(w, h))};
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Samples the middle of each pixel. Rows run downwards but y points up, so it is flipped: in
      // a 128 picture the first pixel is at about (-0.992, 0.992).
      const float x = (float(i) + 0.5f) / float(w) * 2 - 1, y = 1 - (float(j) + 0.5f) / float(h) * 2;
      Px p;
      if (art) {
        // A glow of the skin's colour and a slow sunburst behind it.
        const float r = std::hypot(x, y - f.cy);
        Color glow = look.trail;
        // The glow starts at 55% behind the ball's centre and fades to nothing 0.95 away, before
        // it can meet the side edges as a visible cut.
        glow.a = 0.55f * std::max(0.0f, 1.0f - r / 0.95f);
        p.over(glow, 1.0f);
        const float ang = std::atan2(y - f.cy, x);
        // cos(12 * angle) peaks twelve times round the circle, once every 30 degrees. Being above
        // 0.55 keeps about 9 degrees of each, which gives twelve narrow rays.
        const float burst = std::cos(ang * 12.0f) > 0.55f ? 1.0f : 0.0f;
        p.over({1, 1, 1, 0.12f * std::max(0.0f, 1.0f - r)}, burst);
        // The shadow it casts on the ground.
        p.over({0, 0, 0, 0.25f}, coverage(ellipse(x, y, f.cx, f.cy - f.R * 1.18f, f.R * 0.85f, f.R * 0.16f), f.px * 6));
      } else {
        p.over({0, 0, 0, 0.22f}, coverage(ellipse(x, y, f.cx, f.cy - f.R * 1.1f, f.R * 0.8f, f.R * 0.14f), f.px * 3));
      }
      // The order makes the depth: the ball covers the roots of the rear accents, and the front
      // ones cover the ball. The ground shadow is already down, so all three lie over it.
      accents(look, f, x, y, false, p);
      ball(look, f, x, y, p);
      accents(look, f, x, y, true, p);
      uint8_t* o = rgba + (size_t(j) * size_t(w) + size_t(i)) * 4;
      // The library's bytes are not premultiplied, so colour is divided by alpha again. An
      // untouched pixel has alpha 0 and is written as transparent black instead of dividing by it.
      const float a = p.a;
      o[0] = uint8_t(std::lround(std::clamp(a > 0 ? p.r / a : 0.0f, 0.0f, 1.0f) * 255));
      o[1] = uint8_t(std::lround(std::clamp(a > 0 ? p.g / a : 0.0f, 0.0f, 1.0f) * 255));
      o[2] = uint8_t(std::lround(std::clamp(a > 0 ? p.b / a : 0.0f, 0.0f, 1.0f) * 255));
      o[3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
    }
}

// A picture of flat colour layers, each a distance function.
struct Layer {
  // Distance to the shape at a point of the [-1, 1] square, negative inside and in the same units,
  // since the edge softening compares it with the size of a pixel.
  std::function<float(float, float)> d;
  Color c;
};

// The layers are moved into the painter, which owns them from then on and can run long after the
// caller's list is gone.
void registerLayers(const std::string& name, std::vector<Layer> layers, int size = 128) {
  engine::render::SpriteLibrary::RegisterPainter(
      name,
      [layers = std::move(layers)](int w, int h, uint8_t* rgba) {
        const float px = 2.0f / float(std::min(w, h));
        for (int j = 0; j < h; ++j)
          for (int i = 0; i < w; ++i) {
            const float x = (float(i) + 0.5f) / float(w) * 2 - 1, y = 1 - (float(j) + 0.5f) / float(h) * 2;
            Px p;
            // The first layer is the bottom one, so a list starts with its background disc and
            // ends with the finest details.
            for (const Layer& l : layers) p.over(l.c, coverage(l.d(x, y), px));
            uint8_t* o = rgba + (size_t(j) * size_t(w) + size_t(i)) * 4;
            const float a = p.a;
            o[0] = uint8_t(std::lround(std::clamp(a > 0 ? p.r / a : 0.0f, 0.0f, 1.0f) * 255));
            o[1] = uint8_t(std::lround(std::clamp(a > 0 ? p.g / a : 0.0f, 0.0f, 1.0f) * 255));
            o[2] = uint8_t(std::lround(std::clamp(a > 0 ? p.b / a : 0.0f, 0.0f, 1.0f) * 255));
            o[3] = uint8_t(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
          }
      },
      size, size);
}

// A zigzag of six corners in the full square. Callers scale it to fit. The list is static, so it
// is built once and not for every pixel.
float bolt(float x, float y) {
  static const std::vector<Vec2> pts{{0.15f, 0.9f},  {-0.5f, -0.05f}, {-0.05f, -0.05f},
                                     {-0.2f, -0.9f}, {0.5f, 0.15f},   {0.05f, 0.15f}};
  return polygon(x, y, pts);
}

// Two round lobes joined to a downward triangle; the smallest of the distances is their union. The
// lobes reach 0.05 past the middle line, so they overlap there and leave no slit.
float heart(float x, float y) {
  float lobes = std::min(circle(x, y, -0.4f, 0.28f, 0.45f), circle(x, y, 0.4f, 0.28f, 0.45f));
  static const std::vector<Vec2> tip{{-0.82f, 0.12f}, {0.82f, 0.12f}, {0.0f, -0.85f}};
  return std::min(lobes, polygon(x, y, tip));
}

void registerRewards() {
  registerLayers("reward_boost",
                 {
                     {[](float x, float y) { return circle(x, y, 0, 0, 0.92f); }, {1.0f, 0.55f, 0.15f, 1}},
                     {[](float x, float y) {
                        // Body and left fin are joined in one layer, and the right fin follows as
                        // its own in the same white.
                        return std::min(
                            polygon(x, y, {{-0.28f, -0.1f}, {0.28f, -0.1f}, {0.28f, 0.3f}, {0, 0.72f}, {-0.28f, 0.3f}}),
                            polygon(x, y, {{-0.5f, -0.45f}, {-0.28f, -0.1f}, {-0.28f, 0.15f}, {-0.5f, -0.1f}}));
                      },
                      {1, 1, 1, 1}},
                     {[](float x, float y) {
                        return polygon(x, y, {{0.5f, -0.45f}, {0.28f, -0.1f}, {0.28f, 0.15f}, {0.5f, -0.1f}});
                      },
                      {1, 1, 1, 1}},
                     {[](float x, float y) {
                        return polygon(x, y, {{-0.18f, -0.15f}, {0.18f, -0.15f}, {0, -0.7f}});
                      },
                      {1.0f, 0.9f, 0.3f, 1}},
                     {[](float x, float y) { return circle(x, y, 0, 0.28f, 0.11f); }, {0.3f, 0.6f, 1.0f, 1}},
                 });
  // The point is multiplied by 1.25 to shrink the bolt, bringing its tip from 0.9 down to 0.72,
  // inside the disc. The result is divided by 1.25 to turn it back into picture units; otherwise
  // the edge would come out sharper than one pixel.
  registerLayers("reward_flash",
                 {
                     {[](float x, float y) { return circle(x, y, 0, 0, 0.92f); }, {0.3f, 0.55f, 1.0f, 1}},
                     {[](float x, float y) { return bolt(x * 1.25f, y * 1.25f) / 1.25f; }, {1.0f, 0.95f, 0.4f, 1}},
                 });
  registerLayers("reward_spirit",
                 {
                     {[](float x, float y) { return circle(x, y, 0, 0, 0.92f); }, {1.0f, 0.78f, 0.2f, 1}},
                     {[](float x, float y) { return bolt(x * 1.25f, y * 1.25f) / 1.25f; }, {1, 1, 1, 1}},
                 });
  registerLayers("reward_revive",
                 {
                     {[](float x, float y) { return circle(x, y, 0, 0, 0.92f); }, {1.0f, 0.3f, 0.42f, 1}},
                     {[](float x, float y) { return heart(x * 1.5f, y * 1.5f) / 1.5f; }, {1, 1, 1, 1}},
                 });
  std::vector<Layer> fireworks;
  const Color colours[] = {
      {1.0f, 0.35f, 0.35f, 1}, {1.0f, 0.85f, 0.3f, 1}, {0.4f, 0.8f, 1.0f, 1}, {0.6f, 1.0f, 0.5f, 1}};
  for (int i = 0; i < 12; ++i) {
    // c and s are captured by value because the painter runs after this loop has ended. Each of
    // the twelve streaks ends in a dot of the next colour in the list: i = 3 takes the last colour
    // for the streak and wraps to the first for its dot.
    const float a = float(i) / 12.0f * 2 * kPi, c = std::cos(a), s = std::sin(a);
    fireworks.push_back(
        {[c, s](float x, float y) { return segment(x, y, c * 0.3f, s * 0.3f, c * 0.82f, s * 0.82f, 0.06f); },
         colours[i % 4]});
    fireworks.push_back(
        {[c, s](float x, float y) { return circle(x, y, c * 0.9f, s * 0.9f, 0.07f); }, colours[(i + 1) % 4]});
  }
  // Added last so that the white star lies over the inner ends of the streaks.
  fireworks.push_back({[](float x, float y) { return polygon(x, y, starPoints(0, 0, 0.26f, 0.11f)); }, {1, 1, 1, 1}});
  registerLayers("reward_fireworks", std::move(fireworks));
  // A padlock, white: the cell tints it.
  engine::render::SpriteLibrary::RegisterShape("icon_lock", [](float x, float y) {
    // The body spans 0.7 to either side and from -0.84 to 0.28 in height, once the 0.08 margin is
    // added.
    const float body = std::max(std::fabs(x) - 0.62f, std::fabs(y + 0.28f) - 0.48f) - 0.08f;
    // A ring cut off below y = 0.2, leaving the arch. The body reaches up to 0.28, so the arch's
    // feet end inside it.
    const float shackle = std::max(std::fabs(circle(x, y, 0, 0.22f, 0.38f)) - 0.1f, -(y - 0.2f));
    const float hole = circle(x, y, 0, -0.22f, 0.12f);
    // min joins body and shackle, and max with the negated hole then cuts the keyhole out, so the
    // ground shows through it.
    return std::max(std::min(body, shackle), -hole);
  });
}
}  // namespace

// An id outside the list gets the name of skin 0, so -1 gives skinicon_0 and the caller still has
// a name that Register() has set up.
std::string Icon(int id) { return "skinicon_" + std::to_string(id < 0 || id >= SkinLooks::kCount ? 0 : id); }
std::string Art(int id) { return "skinart_" + std::to_string(id < 0 || id >= SkinLooks::kCount ? 0 : id); }

void Register() {
  for (int id = 0; id < SkinLooks::kCount; ++id) {
    // The painters capture this reference, which means the look itself and not the loop's
    // variable. The looks must therefore stay in place for as long as the pictures can be painted.
    const Look& look = SkinLooks::Get(id);
    engine::render::SpriteLibrary::RegisterPainter(
        Icon(id), [&look](int w, int h, uint8_t* rgba) { paintBall(look, false, w, h, rgba); }, 128, 128);
    engine::render::SpriteLibrary::RegisterPainter(
        Art(id), [&look](int w, int h, uint8_t* rgba) { paintBall(look, true, w, h, rgba); }, 512, 512,
        false);  // a megabyte each, shown one at a time: kept only while on screen
  }
  registerRewards();
}

}  // namespace SkinPictures
