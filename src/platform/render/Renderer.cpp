#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Camera.h"
#include "platform/Cores.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Png.h"
#include "platform/render/RendererImpl.h"
#include "platform/render/Shaders.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/render/TextRenderer.h"

namespace engine::render {
namespace {
// The widget atlas: a screen's labels and icons usually fit the first size.
constexpr int kAtlasFirstSize = 512, kAtlasMaxSize = 2048;

// Describes UiVertex to GL as six attributes at locations 0 to 5. The sizes add up to 16 floats,
// so the byte offsets come to 0, 8, 16, 24, 32 and 48 in a 64-byte stride. A field added to or
// moved within UiVertex has to be matched here.
void setupUiVao(GLuint vao, GLuint vbo) {
  gl::BindVertexArray(vao);
  // Has to come before the pointers below: each attribute remembers the array buffer bound when it
  // is set.
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
  const GLsizei stride = sizeof(UiVertex);
  const int sizes[6] = {2, 2, 2, 2, 4, 4};
  size_t offset = 0;
  for (GLuint i = 0; i < 6; ++i) {
    gl::EnableVertexAttribArray(i);
    gl::VertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += size_t(sizes[i]) * sizeof(float);
  }
  gl::BindVertexArray(0);
}
// The cores a software rasteriser draws with: its own thread setting, else those this process
// may run on.
int rasterCores() {
  // Text that is not a number parses as 0 and, like 0 itself, counts as one core.
  if (const char* env = std::getenv("LP_NUM_THREADS")) return std::max(1, std::atoi(env));
  return UsableCores();
}
}  // namespace

bool Renderer::Impl::buildMeshProgram(bool pixel, bool textured) {
  MeshProgram& m = meshPrograms[pixel][textured];
  if (m.prog) return true;
  std::string err;
  std::string defines =
      std::string(pixel ? "" : "#define RF_VERTEX_LIGHTING\n") + (textured ? "#define RF_TEXTURED\n" : "");
  GLuint p = BuildProgram(ShaderKind::Mesh, es, &err, defines);
  if (!p) {
    error = std::string(pixel ? "mesh" : "vertex-lit mesh") + (textured ? " (textured)" : "") + " shader: " + err;
    return false;
  }
  auto loc = [p](const char* n) { return gl::GetUniformLocation(p, n); };
  m = {p,           loc("uViewProj"), loc("uAmbient"), loc("uToLight"), loc("uLightColor"),
       loc("uEye"), loc("uTex"),      loc("uTexRect")};
  return true;
}

// Gives the program for the lighting in use, compiling it if needed. When that fails perPixel
// itself is switched, so later calls stay with the other lighting and do not compile the failing
// one again.
Renderer::Impl::MeshProgram& Renderer::Impl::meshProgram(bool textured) {
  if (!buildMeshProgram(perPixel != 0, textured)) {
    Log::Error("render: " + error);
    perPixel = perPixel ? 0 : 1;  // the other one was built at Init
    buildMeshProgram(perPixel != 0, textured);
  }
  return meshPrograms[perPixel != 0][textured];
}

// Makes no GL object: it works out samples and edgePass from what was asked for and what the
// driver allows. Asking for 4 where the limit is 8 gives 4; a result of 1 becomes 0, so "no
// multisampling" has one value.
bool Renderer::Impl::createTarget() {
  GLint maxSamples = 0;
  gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples = std::min(requestedSamples, int(maxSamples));
  if (samples < 2) samples = 0;
  edgePass = samples < 2 && requestedEdgePass > 0;
  // A new kind or size of target may work where the old one failed, so its first failure is logged
  // again.
  targetFailed = false;
  return true;
}

bool Renderer::Impl::ensureTargets(bool toWindow) {
  // Each buffer is 2 MB at 540x960 and a software driver keeps it in main memory: only those
  // the frames really draw into are made.
  const bool needDraw = !toWindow || edgePass || samples > 1;
  const bool needOwnOut = !toWindow && (samples > 1 || edgePass);
  if ((!needDraw || drawFbo) && (!needOwnOut || (outFbo && outFbo != drawFbo))) return true;
  auto storage = [&](GLuint rb, GLenum format, int n) {
    gl::BindRenderbuffer(GL_RENDERBUFFER, rb);
    if (n > 1)
      gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
    else
      gl::RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  auto complete = [&](const char* what) {
    GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    error = std::string(what) + " target incomplete (status " + std::to_string(status) + ")";
    return false;
  };
  bool ok = true;
  if (needDraw && !drawFbo) {
    gl::GenFramebuffers(1, &drawFbo);
    gl::GenRenderbuffers(1, &depthRb);
    storage(depthRb, GL_DEPTH24_STENCIL8, samples);
    gl::BindFramebuffer(GL_FRAMEBUFFER, drawFbo);
    if (edgePass) {
      gl::GenTextures(1, &sceneTex);
      gl::BindTexture(GL_TEXTURE_2D, sceneTex);
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      gl::BindTexture(GL_TEXTURE_2D, 0);
      gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex, 0);
    } else {
      gl::GenRenderbuffers(1, &drawColorRb);
      storage(drawColorRb, GL_RGBA8, samples);
      gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColorRb);
    }
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    ok = complete("draw");
    if (ok && samples < 2 && !edgePass) outFbo = drawFbo;
  }
  if (ok && needOwnOut && (!outFbo || outFbo == drawFbo)) {
    gl::GenFramebuffers(1, &outFbo);
    gl::GenRenderbuffers(1, &outColorRb);
    storage(outColorRb, GL_RGBA8, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, outFbo);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, outColorRb);
    ok = complete("resolve");
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    if (!targetFailed) Log::Error("render: " + error);  // once: each frame tries again
    destroyTarget();
    targetFailed = true;
  } else {
    targetFailed = false;
  }
  return ok;
}

