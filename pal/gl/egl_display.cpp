#include "pal/gl/egl_display.h"

#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <string_view>
#include <tuple>

#include "pal/gl/wgl.h"

namespace pal::gl_detail {

namespace {

struct DisplayState {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::vector<PixelFormat> formats;
};

// Keeps the driver modules the display loaded ("/dri/" in their path) for
// the rest of the run.
int pinDriverModule(struct dl_phdr_info* info, size_t, void*) {
  const char* path = info->dlpi_name;
  if (path != nullptr && std::string_view(path).find("/dri/") != std::string_view::npos)
    (void)dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

EGLDisplay openDisplay() {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return EGL_NO_DISPLAY;
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
  EGLint major = 0;
  EGLint minor = 0;
  if (eglInitialize(display, &major, &minor) != EGL_TRUE) return EGL_NO_DISPLAY;
  dl_iterate_phdr(&pinDriverModule, nullptr);
  return display;
}

EGLint attributeOf(EGLDisplay display, EGLConfig config, EGLint attribute) {
  EGLint value = 0;
  eglGetConfigAttrib(display, config, attribute, &value);
  return value;
}

// A configuration OpenGL can draw into a pbuffer of, with 8 bits of red,
// green and blue, no or 8 bits of alpha and no sample buffers; false for any
// other. Multisampled surfaces are left out: the software driver keeps the
// sample buffers of each one that was drawn into after it is destroyed
// (about a megabyte a surface, and a window makes a new surface at every
// resize).
bool readConfig(EGLDisplay display, EGLConfig config, PixelFormat* out) {
  if ((attributeOf(display, config, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) == 0) return false;
  if ((attributeOf(display, config, EGL_SURFACE_TYPE) & EGL_PBUFFER_BIT) == 0) return false;
  if (attributeOf(display, config, EGL_COLOR_BUFFER_TYPE) != EGL_RGB_BUFFER) return false;
  out->config = config;
  out->red = attributeOf(display, config, EGL_RED_SIZE);
  out->green = attributeOf(display, config, EGL_GREEN_SIZE);
  out->blue = attributeOf(display, config, EGL_BLUE_SIZE);
  out->alpha = attributeOf(display, config, EGL_ALPHA_SIZE);
  out->depth = attributeOf(display, config, EGL_DEPTH_SIZE);
  out->stencil = attributeOf(display, config, EGL_STENCIL_SIZE);
  out->sampleBuffers = attributeOf(display, config, EGL_SAMPLE_BUFFERS);
  out->samples = attributeOf(display, config, EGL_SAMPLES);
  return out->red == 8 && out->green == 8 && out->blue == 8 && (out->alpha == 0 || out->alpha == 8) &&
         out->sampleBuffers == 0;
}

auto orderKey(const PixelFormat& f) { return std::make_tuple(f.samples, f.alpha, f.depth, f.stencil); }

std::vector<PixelFormat> makeFormats(EGLDisplay display) {
  EGLint count = 0;
  if (eglGetConfigs(display, nullptr, 0, &count) != EGL_TRUE || count <= 0) return {};
  std::vector<EGLConfig> configs(static_cast<size_t>(count));
  eglGetConfigs(display, configs.data(), count, &count);
  std::vector<PixelFormat> usable;
  for (EGLint i = 0; i < count; ++i) {
    PixelFormat format;
    if (readConfig(display, configs[static_cast<size_t>(i)], &format)) usable.push_back(format);
  }
  std::stable_sort(usable.begin(), usable.end(),
                   [](const PixelFormat& a, const PixelFormat& b) { return orderKey(a) < orderKey(b); });
  std::vector<PixelFormat> formats;
  for (PixelFormat format : usable) {
    format.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.pbuffer = true;
    formats.push_back(format);
  }
  for (PixelFormat format : usable) {
    format.flags = PFD_DRAW_TO_BITMAP | PFD_SUPPORT_GDI | PFD_SUPPORT_OPENGL;
    format.pbuffer = false;
    formats.push_back(format);
  }
  return formats;
}

DisplayState& state() {
  static DisplayState* opened = [] {
    auto* s = new DisplayState;  // kept for the run, with the display
    s->display = openDisplay();
    if (s->display != EGL_NO_DISPLAY) s->formats = makeFormats(s->display);
    return s;
  }();
  return *opened;
}

}  // namespace

EGLDisplay eglDisplay() { return state().display; }

const std::vector<PixelFormat>& pixelFormats() { return state().formats; }

const PixelFormat* pixelFormat(int format) {
  const std::vector<PixelFormat>& formats = pixelFormats();
  if (format < 1 || static_cast<size_t>(format) > formats.size()) return nullptr;
  return &formats[static_cast<size_t>(format) - 1];
}

}  // namespace pal::gl_detail
