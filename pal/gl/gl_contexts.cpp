/*
 * Chooses pixel formats, creates, binds and frees OpenGL contexts for windows, bitmaps and
 * pbuffers, and builds framebuffer objects. A device context gets its pixel format before a
 * context is created on it; windows and bitmaps share contextWithFormat, which tries a second time
 * with no context current. Binding and releasing go through setContext, which also checks the
 * status of the newly bound context. The pbuffer and framebuffer builders work in steps and undo
 * what they have made when a later step fails.
 */
#include "pal/gl/gl_contexts.h"

#define GLEW_NO_GLU
#include <GL/glew.h>

#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_status.h"

namespace pal {

namespace {

// Window and bitmap formats differ in their flags alone; both ask for RGBA with 24 colour and 24
// depth bits.
PIXELFORMATDESCRIPTOR descriptorWith(DWORD flags) {
  PIXELFORMATDESCRIPTOR descriptor;
  descriptor.dwFlags = flags;
  descriptor.iPixelType = PFD_TYPE_RGBA;
  descriptor.cColorBits = 24;
  descriptor.cDepthBits = 24;
  return descriptor;
}

// wglChoosePixelFormatARB for at most one format; false when the call
// failed. found is 0 when nothing matched.
bool chooseOne(HDC dc, const int* attributes, int* format, UINT* found) {
  const float noFloats[] = {0.0f};
  *found = 0;
  // TRUE with found at 0 means that the call worked but nothing matched, so callers test both.
  return wglChoosePixelFormatARB(dc, attributes, noFloats, 1, format, found) == TRUE;
}

// The multisampled window list of one pass.
void multisampleAttributes(int colourBits, int samples, int (&out)[17]) {
  // Eight pairs of attribute and value, then the closing 0: 17 entries.
  const int list[17] = {WGL_DRAW_TO_WINDOW_ARB, 1, WGL_SUPPORT_OPENGL_ARB, 1,
                        WGL_ACCELERATION_ARB, WGL_FULL_ACCELERATION_ARB, WGL_COLOR_BITS_ARB, colourBits,
                        WGL_DEPTH_BITS_ARB, 24, WGL_DOUBLE_BUFFER_ARB, 1,
                        WGL_SAMPLE_BUFFERS_ARB, 1, WGL_SAMPLES_ARB, samples, 0};
  for (int i = 0; i < 17; ++i) out[i] = list[i];
}

// One pass of setInitAAPixelFormat: the format found (0 for none).
int multisamplePass(HDC dc, int colourBits, int samples, bool lastPass) {
  int attributes[17];
  multisampleAttributes(colourBits, samples, attributes);
  int format = 0;
  UINT found = 0;
  bool ok = chooseOne(dc, attributes, &format, &found);
  // Lowers the sample count until something matches: from 4 it tries 3, 2 and 1. The body runs
  // before the test, so a request for 1 also tries 0. A failed call ends the search at once.
  if (ok && found == 0) {
    do {
      --samples;
      multisampleAttributes(colourBits, samples, attributes);
      ok = chooseOne(dc, attributes, &format, &found);
    } while (ok && found == 0 && samples > 1);
  }
  // In the last pass a count that has come down to 1 takes the plain window format, even when a
  // one-sample format was found. A call that failed at a higher count does not get here.
  if (lastPass && samples <= 1) {
    const PIXELFORMATDESCRIPTOR window = windowPixelFormatDescriptor();
    format = ChoosePixelFormat(dc, &window);
    found = format != 0 ? 1 : 0;
  }
  // found decides, not format, which a search without a match may have left at any value.
  return found != 0 ? format : 0;
}

// A new context on the device context, or null after reporting 36067 when
// no pixel format could be set even after releasing the current context.
HGLRC contextWithFormat(HDC dc, bool (*setFormat)(HDC, int*, int), int samples, int* format) {
  // setFormat is tried once as things stand and once more after the current context is released,
  // so a failure or a retry leaves the caller with no current context.
  if (!setFormat(dc, format, samples)) {
    (void)setContext(nullptr, nullptr);
    if (!setFormat(dc, format, samples)) {
      reportGLStatus(GL_STATUS_NO_PIXEL_FORMAT, PAL_GL_PLACE("initContext"));
      return nullptr;
    }
  }
  return wglCreateContext(dc);
}

// These two adapters give both format setters the one signature that contextWithFormat takes; the
// bitmap one ignores samples.
bool setAAFormat(HDC dc, int* format, int samples) { return setInitAAPixelFormat(dc, samples, format); }
bool setBitmapFormat(HDC dc, int* format, int) { return setBitmapPixelFormat(dc, format); }

// The current context's status after a driver call: 0, or the status reported.
GLStatus statusAfter(const char* operation, int line) {
  // The line comes from the caller, so that the report names the checked step and not this helper.
  const GLStatus status = getGLStatus();
  reportGLStatus(status, GLPlace{__FILE__, operation, line});
  return status;
}

// The order is fixed: the context was made on the device context, and releasing that needs the
// pbuffer, which therefore goes last. Each handle is cleared even when its release fails, so a
// second call does nothing. asFree only adds a second report for the context; the other two
// failures are reported either way.
void releasePBufferHandles(PBuffer* pbuffer, bool asFree) {
  if (pbuffer->context != nullptr) {
    if (!freeContext(pbuffer->context) && asFree)
      reportGLStatus(GL_STATUS_DELETE_CONTEXT_FAILED, PAL_GL_PLACE("freePBuffer"));
    pbuffer->context = nullptr;
  }
  if (pbuffer->dc != nullptr) {
    if (wglReleasePbufferDCARB(pbuffer->pbuffer, pbuffer->dc) == 0)
      reportGLStatus(GL_STATUS_RELEASE_PBUFFER_DC_FAILED, PAL_GL_PLACE("freePBuffer"));
    pbuffer->dc = nullptr;
  }
  if (pbuffer->pbuffer != nullptr) {
    if (wglDestroyPbufferARB(pbuffer->pbuffer) != TRUE)
      reportGLStatus(GL_STATUS_DESTROY_PBUFFER_FAILED, PAL_GL_PLACE("freePBuffer"));
    pbuffer->pbuffer = nullptr;
  }
}

// makePBuffer's steps 5 to 7 on a pbuffer that exists: false after any
// failure (the caller releases what was made).
bool completePBuffer(HGLRC shareContext, PBuffer* pbuffer) {
  pbuffer->dc = wglGetPbufferDCARB(pbuffer->pbuffer);
  if (pbuffer->dc == nullptr) {
    reportGLStatus(GL_STATUS_GET_PBUFFER_DC_FAILED, PAL_GL_PLACE("makePBuffer"));
    return false;
  }
  // A handle alone is not enough: a pending driver error also counts as failure, here and after
  // the next steps.
  if (statusAfter("makePBuffer", __LINE__) != 0) return false;
  pbuffer->context = wglCreateContext(pbuffer->dc);
  if (pbuffer->context == nullptr) {
    reportGLStatus(GL_STATUS_PBUFFER_CONTEXT_FAILED, PAL_GL_PLACE("makePBuffer"));
    return false;
  }
  if (statusAfter("makePBuffer", __LINE__) != 0) return false;
  // A null shareContext is refused by shareContextData, so a pbuffer cannot be made without a
  // context to share with. Sharing comes right after creation, while the new context holds no
  // objects of its own.
  if (!shareContextData(shareContext, pbuffer->context)) {
    reportGLStatus(GL_STATUS_SHARE_LISTS_FAILED, PAL_GL_PLACE("makePBuffer"));
    return false;
  }
  return statusAfter("makePBuffer", __LINE__) == 0;
}

// makeFBORB's renderbuffer steps: a new renderbuffer with storage of the
// format, attached at the attachment; 0 after a failure.
GLName attachRenderbuffer(GLenum storage, GLenum attachment, std::uint32_t width, std::uint32_t height,
                          bool* outOfMemory) {
  GLuint name = 0;
  glGenRenderbuffers(1, &name);
  if (name == 0) {
    reportGLStatus(getGLStatus(), PAL_GL_PLACE("makeFBORB"));
    return 0;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, name);
  glRenderbufferStorage(GL_RENDERBUFFER, storage, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  // Checked before attaching, because running out of memory shows up when the storage is
  // allocated.
  GLStatus status = getGLStatus();
  if (status == 0) {
    // Attaches to whichever framebuffer is bound, so the caller binds its own first.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, name);
    status = getGLStatus();
  }
  if (status != 0) {
    if (status == GL_STATUS_OUT_OF_MEMORY) *outOfMemory = true;
    reportGLStatus(status, PAL_GL_PLACE("makeFBORB"));
    // The name has not reached the caller yet, so it has to be deleted here.
    glDeleteRenderbuffers(1, &name);
    return 0;
  }
  return name;
}

}  // namespace

PIXELFORMATDESCRIPTOR windowPixelFormatDescriptor() {
  return descriptorWith(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER);
}

// Single buffered, unlike the window format, because GDI support and double buffering do not go
// together in the generic implementation.
PIXELFORMATDESCRIPTOR bitmapPixelFormatDescriptor() {
  return descriptorWith(PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL);
}

// --- pixel formats ---

bool setWindowPixelFormat(HDC dc, int* format) {
  const PIXELFORMATDESCRIPTOR window = windowPixelFormatDescriptor();
  // A format the window already has is used again, since a window's pixel format can be set only
  // once.
  int chosen = GetPixelFormat(dc);
  if (chosen == 0) chosen = ChoosePixelFormat(dc, &window);
  // Written on failure too: 0 when nothing was chosen, otherwise the format that was refused.
  if (format != nullptr) *format = chosen;
  return chosen != 0 && SetPixelFormat(dc, chosen, &window) == TRUE;
}

bool setBitmapPixelFormat(HDC dc, int* format) {
  const PIXELFORMATDESCRIPTOR bitmap = bitmapPixelFormatDescriptor();
  const int chosen = ChoosePixelFormat(dc, &bitmap);
  if (format != nullptr) *format = chosen;
  return chosen != 0 && SetPixelFormat(dc, chosen, &bitmap) == TRUE;
}

// Tries in order: the format already set, the plain one when there are no pbuffer formats,
// multisampled with 32 colour bits, then multisampled with 24. Only the last pass may fall back to
// a plain format, so 24 bits with multisampling win over 32 without.
bool setInitAAPixelFormat(HDC dc, int samples, int* format) {
  const PIXELFORMATDESCRIPTOR window = windowPixelFormatDescriptor();
  int chosen = GetPixelFormat(dc);
  if (chosen == 0 && !wglPbuffersAvailable()) chosen = ChoosePixelFormat(dc, &window);
  if (chosen == 0) chosen = multisamplePass(dc, 32, samples, false);
  if (chosen == 0) chosen = multisamplePass(dc, 24, samples, true);
  if (format != nullptr) *format = chosen;
  return chosen != 0 && SetPixelFormat(dc, chosen, &window) == TRUE;
}

// --- contexts ---

HGLRC initWindowContext(HDC dc, HGLRC context, int samples, int* format) {
  if (dc == nullptr) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("initWindowContext"));
    return nullptr;
  }
  // A given context is only made current; samples is ignored and format is left unwritten.
  if (context != nullptr) return setContext(dc, context) ? context : nullptr;
  int chosen = 0;
  // The new context is not made current here; the caller does that with setContext.
  HGLRC made = contextWithFormat(dc, &setAAFormat, samples, &chosen);
  if (format != nullptr) *format = chosen;
  return made;
}