void Renderer::Impl::destroyTarget() {
  if (outFbo && outFbo != drawFbo) gl::DeleteFramebuffers(1, &outFbo);
  if (drawFbo) gl::DeleteFramebuffers(1, &drawFbo);
  for (GLuint* rb : {&drawColorRb, &depthRb, &outColorRb})
    if (*rb) gl::DeleteRenderbuffers(1, rb), *rb = 0;
  if (sceneTex) gl::DeleteTextures(1, &sceneTex), sceneTex = 0;
  if (keptFbo) gl::DeleteFramebuffers(1, &keptFbo), keptFbo = 0;
  if (keptRb) gl::DeleteRenderbuffers(1, &keptRb), keptRb = 0;
  keptKey = 0;
  drawFbo = outFbo = 0;
}

void Renderer::Impl::draw(GLenum mode, int count) {
  gl::DrawArrays(mode, 0, count);
  ++stats.drawCalls;
}

// Draws sceneTex over the whole of target and leaves target bound: the canvases drawn next rely on
// that.
void Renderer::Impl::smoothEdges(GLuint target) {
  gl::BindFramebuffer(GL_FRAMEBUFFER, target);
  gl::Viewport(0, 0, width, height);
  // The scene pass may leave these on. Depth, blending, culling or a scissor box could each keep
  // the triangle from replacing every pixel.
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_BLEND);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::UseProgram(edgeProg);
  gl::Uniform1i(edgeSceneU, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, sceneTex);
  gl::BindVertexArray(edgeVao);
  draw(GL_TRIANGLES, 3);
  gl::BindVertexArray(0);
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

// After an explicit Shutdown the handles are zero and this second call makes no GL call. Otherwise
// the context must still be current here.
Renderer::~Renderer() { Shutdown(); }

