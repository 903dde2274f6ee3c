// Small meshes for the ball's models and effects, made once a process and shared.
#pragma once
#include <cstdint>

#include "platform/Math.h"
#include "platform/Mesh.h"

namespace MeshShapes {
using engine::MeshPtr;
using engine::Vec3;

// A sphere about the origin; u runs around (u = 0.75 faces −z), v from the top pole down.
MeshPtr Sphere(float radius, int rings = 16, int sectors = 24);
// The upper half of a sphere, open at y = 0.
MeshPtr Dome(float radius, int rings = 8, int sectors = 24);
// A cut gem: a coarse sphere with flat facets.
MeshPtr Gem(float radius);
// A cone along +y from a base at y = 0 to its tip at y = height.
MeshPtr Cone(float radius, float height, int sides = 12);
// A cylinder along y, centred on the origin.
MeshPtr Cylinder(float radius, float height, int sides = 12);
MeshPtr Box(Vec3 half);
// Flat in the xz plane, facing +y.
MeshPtr Disc(float radius, int sides = 24);
MeshPtr Ring(float inner, float outer, int sides = 40);
// A lobed blot of paint (same seed, same shape).
MeshPtr Splat(float radius, uint32_t seed);
// A ring tube about the y axis.
MeshPtr Torus(float radius, float tube, int segments = 32, int sides = 8);
// A star in the xy plane, `depth` thick along z.
MeshPtr Star(float outer, float inner, float depth, int points = 5);
// A leaf in the xy plane, pointing along +y.
MeshPtr Leaf(float length, float width);
// A soft round glow in the xy plane, facing −z: opaque at the middle, clear at the rim (the
// vertices' alpha; the material gives the colour).
MeshPtr Glow(float radius, int sides = 24);
// A lightning bolt in the xy plane, `height` tall, `depth` thick along z.
MeshPtr Bolt(float width, float height, float depth);
// An arrow pointing down (−y) in the xy plane, `depth` thick along z.
MeshPtr DownArrow(float width, float height, float depth);
// A bat's wing in the xy plane, from the shoulder at the origin out along +x.
MeshPtr Wing(float span, float height);
}  // namespace MeshShapes
