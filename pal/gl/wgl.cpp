/*
 * Provides the WGL calls and their device contexts on top of EGL, drawing into offscreen surfaces
 * and copying finished frames to a window or bitmap. A device context gets a pixel format once, a
 * rendering context is made from that format, wglMakeCurrent creates the surface and ties the two
 * together, and SwapBuffers reads the picture back and hands it on. The records live in shared
 * tables under one mutex, while the current context is kept per thread. A device context and the
 * context drawing into it point at each other, so a record must be unlinked before it is freed.
 */
#include "pal/gl/wgl.h"

#define GLEW_NO_GLU
#include <GL/glew.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "pal/gl/egl_display.h"
#include "pal/win_error.h"

namespace pal {

// The handles point at the records below; every call looks its handles up
// in the tables first, so a stale or made-up handle is refused, never
// followed.
struct HDC__ {};
struct HGLRC__ {};
struct HPBUFFERARB__ {};

namespace {

using gl_detail::eglDisplay;
using gl_detail::PixelFormat;
using gl_detail::pixelFormat;

struct ContextRecord;
struct PbufferRecord;

// The kind decides size and lifetime. A Window follows its client area and goes when the window is
// gone; Hidden and Bitmap keep the size they were made with until deleteGLDC; a Pbuffer borrows
// its pbuffer's surface and is dropped through it.
enum class DcKind { Window, Hidden, Bitmap, Pbuffer };

// The surface is made on the first wglMakeCurrent, not with the record, except for a pbuffer's. A
// window's width and height stay 0 until then too.
struct DcRecord : HDC__ {
  DcKind kind = DcKind::Hidden;
  HWND window = nullptr;  // Window
  Dc* target = nullptr;   // Bitmap
  // Counted from 1, as ChoosePixelFormat answers it; 0 while none is set.
  int format = 0;
  LONG width = 0;
  LONG height = 0;
  EGLSurface surface = EGL_NO_SURFACE;  // owned, except a pbuffer's
  PbufferRecord* pbuffer = nullptr;     // Pbuffer
  ContextRecord* bound = nullptr;       // the context drawing into it now
};

// currentDc and the device context's bound are two ends of one link: wglMakeCurrent sets both and
// releaseCurrent clears both. Code that changes one alone would break the busy checks, which rely
// on them.
struct ContextRecord : HGLRC__ {
  EGLContext context = EGL_NO_CONTEXT;
  int format = 0;
  // Stays true once set. wglShareLists replaces the EGL context, which is acceptable only while
  // nothing can have been created in it.
  bool everCurrent = false;
  DcRecord* currentDc = nullptr;  // while current on a thread
};

// Owns the surface. Its device context is made on demand, at most one at a time, and can be
// released and made again without losing the picture.
struct PbufferRecord : HPBUFFERARB__ {
  EGLSurface surface = EGL_NO_SURFACE;
  int format = 0;
  int width = 0;
  int height = 0;
  DcRecord* dc = nullptr;
};

// The first three maps own their records; windowDcs only points into dcs, so an entry must leave
// both together. The helpers that touch these maps expect the caller to hold the mutex and must
// not lock it themselves, since std::mutex is not recursive.
struct Tables {
  std::mutex mutex;
  GLWindowHost host;
  std::unordered_map<const HDC__*, std::unique_ptr<DcRecord>> dcs;
  std::unordered_map<const HGLRC__*, std::unique_ptr<ContextRecord>> contexts;
  std::unordered_map<const HPBUFFERARB__*, std::unique_ptr<PbufferRecord>> pbuffers;
  std::unordered_map<HWND, DcRecord*> windowDcs;
};

Tables& tables() {
  static Tables* t = new Tables;  // handles may be used until the process ends
  return *t;
}

// Cannot be left dangling by another thread: wglDeleteContext refuses a context that is current
// elsewhere, and the owning thread releases it before the record is erased.
thread_local ContextRecord* currentContext = nullptr;

template <class Record, class Map, class Handle>
Record* find(Map& map, Handle handle) {
  if (handle == nullptr) return nullptr;
  auto it = map.find(handle);
  return it == map.end() ? nullptr : it->second.get();
}

DcRecord* findDc(HDC dc) { return find<DcRecord>(tables().dcs, dc); }
ContextRecord* findContext(HGLRC context) { return find<ContextRecord>(tables().contexts, context); }
PbufferRecord* findPbuffer(HPBUFFERARB pbuffer) { return find<PbufferRecord>(tables().pbuffers, pbuffer); }

template <class T>
T fail(DWORD error, T answer) {
  SetLastError(error);
  return answer;
}

// The Windows error for the EGL call that just failed.
DWORD eglFailure() {
  // EGL keeps only the result of the latest call on the thread, so this must run before any other
  // EGL call. A failure without an EGL error behind it, such as a window whose size cannot be
  // read, normally ends in the default case.
  switch (eglGetError()) {
    case EGL_BAD_ALLOC: return ERROR_NOT_ENOUGH_MEMORY;
    case EGL_BAD_ACCESS: return ERROR_BUSY;
    default: return ERROR_INVALID_HANDLE;
  }
}

// The raw pointer is taken first because the move empties record. It stays valid while the map
// grows, as the map holds only the owning pointer.
DcRecord* addDc(std::unique_ptr<DcRecord> record) {
  DcRecord* dc = record.get();
  tables().dcs[dc] = std::move(record);
  return dc;
}

// Resetting the caller's variable makes a repeated call harmless and tells prepareSurface to make
// a new surface.
void destroySurface(EGLSurface* surface) {
  if (*surface != EGL_NO_SURFACE) eglDestroySurface(eglDisplay(), *surface);
  *surface = EGL_NO_SURFACE;
}

// Windows and bitmaps are drawn on such an offscreen surface as well, so their pictures become
// visible only through the copy in SwapBuffers. The attribute list is name and value pairs closed
// by EGL_NONE.
EGLSurface makePbufferSurface(const PixelFormat& format, LONG width, LONG height) {
  const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  return eglCreatePbufferSurface(eglDisplay(), format.config, attributes);
}

// The device context's surface at its present size: a window's follows its
// client size; the others keep theirs.
bool prepareSurface(DcRecord* dc) {
  // This surface belongs to the pbuffer and is never remade here.
  if (dc->kind == DcKind::Pbuffer) return dc->surface != EGL_NO_SURFACE;
  if (dc->kind == DcKind::Window) {
    LONG width = 0;
    LONG height = 0;
    const GLWindowHost& host = tables().host;
    // The host's clientSize is called with the mutex held, so it must not call back into these
    // functions; that would deadlock.
    if (host.clientSize == nullptr || !host.clientSize(dc->window, &width, &height)) return false;
    // An empty client area, such as a minimised window's, counts as 1 by 1, so the surface and the
    // frame read from it have at least one pixel.
    width = std::max<LONG>(width, 1);
    height = std::max<LONG>(height, 1);
    // A window going from 800x600 to 1024x600 loses its surface here and gets a new one below; at
    // an unchanged size the surface and its picture are kept. As only wglMakeCurrent comes here, a
    // resize takes effect at the next such call.
    if (width != dc->width || height != dc->height) destroySurface(&dc->surface);
    dc->width = width;
    dc->height = height;
  }
  // The format lookup cannot be null: wglMakeCurrent has already matched this number with a
  // context's, and contexts are created only from a format that was found.
  if (dc->surface == EGL_NO_SURFACE) dc->surface = makePbufferSurface(*pixelFormat(dc->format), dc->width, dc->height);
  return dc->surface != EGL_NO_SURFACE;
}

// Works for the calling thread only, since an EGL context can be released only by the thread it is
// current on. That is why callers first refuse records in use by another thread. The mutex must be
// held.
bool releaseCurrent() {
  ContextRecord* context = currentContext;
  if (context == nullptr) return true;
  eglMakeCurrent(eglDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context->currentDc != nullptr) context->currentDc->bound = nullptr;
  context->currentDc = nullptr;
  currentContext = nullptr;
  return true;
}

// A hidden device context accepts the same formats as a window, so a format tried out on one suits
// the other.
bool formatSuits(const DcRecord& dc, const PixelFormat& format) {
  switch (dc.kind) {
    case DcKind::Window:
    case DcKind::Hidden:
      return (format.flags & PFD_DRAW_TO_WINDOW) != 0;
    case DcKind::Bitmap:
      return (format.flags & PFD_DRAW_TO_BITMAP) != 0;
    case DcKind::Pbuffer:
      return false;  // a pbuffer's format is given when it is made
  }
  return false;
}

// --- choosing formats ---

bool descriptorMatches(const PIXELFORMATDESCRIPTOR& wanted, const PixelFormat& format) {
  // The mask leaves the wanted flags that the format lacks. Asking for window and stereo from a
  // format with only the window flag leaves the stereo bit, so it is refused; flags outside the
  // list are not checked.
  constexpr DWORD kRequired = PFD_DRAW_TO_WINDOW | PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL | PFD_STEREO;
  if ((wanted.dwFlags & kRequired & ~format.flags) != 0) return false;
  // Buffering must agree both ways: a single-buffered request refuses a double-buffered format
  // too, unless the caller does not care.
  if ((wanted.dwFlags & PFD_DOUBLEBUFFER_DONTCARE) == 0 &&
      ((wanted.dwFlags & PFD_DOUBLEBUFFER) != 0) != ((format.flags & PFD_DOUBLEBUFFER) != 0))
    return false;
  return wanted.iPixelType == PFD_TYPE_RGBA;
}

// Sizes are minimums. A multisampled format never passes, since the descriptor has no field to ask
// for one, but ChoosePixelFormat may still use it as its fallback.
bool descriptorSizesMet(const PIXELFORMATDESCRIPTOR& wanted, const PixelFormat& format) {
  return format.colorBits() >= wanted.cColorBits && format.alpha >= wanted.cAlphaBits &&
         format.depth >= wanted.cDepthBits && format.stencil >= wanted.cStencilBits && format.samples == 0;
}

// The value a format has for an attribute; false for an attribute that
// cannot be asked for.
bool formatAttribute(const PixelFormat& format, int attribute, int* value, bool* minimum) {
  *minimum = false;
  // This first group is compared by truth or by equality, the second as a minimum; the minimum
  // flag tells attributesMet which rule applies.
  switch (attribute) {
    case WGL_DRAW_TO_WINDOW_ARB: *value = (format.flags & PFD_DRAW_TO_WINDOW) != 0; return true;
    case WGL_DRAW_TO_BITMAP_ARB: *value = (format.flags & PFD_DRAW_TO_BITMAP) != 0; return true;
    case WGL_DRAW_TO_PBUFFER_ARB: *value = format.pbuffer; return true;
    case WGL_SUPPORT_GDI_ARB: *value = (format.flags & PFD_SUPPORT_GDI) != 0; return true;
    case WGL_SUPPORT_OPENGL_ARB: *value = (format.flags & PFD_SUPPORT_OPENGL) != 0; return true;
    case WGL_DOUBLE_BUFFER_ARB: *value = (format.flags & PFD_DOUBLEBUFFER) != 0; return true;
    // No format offers stereo, so a request for it matches none, while a pair asking for 0 is met.
    case WGL_STEREO_ARB: *value = 0; return true;
    case WGL_ACCELERATION_ARB: *value = WGL_FULL_ACCELERATION_ARB; return true;
    case WGL_PIXEL_TYPE_ARB: *value = WGL_TYPE_RGBA_ARB; return true;
    default: break;
  }
  *minimum = true;
  switch (attribute) {
    case WGL_COLOR_BITS_ARB: *value = format.colorBits(); return true;
    case WGL_RED_BITS_ARB: *value = format.red; return true;
    case WGL_GREEN_BITS_ARB: *value = format.green; return true;
    case WGL_BLUE_BITS_ARB: *value = format.blue; return true;
    case WGL_ALPHA_BITS_ARB: *value = format.alpha; return true;
    case WGL_DEPTH_BITS_ARB: *value = format.depth; return true;
    case WGL_STENCIL_BITS_ARB: *value = format.stencil; return true;
    case WGL_SAMPLE_BUFFERS_ARB: *value = format.sampleBuffers; return true;
    case WGL_SAMPLES_ARB: *value = format.samples; return true;
    default: return false;
  }
}

// 1 when the format meets every pair, 0 when not, -1 for a pair that
// cannot be asked for.
int attributesMet(const PixelFormat& format, const int* pairs) {
  // A null or empty list asks for nothing and is met by any format. The list must end with a 0 in
  // a name position.
  for (const int* p = pairs; p != nullptr && p[0] != 0; p += 2) {
    int value = 0;
    bool minimum = false;
    if (!formatAttribute(format, p[0], &value, &minimum)) return -1;
    // Three rules: sizes are minimums, so 16 depth bits are met by 24; acceleration and pixel type
    // must be equal; the rest are yes or no, so a wanted 1 and a wanted 5 mean the same.
    const bool met = minimum ? value >= p[1] : (p[0] == WGL_ACCELERATION_ARB || p[0] == WGL_PIXEL_TYPE_ARB)
                                                   ? value == p[1]
                                                   : (value != 0) == (p[1] != 0);
    if (!met) return 0;
  }
  return 1;
}

// --- presenting ---

// The current draw surface's picture as a 24-bit bottom-up DIB; the
// calling thread's OpenGL state is left as it was. False when it could not
// be read.
bool readFrame(LONG width, LONG height, BITMAPINFO* info, std::vector<BYTE>* bits) {
  // A positive height means bottom-up rows, the order in which glReadPixels delivers them, so
  // nothing has to be flipped.
  info->bmiHeader.biWidth = width;
  info->bmiHeader.biHeight = height;
  info->bmiHeader.biBitCount = 24;
  bits->assign(dibRowBytes(width, 24) * static_cast<size_t>(height), 0);
  GLint readFramebuffer = 0;
  GLint packBuffer = 0;
  GLint readBuffer = GL_BACK;
  // These GLEW entry points are null when the driver lacks the feature; there is then no binding
  // to save or reset.
  const bool framebuffers = glBindFramebuffer != nullptr;
  const bool packBuffers = glBindBuffer != nullptr;
  if (framebuffers) glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  if (packBuffers) glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
  glGetIntegerv(GL_READ_BUFFER, &readBuffer);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  // Framebuffer 0 is the device context's surface. Without this, a framebuffer object left bound
  // by the caller would be read instead.
  if (framebuffers) glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // With a pack buffer bound, glReadPixels would take the pointer as an offset into that buffer
  // and leave bits untouched.
  if (packBuffers) glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glReadBuffer(GL_BACK);
  // DIB rows are padded to a multiple of four bytes, and this makes OpenGL pad them alike: 5
  // pixels take 15 bytes and are stored as 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadPixels(0, 0, width, height, GL_BGR, GL_UNSIGNED_BYTE, bits->data());
  const bool read = glGetError() == GL_NO_ERROR;
  glPopClientAttrib();
  glReadBuffer(static_cast<GLenum>(readBuffer));
  if (packBuffers) glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
  if (framebuffers) glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
  return read;
}

bool drawFrameOn(Dc* target, const BITMAPINFO& info, const std::vector<BYTE>& bits) {
  const auto rows = static_cast<UINT>(info.bmiHeader.biHeight);
  // The call answers the number of lines it set, so 0 means nothing was drawn.
  return target->SetDIBitsToDevice(0, 0, static_cast<DWORD>(info.bmiHeader.biWidth), rows, 0, 0, 0, rows,
                                   bits.data(), &info, DIB_RGB_COLORS) > 0;
}

// A window counts as gone when the host can no longer give its client size. One that a context
// still draws into is kept, because that context points at the record; a later sweep takes it
// after release.
void dropGoneWindows() {
  Tables& t = tables();
  for (auto it = t.windowDcs.begin(); it != t.windowDcs.end();) {
    LONG width = 0;
    LONG height = 0;
    DcRecord* dc = it->second;
    if (dc->bound == nullptr && (t.host.clientSize == nullptr || !t.host.clientSize(it->first, &width, &height))) {
      // The surface goes first, as erasing from dcs frees the record that holds it.
      destroySurface(&dc->surface);
      t.dcs.erase(dc);
      it = t.windowDcs.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

// Must run before getGLWindowDC can succeed, as that needs the host's clientSize.
void setGLWindowHost(const GLWindowHost& host) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  tables().host = host;
}

bool wglPbuffersAvailable() { return eglDisplay() != EGL_NO_DISPLAY && !gl_detail::pixelFormats().empty(); }

// --- device contexts ---

HDC getGLWindowDC(HWND window) {
  if (window == nullptr || eglDisplay() == EGL_NO_DISPLAY) return fail(ERROR_INVALID_HANDLE, HDC{nullptr});
  std::lock_guard<std::mutex> lock(tables().mutex);
  // Sweeping before the lookup keeps an unused record of a gone window from being handed out
  // again.
  dropGoneWindows();
  Tables& t = tables();
  // A window keeps one device context, so its pixel format and surface persist across repeated
  // calls.
  if (auto it = t.windowDcs.find(window); it != t.windowDcs.end()) return it->second;
  LONG width = 0;
  LONG height = 0;
  if (t.host.clientSize == nullptr || !t.host.clientSize(window, &width, &height))
    return fail(ERROR_INVALID_HANDLE, HDC{nullptr});
  auto record = std::make_unique<DcRecord>();
  record->kind = DcKind::Window;
  record->window = window;
  DcRecord* dc = addDc(std::move(record));
  t.windowDcs[window] = dc;
  return dc;
}

// Frees nothing: the record stays for the next getGLWindowDC, and 1 only confirms that the device
// context is this window's.
int releaseGLWindowDC(HWND window, HDC dc) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  auto it = tables().windowDcs.find(window);
  return it != tables().windowDcs.end() && it->second == dc ? 1 : 0;
}

namespace {
// The target is kept as a plain pointer and not owned, so it must outlive the device context;
// SwapBuffers draws on it.
HDC createFixedDc(DcKind kind, Dc* target, LONG width, LONG height) {
  if (width < 1 || height < 1) return fail(ERROR_INVALID_PARAMETER, HDC{nullptr});
  if (eglDisplay() == EGL_NO_DISPLAY) return fail(ERROR_NOT_SUPPORTED, HDC{nullptr});
  auto record = std::make_unique<DcRecord>();
  record->kind = kind;
  record->target = target;
  record->width = width;
  record->height = height;
  std::lock_guard<std::mutex> lock(tables().mutex);
  return addDc(std::move(record));
}
}  // namespace

HDC createHiddenGLDC(LONG width, LONG height) { return createFixedDc(DcKind::Hidden, nullptr, width, height); }

HDC createGLBitmapDC(Dc* target, LONG width, LONG height) {
  return createFixedDc(DcKind::Bitmap, target, width, height);
}

BOOL deleteGLDC(HDC handle) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  DcRecord* dc = findDc(handle);
  if (dc == nullptr || dc->kind == DcKind::Window || dc->kind == DcKind::Pbuffer)
    return fail(ERROR_INVALID_HANDLE, FALSE);
  // Another thread's context cannot be released from here, so the call is refused. The caller's
  // own is released next, before its record is freed.
  if (dc->bound != nullptr && dc->bound != currentContext) return fail(ERROR_BUSY, FALSE);
  if (dc->bound != nullptr) releaseCurrent();
  destroySurface(&dc->surface);
  tables().dcs.erase(dc);
  return TRUE;
}

// For a window this is the size found at its last wglMakeCurrent, not a fresh measurement.
BOOL getGLDCSize(HDC handle, LONG* width, LONG* height) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  DcRecord* dc = findDc(handle);
  if (dc == nullptr || width == nullptr || height == nullptr) return fail(ERROR_INVALID_PARAMETER, FALSE);
  *width = dc->width;
  *height = dc->height;
  return TRUE;
}

// --- pixel formats ---

int ChoosePixelFormat(HDC handle, const PIXELFORMATDESCRIPTOR* descriptor) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  if (findDc(handle) == nullptr || descriptor == nullptr) return fail(ERROR_INVALID_PARAMETER, 0);
  const std::vector<PixelFormat>& formats = gl_detail::pixelFormats();
  // The first format whose flags match but whose sizes fall short. If format 2 has 16 depth bits
  // where 24 are wanted and format 3 has 24, the answer is 3; without format 3 it is 2. Numbers
  // start at 1, leaving 0 for failure.
  int fallback = 0;
  for (size_t i = 0; i < formats.size(); ++i) {
    if (!descriptorMatches(*descriptor, formats[i])) continue;
    if (descriptorSizesMet(*descriptor, formats[i])) return static_cast<int>(i + 1);
    if (fallback == 0) fallback = static_cast<int>(i + 1);
  }
  return fallback != 0 ? fallback : fail(ERROR_INVALID_PIXEL_FORMAT, 0);
}

