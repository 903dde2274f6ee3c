/*
 * Handles made by FindClass or NewObject send every call through record, which logs it and appends
 * it to one process-wide list; Calls copies that list out and ClearCalls empties it.
 */
#include "platform/services/JavaBridge.h"

#include <mutex>

#include "platform/Application.h"
#include "platform/Log.h"

namespace engine::services {
namespace {
std::mutex g_mutex;
std::vector<JavaCall> g_calls;

void record(const std::string& cls, const std::string& method, const std::vector<int>& args) {
  std::string line = "[JavaBridge] " + cls + "." + method + "(";
  // The separator comes before every argument but the first: 3 and 7 give "(3, 7)", an empty list
  // gives "()".
  for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + std::to_string(args[i]);
  Log::Info(line + ")");
  std::lock_guard lock(g_mutex);
  g_calls.push_back({cls, method, args});
}
}  // namespace

void JavaObject::Call(const std::string& method, const std::vector<int>& args) { record(className_, method, args); }

bool JavaObject::CallBool(const std::string& method, const std::vector<int>& args) {
  record(className_, method, args);
  return true;
}

std::string JavaObject::CallString(const std::string& method) {
  record(className_, method, {});
  if (method == "getModel") return Application::deviceModel;
  if (method == "getManufacturer") return "desktop";
  return "";
}

namespace JavaBridge {
std::shared_ptr<JavaObject> FindClass(const std::string& name) { return std::make_shared<JavaObject>(name); }
std::shared_ptr<JavaObject> NewObject(const std::string& className) { return std::make_shared<JavaObject>(className); }
std::vector<JavaCall> Calls() {
  // The copy is made under the lock, so a caller can walk it while other threads go on recording.
  std::lock_guard lock(g_mutex);
  return g_calls;
}
void ClearCalls() {
  std::lock_guard lock(g_mutex);
  g_calls.clear();
}
}  // namespace JavaBridge

}  // namespace engine::services
