// One hidden window and renderer for a whole test program: GL contexts are slow to make.
#pragma once
#include <string>

#include "platform/render/Renderer.h"
#include "platform/window/SdlWindow.h"

struct OffscreenGpu {
  engine::window::Window win;
  engine::render::Renderer renderer;
  std::string error;
  bool ok = false;
};

inline OffscreenGpu*& gpuSlot() {
  static OffscreenGpu* gpu = nullptr;
  return gpu;
}

// Opened at the first call, at the given size; `error` says why when it could not be.
inline OffscreenGpu& gpu(int width = 240, int height = 320) {
  OffscreenGpu*& g = gpuSlot();
  if (!g) {
    g = new OffscreenGpu;
    engine::window::WindowOptions o;
    o.width = width;
    o.height = height;
    o.headless = true;
    // The same pictures on any machine: the edge pass is chosen by the cores otherwise.
    g->renderer.SetEdgePass(false);
    if (!g->win.Open(o)) {
      g->error = g->win.lastError();
    } else if (!g->renderer.Init(g->win.pixelWidth(), g->win.pixelHeight())) {
      g->error = "renderer: " + g->renderer.lastError();
    } else {
      g->renderer.SetPresent(false);
      g->ok = true;
    }
  }
  return *g;
}

// Closes it; the next call to gpu() opens a fresh one.
inline void closeGpu() {
  OffscreenGpu*& g = gpuSlot();
  if (!g) return;
  g->win.MakeCurrent();
  g->renderer.Shutdown();
  delete g;
  g = nullptr;
}