BOOL SetPixelFormat(HDC handle, int format, const PIXELFORMATDESCRIPTOR*) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  DcRecord* dc = findDc(handle);
  if (dc == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
  const PixelFormat* chosen = pixelFormat(format);
  if (chosen == nullptr) return fail(ERROR_INVALID_PIXEL_FORMAT, FALSE);
  // A format is final once set; repeating the same number succeeds. This comes before formatSuits,
  // so a pbuffer's device context accepts its own format even though that function refuses the
  // kind.
  if (dc->format != 0) return dc->format == format ? TRUE : fail(ERROR_INVALID_PIXEL_FORMAT, FALSE);
  if (!formatSuits(*dc, *chosen)) return fail(ERROR_INVALID_PIXEL_FORMAT, FALSE);
  dc->format = format;
  return TRUE;
}

int GetPixelFormat(HDC handle) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  DcRecord* dc = findDc(handle);
  return dc != nullptr ? dc->format : fail(ERROR_INVALID_HANDLE, 0);
}

BOOL wglChoosePixelFormatARB(HDC handle, const int* intAttributes, const float* floatAttributes, UINT maxFormats,
                             int* formats, UINT* formatCount) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  if (findDc(handle) == nullptr || formats == nullptr || formatCount == nullptr)
    return fail(ERROR_INVALID_PARAMETER, FALSE);
  if (floatAttributes != nullptr && floatAttributes[0] != 0.0f) return fail(ERROR_INVALID_PARAMETER, FALSE);
  const std::vector<PixelFormat>& all = gl_detail::pixelFormats();
  UINT found = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    const int met = attributesMet(all[i], intAttributes);
    if (met < 0) return fail(ERROR_INVALID_PARAMETER, FALSE);
    if (met == 0) continue;
    // Matches beyond maxFormats are counted but not stored: with 7 matches and room for 4, four
    // numbers are written and the count answered is 4. No match at all is still a success, with
    // count 0.
    if (found < maxFormats) formats[found] = static_cast<int>(i + 1);
    ++found;
  }
  *formatCount = std::min(found, maxFormats);
  return TRUE;
}

