#include "pal/gl/gl_capabilities.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <mutex>
#include <string_view>

namespace pal {

namespace {

constexpr unsigned kGlVendor = 0x1F00;
constexpr unsigned kGlRenderer = 0x1F01;
constexpr unsigned kGlVersion = 0x1F02;
constexpr unsigned kGlExtensions = 0x1F03;
constexpr unsigned kGlNumExtensions = 0x821D;

using GetStringFn = const unsigned char* (*)(unsigned);
using GetStringiFn = const unsigned char* (*)(unsigned, unsigned);
using GetIntegervFn = void (*)(unsigned, int*);

struct GlFacts {
  bool ready = false;
  std::string version;
  std::string renderer;
  bool multisample = false;
};

std::mutex factsMutex;
GlFacts facts;
std::atomic<bool> basicOpenGL{false};

std::string textOf(const unsigned char* text) {
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool hasExtension(GetStringFn getString, GetStringiFn getStringi, GetIntegervFn getIntegerv, std::string_view name) {
  if (getStringi != nullptr && getIntegerv != nullptr) {
    int count = 0;
    getIntegerv(kGlNumExtensions, &count);
    for (int i = 0; i < count; ++i)
      if (textOf(getStringi(kGlExtensions, static_cast<unsigned>(i))) == name) return true;
  }
  const std::string all = textOf(getString(kGlExtensions));
  for (size_t at = all.find(name); at != std::string::npos; at = all.find(name, at + 1)) {
    const size_t end = at + name.size();
    if ((at == 0 || all[at - 1] == ' ') && (end == all.size() || all[end] == ' ')) return true;
  }
  return false;
}

// Keeps the driver modules the display loaded ("/dri/" in their path) for
// the rest of the run: the 3D view needs them again, and a driver unloaded
// at eglTerminate leaves behind the buffers its threads made.
int pinDriverModule(struct dl_phdr_info* info, size_t, void*) {
  const char* path = info->dlpi_name;
  if (path != nullptr && std::string_view(path).find("/dri/") != std::string_view::npos)
    (void)dlopen(path, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}

// Makes a surfaceless context current, reads the facts and tears it down.
bool readFacts(GlFacts* out) {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) return false;
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return false;
  EGLint major = 0;
  EGLint minor = 0;
  if (eglInitialize(display, &major, &minor) != EGL_TRUE) return false;
  dl_iterate_phdr(&pinDriverModule, nullptr);
  bool ok = false;
  if (eglBindAPI(EGL_OPENGL_API) == EGL_TRUE) {
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    eglChooseConfig(display, attributes, &config, 1, &found);
    EGLContext context = eglCreateContext(display, found > 0 ? config : nullptr, EGL_NO_CONTEXT, nullptr);
    if (context != EGL_NO_CONTEXT) {
      if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_TRUE) {
        auto getString = reinterpret_cast<GetStringFn>(eglGetProcAddress("glGetString"));
        auto getStringi = reinterpret_cast<GetStringiFn>(eglGetProcAddress("glGetStringi"));
        auto getIntegerv = reinterpret_cast<GetIntegervFn>(eglGetProcAddress("glGetIntegerv"));
        if (getString != nullptr) {
          out->version = textOf(getString(kGlVersion));
          out->renderer = textOf(getString(kGlRenderer));
          if (out->renderer.empty()) out->renderer = textOf(getString(kGlVendor));
          out->multisample = hasExtension(getString, getStringi, getIntegerv, "GL_ARB_multisample");
          ok = !out->version.empty();
        }
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      }
      eglDestroyContext(display, context);
    }
  }
  eglTerminate(display);
  return ok;
}

int versionOf(const std::string& text) {
  if (text.size() < 3 || text[0] < '0' || text[0] > '9' || text[2] < '0' || text[2] > '9') return 0;
  return 10 * (text[0] - '0') + (text[2] - '0');
}

}  // namespace

bool initOpenGLFP() {
  std::lock_guard<std::mutex> lock(factsMutex);
  if (facts.ready) return true;
  GlFacts read;
  if (!readFacts(&read)) return false;
  read.ready = true;
  facts = read;
  return true;
}

int getGLVersion() {
  if (basicOpenGL) return 11;
  std::lock_guard<std::mutex> lock(factsMutex);
  return versionOf(facts.version);
}

int getMaxTexture() { return getGLVersion() <= 11 || basicOpenGL ? 1024 : 4096; }

bool getMultisampleSupport() {
  std::lock_guard<std::mutex> lock(factsMutex);
  return facts.ready && facts.multisample && !basicOpenGL;
}

bool getFBOSupport() {
  std::lock_guard<std::mutex> lock(factsMutex);
  return facts.ready && versionOf(facts.version) >= 30 && !basicOpenGL;
}

bool getVBOSupport() {
  std::lock_guard<std::mutex> lock(factsMutex);
  return facts.ready && versionOf(facts.version) >= 21 && !basicOpenGL;
}

void setBasicOpenGL() { basicOpenGL = true; }
bool isBasicOpenGL() { return basicOpenGL; }

std::string glVersionText() {
  std::lock_guard<std::mutex> lock(factsMutex);
  return facts.version;
}

std::string glRendererText() {
  std::lock_guard<std::mutex> lock(factsMutex);
  return facts.renderer;
}

}  // namespace pal
