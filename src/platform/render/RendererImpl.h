// The renderer's private state, shared by its passes (frame, scene, widgets).
#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Mesh.h"
#include "platform/render/Atlas.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderMath.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextRenderer.h"

namespace engine {
class Camera;
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace engine::render {

// One mesh on the GPU, valid for one version of its source.
struct MeshGpu {
  std::weak_ptr<Mesh> owner;
  uint64_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  int vertexCount = 0, indexCount = 0;
  bool closed = false;  // its back faces are culled
  Vec3 center{};
  float radius = 0;
  std::vector<float> vertices;    // pos3 normal3 uv2 tint4, kept for small meshes that get merged
  std::vector<uint32_t> indices;  // likewise
  uint64_t lastUsed = 0;
};

struct UiVertex {
  float x, y, u, v, lx, ly, hx, hy;
  float r, g, b, a;
  float radius, fill, method, textured;
};

struct Renderer::Impl {
  // --- target and state
  int width = 0, height = 0;
  bool present = true;
  bool ready = false;
  bool es = false;
  std::string error;
  // Drawing goes to drawFbo (multisampled when samples > 1), which resolves into outFbo. With the
  // edge pass the scene is drawn into sceneTex and smoothed into outFbo, the widgets after it.
  // Without either they are the same.
  GLuint drawFbo = 0, outFbo = 0, drawColorRb = 0, depthRb = 0, outColorRb = 0, sceneTex = 0;
  int requestedSamples = -1;  // -1: decide from the GPU
  int samples = 0;
  int requestedEdgePass = -1;  // -1: decide from the GPU
  bool edgePass = false;       // in use: asked for and no multisampling
  bool targetFailed = false;   // its buffers could not be made (said once)
  bool windowDepth = false;    // the window's own framebuffer has depth and stencil
  bool drewToWindow = false;   // the last frame went straight to the window, not to outFbo
  uint64_t frame = 0;
  GLsync inFlight = nullptr;  // the last offscreen frame, until the next one is done
  FrameStats stats;
  bool recordWidgets = false;
  std::vector<DrawnWidget> drawnWidgets;  // the last frame's, while recorded
  int uploadsTotal = 0;

  // --- programs
  GLuint particleProg = 0, backgroundProg = 0, edgeProg = 0;
  GLuint edgeVao = 0;  // no attributes: the triangle comes from the vertex index
  GLint edgeSceneU = -1;
  struct MeshProgram {
    GLuint prog = 0;
    GLint viewProj, ambient, toLight, lightColor, eye, tex, texRect;
    uint64_t setUpIn = 0;  // the frame whose scene uniforms it holds
  };
  // By lighting (per pixel, per vertex) and by texture (none, one): a texture lookup the
  // shader only might need costs a software rasteriser as much as all the rest of the shading.
  MeshProgram meshPrograms[2][2];
  int perPixel = -1;  // -1: decide from the GPU
  // The lighting in use, built on first use; false (with the error) when it won't compile.
  bool buildMeshProgram(bool pixel, bool textured);
  MeshProgram& meshProgram(bool textured);
  struct {
    GLint viewProj;
  } particleU{};
  // The widget programs, by what a quad needs (queueQuad picks): see the widget shader.
  enum UiKind { kUiSolid, kUiPlain, kUiShape, kUiShapeTextured, kUiRadial, kUiKinds };
  struct UiProgram {
    GLuint prog = 0;
    GLint screen = -1, atlas = -1;
  } uiPrograms[kUiKinds];
  GLint backgroundScreenU = -1;

  // --- buffers
  std::unordered_map<const Mesh*, MeshGpu> meshes;
  GLuint instanceVbo = 0;
  GLuint mergedVao = 0, mergedVbo = 0, mergedIbo = 0;
  GLuint particleVao = 0, particleVbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  Atlas atlas;
  uint64_t atlasClearedAt = ~0ull;  // the frame the atlas was last emptied in

  // Text rims, one picture each, by the rim-coloured text's bitmap and the rim's width.
  struct Rim {
    TextBitmap bitmap;
    uint64_t lastUsed = 0;
  };
  std::unordered_map<uint64_t, Rim> rims;
  std::vector<float> rimScratch;  // a rim's sums, kept for the next: rims come in every size
  uint64_t rimSerial = 0;
  const TextBitmap* rimOf(const TextBitmap& text, int width, float alpha);

  // --- widget batch
  std::vector<UiVertex> ui;
  int uiKind = kUiPlain;  // the program the queued quads are drawn with
  float uiScreenW = 1, uiScreenH = 1;
  std::set<std::string> warnedSprites;  // named by an image yet missing: said once each

  bool createTarget();                // picks the kind of target (samples, edge pass)
  bool ensureTargets(bool toWindow);  // makes the buffers a frame of that kind draws into
  void destroyTarget();
  void draw(GLenum mode, int count);  // counts every call
  void smoothEdges(GLuint target);    // sceneTex into target

  // Scene pass (ScenePass.cpp).
  MeshGpu* meshFor(const std::shared_ptr<Mesh>& mesh);
  void drawScene(Camera* cam, int vx, int vy, int vw, int vh);
  void collectGarbage();
  void dropUnusedRims();
  void releaseMeshes();
  // Widget pass (UiPass.cpp).
  // The sky gradient over the view, before anything else is drawn there.
  void drawBackground(int vx, int vy, int vw, int vh);
  // What the widgets of a frame hold, numbered in walk order.
  struct Survey {
    // The last shown widget that paints every pixel of the screen opaquely, or -1: nothing under
    // it needs drawing, the scene included.
    int cover = -1;
    // Above a cover, the widgets that look as they did in the frame before are kept as one
    // picture (a box over a page, a page at rest), and later frames copy it instead of drawing
    // them while they still look the same. The kept picture shows the widgets from the cover
    // through `replayThrough` (-1: none is of use); `keepThrough` is where this frame takes a
    // new one (-1: none), showing what `keepKey` says.
    int replayThrough = -1;
    int keepThrough = -1;
    uint64_t keepKey = 0;
  };
  // Needs the frame before's looks; call once a frame.
  Survey survey();
  std::vector<uint64_t> lastLooks;  // what each widget showed in the last frame, by number
  GLuint keptFbo = 0, keptRb = 0;
  int keptThrough = -1;
  uint64_t keptKey = 0;  // 0: no picture kept
  // Widgets draw into `target`.
  void drawCanvases(const Survey& look, GLuint target);
  // What `target` holds now; `scissor` says whether a clip is on, to be kept on after the copy.
  void keepPicture(GLuint target, int through, uint64_t key, bool scissor);
  // The kept picture copied into `target`, clip off.
  void replayPicture(GLuint target);
  // Whether frames now go straight into the window, and where their widgets are drawn.
  bool framesToWindow() const { return present && samples < 2 && (edgePass || windowDepth); }
  GLuint widgetTarget(bool toWindow) const { return edgePass ? (toWindow ? 0 : outFbo) : toWindow ? 0 : drawFbo; }
  void flushUi();
  // Queues a widget quad, drawing what is queued first when it needs the other program.
  void queueQuad(Rect r, const float uv[4], Color c, float radius, float fill, float method, bool textured);
  bool atlasRect(uint64_t id, int w, int h, const uint8_t* rgba, bool premultiply, float uv[4]);
};

}  // namespace engine::render
