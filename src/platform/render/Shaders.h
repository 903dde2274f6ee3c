// The renderer's GLSL programs. Each body is written once and gets a desktop (330 core) or a
// GLES (300 es) header, so phones and the desktop run the same shader text.
#pragma once
#include <string>

#include "platform/render/Gl.h"

namespace engine::render {

enum class ShaderKind { Mesh, Particle, Ui, Background, EdgeSmooth };

// Vertex and fragment bodies without a #version line.
const char* ShaderVertexBody(ShaderKind kind);
const char* ShaderFragmentBody(ShaderKind kind);
// The header for the chosen dialect, ready to prepend.
std::string ShaderHeader(bool es);

// Compiles and links; 0 with the driver's log in *error on failure. Defines are lines such as
// "#define RF_VERTEX_LIGHTING\n", placed after the header.
GLuint BuildProgram(ShaderKind kind, bool es, std::string* error, const std::string& defines = "");

}  // namespace engine::render
