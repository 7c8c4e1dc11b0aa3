#pragma once
// The bottom of the 3D renderer's capability questions: what the machine's
// OpenGL driver offers. A temporary OpenGL context is made current once per
// run, without a window, on EGL's surfaceless platform; its version text,
// renderer and extensions are read and kept, and the context is destroyed.
// The answers are process-wide and never change afterwards.
//
// Basic OpenGL (the start-up switch "basicopengl") makes the renderer keep to
// the plain OpenGL 1.1 features: once set it stays on for the process.
#include <string>

namespace pal {

// Loads the OpenGL facts once; later calls answer at once. True when a
// context could be made and its facts read.
bool initOpenGLFP();
// 10 x major + minor from the first and third characters of the version
// text, kept after it was first read; 11 with basic OpenGL; 0 while no
// version text is known.
int getGLVersion();
// The largest texture side and off-screen size the renderer uses: 1024 when
// the version is 11 or less or basic OpenGL is on, else 4096.
int getMaxTexture();
// The driver offers multisampling (GL_ARB_multisample) and basic OpenGL is
// off; false before initOpenGLFP succeeded.
bool getMultisampleSupport();
// Framebuffer objects (OpenGL 3.0) and vertex buffers (OpenGL 2.1), each
// with basic OpenGL off; false before initOpenGLFP succeeded.
bool getFBOSupport();
bool getVBOSupport();

void setBasicOpenGL();
bool isBasicOpenGL();

// The driver's texts as read at start (empty before initOpenGLFP succeeded).
std::string glVersionText();
std::string glRendererText();

}  // namespace pal