HGLRC initBitmapContext(HDC dc, HGLRC context) {
  if (dc == nullptr) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("initBitmapContext"));
    return nullptr;
  }
  if (context != nullptr) return setContext(dc, context) ? context : nullptr;
  int chosen = 0;
  return contextWithFormat(dc, &setBitmapFormat, 0, &chosen);
}

bool setContext(HDC dc, HGLRC context) {
  const BOOL made = wglMakeCurrent(dc, context);
  // Either argument being null means release, and a release always answers true. If the driver
  // refuses the mixed pair, the release is repeated with both null.
  if (dc == nullptr || context == nullptr) {
    if (made != TRUE) (void)wglMakeCurrent(nullptr, nullptr);
    return true;
  }
  if (made != TRUE) {
    reportGLStatus(GL_STATUS_MAKE_CURRENT_FAILED, PAL_GL_PLACE("setContext"));
    return false;
  }
  // An error status makes this false although the context is already current.
  return statusAfter("setContext", __LINE__) == 0;
}

// Does not release the context first; destroyGlewWindow does that itself before it calls this.
bool freeContext(HGLRC context) {
  if (context == nullptr) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("freeContext"));
    return false;
  }
  if (wglDeleteContext(context) != TRUE) {
    reportGLStatus(GL_STATUS_DELETE_CONTEXT_FAILED, PAL_GL_PLACE("freeContext"));
    return false;
  }
  return true;
}

