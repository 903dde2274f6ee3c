// A desktop stand-in for the engine's bridge to the phone's Java classes. Class and object
// handles answer like a device with the game's Java side installed: calls are recorded (tests
// read them) and logged; the device model comes from Application::deviceModel.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine::services {

struct JavaCall {
  std::string className;
  std::string method;
  std::vector<int> args;
};

class JavaObject {
 public:
  explicit JavaObject(std::string className) : className_(std::move(className)) {}
  const std::string& className() const { return className_; }
  void Call(const std::string& method, const std::vector<int>& args = {});
  // Boolean methods answer true, as the device's do when the call is accepted.
  bool CallBool(const std::string& method, const std::vector<int>& args = {});
  // "getModel" gives the device model, "getManufacturer" the maker; anything else "".
  std::string CallString(const std::string& method);

 private:
  std::string className_;
};

// The calls one engine's bridge has recorded (Services::javaCalls); the bridge records into the
// running engine's.
struct JavaCallRecord {
  std::mutex mutex;
  std::vector<JavaCall> calls;
};

namespace JavaBridge {
// A handle to a Java class (static calls go through it like through an object).
std::shared_ptr<JavaObject> FindClass(const std::string& name);
std::shared_ptr<JavaObject> NewObject(const std::string& className);
std::vector<JavaCall> Calls();
void ClearCalls();
}  // namespace JavaBridge

}  // namespace engine::services
