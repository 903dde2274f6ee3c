// Building blocks of the effects and models drawn in code: template objects made once a
// process, mesh pieces, bursts of sparks, and the motion a piece follows.
#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/Mesh.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine
class EffectMotion;

namespace EffectParts {
using engine::Color;
using engine::GameObject;
using engine::Vec3;

// A template object of this name, made on the first call and kept for the process (scene
// reloads reuse it); `fresh` tells whether it was just made and still needs its content.
GameObject* Template(const std::string& name, bool& fresh);
// A child showing a mesh in one colour (transparent below an alpha of 1).
GameObject* Piece(GameObject* parent, const std::string& name, engine::MeshPtr mesh, Color color, Vec3 at = {},
                  Vec3 euler = {}, Vec3 scale = {1, 1, 1});
// A child showing a mesh with a material of its own choosing.
GameObject* Piece(GameObject* parent, const std::string& name, engine::MeshPtr mesh, engine::MaterialPtr material,
                  Vec3 at = {}, Vec3 euler = {}, Vec3 scale = {1, 1, 1});
// A burst of sparks that goes off as soon as a copy wakes (or keeps going, with `loop`).
engine::ParticleSystem* Sparks(GameObject* parent, const std::string& name, Color color, int burst, float speed,
                               float size, float seconds, bool loop = false);
// The motion of a short-lived piece: scale and alpha from start to end over `life` seconds.
EffectMotion* Motion(GameObject* g, float life, float scale0, float scale1, float alpha0 = 1, float alpha1 = 1);
}  // namespace EffectParts
