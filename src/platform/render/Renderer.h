// Draws the live scene with OpenGL 3.3 core or GLES 3.0: the main camera's view (background
// gradient, lit meshes, particles), then every canvas. It only reads the scene graph.
//
// Conventions: world space is left-handed, +Y up; a camera looks along its local +Z with +Y up
// and +X to the right of the picture. The key light is the first shown Light (it shines along
// its local +Z), else RenderSettings' key light. Materials: "_Color" (alpha < 1 blends),
// "_SpecColor" (a faint grey when absent), and an optional texture named in the SpriteLibrary.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {
class GameObject;
}

namespace engine::render {

// One widget as the last frame drew it, in drawing order: what checks of the screens' layout
// read (recorded only while asked for).
struct DrawnWidget {
  const GameObject* object = nullptr;  // valid while its scene stands
  bool label = false;                  // else an image
  Rect box{};                          // its rectangle, in screen pixels
  Rect drawn{};                        // an image: its box; a label: where the ink of its letters fell
  bool clipped = false;                // only what lies inside `clip` shows (a scroll view's content)
  Rect clip{};
  float alpha = 1;  // with the fades of the groups above it
  // A label's text as laid out: the letters' size in pixels, each line, and its flaws.
  std::string text;
  float pixelSize = 0;
  std::vector<std::string> lines;
  bool cutWord = false;
  bool loneCharacter = false;
  int missingGlyphs = 0;
};

struct FrameStats {
  int drawCalls = 0;
  int meshUploads = 0;   // geometry sent to the GPU this frame
  int objectsDrawn = 0;  // mesh objects that passed culling
  int objectsCulled = 0;
  int particles = 0;
  int widgets = 0;  // images and labels drawn
};

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Needs a current GL context (window::Window opens one). The picture is drawn into the
  // renderer's own target of this size, then copied to the window when presenting is on.
  bool Init(int width, int height);
  // Frees the GPU objects; call while the context is still current (before the window closes).
  void Shutdown();
  bool ready() const;
  void Resize(int width, int height);
  int width() const;
  int height() const;
  // On by default; headless runs turn it off and only read the target back.
  void SetPresent(bool on);
  // Multisampled edges: -1 (the default) picks 4 on a GPU and none on a software rasteriser.
  void SetSamples(int samples);
  int samples() const;
  // Without multisampling, edges can be smoothed by a pass over the drawn scene instead (the
  // widgets are drawn after it). Decided at Init like the samples unless set before: on for a
  // software rasteriser with 4 cores or more (it cannot afford multisampling at a full frame
  // rate, nor this pass on fewer cores). edgePass() says whether it is in use (multisampling wins
  // when both are asked for).
  void SetEdgePass(bool on);
  bool edgePass() const;
  // Light per pixel, or per vertex (cheaper; the same on flat faces). Decided at Init like the
  // samples unless set before.
  void SetPerPixelLighting(bool on);
  bool perPixelLighting() const;

  void DrawFrame();
  // Makes now what the frames of a long session would otherwise make minutes in (the picture
  // kept under an opaque box, and the driver's copies into and out of it; the named pictures,
  // placed in the widget atlas, which grows to hold them), so that a window's memory stays level
  // from its first minute. Call once the target's kind is settled.
  void WarmUp(const std::vector<std::string>& pictures = {});
  // Waits until the GPU has finished the frame (timing, read-back).
  void Finish();

  // The last frame as RGBA, top row first.
  std::vector<uint8_t> ReadPixels(int& width, int& height);
  bool SavePng(const std::string& path);
  // Whether the last frame went straight into the window, and how many offscreen buffers (each
  // width x height, colour or depth) are in place: only those the frames drawn so far needed.
  bool lastFrameToWindow() const;
  int offscreenBuffers() const;

  // Keeps a list of the widgets each frame draws (off by default).
  void SetRecordWidgets(bool on);
  const std::vector<DrawnWidget>& drawnWidgets() const;

  int drawCallsLastFrame() const;
  const FrameStats& lastFrameStats() const;
  // Geometry uploads since Init (each mesh once per version).
  int meshUploadsTotal() const;
  const std::string& lastError() const;
  bool isEs() const;

  struct Impl;  // opaque; named here so the passes' helpers can take it

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
