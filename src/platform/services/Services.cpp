/*
 * Gives each settings holder its file name, log tag and parser; reading waits for EnsureLoaded.
 */
#include "platform/services/Services.h"

namespace engine::services {

Services::Services()
    : adSettings("ads.json", "[AdServices]", &AdSettings::Parse),
      storeSettings("store.json", "[SandboxStore]", &StoreSettings::Parse) {}

Services::~Services() = default;

}  // namespace engine::services