bool shareContextData(HGLRC source, HGLRC target) {
  if (source == nullptr || target == nullptr) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("shareContextData"));
    return false;
  }
  if (wglShareLists(source, target) != TRUE) {
    reportGLStatus(GL_STATUS_SHARE_LISTS_FAILED, PAL_GL_PLACE("shareContextData"));
    return false;
  }
  return true;
}

// --- pbuffers ---

bool makePBuffer(HDC dc, HGLRC shareContext, PBuffer* pbuffer, std::uint32_t width, std::uint32_t height,
                 bool* outOfMemory) {
  if (outOfMemory != nullptr) *outOfMemory = false;
  if (pbuffer == nullptr) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("makePBuffer"));
    return false;
  }
  // The old handles are overwritten, not released, so a pbuffer in use must go through freePBuffer
  // before it is made again.
  pbuffer->pbuffer = nullptr;
  pbuffer->dc = nullptr;
  pbuffer->context = nullptr;
  pbuffer->width = width;
  pbuffer->height = height;
  // The sizes are later cast to int; above 0x7FFFFFFF they would turn negative.
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF || !getPBufferSupport()) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("makePBuffer"));
    return false;
  }
  const int attributes[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_COLOR_BITS_ARB, 24, WGL_ALPHA_BITS_ARB, 0,
                            WGL_DEPTH_BITS_ARB, 24, WGL_STENCIL_BITS_ARB, 0, 0};
  int format = 0;
  UINT found = 0;
  if (!chooseOne(dc, attributes, &format, &found) || found == 0) {
    reportGLStatus(GL_STATUS_CHOOSE_PIXEL_FORMAT_FAILED, PAL_GL_PLACE("makePBuffer"));
    return false;
  }
  if (statusAfter("makePBuffer", __LINE__) != 0) return false;
  const int noAttributes[] = {0};
  pbuffer->pbuffer =
      wglCreatePbufferARB(dc, format, static_cast<int>(width), static_cast<int>(height), noAttributes);
  if (pbuffer->pbuffer == nullptr) {
    reportGLStatus(GL_STATUS_CREATE_PBUFFER_FAILED, PAL_GL_PLACE("makePBuffer"));
    return false;
  }
  const GLStatus status = statusAfter("makePBuffer", __LINE__);
  // The flag reflects the creation step alone; running out of memory in completePBuffer leaves it
  // false.
  if (status == GL_STATUS_OUT_OF_MEMORY && outOfMemory != nullptr) *outOfMemory = true;
  // completePBuffer runs only after a creation without errors; either failure releases whatever
  // handles exist by then.
  if (status != 0 || !completePBuffer(shareContext, pbuffer)) {
    releasePBufferHandles(pbuffer, false);
    return false;
  }
  return true;
}

