/*
 * Defines the constructor and destructor where DeviceUtil is a complete type, which destroying its
 * unique_ptr requires.
 */
#include "services/ServiceState.h"

#include "services/AnalyticsSessionManager.h"
#include "services/DeviceUtil.h"

ServiceState::ServiceState() = default;
ServiceState::~ServiceState() = default;
