/*
 * Converts SDL key codes, pad buttons and pad axes to names and back through SDL's own lookups,
 * touching no input state, so these calls work without a running engine.
 */
#include "platform/Input.h"

#include <SDL.h>

namespace engine {

int Input::KeyFromName(const std::string& name) { return name.empty() ? 0 : int(SDL_GetKeyFromName(name.c_str())); }

// SDL gives an empty string, not null, for a key without a name, so no check is needed.
std::string Input::KeyName(int key) { return SDL_GetKeyName(SDL_Keycode(key)); }

int Input::PadButtonFromName(const std::string& name) {
  return name.empty() ? -1 : int(SDL_GameControllerGetButtonFromString(name.c_str()));
}

int Input::PadAxisFromName(const std::string& name) {
  return name.empty() ? -1 : int(SDL_GameControllerGetAxisFromString(name.c_str()));
}

std::string Input::PadButtonName(int button) {
  const char* n = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button));
  // SDL returns null for a button it has no name for, and a std::string must not be built from
  // null.
  return n ? n : "";
}

std::string Input::PadAxisName(int axis) {
  const char* n = SDL_GameControllerGetStringForAxis(SDL_GameControllerAxis(axis));
  return n ? n : "";
}

}  // namespace engine
