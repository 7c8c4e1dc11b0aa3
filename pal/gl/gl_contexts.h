#pragma once
// The renderer's calls that set up where OpenGL draws: pixel formats of
// device contexts, rendering contexts made, made current, shared and
// freed, pbuffers with their own contexts, and off-screen framebuffers.
// The layer keeps no view state: its callers own every device context,
// context, pbuffer and framebuffer name and pass them in. Failures report a
// GLStatus (pal/gl/gl_status.h) and answer false, null or 0.
//
// Makers leave what they make not current (contexts, pbuffers) or bound
// (makeFBORB leaves its framebuffer and depth renderbuffer bound);
// setContext leaves the context current on the calling thread.
#include <cstdint>

#include "pal/gl/wgl.h"

namespace pal {

using GLName = std::uint32_t;

// The descriptors every pixel format here is chosen with: RGBA, 24 colour
// and 24 depth bits, and the window or the bitmap flags.
PIXELFORMATDESCRIPTOR windowPixelFormatDescriptor();
PIXELFORMATDESCRIPTOR bitmapPixelFormatDescriptor();

// --- pixel formats (format receives the index, 0 when none) ---
// The device context's present format when it has one, else the chosen
// window format; then set.
bool setWindowPixelFormat(HDC dc, int* format);
bool setBitmapPixelFormat(HDC dc, int* format);
// A multisampled window format with at most the samples asked for: 32 and
// then 24 colour bits, lowering the sample count while none is found.
bool setInitAAPixelFormat(HDC dc, int samples, int* format);

// --- contexts ---
// With a context given, only makes it current on the device context and
// answers it (null when that fails). Without one, sets a pixel format
// (retrying once after releasing the current context) and answers a new
// context, not current. A null device context: status 1281, null.
HGLRC initWindowContext(HDC dc, HGLRC context, int samples, int* format);
HGLRC initBitmapContext(HDC dc, HGLRC context);
// Makes the context current on the device context. With either null it
// releases the thread's current context and answers true.
bool setContext(HDC dc, HGLRC context);
bool freeContext(HGLRC context);
// The target sees the source's display lists, textures and buffers.
bool shareContextData(HGLRC source, HGLRC target);

// --- pbuffers ---
// Allocated zero-filled and freed by the caller; this layer fills and
// releases the handles. width and height are as asked (written by
// makePBuffer); widthInUse and heightInUse are the caller's.
struct PBuffer {
  HPBUFFERARB pbuffer = nullptr;
  HDC dc = nullptr;
  HGLRC context = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t widthInUse = 0;
  std::uint32_t heightInUse = 0;
};

// A pbuffer of width x height in a 24-bit colour, 24-bit depth format chosen
// on the device context, its device context and a context of its own that
// shares shareContext's objects; not made current. Any failure releases
// what was made; outOfMemory is set when the driver ran out of memory.
bool makePBuffer(HDC dc, HGLRC shareContext, PBuffer* pbuffer, std::uint32_t width, std::uint32_t height,
                 bool* outOfMemory);
// Releases the context, the device context and the pbuffer, each when
// present, in that order, clearing each handle.
void freePBuffer(PBuffer* pbuffer);
bool setPBufferContext(const PBuffer* pbuffer);

// --- framebuffer objects ---
// A framebuffer with an RGBA8 colour renderbuffer at colour attachment 0
// and a depth-24/stencil-8 renderbuffer at the depth attachment, checked
// complete; it stays bound. 0 on failure (everything made deleted, both
// names 0; outOfMemory set when the driver ran out of memory).
GLName makeFBORB(GLName* colourRenderbuffer, GLName* depthRenderbuffer, std::uint32_t width, std::uint32_t height,
                 bool* outOfMemory);
// Binds the framebuffer as the draw and read target; clearFBO binds the
// device context's own buffers again.
void setFBO(GLName framebuffer);
void clearFBO();
// Deletes the depth renderbuffer, the colour renderbuffer and the
// framebuffer, each when not 0.
void freeFBO(GLName framebuffer, GLName colourRenderbuffer, GLName depthRenderbuffer);

}  // namespace pal
