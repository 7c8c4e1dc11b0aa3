#pragma once
// Inside the OpenGL layer only: the one EGL display of the process and the
// pixel formats made from its configurations (see pal/gl/wgl.h for their
// numbering). The display is opened at the first ask, on Mesa's surfaceless
// platform, and kept for the run: the driver modules it loaded stay loaded,
// since a driver unloaded at eglTerminate leaves behind the buffers its
// threads made.
#include <EGL/egl.h>

#include <vector>

#include "pal/win_types.h"

namespace pal::gl_detail {

struct PixelFormat {
  EGLConfig config = nullptr;
  DWORD flags = 0;  // PFD_* flags
  int red = 0;
  int green = 0;
  int blue = 0;
  int alpha = 0;
  int depth = 0;
  int stencil = 0;
  int sampleBuffers = 0;
  int samples = 0;
  bool pbuffer = false;  // usable for pbuffers
  int colorBits() const { return red + green + blue; }
};

// EGL_NO_DISPLAY when there is none.
EGLDisplay eglDisplay();
// Index 0 holds format 1.
const std::vector<PixelFormat>& pixelFormats();
// Format n (from 1), or null.
const PixelFormat* pixelFormat(int format);

}  // namespace pal::gl_detail
