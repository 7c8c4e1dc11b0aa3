#pragma once
// What the 3D view may ask of the machine's OpenGL: the version, the largest
// texture side and the largest multisample count, probed once per run
// (pal/gl). The 3D view decides its render settings from them.
#include <cstdint>

namespace engine {

// Starts the OpenGL probe when needed; writes the largest texture side (1024
// or 4096) and the largest sample count (8 when the version is above 11 and
// basic OpenGL is off, else 0). Answers the version (10 x major + minor, 0
// when no driver could be reached).
int32_t engineDisplayCaps(int32_t* maxTexture, int32_t* maxSamples);
// Turns the renderer's basic OpenGL mode on for the rest of the process
// (textures up to 1024, no multisampling, optional features off).
void engineSetBasicOpenGL();

}  // namespace engine
