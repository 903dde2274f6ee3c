/*
 * Maps each play state to its dump text; a value outside the enum reads as "WAITTING".
 */
#include "common/Types.h"

const char* PlayStateName(PlayState s) {
  switch (s) {
    case PlayState::Waiting:
      return "WAITTING";
    case PlayState::Playing:
      return "PLAYING";
    case PlayState::Event:
      return "EVENT";
    case PlayState::UnderAd:
      return "ADING";
    case PlayState::Dead:
      return "DEAD";
  }
  return "WAITTING";
}