// --- rendering contexts ---

namespace {
EGLContext createEglContext(const PixelFormat& format, EGLContext share) {
  // The bound API is a per-thread setting that starts as OpenGL ES, so it must be set before the
  // context is created.
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return EGL_NO_CONTEXT;
  return eglCreateContext(eglDisplay(), format.config, share, nullptr);
}
}  // namespace

HGLRC wglCreateContext(HDC handle) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  DcRecord* dc = findDc(handle);
  if (dc == nullptr) return fail(ERROR_INVALID_HANDLE, HGLRC{nullptr});
  // SetPixelFormat has to come first; without a format there is no EGL config to create from.
  const PixelFormat* format = pixelFormat(dc->format);
  if (format == nullptr) return fail(ERROR_INVALID_PIXEL_FORMAT, HGLRC{nullptr});
  auto record = std::make_unique<ContextRecord>();
  record->context = createEglContext(*format, EGL_NO_CONTEXT);
  if (record->context == EGL_NO_CONTEXT) return fail(eglFailure(), HGLRC{nullptr});
  record->format = dc->format;
  ContextRecord* context = record.get();
  tables().contexts[context] = std::move(record);
  return context;
}

BOOL wglDeleteContext(HGLRC handle) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  ContextRecord* context = findContext(handle);
  if (context == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
  // Current on another thread, which still uses it.
  if (context->currentDc != nullptr && context != currentContext) return fail(ERROR_BUSY, FALSE);
  if (context == currentContext) releaseCurrent();
  eglDestroyContext(eglDisplay(), context->context);
  tables().contexts.erase(context);
  return TRUE;
}

