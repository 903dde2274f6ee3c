#include "common/Types.h"

const char* userstatName(userstat s) {
  switch (s) {
    case userstat::WAITTING:
      return "WAITTING";
    case userstat::PLAYING:
      return "PLAYING";
    case userstat::EVENT:
      return "EVENT";
    case userstat::ADING:
      return "ADING";
    case userstat::DEAD:
      return "DEAD";
  }
  return "WAITTING";
}
