// The window system's OpenGL calls over EGL: pixel formats, contexts and
// their shared objects, pbuffers, and frames shown by a window host or
// copied onto a bitmap's device context.
#include "pal/gl/wgl.h"

#include <map>
#include <thread>

#include "gl_fixture.h"
#include "pal/gdi/recording_dc.h"
#include "pal/win_error.h"

namespace pal_gl_test {
namespace {
namespace wgl_test {

using namespace pal;

// A device context that keeps the last DIB drawn on it, as RGB rows from
// the top.
class CapturingDc : public RecordingDc {
 public:
  // Unpacks the picture before handing the call on to RecordingDc. It reads pixels as three bytes
  // each whatever biBitCount says, so it suits 24-bit DIBs only.
  int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT lines,
                        const void* bits, const BITMAPINFO* info, UINT usage) override {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // DIB rows are padded to a multiple of four bytes: a 24-bit row 3 pixels wide holds 9 bytes
    // but takes 12. Stepping by width times 3 would skew each row after the first.
    const size_t rowBytes = dibRowBytes(h.biWidth, h.biBitCount);
    const auto* base = static_cast<const BYTE*>(bits);
    rgbFromTop.clear();
    // A DIB of positive height stores its bottom row first, so counting down from biHeight - 1
    // yields the top row first. A negative height would leave rgbFromTop empty.
    for (LONG row = h.biHeight - 1; row >= 0; --row)
      for (LONG column = 0; column < h.biWidth; ++column) {
        const BYTE* p = base + static_cast<size_t>(row) * rowBytes + 3 * static_cast<size_t>(column);
        // DIB pixels are stored blue, green, red; the reversed indices turn them into RGB.
        rgbFromTop.insert(rgbFromTop.end(), {p[2], p[1], p[0]});
      }
    shownWidth = h.biWidth;
    shownHeight = h.biHeight;
    return RecordingDc::SetDIBitsToDevice(x, y, width, height, xSrc, ySrc, startScan, lines, bits, info, usage);
  }
  std::vector<BYTE> rgbFromTop;
  LONG shownWidth = 0;
  LONG shownHeight = 0;
};

// The window host of the tests: windows are numbers with a client size.
struct FakeWindows {
  // The host is handed over as pointers to static functions, which carry no object, so the state
  // is static too. It outlasts a single test, and a test that adds a window must erase it again.
  static inline std::map<HWND, SIZE> sizes;
  static inline CapturingDc screen;
  static bool clientSize(HWND window, LONG* width, LONG* height) {
    auto it = sizes.find(window);
    if (it == sizes.end()) return false;
    *width = it->second.cx;
    *height = it->second.cy;
    return true;
  }
  // Stands for the screen: the whole picture goes to the capturing context as one band of scan
  // lines. An unknown window, or a draw that reports no lines, counts as a failure.
  static bool present(HWND window, const BITMAPINFO* info, const void* bits) {
    if (!sizes.count(window)) return false;
    const auto rows = static_cast<UINT>(info->bmiHeader.biHeight);
    return screen.SetDIBitsToDevice(0, 0, static_cast<DWORD>(info->bmiHeader.biWidth), rows, 0, 0, 0, rows, bits,
                                    info, DIB_RGB_COLORS) > 0;
  }
};

// The handle is just a key into the sizes map; nothing here dereferences it.
HWND windowNumber(std::uintptr_t n) { return reinterpret_cast<HWND>(n); }

// Draws a picture of two colours: the bottom row red, the rest blue.
void drawBottomRowRed(int width, int height) {
  // glClear obeys the scissor box, so the test must be off for the blue to reach the whole
  // surface, whatever an earlier call left enabled.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  // OpenGL counts rows from the bottom, so a box at y = 0 of height 1 is the bottom row. A picture
  // shown upside down would therefore have its red row on top.
  glScissor(0, 0, width, 1);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  (void)height;
}

using Wgl = GLTest;

TEST_F(Wgl, PixelFormatsSuitTheirDevice) {
  const PIXELFORMATDESCRIPTOR window = windowPixelFormatDescriptor();
  const PIXELFORMATDESCRIPTOR bitmap = bitmapPixelFormatDescriptor();
  HDC hidden = createHiddenGLDC(8, 8);
  HDC memory = createGLBitmapDC(nullptr, 8, 8);
  const int windowFormat = ChoosePixelFormat(hidden, &window);
  const int bitmapFormat = ChoosePixelFormat(memory, &bitmap);
  ASSERT_NE(windowFormat, 0);
  ASSERT_NE(bitmapFormat, 0);
  EXPECT_NE(windowFormat, bitmapFormat);
  // The refused format must leave the device context without one, or the valid choice two lines on
  // would fail.
  EXPECT_FALSE(SetPixelFormat(hidden, bitmapFormat, &bitmap));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PIXEL_FORMAT);
  EXPECT_TRUE(SetPixelFormat(hidden, windowFormat, &window));
  EXPECT_TRUE(SetPixelFormat(hidden, windowFormat, &window));  // the same again
  // Once set, a format is fixed: repeating it succeeds, a different number is refused, and the
  // query below still gives the first.
  EXPECT_FALSE(SetPixelFormat(hidden, windowFormat + 1, &window));
  EXPECT_EQ(GetPixelFormat(hidden), windowFormat);
  EXPECT_TRUE(SetPixelFormat(memory, bitmapFormat, &bitmap));
  HDC unset = createHiddenGLDC(1, 1);
  EXPECT_EQ(wglCreateContext(unset), nullptr);  // no format yet
  EXPECT_TRUE(deleteGLDC(unset));
  EXPECT_TRUE(deleteGLDC(hidden));
  EXPECT_TRUE(deleteGLDC(memory));
  EXPECT_FALSE(deleteGLDC(hidden));  // a stale handle is refused
  EXPECT_EQ(GetPixelFormat(hidden), 0);
}

// Attribute lists are name and value pairs ended by a 0. The cases keep two outcomes apart: a
// request nothing meets succeeds with a count of 0, while a malformed request makes the call
// itself fail.
TEST_F(Wgl, ChoosingByAttributesTakesSizesAsMinimums) {
  const float noFloats[] = {0};
  int formats[8] = {};
  UINT count = 0;
  // Asking for 17 bits must bring the 24-bit depth first and at least one more format behind it,
  // so the value is a lower bound and the nearest match leads.
  const int deeper[] = {WGL_DRAW_TO_WINDOW_ARB, 1, WGL_DEPTH_BITS_ARB, 17, 0};
  ASSERT_TRUE(wglChoosePixelFormatARB(dc_, deeper, noFloats, 8, formats, &count));
  ASSERT_GE(count, 2u);
  const PIXELFORMATDESCRIPTOR window = windowPixelFormatDescriptor();
  EXPECT_EQ(formats[0], ChoosePixelFormat(dc_, &window)) << "the least depth above 17 is 24";
  const int tooDeep[] = {WGL_DEPTH_BITS_ARB, 33, 0};
  ASSERT_TRUE(wglChoosePixelFormatARB(dc_, tooDeep, noFloats, 8, formats, &count));
  EXPECT_EQ(count, 0u);
  const int colour[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_COLOR_BITS_ARB, 32, 0};
  ASSERT_TRUE(wglChoosePixelFormatARB(dc_, colour, nullptr, 8, formats, &count));
  EXPECT_EQ(count, 0u) << "colour bits count red, green and blue only";
  const int single[] = {WGL_DOUBLE_BUFFER_ARB, 0, WGL_DRAW_TO_PBUFFER_ARB, 1, 0};
  ASSERT_TRUE(wglChoosePixelFormatARB(dc_, single, nullptr, 8, formats, &count));
  EXPECT_EQ(count, 0u) << "the single-buffered formats are the bitmaps'";
  const int unknown[] = {0x7777, 1, 0};
  EXPECT_FALSE(wglChoosePixelFormatARB(dc_, unknown, noFloats, 8, formats, &count));
  // The integer list was accepted above, so the refusal here comes from the float attributes
  // alone.
  const float someFloats[] = {1.0f, 0};
  EXPECT_FALSE(wglChoosePixelFormatARB(dc_, colour, someFloats, 8, formats, &count));
}

TEST_F(Wgl, ContextsAreCurrentOnOneThreadAtATime) {
  EXPECT_EQ(wglGetCurrentContext(), context_);
  EXPECT_EQ(wglGetCurrentDC(), dc_);
  // Starts as TRUE so that the check after the join passes only if the thread really stored a
  // refusal.
  BOOL madeElsewhere = TRUE;
  DWORD error = 0;
  std::thread([&] {
    madeElsewhere = wglMakeCurrent(dc_, context_);
    // The last error belongs to the calling thread, so it is read here and carried out in a
    // variable.
    error = GetLastError();
    EXPECT_FALSE(wglDeleteContext(context_));
  }).join();
  EXPECT_FALSE(madeElsewhere);
  EXPECT_EQ(error, ERROR_BUSY);
  // Deleting the current context releases it first.
  HGLRC second = wglCreateContext(dc_);
  ASSERT_TRUE(wglMakeCurrent(dc_, second));
  EXPECT_TRUE(wglDeleteContext(second));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  // The handle is stale after the deletion, and making it current must fail instead of reviving
  // it.
  EXPECT_FALSE(wglMakeCurrent(dc_, second));
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
}

TEST_F(Wgl, SharedContextsSeeTheSourcesObjects) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // glGenTextures only reserves a name; the texture object exists from its first bind. Without
  // this line glIsTexture would be false in every context.
  glBindTexture(GL_TEXTURE_2D, texture);
  HGLRC target = wglCreateContext(dc_);
  HGLRC used = wglCreateContext(dc_);
  // Gives this context its turn as current before the sharing calls, while target has never been
  // current. That difference decides which of the two may join the source's objects.
  ASSERT_TRUE(wglMakeCurrent(dc_, used));
  ASSERT_TRUE(wglShareLists(context_, target));
  EXPECT_FALSE(wglShareLists(context_, used)) << "a context that was current may hold objects";
  EXPECT_EQ(GetLastError(), ERROR_BUSY);
  EXPECT_FALSE(wglShareLists(target, target));
  ASSERT_TRUE(wglMakeCurrent(dc_, target));
  EXPECT_TRUE(glIsTexture(texture));
  ASSERT_TRUE(wglMakeCurrent(dc_, used));
  // The refused sharing must have had no effect: this context still has its own names and does not
  // know the texture.
  EXPECT_FALSE(glIsTexture(texture));
  // Puts the fixture's context back, so neither context deleted below is current.
  ASSERT_TRUE(wglMakeCurrent(dc_, context_));
  EXPECT_TRUE(wglDeleteContext(target));
  EXPECT_TRUE(wglDeleteContext(used));
}

