/*
 * Stands in for Java calls: a handle holds just a class name, and its call methods go through one
 * helper that logs the call and adds it to the running engine's record before a fixed reply is
 * given. The record has its own mutex, shared by recording, reading and clearing.
 */
#include "platform/services/JavaBridge.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/services/Services.h"

namespace engine::services {
namespace {
JavaCallRecord& record() { return Engine::Running().services().javaCalls; }

void note(const std::string& cls, const std::string& method, const std::vector<int>& args) {
  std::string line = "[JavaBridge] " + cls + "." + method + "(";
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + std::to_string(args[i]);
  // Logged before the lock is taken, so the mutex is held only for the append.
  Log::Info(line + ")");
  JavaCallRecord& r = record();
  std::lock_guard lock(r.mutex);
  r.calls.push_back({cls, method, args});
}
}  // namespace

void JavaObject::Call(const std::string& method, const std::vector<int>& args) { note(className_, method, args); }

bool JavaObject::CallBool(const std::string& method, const std::vector<int>& args) {
  note(className_, method, args);
  return true;
}

std::string JavaObject::CallString(const std::string& method) {
  note(className_, method, {});
  if (method == "getModel") return Application::deviceModel;
  if (method == "getManufacturer") return "desktop";
  return "";
}

namespace JavaBridge {
// The name is not checked, so an unknown class also gets a working handle.
std::shared_ptr<JavaObject> FindClass(const std::string& name) { return std::make_shared<JavaObject>(name); }
std::shared_ptr<JavaObject> NewObject(const std::string& className) { return std::make_shared<JavaObject>(className); }
std::vector<JavaCall> Calls() {
  JavaCallRecord& r = record();
  std::lock_guard lock(r.mutex);
  // The copy is made under the lock, so later calls do not alter the caller's list.
  return r.calls;
}
void ClearCalls() {
  JavaCallRecord& r = record();
  std::lock_guard lock(r.mutex);
  r.calls.clear();
}
}  // namespace JavaBridge

}  // namespace engine::services
