// The capability probe reports what this machine's OpenGL offers; each test
// runs in a process of its own, so the process-wide switches start clear.
#include "pal/gl/gl_capabilities.h"

#include <gtest/gtest.h>

namespace pal {
namespace {

TEST(GlCapabilities, NothingIsKnownBeforeTheProbe) {
  EXPECT_EQ(getGLVersion(), 0);
  EXPECT_EQ(getMaxTexture(), 1024);
  EXPECT_FALSE(getMultisampleSupport());
  EXPECT_FALSE(getFBOSupport());
  EXPECT_EQ(glVersionText(), "");
}

TEST(GlCapabilities, TheProbeReadsTheDriversVersionOnce) {
  if (!initOpenGLFP()) GTEST_SKIP() << "no OpenGL driver reachable through EGL";
  const std::string text = glVersionText();
  ASSERT_GE(text.size(), 3u);
  const int version = 10 * (text[0] - '0') + (text[2] - '0');
  EXPECT_EQ(getGLVersion(), version);
  EXPECT_EQ(getMaxTexture(), version <= 11 ? 1024 : 4096);
  EXPECT_EQ(getFBOSupport(), version >= 30);
  EXPECT_FALSE(glRendererText().empty());
  EXPECT_TRUE(initOpenGLFP());  // at once the second time
  EXPECT_EQ(glVersionText(), text);
}

TEST(GlCapabilities, BasicOpenGLKeepsToVersionOneOne) {
  initOpenGLFP();
  setBasicOpenGL();
  EXPECT_TRUE(isBasicOpenGL());
  EXPECT_EQ(getGLVersion(), 11);
  EXPECT_EQ(getMaxTexture(), 1024);
  EXPECT_FALSE(getMultisampleSupport());
  EXPECT_FALSE(getFBOSupport());
  EXPECT_FALSE(getVBOSupport());
}

}  // namespace
}  // namespace pal