bool Renderer::Init(int width, int height) {
  Impl& d = *impl_;
  if (d.ready) return true;
  std::string missing;
  if (!gl::Load(&missing)) {
    d.error = "GL entry point missing: " + missing + " (is a context current?)";
    return false;
  }
  d.es = gl::IsEs();
  // Multisampling and per-pixel light are nearly free on a GPU and costly on a software rasteriser.
  std::string gpu = gl::RendererName();
  bool software = gpu.find("llvmpipe") != std::string::npos || gpu.find("softpipe") != std::string::npos ||
                  gpu.find("SwiftShader") != std::string::npos;
  if (d.requestedSamples < 0) d.requestedSamples = software ? 0 : 4;
  if (d.perPixel < 0) d.perPixel = software ? 0 : 1;
  // There the edge pass smooths what multisampling would, at a third of its cost; still, it adds
  // 4-6 ms to a 540x960 frame on 2 cores, which the frame has only with 4 cores or more.
  if (d.requestedEdgePass < 0) d.requestedEdgePass = software && rasterCores() >= 4 ? 1 : 0;
  d.width = std::max(1, width);
  d.height = std::max(1, height);
  {
    GLint depth = 0, stencil = 0;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    gl::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                            &stencil);
    while (gl::GetError() != GL_NO_ERROR) {
    }
    d.windowDepth = depth >= 16 && stencil >= 8;
  }
  struct Want {
    ShaderKind kind;
    GLuint* prog;
    const char* name;
    const char* defines;
  } wants[] = {{ShaderKind::Particle, &d.particleProg, "particle", ""},
               {ShaderKind::Ui, &d.uiPrograms[Impl::kUiSolid].prog, "solid ui", "#define RF_UI_SOLID\n"},
               {ShaderKind::Ui, &d.uiPrograms[Impl::kUiPlain].prog, "plain ui", "#define RF_UI_PLAIN\n"},
               {ShaderKind::Ui, &d.uiPrograms[Impl::kUiShape].prog, "ui", ""},
               {ShaderKind::Ui, &d.uiPrograms[Impl::kUiShapeTextured].prog, "textured ui", "#define RF_UI_TEXTURED\n"},
               {ShaderKind::Ui, &d.uiPrograms[Impl::kUiRadial].prog, "radial ui", "#define RF_UI_RADIAL\n"},
               {ShaderKind::Background, &d.backgroundProg, "background", ""},
               {ShaderKind::EdgeSmooth, &d.edgeProg, "edge smoothing", ""}};
  for (auto& w : wants) {
    std::string err;
    *w.prog = BuildProgram(w.kind, d.es, &err, w.defines);
    if (!*w.prog) {
      d.error = std::string(w.name) + " shader: " + err;
      Shutdown();
      return false;
    }
  }
  // Only the lighting in use is compiled; each program a software driver builds costs memory.
  if (!d.buildMeshProgram(d.perPixel != 0, false)) {
    Shutdown();
    return false;
  }
  auto loc = [](GLuint p, const char* n) { return gl::GetUniformLocation(p, n); };
  d.particleU = {loc(d.particleProg, "uViewProj")};
  for (auto& u : d.uiPrograms) u.screen = loc(u.prog, "uScreen"), u.atlas = loc(u.prog, "uAtlas");
  d.backgroundScreenU = loc(d.backgroundProg, "uScreen");
  d.edgeSceneU = loc(d.edgeProg, "uScene");
  gl::GenVertexArrays(1, &d.edgeVao);

  gl::GenBuffers(1, &d.instanceVbo);
  gl::GenVertexArrays(1, &d.mergedVao);
  gl::GenBuffers(1, &d.mergedVbo);
  gl::GenBuffers(1, &d.mergedIbo);
  gl::GenVertexArrays(1, &d.particleVao);
  gl::GenBuffers(1, &d.particleVbo);
  gl::GenVertexArrays(1, &d.uiVao);
  gl::GenBuffers(1, &d.uiVbo);
  setupUiVao(d.uiVao, d.uiVbo);

  gl::BindVertexArray(d.particleVao);
  gl::BindBuffer(GL_ARRAY_BUFFER, d.particleVbo);
  const GLsizei pstride = 9 * sizeof(float);
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, pstride, nullptr);
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(3 * sizeof(float)));
  gl::EnableVertexAttribArray(2);
  gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride, reinterpret_cast<const void*>(5 * sizeof(float)));

  // Merged small meshes: pos, normal, uv, colour, specular, uv transform per vertex.
  gl::BindVertexArray(d.mergedVao);
  gl::BindBuffer(GL_ARRAY_BUFFER, d.mergedVbo);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.mergedIbo);
  const GLsizei mstride = 20 * sizeof(float);
  struct A {
    GLuint loc;
    int size, offset;
  } attrs[] = {{0, 3, 0}, {1, 3, 3}, {2, 2, 6}, {9, 4, 8}, {10, 4, 12}, {11, 4, 16}};
  for (auto& a : attrs) {
    gl::EnableVertexAttribArray(a.loc);
    gl::VertexAttribPointer(a.loc, a.size, GL_FLOAT, GL_FALSE, mstride,
                            reinterpret_cast<const void*>(size_t(a.offset) * sizeof(float)));
  }
  gl::BindVertexArray(0);

  if (!d.atlas.Create(kAtlasFirstSize, kAtlasMaxSize)) {
    d.error = "cannot create the widget atlas";
    Shutdown();
    return false;
  }
  if (!d.createTarget()) {
    Shutdown();
    return false;
  }
  TextRenderer::Shared().Init();
  d.ready = true;
  Log::Info(std::string("render: ") + reinterpret_cast<const char*>(gl::GetString(GL_VERSION)) + " on " +
            gl::RendererName());
  return true;
}

