/*
 * Turns the answers of glGetError and glCheckFramebufferStatus into the layer's status codes,
 * looks up a text for a code, and keeps the last reported failure of each thread. The status
 * constants for OpenGL's own answers have OpenGL's numeric values, so a recognised answer is cast
 * rather than mapped, and an unrecognised one becomes GL_STATUS_UNKNOWN. Reading and reporting are
 * separate steps: a caller passes the status it got to reportGLStatus itself.
 */
#include "pal/gl/gl_status.h"

#include <GL/glew.h>

namespace pal {

namespace {

// One report per thread, so no lock is needed. It keeps the place's two string pointers, not
// copies of the text, so they must outlive the report; string literals and __FILE__ do.
thread_local GLStatusReport lastReport;

struct StatusText {
  GLStatus status;
  const char* text;
};

constexpr StatusText kStatusTexts[] = {
    {GL_STATUS_SUCCESS, "Success"},
    {GL_STATUS_NO_GL_VERSION, "No OpenGL version"},
    {GL_STATUS_GL_VERSION_10_ONLY, "OpenGL version 1.0 only"},
    {GL_STATUS_GLX_VERSION_11_ONLY, "OpenGL version 1.1 only"},
    {GL_STATUS_NO_GLX_DISPLAY, "No display to support OpenGL"},
    {GL_STATUS_INVALID_ENUM, "Invalid enum"},
    {GL_STATUS_INVALID_VALUE, "Invalid value"},
    {GL_STATUS_INVALID_OPERATION, "Invalid operation"},
    {GL_STATUS_STACK_OVERFLOW, "Stack overflow"},
    {GL_STATUS_STACK_UNDERFLOW, "Stack underflow"},
    {GL_STATUS_OUT_OF_MEMORY, "Out of memory"},
    {GL_STATUS_FBO_INCOMPLETE_ATTACHMENT, "FBO incomplete attachment"},
    {GL_STATUS_FBO_MISSING_ATTACHMENT, "FBO incomplete missing attachment"},
    {GL_STATUS_FBO_INCOMPLETE_DRAW_BUFFER, "FBO incomplete draw buffer"},
    {GL_STATUS_FBO_INCOMPLETE_READ_BUFFER, "FBO incomplete read buffer"},
    {GL_STATUS_FBO_UNSUPPORTED, "FBO unsupported"},
    {GL_STATUS_MAKE_CURRENT_FAILED, "Error return from wglMakeCurrent"},
    {GL_STATUS_DELETE_CONTEXT_FAILED, "Error return from wglDeleteContext"},
    {GL_STATUS_CHOOSE_PIXEL_FORMAT_FAILED, "Error return from wglChoosePixelFormatARB"},
    {GL_STATUS_SHARE_LISTS_FAILED, "Error return from wglShareLists"},
    {GL_STATUS_NO_PIXEL_FORMAT, "Unable to generate a pixel format"},
    {GL_STATUS_CREATE_PBUFFER_FAILED, "Error return from wglCreatePBufferARB"},
    {GL_STATUS_DESTROY_PBUFFER_FAILED, "Error return from wglDestroyPBufferARB"},
    {GL_STATUS_GET_PBUFFER_DC_FAILED, "Error return from wglGetPBufferDCARB"},
    {GL_STATUS_RELEASE_PBUFFER_DC_FAILED, "Error return from wglReleasePBufferDCARB"},
    {GL_STATUS_OSMESA_CONTEXT_FAILED, "Failed to create OSMesa context"},
    {GL_STATUS_OSMESA_CURRENT_FAILED, "Failed to set OSMesa context current"},
};

// The range test works because these codes are consecutive, 1280 to 1285.
// GL_INVALID_FRAMEBUFFER_OPERATION, 1286, falls just outside it and is answered as unknown.
bool isGLErrorCode(GLenum code) { return code >= GL_INVALID_ENUM && code <= GL_OUT_OF_MEMORY; }

}  // namespace

GLStatus getGLStatus() {
  // Reading the error also clears it, so it is read once and kept; a second call would answer
  // about something else.
  const GLenum code = glGetError();
  if (code == GL_NO_ERROR || isGLErrorCode(code)) return static_cast<GLStatus>(code);
  return GL_STATUS_UNKNOWN;
}

GLStatus checkFramebufferStatus() {
  // Under GLEW this name is a function pointer, null until GLEW has loaded the entry point.
  if (glCheckFramebufferStatus == nullptr) return GL_STATUS_UNKNOWN;
  const GLenum answer = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  switch (answer) {
    case GL_FRAMEBUFFER_COMPLETE:
      return GL_STATUS_SUCCESS;
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
    case GL_FRAMEBUFFER_UNSUPPORTED:
      return static_cast<GLStatus>(answer);
    default:
      return GL_STATUS_UNKNOWN;
  }
}

GLStatus clearGLErrors() {
  // A lost context can answer an error for ever; a bound keeps this finite.
  for (int i = 0; i < 64 && glGetError() != GL_NO_ERROR; ++i) {
  }
  return GL_STATUS_SUCCESS;
}

std::string glStatusText(GLStatus status) {
  for (const StatusText& entry : kStatusTexts)
    if (entry.status == status) return entry.text;
  return "Unknown status";
}

void reportGLStatus(GLStatus status, const GLPlace& place) {
  // A later success must not wipe out an earlier failure; clearGLStatusReport is the way to do
  // that.
  if (status == GL_STATUS_SUCCESS) return;
  lastReport = GLStatusReport{status, place};
}

GLStatusReport lastGLStatusReport() { return lastReport; }

void clearGLStatusReport() { lastReport = GLStatusReport{}; }

}  // namespace pal
