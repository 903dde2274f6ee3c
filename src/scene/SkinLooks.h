// The twenty ball skins as pictures drawn in code: a base colour, an accent and a pattern,
// painted into a texture the ball's material wears.
#pragma once
#include "platform/Mesh.h"

namespace SkinLooks {
constexpr int kCount = 20;
// Registers the skin textures "skin_0" … "skin_19" (cheap: they are painted on first use).
void Register();
// A material for the ball in skin id (ids outside 0 … 19 wear skin 0).
engine::MaterialPtr Material(int id);
}  // namespace SkinLooks