void Renderer::Shutdown() {
  Impl& d = *impl_;
  if (!gl::DeleteProgram) return;  // never initialised
  bool anyMesh = false;
  for (auto& byLight : d.meshPrograms)
    for (auto& m : byLight) anyMesh = anyMesh || m.prog;
  if (!anyMesh && !d.ready && !d.drawFbo && !d.instanceVbo) return;
  d.releaseMeshes();
  for (auto& byLight : d.meshPrograms)
    for (auto& m : byLight)
      if (m.prog) gl::DeleteProgram(m.prog), m = {};
  for (GLuint* p : {&d.particleProg, &d.backgroundProg, &d.edgeProg})
    if (*p) gl::DeleteProgram(*p), *p = 0;
  for (auto& u : d.uiPrograms)
    if (u.prog) gl::DeleteProgram(u.prog), u = {};
  for (GLuint* b : {&d.instanceVbo, &d.mergedVbo, &d.mergedIbo, &d.particleVbo, &d.uiVbo})
    if (*b) gl::DeleteBuffers(1, b), *b = 0;
  for (GLuint* v : {&d.mergedVao, &d.particleVao, &d.uiVao, &d.edgeVao})
    if (*v) gl::DeleteVertexArrays(1, v), *v = 0;
  d.atlas.Destroy();
  d.destroyTarget();
  if (d.inFlight) gl::DeleteSync(d.inFlight), d.inFlight = nullptr;
  d.ready = false;
}

bool Renderer::ready() const { return impl_->ready; }

// Before Init the size is just noted, and Init's own arguments then replace it. Afterwards the old
// buffers go at once and the new ones come with the next frame.
void Renderer::Resize(int width, int height) {
  Impl& d = *impl_;
  width = std::max(1, width);
  height = std::max(1, height);
  if (width == d.width && height == d.height) return;
  d.width = width;
  d.height = height;
  if (!d.ready) return;
  d.destroyTarget();
  if (!d.createTarget()) Log::Error("render: " + d.error);
}

int Renderer::width() const { return impl_->width; }
int Renderer::height() const { return impl_->height; }
void Renderer::SetPresent(bool on) { impl_->present = on; }

// What is asked for and what is used can differ: samples() gives the number after the driver's
// limit, and 0 for a request of 1. The change also decides anew whether the edge pass runs.
void Renderer::SetSamples(int samples) {
  Impl& d = *impl_;
  if (samples == d.requestedSamples) return;
  d.requestedSamples = samples;
  if (!d.ready) return;
  d.destroyTarget();
  if (!d.createTarget()) Log::Error("render: " + d.error);
}

int Renderer::samples() const { return impl_->samples; }

