#include "platform/render/Shaders.h"

namespace engine::render {
namespace {

// Instances carry their affine rows, normal rows and colours; the merged batch of small meshes
// feeds the same inputs per vertex with identity rows held constant. A vertex's tint multiplies
// the colour (white where the mesh has none). RenderMath.h's LitColor repeats the lighting.
// Lighting runs per pixel, or per vertex (RF_VERTEX_LIGHTING) where fill rate is scarce: the
// ring faces are flat, so their diffuse light is the same either way.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec3 aNrm0;
layout(location = 7) in vec3 aNrm1;
layout(location = 8) in vec3 aNrm2;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec4 aShine;
layout(location = 11) in vec4 aUvST;
layout(location = 12) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec3 uAmbient;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uEye;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vShine;
void main() {
  vec4 p = vec4(aPos, 1.0);
  vWorld = vec3(dot(aModel0, p), dot(aModel1, p), dot(aModel2, p));
  vNormal = vec3(dot(aNrm0, aNormal), dot(aNrm1, aNormal), dot(aNrm2, aNormal));
  vUv = aUv * aUvST.zw + aUvST.xy;
  vColor = aColor * aTint;
  vShine = aShine.rgb;
#ifdef RF_VERTEX_LIGHTING
  // vNormal carries the diffuse light and vShine the highlight, both final.
  float len = length(vNormal);
  vec3 n = len > 1e-6 ? vNormal / len : vec3(0.0, 1.0, 0.0);
  float lambert = max(dot(n, uToLight), 0.0);
  vec3 h = normalize(uToLight + normalize(uEye - vWorld));
  float highlight = lambert > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) : 0.0;
  vNormal = uAmbient + uLightColor * lambert;
  vShine = aShine.rgb * uLightColor * highlight;
#ifndef RF_TEXTURED
  // Untextured, the whole colour is known here: a pixel only takes one interpolated value. (A
  // mesh's colour is the same at each corner of a face, so the product is the same either way.)
  vColor = vec4(vColor.rgb * vNormal + vShine, vColor.a);
#endif
#endif
  gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

const char* kMeshFs = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vShine;
uniform vec3 uAmbient;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uEye;
uniform sampler2D uTex;
uniform vec4 uTexRect;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 albedo = vColor;
#ifdef RF_TEXTURED
  albedo *= texture(uTex, uTexRect.xy + fract(vUv) * uTexRect.zw);
#endif
#if defined(RF_VERTEX_LIGHTING) && !defined(RF_TEXTURED)
  fragColor = vColor;
#elif defined(RF_VERTEX_LIGHTING)
  fragColor = vec4(albedo.rgb * vNormal + vShine, albedo.a);
#else
  vec3 n = vNormal;
  float len = length(n);
  n = len > 1e-6 ? n / len : vec3(0.0, 1.0, 0.0);
  float lambert = max(dot(n, uToLight), 0.0);
  vec3 h = normalize(uToLight + normalize(uEye - vWorld));
  float highlight = lambert > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) : 0.0;
  vec3 rgb = albedo.rgb * (uAmbient + uLightColor * lambert) + vShine * uLightColor * highlight;
  fragColor = vec4(rgb, albedo.a);
#endif
}
)";

const char* kParticleVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kParticleFs = R"(
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.7, 1.0, r));
  if (a <= 0.0) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Widgets in pixels from the top-left; a rounded-rectangle distance and the fill cut are
// evaluated per pixel, so one quad draws any image without extra geometry.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aHalf;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vColor;
out vec4 vParams;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vHalf = aHalf;
  vColor = aColor;
  vParams = aParams;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One body, built in variants by what a widget needs: a software rasteriser runs both sides of
// every branch on every pixel, so a dim layer must not pay for corners, fill cuts and a texture.
//   RF_UI_SOLID   a plain colour rectangle (dims, panels)
//   RF_UI_PLAIN   a picture or a label in a plain rectangle
//   RF_UI_RADIAL  a radial fill cut (the only one needing atan), textured or not
//   else          rounded corners and straight fill cuts, textured when RF_UI_TEXTURED
const char* kUiFs = R"(
in vec2 vUv;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;
const float kTau = 6.28318530718;
void main() {
#if defined(RF_UI_SOLID)
  fragColor = vec4(vColor.rgb * vColor.a, vColor.a);
#elif defined(RF_UI_PLAIN)
  // A fully clear texel adds nothing to a premultiplied blend, so nothing is discarded.
  fragColor = vec4(vColor.rgb * vColor.a, vColor.a) * texture(uAtlas, vUv);
#else
  float k = 1.0;
  float radius = vParams.x;
  vec2 q = abs(vLocal) - vHalf + vec2(radius);
  float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - radius;
  k *= radius > 0.0 ? clamp(0.5 - d, 0.0, 1.0) : 1.0;
  float fill = vParams.y;
  float method = vParams.z;
#ifdef RF_UI_RADIAL
  float angle = atan(vLocal.x, -vLocal.y);
  if (angle < 0.0) angle += kTau;
  if (angle > fill * kTau) k = 0.0;
  vec4 c = vec4(vColor.rgb * vColor.a, vColor.a) * k;
  if (vParams.w > 0.5) c *= texture(uAtlas, vUv);
#else
  // Straight cuts as arithmetic, no branch: 1 horizontal, 2 vertical, else none.
  float h = clamp(fill * 2.0 * vHalf.x - (vLocal.x + vHalf.x) + 0.5, 0.0, 1.0);
  float v = clamp(fill * 2.0 * vHalf.y - (vHalf.y - vLocal.y) + 0.5, 0.0, 1.0);
  k *= method > 0.5 && method < 1.5 ? h : method > 1.5 && method < 2.5 ? v : 1.0;
  vec4 c = vec4(vColor.rgb * vColor.a, vColor.a) * k;
#ifdef RF_UI_TEXTURED
  c *= texture(uAtlas, vUv);
#endif
#endif
  // Blending is premultiplied (atlas pictures are stored that way, so colours follow): a clear
  // pixel adds nothing, so none is discarded.
  fragColor = c;
#endif
}
)";

