// A fresh engine for each test, made in SetUp and destroyed in TearDown: an empty world, a store
// in memory, a fixed frame time; and the log captured.
#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/World.h"

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_.emplace();
    engine::Time::SetFixedFrameTime(1.0f / 60.0f);
    engine::Log::SetSink([this](engine::LogLevel, std::string_view t) {
      std::lock_guard lock(logMutex);
      logLines.emplace_back(t);
    });
  }
  void TearDown() override {
    engine::Log::SetSink({});
    engine_.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Frame();
  }
  std::vector<std::string> Log() {
    std::lock_guard lock(logMutex);
    return logLines;
  }
  size_t CountLog(const std::string& needle) {
    size_t n = 0;
    for (auto& l : Log())
      if (l.find(needle) != std::string::npos) ++n;
    return n;
  }

  std::optional<engine::Engine> engine_;  // from SetUp to TearDown
  std::mutex logMutex;
  std::vector<std::string> logLines;
};