TEST_F(Wgl, PbuffersDrawAtTheirOwnSize) {
  int format = 0;
  UINT count = 0;
  // Stencil bits: a format other than the hidden window's.
  const int list[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_DEPTH_BITS_ARB, 24, WGL_STENCIL_BITS_ARB, 8, 0};
  ASSERT_TRUE(wglChoosePixelFormatARB(dc_, list, nullptr, 1, &format, &count));
  ASSERT_EQ(count, 1u);
  // A pbuffer needs a size above zero in both directions; here the width is 0.
  EXPECT_EQ(wglCreatePbufferARB(dc_, format, 0, 5, nullptr), nullptr);
  const PIXELFORMATDESCRIPTOR bitmap = bitmapPixelFormatDescriptor();
  const int bitmapFormat = ChoosePixelFormat(dc_, &bitmap);
  EXPECT_EQ(wglCreatePbufferARB(dc_, bitmapFormat, 5, 2, nullptr), nullptr);
  HPBUFFERARB pbuffer = wglCreatePbufferARB(dc_, format, 5, 2, nullptr);
  ASSERT_NE(pbuffer, nullptr);
  int width = 0;
  int height = 0;
  EXPECT_TRUE(wglQueryPbufferARB(pbuffer, WGL_PBUFFER_WIDTH_ARB, &width));
  EXPECT_TRUE(wglQueryPbufferARB(pbuffer, WGL_PBUFFER_HEIGHT_ARB, &height));
  EXPECT_EQ(width, 5);
  EXPECT_EQ(height, 2);
  HDC pdc = wglGetPbufferDCARB(pbuffer);
  ASSERT_NE(pdc, nullptr);
  EXPECT_EQ(wglGetPbufferDCARB(pbuffer), pdc);
  EXPECT_EQ(GetPixelFormat(pdc), format);
  // The refusal of dc_ further down proves something only if the two formats differ, so the test
  // stops here when they do not.
  ASSERT_NE(format, GetPixelFormat(dc_));
  HGLRC context = wglCreateContext(pdc);
  ASSERT_TRUE(wglMakeCurrent(pdc, context));
  // OpenGL sets the viewport to the drawable's size when a context is first made current, so it
  // shows which size the context really got.
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], 5);
  EXPECT_EQ(viewport[3], 2);
  EXPECT_FALSE(wglMakeCurrent(dc_, context)) << "the pbuffer's format is not the hidden window's";
  // Releasing with a device context that is not the pbuffer's returns 0 and must leave the real
  // one in place, as the next release succeeds.
  EXPECT_EQ(wglReleasePbufferDCARB(pbuffer, dc_), 0);
  EXPECT_EQ(wglReleasePbufferDCARB(pbuffer, pdc), 1);
  EXPECT_EQ(wglGetCurrentContext(), nullptr) << "its device context went with it";
  EXPECT_TRUE(wglDeleteContext(context));
  EXPECT_TRUE(wglDestroyPbufferARB(pbuffer));
  EXPECT_FALSE(wglDestroyPbufferARB(pbuffer));
}

