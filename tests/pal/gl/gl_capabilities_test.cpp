// The start-up probe: what the machine's OpenGL offers, and basic OpenGL.
// The probe's answers are process-wide, so the cases that need a process
// where nothing has been probed yet run in a fresh one of their own.
#include "pal/gl/gl_capabilities.h"

#include <unistd.h>

#include "gl_fixture.h"
#include "pal/gl/gl_status.h"

namespace pal_gl_test {
namespace {
namespace gl_capabilities_test {

using namespace pal;

// Runs the checks in a new process; its exit code is the number of checks
// that failed (0 expected).
#define EXPECT_IN_FRESH_PROCESS(checks)                                              \
  do {                                                                               \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                  \
    EXPECT_EXIT({ _exit(checks); }, ::testing::ExitedWithCode(0), "");               \
  } while (0)

int probeFreeAnswers() {
  int failed = 0;
  failed += getGLVersion() != 0;  // no context: no version text, nothing kept
  failed += getMaxTexture() != 1024;
  failed += getFBOSupport() || getPBufferSupport() || getVBOSupport() || getMultisampleSupport();
  failed += !glVersionText().empty();
  return failed;
}

int basicOpenGLAnswers() {
  int failed = 0;
  setBasicOpenGL();
  failed += getGLVersion() != 11;  // before any context exists
  failed += !initOpenGLFP();
  failed += !isBasicOpenGL();
  failed += getGLVersion() != 11;
  failed += getMaxTexture() != 1024;
  failed += getFBOSupport() || getPBufferSupport() || getVBOSupport() || getMultisampleSupport();
  HDC dc = createHiddenGLDC(4, 4);
  int format = 0;
  failed += !setWindowPixelFormat(dc, &format);
  HGLRC context = wglCreateContext(dc);
  failed += !setContext(dc, context);
  PBuffer pbuffer;
  bool outOfMemory = true;
  failed += makePBuffer(dc, context, &pbuffer, 4, 4, &outOfMemory);
  failed += lastGLStatusReport().status != GL_STATUS_INVALID_VALUE || outOfMemory;
  return failed;
}

// Mesa's software rasterizer filters anisotropically without a bound on
// the texels a pixel takes before 25.1: there the renderer keeps to 1.
TEST(GlCapabilities, AnisotropyIsBoundedWhereTheDriversFilterIsNot) {
  const struct {
    const char* version;
    const char* renderer;
    float bound;
  } cases[] = {
      {"4.5 (Compatibility Profile) Mesa 22.3.6", "llvmpipe (LLVM 15.0.6, 256 bits)", 1.0f},
      {"4.5 (Compatibility Profile) Mesa 24.2.8", "llvmpipe (LLVM 19.1.0, 256 bits)", 1.0f},
      {"4.5 (Compatibility Profile) Mesa 25.1.0", "llvmpipe (LLVM 19.1.0, 256 bits)", 8.0f},
      {"4.5 (Compatibility Profile) Mesa 26.0.1", "llvmpipe (LLVM 20.1.0, 256 bits)", 8.0f},
      {"4.6 Mesa 23.0.4", "AMD Radeon RX 6600 (radeonsi, navi23)", 8.0f},
      {"2.1", "llvmpipe", 1.0f},
      {"", "", 8.0f},
  };
  for (const auto& c : cases)
    EXPECT_EQ(boundedAnisotropy(c.version, c.renderer), c.bound) << c.version << c.renderer;
}

TEST(GlCapabilities, NothingIsKnownBeforeTheProbe) { EXPECT_IN_FRESH_PROCESS(probeFreeAnswers()); }

TEST(GlCapabilities, BasicOpenGLKeepsToVersionOneOne) {
  if (!wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  EXPECT_IN_FRESH_PROCESS(basicOpenGLAnswers());
}

TEST(GlCapabilities, TheProbeReadsTheDriverOnce) {
  if (!wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  ASSERT_TRUE(initOpenGLFP());
  const std::string text = glVersionText();
  ASSERT_GE(text.size(), 3u);
  const int version = 10 * (text[0] - '0') + (text[2] - '0');
  EXPECT_EQ(getGLVersion(), version) << "kept from the probe, with no context current now";
  EXPECT_EQ(wglGetCurrentContext(), nullptr) << "the probe's context is gone";
  EXPECT_EQ(getMaxTexture(), version <= 11 ? 1024 : 4096);
  EXPECT_EQ(getFBOSupport(), version >= 30);
  EXPECT_EQ(getVBOSupport(), version >= 21);
  EXPECT_TRUE(getPBufferSupport());
  EXPECT_FALSE(glRendererText().empty());
  EXPECT_TRUE(initOpenGLFP());
  EXPECT_EQ(glVersionText(), text);
}

int probeKeepsTheCallersContext() {
  int failed = 0;
  HDC dc = createHiddenGLDC(2, 2);
  int format = 0;
  failed += !setWindowPixelFormat(dc, &format);
  HGLRC context = wglCreateContext(dc);
  failed += !setContext(dc, context);
  failed += !initOpenGLFP();
  failed += wglGetCurrentContext() != context || wglGetCurrentDC() != dc;
  return failed;
}

TEST(GlCapabilities, TheCallersContextIsCurrentAgainAfterTheProbe) {
  if (!wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
  EXPECT_IN_FRESH_PROCESS(probeKeepsTheCallersContext());
}

}  // namespace gl_capabilities_test
}  // namespace
}  // namespace pal_gl_test
