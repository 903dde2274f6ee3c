/*
 * Builds the shared gate on first use and approves every request.
 */
#include "services/ZVXAdmobProcess.h"

ZVXAdmobProcess& ZVXAdmobProcess::Instance() {
  static ZVXAdmobProcess process;
  return process;
}

bool ZVXAdmobProcess::Request(const ADSRequest&) { return true; }