BOOL wglMakeCurrent(HDC handle, HGLRC contextHandle) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  // A null context releases the current one; the device context is then not looked at.
  if (contextHandle == nullptr) return releaseCurrent() ? TRUE : FALSE;
  ContextRecord* context = findContext(contextHandle);
  DcRecord* dc = findDc(handle);
  if (context == nullptr || dc == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (dc->format != context->format) return fail(ERROR_INVALID_PIXEL_FORMAT, FALSE);
  if (context->currentDc != nullptr && context != currentContext) return fail(ERROR_BUSY, FALSE);
  // A device context serves one context at a time. One held by the caller's present context is
  // accepted, since the release below frees it: with A current on it, switching to B on the same
  // one works.
  if (dc->bound != nullptr && dc->bound != context && dc->bound != currentContext) return fail(ERROR_BUSY, FALSE);
  // Placed after the checks, so a refused call leaves the present context current. A failure from
  // here on leaves the thread with none. It must precede prepareSurface, which may destroy the
  // surface just released.
  releaseCurrent();
  if (!prepareSurface(dc)) return fail(eglFailure(), FALSE);
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE ||
      eglMakeCurrent(eglDisplay(), dc->surface, dc->surface, context->context) != EGL_TRUE)
    return fail(eglFailure(), FALSE);
  context->currentDc = dc;
  context->everCurrent = true;
  dc->bound = context;
  currentContext = context;
  return TRUE;
}

