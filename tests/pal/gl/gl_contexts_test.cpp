// The renderer's set-up calls: status codes, pixel formats, contexts,
// pbuffers and framebuffers, with the statuses they report.
#include "pal/gl/gl_contexts.h"

#include "gl_fixture.h"
#include "pal/gl/gl_status.h"

namespace pal_gl_test {
namespace {
namespace gl_contexts_test {

using namespace pal;

TEST(GlStatusText, EachCodeHasItsText) {
  // Where OpenGL has a number for a status, that number is used: 1281 is GL_INVALID_VALUE and
  // 36055 is its missing-attachment status. Numbers in the gaps, and negative ones, must fall
  // through to the unknown text.
  const struct {
    GLStatus status;
    const char* text;
  } cases[] = {
      {0, "Success"},
      {4, "No display to support OpenGL"},
      {1281, "Invalid value"},
      {1285, "Out of memory"},
      {36055, "FBO incomplete missing attachment"},
      {36061, "FBO unsupported"},
      {36062, "Unknown status"},  // no text of its own
      {36068, "Error return from wglCreatePBufferARB"},
      {36073, "Failed to set OSMesa context current"},
      {36074, "Unknown status"},
      {5, "Unknown status"},
      {-1, "Unknown status"},
  };
  for (const auto& c : cases) EXPECT_EQ(glStatusText(c.status), c.text) << c.status;
}

// The thread's last report, forgotten before each step.
GLStatus reportOf(bool (*step)()) {
  clearGLStatusReport();
  // The step is a plain function pointer, so the lambdas passed in cannot capture; they reach the
  // context through wglGetCurrentContext instead of the fixture's fields.
  EXPECT_FALSE(step());
  return lastGLStatusReport().status;
}

using GlContexts = GLTest;

TEST_F(GlContexts, DriverErrorsBecomeStatuses) {
  // 0x7FFF names no capability, so this is a simple way to leave GL_INVALID_ENUM pending.
  glEnable(0x7FFF);
  EXPECT_EQ(getGLStatus(), GL_STATUS_INVALID_ENUM);
  // Reading the error also removes it, so a second read answers success.
  EXPECT_EQ(getGLStatus(), 0);
  glEnable(0x7FFF);
  // Pending errors are thrown away and success is answered; the raw glGetError then confirms that
  // nothing is left.
  EXPECT_EQ(clearGLErrors(), 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // An error left over from earlier drawing fails the next make-current.
  glEnable(0x7FFF);
  EXPECT_FALSE(setContext(dc_, context_));
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_INVALID_ENUM);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // The new framebuffer has nothing attached, which OpenGL reports as a missing attachment.
  EXPECT_EQ(checkFramebufferStatus(), GL_STATUS_FBO_MISSING_ATTACHMENT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
}

TEST_F(GlContexts, MissingArgumentsAreInvalidValues) {
  EXPECT_EQ(reportOf([] { return initWindowContext(nullptr, nullptr, 4, nullptr) != nullptr; }),
            GL_STATUS_INVALID_VALUE);
  EXPECT_EQ(reportOf([] { return initBitmapContext(nullptr, nullptr) != nullptr; }), GL_STATUS_INVALID_VALUE);
  EXPECT_EQ(reportOf([] { return freeContext(nullptr); }), GL_STATUS_INVALID_VALUE);
  // The target context is valid here, so the null source alone has to cause the refusal.
  EXPECT_EQ(reportOf([] { return shareContextData(nullptr, wglGetCurrentContext()); }), GL_STATUS_INVALID_VALUE);
  // Releasing answers true even when nothing is current.
  EXPECT_TRUE(setContext(nullptr, nullptr));
  EXPECT_TRUE(setContext(nullptr, nullptr));
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(GlContexts, WindowContextsStepTheSamplesDownToAPlainFormat) {
  // No format here has sample buffers: every request for samples steps down
  // to one and takes the plain window format.
  const PIXELFORMATDESCRIPTOR window = windowPixelFormatDescriptor();
  // The expected format is worked out on the fixture's device context with the same descriptor, so
  // the test does not depend on how the formats are numbered.
  const int plainFormat = ChoosePixelFormat(dc_, &window);
  HDC dc = createHiddenGLDC(4, 4);
  int format = 0;
  HGLRC context = initWindowContext(dc, nullptr, 8, &format);
  ASSERT_NE(context, nullptr);
  EXPECT_EQ(format, plainFormat);
  EXPECT_EQ(GetPixelFormat(dc), plainFormat);
  EXPECT_NE(wglGetCurrentContext(), context) << "made, not current";
  // Given an existing context, the call makes it current and returns that same handle instead of
  // creating another. A null format pointer is accepted.
  EXPECT_EQ(initWindowContext(dc, context, 0, nullptr), context);
  EXPECT_EQ(wglGetCurrentContext(), context);
  EXPECT_TRUE(freeContext(context));
  // A device context that has a format keeps it.
  const int stencil[] = {WGL_DRAW_TO_WINDOW_ARB, 1, WGL_STENCIL_BITS_ARB, 8, 0};
  int stencilFormat = 0;
  UINT found = 0;
  ASSERT_TRUE(wglChoosePixelFormatARB(dc_, stencil, nullptr, 1, &stencilFormat, &found));
  // Were the two formats equal, the check further down could not tell a kept format from a newly
  // chosen one.
  ASSERT_NE(stencilFormat, plainFormat);
  HDC kept = createHiddenGLDC(4, 4);
  ASSERT_TRUE(SetPixelFormat(kept, stencilFormat, &window));
  // The request for 4 samples is answered with the format already set, and still counts as
  // success.
  ASSERT_TRUE(setInitAAPixelFormat(kept, 4, &format));
  EXPECT_EQ(format, stencilFormat);
  EXPECT_TRUE(deleteGLDC(dc));
  EXPECT_TRUE(deleteGLDC(kept));
}

TEST_F(GlContexts, BitmapContextsNeedABitmap) {
  HDC bitmap = createGLBitmapDC(nullptr, 2, 2);
  HGLRC context = initBitmapContext(bitmap, nullptr);
  ASSERT_NE(context, nullptr);
  EXPECT_TRUE(setContext(bitmap, context));
  // The context is still current here, and freeing it must work all the same.
  EXPECT_TRUE(freeContext(context));
  HDC hidden = createHiddenGLDC(2, 2);
  clearGLStatusReport();
  // A hidden window's device context offers no format for drawing to a bitmap, so the call fails
  // while looking for a format and creates no context.
  EXPECT_EQ(initBitmapContext(hidden, nullptr), nullptr);
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_NO_PIXEL_FORMAT);
  EXPECT_TRUE(deleteGLDC(bitmap));
  EXPECT_TRUE(deleteGLDC(hidden));
}

TEST_F(GlContexts, APbufferSharesTheRenderContextsObjects) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  // glGenTextures only reserves a name. The texture exists from its first bind, and without this
  // line glIsTexture would answer false below even with sharing in place.
  glBindTexture(GL_TEXTURE_2D, texture);
  PBuffer pbuffer;
  bool outOfMemory = true;
  ASSERT_TRUE(makePBuffer(dc_, context_, &pbuffer, 6, 5, &outOfMemory));
  EXPECT_FALSE(outOfMemory);
  EXPECT_EQ(pbuffer.width, 6u);
  EXPECT_EQ(pbuffer.height, 5u);
  EXPECT_EQ(wglGetCurrentContext(), context_) << "the pbuffer's context is not made current";
  ASSERT_TRUE(setPBufferContext(&pbuffer));
  // The pbuffer's context is current now, so it can know this name only if the two contexts share
  // their objects.
  EXPECT_TRUE(glIsTexture(texture));
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  // OpenGL sets the viewport to the surface's size when a context is first made current, so 6 x 5
  // shows that the surface got the size asked for.
  EXPECT_EQ(viewport[2], 6);
  EXPECT_EQ(viewport[3], 5);
  // Called while the pbuffer's own context is current: the context is released first, so nothing
  // is current afterwards, and the three handles are set to null.
  freePBuffer(&pbuffer);
  EXPECT_EQ(pbuffer.pbuffer, nullptr);
  EXPECT_EQ(pbuffer.dc, nullptr);
  EXPECT_EQ(pbuffer.context, nullptr);
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

TEST_F(GlContexts, APbufferWithoutAShareContextIsReleased) {
  PBuffer pbuffer;
  bool outOfMemory = false;
  clearGLStatusReport();
  // With no context to share with, the sharing step fails, and whatever was created before it must
  // be released again, which the null handles show.
  EXPECT_FALSE(makePBuffer(dc_, nullptr, &pbuffer, 4, 4, &outOfMemory));
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_SHARE_LISTS_FAILED);
  EXPECT_EQ(pbuffer.pbuffer, nullptr);
  EXPECT_EQ(pbuffer.dc, nullptr);
  EXPECT_EQ(pbuffer.context, nullptr);
  clearGLStatusReport();
  EXPECT_FALSE(makePBuffer(dc_, context_, &pbuffer, 0, 4, &outOfMemory));
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_INVALID_VALUE);
  // The sizes asked for are recorded even when the call is refused.
  EXPECT_EQ(pbuffer.width, 0u);
  EXPECT_EQ(pbuffer.height, 4u);
}

TEST_F(GlContexts, FramebuffersAreCompleteOrGone) {
  // Both names start at a value other than 0, so the checks prove that a refused call overwrites
  // them with 0.
  GLName colour = 7;
  GLName depth = 7;
  bool outOfMemory = true;
  clearGLStatusReport();
  EXPECT_EQ(makeFBORB(&colour, &depth, 0, 100, &outOfMemory), 0u);
  EXPECT_EQ(lastGLStatusReport().status, GL_STATUS_INVALID_VALUE);
  EXPECT_EQ(colour, 0u);
  EXPECT_EQ(depth, 0u);
  EXPECT_FALSE(outOfMemory);
  // Larger than the driver's renderbuffers: refused, and nothing is kept.
  GLint largest = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &largest);
  // The limit is made unsigned before 1 is added, so the sum cannot overflow a signed integer.
  EXPECT_EQ(makeFBORB(&colour, &depth, static_cast<std::uint32_t>(largest) + 1, 4, &outOfMemory), 0u);
  EXPECT_EQ(colour, 0u);
  EXPECT_EQ(depth, 0u);
  GLint bound = -1;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  // A refusal must also leave no half-made framebuffer bound, or later drawing would go to it.
  EXPECT_EQ(bound, 0);
  const GLName framebuffer = makeFBORB(&colour, &depth, 5, 3, &outOfMemory);
  ASSERT_NE(framebuffer, 0u);
  EXPECT_NE(colour, 0u);
  EXPECT_NE(depth, 0u);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(static_cast<GLName>(bound), framebuffer) << "left bound";
  // The check is made on whichever framebuffer is bound, so it relies on makeFBORB leaving the new
  // one bound.
  EXPECT_EQ(checkFramebufferStatus(), 0);
  clearFBO();
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(bound, 0);
  setFBO(framebuffer);
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  EXPECT_EQ(static_cast<GLName>(bound), framebuffer);
  // The framebuffer does not own its renderbuffers, so all three names are passed and each has to
  // be gone afterwards.
  freeFBO(framebuffer, colour, depth);
  EXPECT_FALSE(glIsFramebuffer(framebuffer));
  EXPECT_FALSE(glIsRenderbuffer(colour));
  EXPECT_FALSE(glIsRenderbuffer(depth));
}

}  // namespace gl_contexts_test
}  // namespace
}  // namespace pal_gl_test
