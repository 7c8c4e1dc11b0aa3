/*
 * Probes OpenGL first, then answers its version and fills whichever outputs the caller passed; a
 * version of 11 or less gives no multisampling.
 */
#include "frontend/display_caps.h"

#include "pal/gl/gl_capabilities.h"

namespace engine {

int32_t engineDisplayCaps(int32_t* maxTexture, int32_t* maxSamples) {
  pal::initOpenGLFP();
  const int32_t version = pal::getGLVersion();
  if (maxTexture != nullptr) *maxTexture = pal::getMaxTexture();
  if (maxSamples != nullptr) *maxSamples = version > 11 && !pal::isBasicOpenGL() ? 8 : 0;
  return version;
}

void engineSetBasicOpenGL() { pal::setBasicOpenGL(); }

}  // namespace engine
