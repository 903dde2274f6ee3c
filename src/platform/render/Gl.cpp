#include "platform/render/Gl.h"

#include <SDL.h>

#include <cstring>

namespace engine::render::gl {

bool Load(std::string* missing) {
  bool ok = true;
#define RF_GL_LOAD(UP, Name)                                                   \
  Name = reinterpret_cast<PFNGL##UP##PROC>(SDL_GL_GetProcAddress("gl" #Name)); \
  if (!Name && ok) {                                                           \
    ok = false;                                                                \
    if (missing) *missing = "gl" #Name;                                        \
  }
  RF_GL_FUNCTIONS(RF_GL_LOAD)
#undef RF_GL_LOAD
  return ok;
}

bool IsEs() {
  const char* v = GetString ? reinterpret_cast<const char*>(GetString(GL_VERSION)) : nullptr;
  return v && std::strstr(v, "OpenGL ES") != nullptr;
}

}  // namespace engine::render::gl