// The gradient covers every pixel of the view, so it gets the cheapest shader there is. It is
// drawn first, without a depth test, in place of the colour clear.
const char* kBackgroundVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 4) in vec4 aColor;
uniform vec2 uScreen;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 1.0, 1.0);
}
)";

const char* kBackgroundFs = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Edge smoothing over the drawn scene, for where multisampling costs too much: a software
// rasteriser pays for it on every pixel. One full-screen triangle, five texel reads a pixel: where
// the colour changes sharply, the pixel is blended with its two neighbours across the edge, so a
// stair-stepped ring rim reads as a soft line. Flat areas come out as they went in.
const char* kEdgeSmoothVs = R"(
void main() {
  vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kEdgeSmoothFs = R"(
uniform sampler2D uScene;
layout(location = 0) out vec4 fragColor;
// The largest change of any channel: a red ring on a grey-green sky may be of one luma.
float diff(vec3 a, vec3 b) {
  vec3 d = abs(a - b);
  return max(d.r, max(d.g, d.b));
}
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 hi = textureSize(uScene, 0) - 1;
  vec3 c = texelFetch(uScene, p, 0).rgb;
  vec3 n = texelFetch(uScene, min(p + ivec2(0, 1), hi), 0).rgb;
  vec3 s = texelFetch(uScene, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 e = texelFetch(uScene, min(p + ivec2(1, 0), hi), 0).rgb;
  vec3 w = texelFetch(uScene, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
  float gy = diff(n, c) + diff(s, c), gx = diff(e, c) + diff(w, c);
  vec3 across = gy > gx ? n + s : e + w;
  // Faint changes (shading, gradients) stay sharp; a strong edge takes up to half its neighbours.
  float k = clamp(max(gx, gy) * 2.0 - 0.1, 0.0, 0.5);
  fragColor = vec4(mix(c, across * 0.5, k), 1.0);
}
)";

GLuint compile(GLenum type, const std::string& src, std::string* error) {
  GLuint s = gl::CreateShader(type);
  const char* p = src.c_str();
  gl::ShaderSource(s, 1, &p, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

const char* ShaderVertexBody(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Mesh:
      return kMeshVs;
    case ShaderKind::Particle:
      return kParticleVs;
    case ShaderKind::Ui:
      return kUiVs;
    case ShaderKind::Background:
      return kBackgroundVs;
    case ShaderKind::EdgeSmooth:
      return kEdgeSmoothVs;
  }
  return "";
}

const char* ShaderFragmentBody(ShaderKind kind) {
  switch (kind) {
    case ShaderKind::Mesh:
      return kMeshFs;
    case ShaderKind::Particle:
      return kParticleFs;
    case ShaderKind::Ui:
      return kUiFs;
    case ShaderKind::Background:
      return kBackgroundFs;
    case ShaderKind::EdgeSmooth:
      return kEdgeSmoothFs;
  }
  return "";
}

std::string ShaderHeader(bool es) {
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n"
            : "#version 330 core\n";
}

GLuint BuildProgram(ShaderKind kind, bool es, std::string* error, const std::string& defines) {
  std::string head = ShaderHeader(es) + defines;
  GLuint vs = compile(GL_VERTEX_SHADER, head + ShaderVertexBody(kind), error);
  if (!vs) return 0;
  GLuint fs = compile(GL_FRAGMENT_SHADER, head + ShaderFragmentBody(kind), error);
  if (!fs) {
    gl::DeleteShader(vs);
    return 0;
  }
  GLuint prog = gl::CreateProgram();
  gl::AttachShader(prog, vs);
  gl::AttachShader(prog, fs);
  gl::LinkProgram(prog);
  // Detached, the shaders are really freed: an attached one keeps its compiled form (hundreds of
  // KB in a software driver) for as long as the program lives.
  gl::DetachShader(prog, vs);
  gl::DetachShader(prog, fs);
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {0};
    gl::GetProgramInfoLog(prog, sizeof log, nullptr, log);
    if (error) *error = std::string("link: ") + log;
    gl::DeleteProgram(prog);
    return 0;
  }
  return prog;
}

}  // namespace engine::render
