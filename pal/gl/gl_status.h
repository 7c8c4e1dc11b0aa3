#pragma once
// The OpenGL layer's status codes: what a failed call of the layer reports.
// 0 is success; 1-4 are GLEW's start-up errors; 1280-1285 OpenGL's own
// errors; 36054-36061 framebuffer completeness answers; 36062-36074 the
// layer's own. A failing operation reports its status with its place and
// answers a neutral result (false, null, the name 0); nothing throws.
//
// Reports are diagnostic only: tracing is not built in, so a report writes
// nothing. The calling thread keeps its last report, which the layer's own
// tests read; callers learn of a failure from the answer alone.
#include <cstdint>
#include <string>

namespace pal {

using GLStatus = std::int32_t;

inline constexpr GLStatus GL_STATUS_SUCCESS = 0;
inline constexpr GLStatus GL_STATUS_NO_GL_VERSION = 1;
inline constexpr GLStatus GL_STATUS_GL_VERSION_10_ONLY = 2;
inline constexpr GLStatus GL_STATUS_GLX_VERSION_11_ONLY = 3;
inline constexpr GLStatus GL_STATUS_NO_GLX_DISPLAY = 4;
inline constexpr GLStatus GL_STATUS_INVALID_ENUM = 1280;
inline constexpr GLStatus GL_STATUS_INVALID_VALUE = 1281;  // also every missing or zero argument
inline constexpr GLStatus GL_STATUS_INVALID_OPERATION = 1282;
inline constexpr GLStatus GL_STATUS_STACK_OVERFLOW = 1283;
inline constexpr GLStatus GL_STATUS_STACK_UNDERFLOW = 1284;
inline constexpr GLStatus GL_STATUS_OUT_OF_MEMORY = 1285;  // also a failed allocation
inline constexpr GLStatus GL_STATUS_FBO_INCOMPLETE_ATTACHMENT = 36054;
inline constexpr GLStatus GL_STATUS_FBO_MISSING_ATTACHMENT = 36055;
inline constexpr GLStatus GL_STATUS_FBO_INCOMPLETE_DRAW_BUFFER = 36059;
inline constexpr GLStatus GL_STATUS_FBO_INCOMPLETE_READ_BUFFER = 36060;
inline constexpr GLStatus GL_STATUS_FBO_UNSUPPORTED = 36061;
inline constexpr GLStatus GL_STATUS_PBUFFER_CONTEXT_FAILED = 36062;
inline constexpr GLStatus GL_STATUS_MAKE_CURRENT_FAILED = 36063;
inline constexpr GLStatus GL_STATUS_DELETE_CONTEXT_FAILED = 36064;
inline constexpr GLStatus GL_STATUS_CHOOSE_PIXEL_FORMAT_FAILED = 36065;
inline constexpr GLStatus GL_STATUS_SHARE_LISTS_FAILED = 36066;
inline constexpr GLStatus GL_STATUS_NO_PIXEL_FORMAT = 36067;
inline constexpr GLStatus GL_STATUS_CREATE_PBUFFER_FAILED = 36068;
inline constexpr GLStatus GL_STATUS_DESTROY_PBUFFER_FAILED = 36069;
inline constexpr GLStatus GL_STATUS_GET_PBUFFER_DC_FAILED = 36070;
inline constexpr GLStatus GL_STATUS_RELEASE_PBUFFER_DC_FAILED = 36071;
inline constexpr GLStatus GL_STATUS_OSMESA_CONTEXT_FAILED = 36072;  // in the table; no operation produces it
inline constexpr GLStatus GL_STATUS_OSMESA_CURRENT_FAILED = 36073;  // in the table; no operation produces it
inline constexpr GLStatus GL_STATUS_UNKNOWN = 36074;

// Where a status was reported: the source file, the operation and a line.
struct GLPlace {
  const char* file = "";
  const char* operation = "";
  int line = 0;
};

// The place of the calling operation.
#define PAL_GL_PLACE(operation) (::pal::GLPlace{__FILE__, operation, __LINE__})

// One glGetError: 0 and 1280-1285 pass through, any other value is 36074.
GLStatus getGLStatus();
// glCheckFramebufferStatus(GL_FRAMEBUFFER): complete is 0, the five
// framebuffer codes of the table pass through, any other answer is 36074.
GLStatus checkFramebufferStatus();
// glGetError until it answers 0; answers 0.
GLStatus clearGLErrors();
// The status's text; "Unknown status" for any code without one.
std::string glStatusText(GLStatus status);

// Reports a status; 0 is ignored.
void reportGLStatus(GLStatus status, const GLPlace& place);

// The calling thread's last report (status 0 before any).
struct GLStatusReport {
  GLStatus status = GL_STATUS_SUCCESS;
  GLPlace place;
};
GLStatusReport lastGLStatusReport();
// Forgets the calling thread's last report.
void clearGLStatusReport();

}  // namespace pal
