#pragma once
// The bottom of the 3D renderer's capability questions: what the machine's
// OpenGL driver offers. initOpenGLFP loads GLEW's entry points and flags
// once per run on a temporary context in a hidden window, reads the
// driver's version text, renderer and extensions, and destroys the window.
// The answers are process-wide and never change afterwards.
//
// Basic OpenGL (the start-up switch "basicopengl", set before the probe)
// makes the renderer keep to the plain OpenGL 1.1 features: once set it
// stays on for the process.
//
// GLEW is built for the X window system's OpenGL here: on EGL its start-up
// loads the OpenGL entry points and then answers 4 (no display of that
// window system); that answer is accepted once the driver's version text is
// known.
#include <string>

#include "pal/gl/wgl.h"

namespace pal {

// The hidden window of initOpenGLFP, for the length of one call: its device
// context, the temporary context and the window's size; ready once the
// temporary context is current.
struct GlewWindow {
  HDC dc = nullptr;
  HGLRC context = nullptr;
  LONG width = 0;
  LONG height = 0;
  bool ready = false;
};

// Makes the hidden window with a window pixel format and its context made
// current (ready), or as much of it as could be made (not ready).
GlewWindow createGlewWindow();
// Releases what the record holds (the context, not current any more, and
// the device context) and clears it.
void destroyGlewWindow(GlewWindow* window);

// Loads the entry points and the facts once; later calls answer at once.
// True when GLEW is, or already was, ready. A failed start leaves the layer
// uninitialised, and the next call tries again. The context current before
// the call is current again afterwards.
bool initOpenGLFP();

// 10 x major + minor from the first and third characters of the current
// context's version text, kept once read; 11 with basic OpenGL; 0 while no
// version text is known (and nothing is kept).
int getGLVersion();
// The largest texture side and off-screen size the renderer uses: 1024 when
// the version is 11 or less or basic OpenGL is on, else 4096.
int getMaxTexture();
// With basic OpenGL off and initOpenGLFP done: framebuffer objects (OpenGL
// 3.0), pbuffers (pixel formats for them), buffer objects (OpenGL 2.1) and
// multisampling (GL_ARB_multisample). False before initOpenGLFP succeeded.
bool getFBOSupport();
bool getPBufferSupport();
bool getVBOSupport();
bool getMultisampleSupport();

void setBasicOpenGL();
bool isBasicOpenGL();

// The driver's texts as read at start (empty before initOpenGLFP succeeded).
std::string glVersionText();
std::string glRendererText();

// The highest texture anisotropy a driver of these texts filters in a time
// bounded by the pixels drawn: 8, or 1 for Mesa's software rasterizer
// (llvmpipe) before Mesa 25.1, whose anisotropic filter visits every texel
// of a pixel's footprint without limit, so that one thin face seen at a
// grazing angle, or a texture repeated along a long edge, can take seconds
// a frame.
float boundedAnisotropy(const std::string& version, const std::string& renderer);
// The same for the driver in use: its texts as read at start, else those of
// the current context (read once).
float driverAnisotropyLimit();

}  // namespace pal
