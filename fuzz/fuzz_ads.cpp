// The ad settings' reader (ads.json): the services section and the ad units.
#include "FuzzSupport.h"
#include "platform/services/AdSettings.h"
#include "services/AdUnits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Quiet();
  const std::string text = fuzz::Text(data, size);
  engine::services::AdServiceSettings settings;
  std::string error;
  engine::services::AdSettings::Parse(text, settings, error);
  AdUnits::Parse(text);
  return 0;
}
