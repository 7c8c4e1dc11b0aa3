#pragma once
// The window system's OpenGL calls under their usual names: device contexts
// for OpenGL, pixel formats, rendering contexts, shared lists, make-current,
// pbuffers and buffer swaps, over EGL on Mesa's surfaceless platform (no
// display server is needed). The EGL display is opened once and kept for the
// run.
//
// Device contexts (HDC here is an OpenGL device context of this layer):
// - a window's (getGLWindowDC): one per window, kept while the window lives
//   (a window's own device context); it draws at the window's client size,
//   asked of the window host at each make-current, and SwapBuffers hands the
//   frame to the window host, which shows it;
// - a hidden window's (createHiddenGLDC): a fixed size, shown nowhere;
// - a bitmap's (createGLBitmapDC): a fixed size; SwapBuffers copies the
//   picture onto the device context given, as OpenGL on a memory device
//   context draws into its bitmap;
// - a pbuffer's (wglGetPbufferDCARB).
// Each draws into an EGL pbuffer surface of its size made in its pixel
// format; a window's is made again when its client size changed.
//
// Pixel formats are numbered from 1: first the window formats (double
// buffered, also usable for pbuffers), then the bitmap formats (single
// buffered, with GDI support), each list by rising alpha, depth and stencil
// bits, from the driver's configurations with 8 bits of red, green and blue
// and no sample buffers (the software driver leaks those of multisampled
// surfaces). The driver renders all of them itself, so every one counts as
// fully accelerated.
//
// Contexts share their objects at creation in EGL. wglShareLists therefore
// makes the target context again, sharing with the source; like the window
// system, it refuses a target that already has objects (one that has been
// current).
//
// Failures answer FALSE, null or 0 and set the thread's last error. A
// context is current on one thread at a time; the handle tables are
// guarded, so handles may be passed between threads.
#include "pal/gdi/dc.h"
#include "pal/win_types.h"

