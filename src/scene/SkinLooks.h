// The twenty ball skins' looks: colours, the pattern painted on the ball, the shape that sets
// each model apart, the kind of piece its effects throw; and the textures and materials made
// from them.
#pragma once
#include "platform/Math.h"
#include "platform/Mesh.h"

namespace SkinLooks {
constexpr int kCount = 20;

enum class Pattern { Plain, Stripes, Dots, Checker, Rings, Zigzag, Halves, Spiral, Rainbow, Band, Patches };
// What sits on the ball besides its paint.
enum class Accent {
  None,
  Bubble,
  Leaf,
  Flames,
  Helmet,
  Rays,
  Bolts,
  BatEars,
  Spikes,
  Crown,
  Drill,
  Clover,
  SaturnRing,
  Facets,
  PandaEars,
  Horns,
  Halo,
  Headband,
  Star,
  Question
};
// What its bursts throw besides sparks.
enum class Piece { Ball, Cube, Star, Cone, Disc, Shard, Bubble, Leaf };

struct Look {
  engine::Color base, accent;
  Pattern pattern;
  Accent shape;
  engine::Color trail;   // its trails, marks and bursts
  engine::Color detail;  // the colour of its shape accent
  Piece piece;
};

// The look of skin id (ids outside 0 … 19 get skin 0's).
const Look& Get(int id);
// Registers the skin textures "skin_0" … "skin_19" (cheap: they are painted on first use).
void Register();
// A material for the ball in skin id (ids outside 0 … 19 wear skin 0).
engine::MaterialPtr Material(int id);
// A plain material of one colour (transparent below an alpha of 1), shared by name.
engine::MaterialPtr Plain(const std::string& name, engine::Color c, bool shiny = false);
// How much of the accent colour a pattern shows at texture coordinates (u around, v from pole to pole).
float AccentAt(Pattern p, float u, float v);
// The paint of a look at texture coordinates (rainbow patterns have colours of their own).
engine::Color PaintAt(const Look& look, float u, float v);
}  // namespace SkinLooks
