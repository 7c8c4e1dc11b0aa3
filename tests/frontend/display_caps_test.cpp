/*
 * Checks that the texture and sample limits follow the OpenGL version, and that switching to basic
 * OpenGL makes the same call answer 11 with the lower pair.
 */
#include "frontend/display_caps.h"

#include <gtest/gtest.h>

#include "pal/gl/gl_capabilities.h"

namespace engine {
namespace {
namespace display_caps_test {

TEST(DisplayCaps, ReportsWhatTheMachineHas) {
  // No expected limit is -1, so an output left unwritten fails.
  int32_t texture = -1;
  int32_t samples = -1;
  const int32_t version = engineDisplayCaps(&texture, &samples);
  EXPECT_EQ(version, pal::getGLVersion());
  EXPECT_EQ(texture, version > 11 ? 4096 : 1024);
  EXPECT_EQ(samples, version > 11 ? 8 : 0);
  pal::setBasicOpenGL();
  EXPECT_EQ(engineDisplayCaps(&texture, &samples), 11);
  EXPECT_EQ(texture, 1024);
  EXPECT_EQ(samples, 0);
}

}  // namespace display_caps_test
}  // namespace
}  // namespace engine