namespace pal {

struct HGLRC__;
using HGLRC = HGLRC__*;
struct HPBUFFERARB__;
using HPBUFFERARB = HPBUFFERARB__*;

inline constexpr DWORD ERROR_INVALID_PIXEL_FORMAT = 2000;

// --- pixel format descriptors ---
inline constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr DWORD PFD_STEREO = 0x00000002;
inline constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr DWORD PFD_DRAW_TO_BITMAP = 0x00000008;
inline constexpr DWORD PFD_SUPPORT_GDI = 0x00000010;
inline constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr DWORD PFD_GENERIC_FORMAT = 0x00000040;
inline constexpr DWORD PFD_DOUBLEBUFFER_DONTCARE = 0x40000000;
inline constexpr BYTE PFD_TYPE_RGBA = 0;
inline constexpr BYTE PFD_MAIN_PLANE = 0;

struct PIXELFORMATDESCRIPTOR {
  WORD nSize = 40;
  WORD nVersion = 1;
  DWORD dwFlags = 0;
  BYTE iPixelType = PFD_TYPE_RGBA;
  BYTE cColorBits = 0;
  BYTE cRedBits = 0;
  BYTE cRedShift = 0;
  BYTE cGreenBits = 0;
  BYTE cGreenShift = 0;
  BYTE cBlueBits = 0;
  BYTE cBlueShift = 0;
  BYTE cAlphaBits = 0;
  BYTE cAlphaShift = 0;
  BYTE cAccumBits = 0;
  BYTE cAccumRedBits = 0;
  BYTE cAccumGreenBits = 0;
  BYTE cAccumBlueBits = 0;
  BYTE cAccumAlphaBits = 0;
  BYTE cDepthBits = 0;
  BYTE cStencilBits = 0;
  BYTE cAuxBuffers = 0;
  BYTE iLayerType = PFD_MAIN_PLANE;
  BYTE bReserved = 0;
  DWORD dwLayerMask = 0;
  DWORD dwVisibleMask = 0;
  DWORD dwDamageMask = 0;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the descriptor keeps its 40 bytes");

// --- pixel format attributes (wglChoosePixelFormatARB) ---
inline constexpr int WGL_NUMBER_PIXEL_FORMATS_ARB = 0x2000;
inline constexpr int WGL_DRAW_TO_WINDOW_ARB = 0x2001;
inline constexpr int WGL_DRAW_TO_BITMAP_ARB = 0x2002;
inline constexpr int WGL_ACCELERATION_ARB = 0x2003;
inline constexpr int WGL_SUPPORT_GDI_ARB = 0x200F;
inline constexpr int WGL_SUPPORT_OPENGL_ARB = 0x2010;
inline constexpr int WGL_DOUBLE_BUFFER_ARB = 0x2011;
inline constexpr int WGL_STEREO_ARB = 0x2012;
inline constexpr int WGL_PIXEL_TYPE_ARB = 0x2013;
inline constexpr int WGL_COLOR_BITS_ARB = 0x2014;
inline constexpr int WGL_RED_BITS_ARB = 0x2015;
inline constexpr int WGL_GREEN_BITS_ARB = 0x2017;
inline constexpr int WGL_BLUE_BITS_ARB = 0x2019;
inline constexpr int WGL_ALPHA_BITS_ARB = 0x201B;
inline constexpr int WGL_DEPTH_BITS_ARB = 0x2022;
inline constexpr int WGL_STENCIL_BITS_ARB = 0x2023;
inline constexpr int WGL_NO_ACCELERATION_ARB = 0x2025;
inline constexpr int WGL_GENERIC_ACCELERATION_ARB = 0x2026;
inline constexpr int WGL_FULL_ACCELERATION_ARB = 0x2027;
inline constexpr int WGL_TYPE_RGBA_ARB = 0x202B;
inline constexpr int WGL_DRAW_TO_PBUFFER_ARB = 0x202D;
inline constexpr int WGL_SAMPLE_BUFFERS_ARB = 0x2041;
inline constexpr int WGL_SAMPLES_ARB = 0x2042;
// pbuffer attributes
inline constexpr int WGL_PBUFFER_LARGEST_ARB = 0x2033;
inline constexpr int WGL_PBUFFER_WIDTH_ARB = 0x2034;
inline constexpr int WGL_PBUFFER_HEIGHT_ARB = 0x2035;

// --- the window host ---
// What the window framework tells the OpenGL layer about its windows; it
// installs itself when it starts. Without a host no window has an OpenGL
// device context. Both calls may come from any thread that draws.
struct GLWindowHost {
  // The client size of a window in pixels; false when the handle is no window.
  bool (*clientSize)(HWND window, LONG* width, LONG* height) = nullptr;
  // Shows a frame in the window: a 24-bit bottom-up DIB of the client size
  // the frame was drawn at. False when the handle is no window.
  bool (*present)(HWND window, const BITMAPINFO* info, const void* bits) = nullptr;
};
void setGLWindowHost(const GLWindowHost& host);

// --- device contexts ---
// The window's OpenGL device context, made at the first call; null when the
// host knows no such window. Device contexts of windows that are gone are
// dropped here too.
HDC getGLWindowDC(HWND window);
// Releases a window's device context: it stays the window's, so this only
// checks the pair (1, else 0).
int releaseGLWindowDC(HWND window, HDC dc);
// A hidden window's or a bitmap's device context of the size; null for a
// size below 1. The bitmap's picture goes to target at each SwapBuffers
// (target null: nowhere).
HDC createHiddenGLDC(LONG width, LONG height);
HDC createGLBitmapDC(Dc* target, LONG width, LONG height);
// Deletes a device context made by one of the two above.
BOOL deleteGLDC(HDC dc);
// The drawing size of a device context (a window's as last made current).
BOOL getGLDCSize(HDC dc, LONG* width, LONG* height);

// --- pixel formats ---
int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* descriptor);
// Once per device context (a window keeps its format); setting the same
// format again succeeds. The format must suit the device: window formats
// for windows and hidden windows, bitmap formats for bitmaps.
BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR* descriptor);
int GetPixelFormat(HDC dc);
// Integer attribute pairs closed by 0; the float list must be empty (null
// or closed by 0). Boolean attributes, the acceleration and the pixel type
// must match, sizes are minimums; the formats are answered in the order
// of the numbering.
BOOL wglChoosePixelFormatARB(HDC dc, const int* intAttributes, const float* floatAttributes, UINT maxFormats,
                             int* formats, UINT* formatCount);

// --- rendering contexts ---
// A context in the device context's pixel format; not made current.
HGLRC wglCreateContext(HDC dc);
// A current context is released first; one current on another thread is
// refused (ERROR_BUSY).
BOOL wglDeleteContext(HGLRC context);
// Makes the context current on the calling thread, drawing into the device
// context, which must have the context's pixel format. A null context
// releases the thread's current context (TRUE).
BOOL wglMakeCurrent(HDC dc, HGLRC context);
HGLRC wglGetCurrentContext();
HDC wglGetCurrentDC();
// The target shares the source's display lists, textures and buffers.
BOOL wglShareLists(HGLRC source, HGLRC target);
// Shows what was drawn: a window's frame goes to the window host, a bitmap's
// to its target. The device context must be the calling thread's current
// one; hidden windows and pbuffers only finish their drawing.
BOOL SwapBuffers(HDC dc);

// --- pbuffers ---
// The attribute list may be null or hold WGL_PBUFFER_LARGEST_ARB pairs.
HPBUFFERARB wglCreatePbufferARB(HDC dc, int format, int width, int height, const int* attributes);
HDC wglGetPbufferDCARB(HPBUFFERARB pbuffer);
int wglReleasePbufferDCARB(HPBUFFERARB pbuffer, HDC dc);
// Its device context, when still there, goes with it.
BOOL wglDestroyPbufferARB(HPBUFFERARB pbuffer);
// WGL_PBUFFER_WIDTH_ARB or WGL_PBUFFER_HEIGHT_ARB.
BOOL wglQueryPbufferARB(HPBUFFERARB pbuffer, int attribute, int* value);

// Whether the driver offers pbuffers (the EGL display opened and has
// pixel formats); false when no EGL display exists.
bool wglPbuffersAvailable();

}  // namespace pal
