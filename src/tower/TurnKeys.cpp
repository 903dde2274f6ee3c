/*
 * Resolves key and pad names to codes once, at construction, then sums whatever is held into one
 * signed push per call, so opposite directions cancel.
 */
#include "tower/TurnKeys.h"

#include <algorithm>
#include <cmath>

#include "platform/Input.h"

using engine::Input;

TurnKeys::TurnKeys()
    : left_{Input::KeyFromName("Left"), Input::KeyFromName("A")},
      right_{Input::KeyFromName("Right"), Input::KeyFromName("D")},
      padLeft_(Input::PadButtonFromName("dpleft")),
      padRight_(Input::PadButtonFromName("dpright")),
      stick_(Input::PadAxisFromName("leftx")) {}

float TurnKeys::Push() const {
  // A tap that came and went inside one frame still turns for that frame.
  auto on = [](int key) { return Input::GetKey(key) || Input::GetKeyDown(key); };
  float push = 0.0f;
  if (on(left_[0]) || on(left_[1]) || Input::GetPadButton(padLeft_)) push -= 1.0f;
  if (on(right_[0]) || on(right_[1]) || Input::GetPadButton(padRight_)) push += 1.0f;
  const float stick = Input::GetPadAxis(stick_);
  // Rescaling from the dead zone's edge avoids a jump there: a stick at 0.625 gives (0.625 - 0.25)
  // / 0.75 = 0.5.
  if (std::fabs(stick) > kStickDeadZone)
    push += std::copysign((std::fabs(stick) - kStickDeadZone) / (1.0f - kStickDeadZone), stick);
  // A left key with the stick fully left sums to -2.
  return std::clamp(push, -1.0f, 1.0f);
}