HGLRC wglGetCurrentContext() { return currentContext; }

// Needs no lock, because a current context's link is changed only by the thread it is current on.
HDC wglGetCurrentDC() { return currentContext != nullptr ? currentContext->currentDc : nullptr; }

BOOL wglShareLists(HGLRC sourceHandle, HGLRC targetHandle) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  ContextRecord* source = findContext(sourceHandle);
  ContextRecord* target = findContext(targetHandle);
  if (source == nullptr || target == nullptr || source == target) return fail(ERROR_INVALID_HANDLE, FALSE);
  if (target->everCurrent) return fail(ERROR_BUSY, FALSE);
  // EGL fixes sharing when a context is created, so the target gets a new EGL context made with
  // the source as its share partner. The caller's handle stays valid, since only the record's
  // content changes.
  EGLContext shared = createEglContext(*pixelFormat(target->format), source->context);
  if (shared == EGL_NO_CONTEXT) return fail(eglFailure(), FALSE);
  // The old context is destroyed only once the new one exists, so a failure leaves the target as
  // it was.
  eglDestroyContext(eglDisplay(), target->context);
  target->context = shared;
  return TRUE;
}

BOOL SwapBuffers(HDC handle) {
  std::unique_lock<std::mutex> lock(tables().mutex);
  DcRecord* dc = findDc(handle);
  if (dc == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
  // The picture is read through the current context, so the device context must be the one this
  // thread is drawing into.
  if (currentContext == nullptr || currentContext->currentDc != dc) return fail(ERROR_INVALID_HANDLE, FALSE);
  glFinish();
  // A hidden or pbuffer device context, or a bitmap without a target, has nowhere to show its
  // picture; finishing the drawing is then the whole job.
  const bool shown = dc->kind == DcKind::Window || (dc->kind == DcKind::Bitmap && dc->target != nullptr);
  if (!shown) return TRUE;
  BITMAPINFO info;
  std::vector<BYTE> bits;
  if (!readFrame(dc->width, dc->height, &info, &bits)) return fail(ERROR_INVALID_FUNCTION, FALSE);
  // Runs with the mutex held, so drawing on the target must not come back into these functions.
  if (dc->kind == DcKind::Bitmap) return drawFrameOn(dc->target, info, bits) ? TRUE : fail(ERROR_INVALID_FUNCTION, FALSE);
  // Copied while locked: once the mutex is open, another thread may remove the record or change
  // the host, so dc must not be used after that.
  const HWND window = dc->window;
  auto present = tables().host.present;
  lock.unlock();  // the host may paint, and a paint may draw here again
  return present != nullptr && present(window, &info, bits.data()) ? TRUE : fail(ERROR_INVALID_HANDLE, FALSE);
}

// --- pbuffers ---

HPBUFFERARB wglCreatePbufferARB(HDC handle, int format, int width, int height, const int* attributes) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  // The device context is only checked for being known; the pbuffer keeps no link to it and may
  // outlive it.
  if (findDc(handle) == nullptr) return fail(ERROR_INVALID_HANDLE, HPBUFFERARB{nullptr});
  const PixelFormat* chosen = pixelFormat(format);
  if (chosen == nullptr || !chosen->pbuffer) return fail(ERROR_INVALID_PIXEL_FORMAT, HPBUFFERARB{nullptr});
  if (width < 1 || height < 1) return fail(ERROR_INVALID_PARAMETER, HPBUFFERARB{nullptr});
  // The one accepted attribute is not passed on to EGL: the surface is requested at exactly the
  // given size or the call fails.
  for (const int* p = attributes; p != nullptr && p[0] != 0; p += 2)
    if (p[0] != WGL_PBUFFER_LARGEST_ARB) return fail(ERROR_INVALID_PARAMETER, HPBUFFERARB{nullptr});
  EGLSurface surface = makePbufferSurface(*chosen, width, height);
  if (surface == EGL_NO_SURFACE) return fail(eglFailure(), HPBUFFERARB{nullptr});
  auto record = std::make_unique<PbufferRecord>();
  record->surface = surface;
  record->format = format;
  record->width = width;
  record->height = height;
  PbufferRecord* pbuffer = record.get();
  tables().pbuffers[pbuffer] = std::move(record);
  return pbuffer;
}

