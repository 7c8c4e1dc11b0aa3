/*
 * Probes the OpenGL driver once on a throw-away context and answers capability questions from what
 * it kept. initOpenGLFP takes the mutex, builds the hidden window, lets startGlew fill the shared
 * facts, destroys the window, puts the caller's context back and then sets glewReady. The support
 * queries test that atomic flag before they read facts, so they need no lock. Basic OpenGL is
 * tested at query time, so it also hides features that were already found.
 */
#include "pal/gl/gl_capabilities.h"

#define GLEW_NO_GLU
#include <GL/glew.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "pal/gl/gl_contexts.h"
#include "pal/gl/gl_status.h"

namespace pal {

namespace {

// What initOpenGLFP found; written once, under the mutex, before ready.
struct GlFacts {
  std::string version;
  std::string renderer;
  bool vbo = false;
  bool fbo = false;
  bool pbuffer = false;
  bool multisample = false;
};

std::mutex initMutex;
GlFacts facts;
std::atomic<bool> glewReady{false};
std::atomic<bool> basicOpenGL{false};
// 0 stands for not read yet: a text that versionOf cannot parse is not stored, and the next call
// reads again.
std::atomic<int> cachedVersion{0};

// glGetString answers null without a current context, and a std::string must not be built from
// null.
std::string textOf(const GLubyte* text) {
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// "4.6.0" gives 46; a text that starts with a letter, such as "OpenGL ES 3.2", gives 0.
int versionOf(const std::string& text) {
  if (text.size() < 3 || text[0] < '0' || text[0] > '9' || text[2] < '0' || text[2] > '9') return 0;
  return 10 * (text[0] - '0') + (text[2] - '0');
}

// GLEW's start-up on the current context, with the facts read; true when
// its answer is accepted.
bool startGlew() {
  const GLenum code = glewInit();
  facts.version = textOf(glGetString(GL_VERSION));
  facts.renderer = textOf(glGetString(GL_RENDERER));
  if (facts.renderer.empty()) facts.renderer = textOf(glGetString(GL_VENDOR));
  // GLEW's version and extension flags are filled by glewInit, so they are read after it.
  facts.vbo = GLEW_VERSION_2_1 != 0;
  facts.fbo = GLEW_VERSION_3_0 != 0;
  facts.multisample = GLEW_ARB_multisample != 0;
  facts.pbuffer = wglPbuffersAvailable();
  const bool versionKnown = getGLVersion() != 0;  // read while the context is current, and kept
  if (code == GLEW_OK) return true;
  const GLStatus status = code <= GLEW_ERROR_NO_GLX_DISPLAY ? static_cast<GLStatus>(code) : GL_STATUS_UNKNOWN;
  reportGLStatus(status, PAL_GL_PLACE("initOpenGLFP"));
  // Both accepted codes have still been reported above.
  return status == GL_STATUS_GLX_VERSION_11_ONLY || (status == GL_STATUS_NO_GLX_DISPLAY && versionKnown);
}

}  // namespace

GlewWindow createGlewWindow() {
  GlewWindow window;
  window.width = 1;  // nothing is drawn on it: the smallest drawable
  window.height = 1;
  window.dc = createHiddenGLDC(window.width, window.height);
  if (window.dc == nullptr) return window;
  (void)setContext(nullptr, nullptr);
  int format = 0;
  if (!setWindowPixelFormat(window.dc, &format)) {
    (void)setContext(nullptr, nullptr);
    if (!setWindowPixelFormat(window.dc, &format)) return window;
  }
  window.context = wglCreateContext(window.dc);
  // The null test matters: setContext answers true for a null context, which would mark an empty
  // window ready.
  window.ready = window.context != nullptr && setContext(window.dc, window.context);
  return window;
}

void destroyGlewWindow(GlewWindow* window) {
  if (window == nullptr) return;
  if (window->context != nullptr) {
    if (wglGetCurrentContext() == window->context) (void)setContext(nullptr, nullptr);
    (void)freeContext(window->context);
  }
  if (window->dc != nullptr) (void)deleteGLDC(window->dc);
  *window = GlewWindow{};
}

bool initOpenGLFP() {
  if (glewReady) return true;
  std::lock_guard<std::mutex> lock(initMutex);
  // Another thread may have finished the probe while this one waited for the lock.
  if (glewReady) return true;
  // Saved first, because createGlewWindow releases the current context.
  const HGLRC previousContext = wglGetCurrentContext();
  const HDC previousDc = wglGetCurrentDC();
  GlewWindow window = createGlewWindow();
  bool ready = window.ready && startGlew();
  destroyGlewWindow(&window);
  if (previousContext != nullptr) (void)setContext(previousDc, previousContext);
  // Set after the last write to facts; readers that see true see complete facts.
  glewReady = ready;
  return ready;
}

int getGLVersion() {
  if (basicOpenGL) return 11;
  if (const int known = cachedVersion; known != 0) return known;
  const int version = versionOf(textOf(glGetString(GL_VERSION)));
  if (version != 0) cachedVersion = version;
  return version;
}

// An unknown version, 0, also falls under the limit of 11 and gives 1024.
int getMaxTexture() { return getGLVersion() <= 11 || basicOpenGL ? 1024 : 4096; }

bool getFBOSupport() { return glewReady && facts.fbo && !basicOpenGL; }
bool getPBufferSupport() { return glewReady && facts.pbuffer && !basicOpenGL; }
bool getVBOSupport() { return glewReady && facts.vbo && !basicOpenGL; }
bool getMultisampleSupport() { return glewReady && facts.multisample && !basicOpenGL; }

void setBasicOpenGL() { basicOpenGL = true; }
bool isBasicOpenGL() { return basicOpenGL; }

std::string glVersionText() { return glewReady ? facts.version : std::string(); }

std::string glRendererText() { return glewReady ? facts.renderer : std::string(); }

float boundedAnisotropy(const std::string& version, const std::string& renderer) {
  constexpr float kHighest = 8.0f;
  if (renderer.find("llvmpipe") == std::string::npos) return kHighest;
  const size_t mesa = version.find("Mesa ");
  if (mesa == std::string::npos) return 1.0f;
  int major = 0, minor = 0;
  // Skips the five characters of "Mesa " and reads the numbers: "Mesa 25.0.7" gives 25 and 0, so
  // 1; "Mesa 25.1.2" gives 8. An unreadable version counts as old.
  if (std::sscanf(version.c_str() + mesa + 5, "%d.%d", &major, &minor) != 2) return 1.0f;
  return major > 25 || (major == 25 && minor >= 1) ? kHighest : 1.0f;
}

float driverAnisotropyLimit() {
  if (glewReady) return boundedAnisotropy(facts.version, facts.renderer);
  static std::once_flag read;
  static float limit = 8.0f;
  // Tested outside call_once: inside, the single read would be spent on empty texts and 8 kept for
  // good.
  if (glGetString(GL_RENDERER) == nullptr) return limit;  // no current context yet
  std::call_once(read, [] {
    limit = boundedAnisotropy(textOf(glGetString(GL_VERSION)), textOf(glGetString(GL_RENDERER)));
  });
  return limit;
}

}  // namespace pal
