#pragma once
// The OpenGL tests' fixture: a hidden device context of a small size with a
// window pixel format and a context current on it, after the start-up
// probe. Tests skip only where the machine has no EGL display.
#include <gtest/gtest.h>

#define GLEW_NO_GLU
#include <GL/glew.h>

#include <cstdint>
#include <vector>

#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_contexts.h"
#include "pal/gl/wgl.h"

namespace pal_gl_test {

class GLTest : public ::testing::Test {
 protected:
  static constexpr pal::LONG kWidth = 4;
  static constexpr pal::LONG kHeight = 3;

  void SetUp() override {
    if (!pal::wglPbuffersAvailable()) GTEST_SKIP() << "no EGL display on this machine";
    ASSERT_TRUE(pal::initOpenGLFP());
    dc_ = pal::createHiddenGLDC(kWidth, kHeight);
    ASSERT_NE(dc_, nullptr);
    int format = 0;
    ASSERT_TRUE(pal::setWindowPixelFormat(dc_, &format));
    context_ = pal::wglCreateContext(dc_);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(pal::setContext(dc_, context_));
  }

  void TearDown() override {
    (void)pal::setContext(nullptr, nullptr);
    if (context_ != nullptr) (void)pal::wglDeleteContext(context_);
    if (dc_ != nullptr) (void)pal::deleteGLDC(dc_);
  }

  // The RGB bytes of the current read buffer, rows bottom-up, packed.
  static std::vector<std::uint8_t> readRGB(int width, int height) {
    std::vector<std::uint8_t> bytes(static_cast<size_t>(width * height * 3));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    return bytes;
  }

  static std::vector<std::uint8_t> solid(int pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < pixels; ++i) bytes.insert(bytes.end(), {r, g, b});
    return bytes;
  }

  pal::HDC dc_ = nullptr;
  pal::HGLRC context_ = nullptr;
};

}  // namespace pal_gl_test