HDC wglGetPbufferDCARB(HPBUFFERARB handle) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  PbufferRecord* pbuffer = findPbuffer(handle);
  if (pbuffer == nullptr) return fail(ERROR_INVALID_HANDLE, HDC{nullptr});
  // Repeated calls answer the same device context until it is released.
  if (pbuffer->dc != nullptr) return pbuffer->dc;
  auto record = std::make_unique<DcRecord>();
  record->kind = DcKind::Pbuffer;
  record->format = pbuffer->format;
  record->width = pbuffer->width;
  record->height = pbuffer->height;
  // Borrowed, not owned. The format is filled in above because formatSuits refuses to set one on a
  // pbuffer.
  record->surface = pbuffer->surface;
  record->pbuffer = pbuffer;
  pbuffer->dc = addDc(std::move(record));
  return pbuffer->dc;
}

namespace {
// Forgets a pbuffer's device context (whose surface is the pbuffer's);
// false when a context on another thread draws into it.
bool dropPbufferDc(PbufferRecord* pbuffer) {
  DcRecord* dc = pbuffer->dc;
  if (dc == nullptr) return true;
  if (dc->bound != nullptr && dc->bound != currentContext) return false;
  if (dc->bound != nullptr) releaseCurrent();
  // Erased without destroySurface, as the pbuffer still needs the surface.
  tables().dcs.erase(dc);
  pbuffer->dc = nullptr;
  return true;
}
}  // namespace

