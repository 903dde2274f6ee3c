// Interfaces for analytics back ends the game may add later; nothing implements them yet.
#pragma once
#include <any>
#include <map>
#include <string>

class IAnalyticsSystem {
 public:
  virtual ~IAnalyticsSystem() = default;
  virtual std::string systemId() const = 0;
  virtual bool Initialize() = 0;
};

class IAnalyticsProvider {
 public:
  virtual ~IAnalyticsProvider() = default;
  virtual std::string providerId() const = 0;
  virtual void LogEvent(const std::string& name, const std::string& key, const std::any& value) = 0;
  virtual void LogEvent(const std::string& name, const std::map<std::string, std::any>& list) = 0;
};