void Renderer::SetEdgePass(bool on) {
  Impl& d = *impl_;
  // Before Init the request is -1, which equals neither 0 nor 1, so even an explicit "off" is
  // stored and keeps Init from deciding.
  if (int(on) == d.requestedEdgePass) return;
  d.requestedEdgePass = on ? 1 : 0;
  if (!d.ready) return;
  d.destroyTarget();
  if (!d.createTarget()) Log::Error("render: " + d.error);
}

bool Renderer::edgePass() const { return impl_->edgePass; }

// Nothing is compiled here; meshProgram builds the variant when it is next asked for one, and may
// switch this back if that fails.
void Renderer::SetPerPixelLighting(bool on) { impl_->perPixel = on ? 1 : 0; }
bool Renderer::perPixelLighting() const { return impl_->perPixel != 0; }

void Renderer::DrawFrame() {
  Impl& d = *impl_;
  if (!d.ready) return;
  ++d.frame;
  d.stats = {};
  d.drawnWidgets.clear();
  TextRenderer::Shared().BeginFrame();

  // Without multisampling the frame goes straight to a window that can take it: the copy to the
  // window costs a software rasteriser as much as a pass over the frame. With the edge pass only
  // its output goes there; the scene is still drawn into the texture it reads.
  const bool toWindow = d.framesToWindow();
  if (!d.ensureTargets(toWindow)) return;
  const GLuint finalTarget = toWindow ? 0 : d.outFbo;
  gl::BindFramebuffer(GL_FRAMEBUFFER, toWindow && !d.edgePass ? 0 : d.drawFbo);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Viewport(0, 0, d.width, d.height);
  Camera* cam = Camera::main();
  if (cam && (!cam->isActiveAndEnabled() || !cam->gameObject())) cam = nullptr;
  Color clear = cam ? cam->backgroundColor : RenderSettings::Current().backgroundBottom;
  gl::ClearColor(clear.r, clear.g, clear.b, 1.0f);
  gl::DepthMask(GL_TRUE);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::StencilMask(0xFF);

  // The camera's rectangle is normalised with its origin at the bottom-left, as GL's viewport.
  int vx = 0, vy = 0, vw = d.width, vh = d.height;
  if (cam) {
    Rect r = cam->rect;
    float x0 = Clamp01(r.x), y0 = Clamp01(r.y), x1 = Clamp01(r.x + r.width), y1 = Clamp01(r.y + r.height);
    vx = int(std::lround(x0 * float(d.width)));
    vy = int(std::lround(y0 * float(d.height)));
    vw = int(std::lround(x1 * float(d.width))) - vx;
    vh = int(std::lround(y1 * float(d.height))) - vy;
  }
  // A box that hides the whole screen leaves the scene and whatever lies under it undrawn; what
  // rests over it may come from a picture kept of it.
  const Impl::Survey look = d.survey();
  const int cover = look.cover;
  // The scene pass lays its sky over the whole view; only what it leaves needs the clear colour.
  const bool skyCovers = cover < 0 && cam && vx == 0 && vy == 0 && vw == d.width && vh == d.height;
  gl::Clear((skyCovers ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (vw > 0 && vh > 0 && cover < 0) {
    gl::Viewport(vx, vy, vw, vh);
    // With a camera the scene pass lays the sky first.
    if (cam)
      d.drawScene(cam, vx, vy, vw, vh);
    else
      d.drawBackground(vx, vy, vw, vh);
  }
  gl::Viewport(0, 0, d.width, d.height);
  // Widgets go over the smoothed scene: their edges and letters are smooth already. Over a
  // cover there is no scene to smooth.
  if (d.edgePass && cover < 0) d.smoothEdges(finalTarget);
  const GLuint widgetTarget = d.widgetTarget(toWindow);
  if (d.edgePass && cover >= 0) gl::BindFramebuffer(GL_FRAMEBUFFER, widgetTarget);
  d.drawCanvases(look, widgetTarget);
  d.drewToWindow = toWindow;

  if (d.samples > 1) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, d.drawFbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, d.outFbo);
    gl::BlitFramebuffer(0, 0, d.width, d.height, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (toWindow) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  } else if (d.present) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, d.outFbo);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, d.width, d.height, 0, 0, d.width, d.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  } else {
    // Nothing swaps an offscreen target, so nothing holds the loop back as a window's swap does:
    // a software driver would queue frame upon frame (and the buffers each one uses). One frame
    // is let run while the next is prepared, no more.
    if (d.inFlight) {
      gl::ClientWaitSync(d.inFlight, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64(5) * 1000 * 1000 * 1000);
      gl::DeleteSync(d.inFlight);
    }
    d.inFlight = gl::FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    gl::Flush();
  }
  if (d.frame % 120 == 0) d.collectGarbage();
  if (d.frame % 15 == 0) d.dropUnusedRims();
  // A picture not kept goes once not drawn for half a second or so; its id, and so its atlas place, stay.
  if (d.frame % 30 == 0) SpriteLibrary::ReleaseIdle();
}