int wglReleasePbufferDCARB(HPBUFFERARB handle, HDC dc) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  PbufferRecord* pbuffer = findPbuffer(handle);
  if (pbuffer == nullptr || dc == nullptr || pbuffer->dc != findDc(dc)) return fail(ERROR_INVALID_HANDLE, 0);
  return dropPbufferDc(pbuffer) ? 1 : fail(ERROR_BUSY, 0);
}

BOOL wglDestroyPbufferARB(HPBUFFERARB handle) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  PbufferRecord* pbuffer = findPbuffer(handle);
  if (pbuffer == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
  // On a refusal nothing has been changed, so the call can be repeated once the other thread lets
  // go.
  if (!dropPbufferDc(pbuffer)) return fail(ERROR_BUSY, FALSE);
  destroySurface(&pbuffer->surface);
  tables().pbuffers.erase(pbuffer);
  return TRUE;
}

BOOL wglQueryPbufferARB(HPBUFFERARB handle, int attribute, int* value) {
  std::lock_guard<std::mutex> lock(tables().mutex);
  PbufferRecord* pbuffer = findPbuffer(handle);
  if (pbuffer == nullptr || value == nullptr) return fail(ERROR_INVALID_HANDLE, FALSE);
  // Answers the size given at creation, without asking EGL.
  if (attribute == WGL_PBUFFER_WIDTH_ARB) *value = pbuffer->width;
  else if (attribute == WGL_PBUFFER_HEIGHT_ARB) *value = pbuffer->height;
  else return fail(ERROR_INVALID_PARAMETER, FALSE);
  return TRUE;
}

}  // namespace pal