TEST_F(Wgl, AWindowShowsItsFrameAtItsClientSize) {
  const HWND window = windowNumber(0x1001);
  EXPECT_EQ(getGLWindowDC(window), nullptr) << "no host knows it yet";
  FakeWindows::sizes[window] = SIZE{3, 2};
  setGLWindowHost(GLWindowHost{&FakeWindows::clientSize, &FakeWindows::present});
  HDC wdc = getGLWindowDC(window);
  ASSERT_NE(wdc, nullptr);
  EXPECT_EQ(getGLWindowDC(window), wdc) << "the window keeps its device context";
  // Releasing does not end the window's device context: the same handle takes a format, a context
  // and two swaps below.
  EXPECT_EQ(releaseGLWindowDC(window, wdc), 1);
  int format = 0;
  ASSERT_TRUE(setWindowPixelFormat(wdc, &format));
  HGLRC context = wglCreateContext(wdc);
  ASSERT_TRUE(wglMakeCurrent(wdc, context));
  drawBottomRowRed(3, 2);
  ASSERT_TRUE(SwapBuffers(wdc));
  EXPECT_EQ(FakeWindows::screen.shownWidth, 3);
  EXPECT_EQ(FakeWindows::screen.shownHeight, 2);
  // Six RGB pixels from the top: three blue, then three red, for the 3 by 2 client area.
  const std::vector<BYTE> shown = {0, 0, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 0, 0};
  EXPECT_EQ(FakeWindows::screen.rgbFromTop, shown);
  // The window grew: the next make-current draws at the new size.
  FakeWindows::sizes[window] = SIZE{5, 4};
  ASSERT_TRUE(wglMakeCurrent(wdc, context));
  drawBottomRowRed(5, 4);
  ASSERT_TRUE(SwapBuffers(wdc));
  EXPECT_EQ(FakeWindows::screen.shownWidth, 5);
  EXPECT_EQ(FakeWindows::screen.shownHeight, 4);
  // The last three bytes are the final pixel of the bottom row, bytes 57 to 59 of the 60 that 5 by
  // 4 pixels take, so it must be red.
  EXPECT_EQ(std::vector<BYTE>(FakeWindows::screen.rgbFromTop.end() - 3, FakeWindows::screen.rgbFromTop.end()),
            (std::vector<BYTE>{255, 0, 0}));
  EXPECT_FALSE(SwapBuffers(dc_)) << "not the current device context";
  ASSERT_TRUE(wglMakeCurrent(nullptr, nullptr));
  EXPECT_TRUE(wglDeleteContext(context));
  // A window that is gone has no device context any more.
  FakeWindows::sizes.erase(window);
  // The lookup asks the host again and learns that the window is gone; after it the old handle no
  // longer has a pixel format.
  EXPECT_EQ(getGLWindowDC(window), nullptr);
  EXPECT_EQ(GetPixelFormat(wdc), 0);
  // Takes the fake host away, so later tests do not reach its static state.
  setGLWindowHost(GLWindowHost{});
}

TEST_F(Wgl, ABitmapGetsItsPictureAtEachSwap) {
  // Declared before the device context that draws on it, and still alive when that one is deleted
  // below.
  CapturingDc target;
  HDC bitmap = createGLBitmapDC(&target, 2, 2);
  HGLRC context = initBitmapContext(bitmap, nullptr);
  ASSERT_NE(context, nullptr);
  ASSERT_TRUE(setContext(bitmap, context));
  drawBottomRowRed(2, 2);
  ASSERT_TRUE(SwapBuffers(bitmap));
  const std::vector<BYTE> shown = {0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0};
  EXPECT_EQ(target.rgbFromTop, shown);
  // Deleted while its context is current: the context is released but not destroyed, so it still
  // has to be deleted on its own.
  EXPECT_TRUE(deleteGLDC(bitmap));
  EXPECT_EQ(wglGetCurrentContext(), nullptr) << "a deleted device context is not drawn into any more";
  EXPECT_TRUE(wglDeleteContext(context));
}

}  // namespace wgl_test
}  // namespace
}  // namespace pal_gl_test
