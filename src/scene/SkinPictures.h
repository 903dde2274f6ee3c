// The skins' pictures for the screens, painted in code: an icon and a large presentation
// picture of each ball, the pictures of the pumpkin rewards and the padlock of locked skins.
#pragma once
#include <string>

namespace SkinPictures {
// "skinicon_0" … "skinicon_19" (128 square), "skinart_0" … "skinart_19" (512 square),
// "reward_boost", "reward_flash", "reward_spirit", "reward_revive", "reward_fireworks",
// "icon_lock". Cheap: each is painted on first use; a large picture is let go when no longer shown.
void Register();
std::string Icon(int id);
std::string Art(int id);
}  // namespace SkinPictures
