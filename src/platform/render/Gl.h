// OpenGL entry points, loaded at run time through SDL so the same build drives a desktop
// core context and a GLES 3.0 context (no link against a GL library, no loader library).
#pragma once
#include <GL/glcorearb.h>

#include <string>

// Every function the renderer calls; kept to the subset shared by GL 3.3 core and GLES 3.0.
// clang-format off
#define RF_GL_FUNCTIONS(X) \
  X(GETSTRING, GetString) \
  X(GETERROR, GetError) \
  X(GETINTEGERV, GetIntegerv) \
  X(VIEWPORT, Viewport) \
  X(SCISSOR, Scissor) \
  X(CLEARCOLOR, ClearColor) \
  X(CLEAR, Clear) \
  X(ENABLE, Enable) \
  X(DISABLE, Disable) \
  X(BLENDFUNCSEPARATE, BlendFuncSeparate) \
  X(DEPTHFUNC, DepthFunc) \
  X(DEPTHMASK, DepthMask) \
  X(COLORMASK, ColorMask) \
  X(FINISH, Finish) \
  X(CULLFACE, CullFace) \
  X(FRONTFACE, FrontFace) \
  X(STENCILFUNC, StencilFunc) \
  X(STENCILOP, StencilOp) \
  X(STENCILMASK, StencilMask) \
  X(FLUSH, Flush) \
  X(READPIXELS, ReadPixels) \
  X(PIXELSTOREI, PixelStorei) \
  X(READBUFFER, ReadBuffer) \
  X(CREATESHADER, CreateShader) \
  X(SHADERSOURCE, ShaderSource) \
  X(COMPILESHADER, CompileShader) \
  X(GETSHADERIV, GetShaderiv) \
  X(GETSHADERINFOLOG, GetShaderInfoLog) \
  X(DELETESHADER, DeleteShader) \
  X(CREATEPROGRAM, CreateProgram) \
  X(ATTACHSHADER, AttachShader) \
  X(DETACHSHADER, DetachShader) \
  X(LINKPROGRAM, LinkProgram) \
  X(GETPROGRAMIV, GetProgramiv) \
  X(GETPROGRAMINFOLOG, GetProgramInfoLog) \
  X(DELETEPROGRAM, DeleteProgram) \
  X(USEPROGRAM, UseProgram) \
  X(GETUNIFORMLOCATION, GetUniformLocation) \
  X(UNIFORM1I, Uniform1i) \
  X(UNIFORM1F, Uniform1f) \
  X(UNIFORM2F, Uniform2f) \
  X(UNIFORM3F, Uniform3f) \
  X(UNIFORM4F, Uniform4f) \
  X(UNIFORMMATRIX4FV, UniformMatrix4fv) \
  X(GENVERTEXARRAYS, GenVertexArrays) \
  X(BINDVERTEXARRAY, BindVertexArray) \
  X(DELETEVERTEXARRAYS, DeleteVertexArrays) \
  X(GENBUFFERS, GenBuffers) \
  X(BINDBUFFER, BindBuffer) \
  X(BUFFERDATA, BufferData) \
  X(BUFFERSUBDATA, BufferSubData) \
  X(DELETEBUFFERS, DeleteBuffers) \
  X(ENABLEVERTEXATTRIBARRAY, EnableVertexAttribArray) \
  X(DISABLEVERTEXATTRIBARRAY, DisableVertexAttribArray) \
  X(VERTEXATTRIBPOINTER, VertexAttribPointer) \
  X(VERTEXATTRIBDIVISOR, VertexAttribDivisor) \
  X(VERTEXATTRIB4F, VertexAttrib4f) \
  X(DRAWARRAYS, DrawArrays) \
  X(DRAWELEMENTS, DrawElements) \
  X(DRAWELEMENTSINSTANCED, DrawElementsInstanced) \
  X(GENTEXTURES, GenTextures) \
  X(BINDTEXTURE, BindTexture) \
  X(ACTIVETEXTURE, ActiveTexture) \
  X(TEXIMAGE2D, TexImage2D) \
  X(TEXSUBIMAGE2D, TexSubImage2D) \
  X(TEXPARAMETERI, TexParameteri) \
  X(DELETETEXTURES, DeleteTextures) \
  X(GENFRAMEBUFFERS, GenFramebuffers) \
  X(BINDFRAMEBUFFER, BindFramebuffer) \
  X(FRAMEBUFFERTEXTURE2D, FramebufferTexture2D) \
  X(FRAMEBUFFERRENDERBUFFER, FramebufferRenderbuffer) \
  X(CHECKFRAMEBUFFERSTATUS, CheckFramebufferStatus) \
  X(DELETEFRAMEBUFFERS, DeleteFramebuffers) \
  X(GENRENDERBUFFERS, GenRenderbuffers) \
  X(BINDRENDERBUFFER, BindRenderbuffer) \
  X(RENDERBUFFERSTORAGE, RenderbufferStorage) \
  X(RENDERBUFFERSTORAGEMULTISAMPLE, RenderbufferStorageMultisample) \
  X(DELETERENDERBUFFERS, DeleteRenderbuffers) \
  X(BLITFRAMEBUFFER, BlitFramebuffer) \
  X(GETFRAMEBUFFERATTACHMENTPARAMETERIV, GetFramebufferAttachmentParameteriv) \
  X(FENCESYNC, FenceSync) \
  X(CLIENTWAITSYNC, ClientWaitSync) \
  X(DELETESYNC, DeleteSync)
// clang-format on

namespace engine::render::gl {

#define RF_GL_DECLARE(UP, Name) inline PFNGL##UP##PROC Name = nullptr;
RF_GL_FUNCTIONS(RF_GL_DECLARE)
#undef RF_GL_DECLARE

// Resolves every entry point from the current context; false (with the missing name) if any is absent.
bool Load(std::string* missing = nullptr);
// True when the current context is GLES (decides the shader header).
bool IsEs();
// The GPU's name. A browser gives "WebKit WebGL" for GL_RENDERER and the real one only on request.
std::string RendererName();

}  // namespace engine::render::gl
