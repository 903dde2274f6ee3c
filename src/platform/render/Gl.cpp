/*
 * Fills the header's GL function pointers through SDL and reads the version and renderer strings
 * of the current context. Load has to run with a context current before other code calls through
 * the pointers.
 */
#include "platform/render/Gl.h"

#include <SDL.h>

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::render::gl {

bool Load(std::string* missing) {
  bool ok = true;
#define RF_GL_LOAD(UP, Name)                                                   \
  Name = reinterpret_cast<PFNGL##UP##PROC>(SDL_GL_GetProcAddress("gl" #Name)); \
  if (!Name && ok) {                                                           \
    ok = false;                                                                \
    if (missing) *missing = "gl" #Name;                                        \
  }
  // A missing function doesn't end the run: the rest are still looked up, and only the first
  // absent name is reported. The pair (CLEAR, Clear) looks up "glClear" and casts it to
  // PFNGLCLEARPROC.
  RF_GL_FUNCTIONS(RF_GL_LOAD)
#undef RF_GL_LOAD
  return ok;
}

bool IsEs() {
  const char* v = GetString ? reinterpret_cast<const char*>(GetString(GL_VERSION)) : nullptr;
  return v && std::strstr(v, "OpenGL ES") != nullptr;
}

#ifdef __EMSCRIPTEN__
// Chromium hands it out without asking the user; where it is refused the masked name stands.
EM_JS(int, UnmaskedRenderer, (char* out, int size), {
  var ext = GLctx && GLctx.getExtension('WEBGL_debug_renderer_info');
  var name = ext ? GLctx.getParameter(ext.UNMASKED_RENDERER_WEBGL) : '';
  if (!name) return 0;
  stringToUTF8(name, out, size);
  return 1;
});
#endif

std::string RendererName() {
#ifdef __EMSCRIPTEN__
  char name[256];
  // The buffer is written only when the call returns 1, so it is not read otherwise.
  if (UnmaskedRenderer(name, sizeof name)) return name;
#endif
  const char* r = GetString ? reinterpret_cast<const char*>(GetString(GL_RENDERER)) : nullptr;
  return r ? r : "";
}

}  // namespace engine::render::gl