void Renderer::WarmUp(const std::vector<std::string>& pictures) {
  Impl& d = *impl_;
  if (!d.ready) return;
  for (const std::string& name : pictures)
    if (const SpriteBitmap* bmp = SpriteLibrary::Get(name)) {
      float uv[4];
      d.atlasRect(bmp->id, bmp->width, bmp->height, bmp->rgba.data(), true, uv);
    }
  // A multisampled target keeps no picture.
  if (d.samples > 1 || d.keptFbo) return;
  const bool toWindow = d.framesToWindow();
  if (!d.ensureTargets(toWindow)) return;
  // The first box or page over the whole screen would make these: the software driver keeps
  // each copy's program, and the kept picture is a whole frame of memory. Copied out and back,
  // the target holds what it held.
  const GLuint target = d.widgetTarget(toWindow);
  d.keepPicture(target, -1, 0, false);
  d.replayPicture(target);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  d.keptKey = 0;
}

void Renderer::Finish() {
  if (impl_->ready) gl::Finish();
}

std::vector<uint8_t> Renderer::ReadPixels(int& width, int& height) {
  Impl& d = *impl_;
  width = height = 0;
  if (!d.ready) return {};
  if (d.drewToWindow || !d.outFbo) {
    // The window's picture may be swapped away already (or no frame has been drawn offscreen):
    // draw the frame again for the picture.
    const bool present = d.present;
    d.present = false;
    DrawFrame();
    d.present = present;
  }
  width = d.width;
  height = d.height;
  std::vector<uint8_t> px(size_t(width) * size_t(height) * 4);
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, d.outFbo);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows run bottom-up; pictures and the widgets' coordinates run top-down.
  size_t row = size_t(width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = px.data() + size_t(y) * row;
    uint8_t* b = px.data() + size_t(height - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return px;
}

bool Renderer::SavePng(const std::string& path) {
  int w = 0, h = 0;
  std::vector<uint8_t> px = ReadPixels(w, h);
  if (px.empty()) return false;
  return WritePng(path, px.data(), w, h);
}

bool Renderer::lastFrameToWindow() const { return impl_->drewToWindow; }
int Renderer::offscreenBuffers() const {
  const Impl& d = *impl_;
  return int(d.drawColorRb != 0) + int(d.depthRb != 0) + int(d.outColorRb != 0) + int(d.sceneTex != 0) +
         int(d.keptRb != 0);
}

void Renderer::SetRecordWidgets(bool on) {
  impl_->recordWidgets = on;
  if (!on) impl_->drawnWidgets.clear();
}
const std::vector<DrawnWidget>& Renderer::drawnWidgets() const { return impl_->drawnWidgets; }

int Renderer::drawCallsLastFrame() const { return impl_->stats.drawCalls; }
// Refers to the live counters, which the next DrawFrame resets; copy them to compare frames.
const FrameStats& Renderer::lastFrameStats() const { return impl_->stats; }
int Renderer::meshUploadsTotal() const { return impl_->uploadsTotal; }
// Init and ensureTargets write this on failure and do not clear it on success, so old text may
// remain; ready() tells whether Init worked.
const std::string& Renderer::lastError() const { return impl_->error; }
bool Renderer::isEs() const { return impl_->es; }

}  // namespace engine::render