void freePBuffer(PBuffer* pbuffer) {
  if (pbuffer != nullptr) releasePBufferHandles(pbuffer, true);
}

// A record with null handles, as a failed makePBuffer leaves it, also acts as a release and
// answers true.
bool setPBufferContext(const PBuffer* pbuffer) {
  if (pbuffer == nullptr) return setContext(nullptr, nullptr);
  return setContext(pbuffer->dc, pbuffer->context);
}

// --- framebuffer objects ---

GLName makeFBORB(GLName* colourRenderbuffer, GLName* depthRenderbuffer, std::uint32_t width, std::uint32_t height,
                 bool* outOfMemory) {
  GLName colourName = 0;
  GLName depthName = 0;
  bool memoryShort = false;
  // Null outputs are replaced by locals, so the steps below can write without testing and the
  // clean-up still knows both names.
  GLName* colour = colourRenderbuffer != nullptr ? colourRenderbuffer : &colourName;
  GLName* depth = depthRenderbuffer != nullptr ? depthRenderbuffer : &depthName;
  bool* oom = outOfMemory != nullptr ? outOfMemory : &memoryShort;
  *colour = 0;
  *depth = 0;
  *oom = false;
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF || !getFBOSupport()) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("makeFBORB"));
    return 0;
  }
  // An error left by earlier calls would otherwise be taken for a failure of the steps below.
  clearGLErrors();
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  if (framebuffer == 0) {
    reportGLStatus(getGLStatus(), PAL_GL_PLACE("makeFBORB"));
    return 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  *colour = attachRenderbuffer(GL_RGBA8, GL_COLOR_ATTACHMENT0, width, height, oom);
  if (*colour != 0) *depth = attachRenderbuffer(GL_DEPTH24_STENCIL8, GL_DEPTH_ATTACHMENT, width, height, oom);
  // GL_STATUS_UNKNOWN only marks that a renderbuffer is missing. attachRenderbuffer has reported
  // that already, so the next line reports just the completeness check.
  GLStatus status = *depth != 0 ? checkFramebufferStatus() : GL_STATUS_UNKNOWN;
  if (*depth != 0) reportGLStatus(status, PAL_GL_PLACE("makeFBORB"));
  // On success the new framebuffer stays bound; clearFBO goes back to the default one.
  if (status == 0) return framebuffer;
  // Also right after a partial build, since freeFBO skips names that are 0.
  freeFBO(framebuffer, *colour, *depth);
  *colour = 0;
  *depth = 0;
  return 0;
}

void setFBO(GLName framebuffer) {
  // Without support the GLEW entry point may be null, so the call must not be reached.
  if (!getFBOSupport()) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("setFBO"));
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

// Name 0 is the default framebuffer, the one that belongs to the current device context.
void clearFBO() { setFBO(0); }

void freeFBO(GLName framebuffer, GLName colourRenderbuffer, GLName depthRenderbuffer) {
  if (!getFBOSupport()) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("freeFBO"));
    return;
  }
  if (depthRenderbuffer != 0) glDeleteRenderbuffers(1, &depthRenderbuffer);
  if (colourRenderbuffer != 0) glDeleteRenderbuffers(1, &colourRenderbuffer);
  if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
}

}  // namespace pal
