// Which decorations and theme-specific segments of a layer stay, by level kind and theme, and
// painting a layer's segments with the theme's materials.
#pragma once
#include <cstdint>
#include <string>

#include "common/Types.h"

namespace engine {
class GameObject;
}
class Theme;

namespace LayerDecorations {

// Whether gametype is one of the kinds the rules know (0 normal, 1 challenge, 2 reward).
bool KnownLevelKind(int levelKind);
// Whether the level kind drops a child with this tag. Challenge levels keep about one spider in
// ten, picked by the child's object id so that repeating the rules changes nothing.
bool KindRemoves(int levelKind, const std::string& tag, uint64_t objectId);
// Whether the theme rules drop a child with this tag; `chosen` is the chosen theme's type,
// none when no theme is chosen.
bool ThemeRemoves(ThemeType type, const ThemeType* chosen, const std::string& tag);
// Tags the menu hides (without destroying) on the first layer under the Glass and Cake themes.
bool IsOrdinaryDecoration(const std::string& tag);

// Hides the child and destroys it at the end of the frame.
void Remove(engine::GameObject* child);

// Level-kind rules, then the theme rules with the chosen theme (Default when none), on every
// child of the layer. Unknown level kinds leave the layer as it is.
void StripLayer(engine::GameObject* layer, int levelKind, const Theme* chosen);
// Theme rules with `type` on one child.
void StripChild(ThemeType type, engine::GameObject* child, const Theme* chosen);
// Menu rules on the children of the first layer.
void StripForMenu(engine::GameObject* layer, ThemeType type, const Theme* chosen);
// Gives every segment of the layer the theme's material for its tag ("Untagged", "Fail",
// "chenshi"); missing materials leave a segment as it is.
void PaintSegments(engine::GameObject* layer, const Theme& theme);
// Paints the first layer and applies the theme rules of the chosen theme; nothing without one.
void ThemeFirstLayer(engine::GameObject* firstLayer, const Theme* chosen);

}  // namespace LayerDecorations
