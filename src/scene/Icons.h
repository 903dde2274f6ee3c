// The game's icons, drawn in code and registered by name for Image sprites.
#pragma once

namespace GameScene {
// "icon_stamina", "icon_coin", "icon_revive", "icon_ticket", "icon_settings", "icon_ad",
// "icon_shop", "icon_skin", "icon_hell", "icon_rank", "icon_close", "icon_sound", "icon_music", "icon_vibrate",
// "icon_motion", "icon_off", "icon_play", and the celebration's rays "burst", "burst2". Cheap: each is painted on first
// use.
void RegisterIcons();
}  // namespace GameScene
