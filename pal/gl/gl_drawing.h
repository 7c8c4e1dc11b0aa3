#pragma once
// The renderer's draw calls and pixel reads: buffer objects and
// interleaved arrays drawn as triangles, coloured lines, pixel blocks,
// pictures on screen-aligned rectangles, the colour-buffer clear, the
// off-screen test quad, and reads of the colour buffer and of a texture.
// Every call needs a current context; the caller has set up matrices,
// lighting and the client-state arrays (pal/gl/gl_state.h) except where a
// call says otherwise, and each call leaves the state as it says.
// Failures are reported (pal/gl/gl_status.h), never thrown or retried.
//
// Pixel blocks are 24-bit RGB (red, green, blue bytes), width x 3 bytes a
// row, tightly packed, rows from the bottom of the area upwards.
#include <cstdint>
#include <vector>

#include "pal/gl/gl_buffers.h"

namespace pal {

// --- triangles ---
// The buffers of makeVBO / makeIBO, drawn with the vertex count they were
// made with. The vertex and normal arrays must be enabled; the
// texture-coordinate array is enabled or disabled by withTextureCoordinates.
void drawVBO(GLName vertexBuffer, std::uint32_t vertexCount, GLName indexBuffer, std::uint32_t triangleCount,
             bool withTextureCoordinates);
// A GL_N3F_V3F (or GL_T2F_N3F_V3F) array drawn through 16-bit indices.
void drawInterleavedArray(const float* array, const std::uint16_t* indices, std::uint32_t triangleCount);
void drawInterleavedArrayTextCoord(const float* array, const std::uint16_t* indices, std::uint32_t triangleCount);
// A GL_N3F_V3F array drawn as separate triangles or as one fan.
void drawTriangles(const float* array, std::uint32_t vertexCount);
void drawTriangleFan(const float* array, std::uint32_t vertexCount);

// --- lines and pixels ---
// One line of the width in the colour with depth test, lighting, texturing,
// arrays, face culling and colour material off and the identity model-view
// matrix; face culling is on again afterwards, the depth test stays off.
void drawColoredLine(const float from[3], const float to[3], float width, float red, float green, float blue);
// Lines between pairs of points (three floats each) in the colour, width 1,
// with the vertex array on (it stays on) and the depth test off.
void drawColoredLines(const float* points, std::uint32_t vertexCount, float red, float green, float blue);
// The pixel block at the current raster position, lighting, depth test and
// texturing off.
void drawPixelsRGB(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height);
// A texture on a rectangle given in window pixels (corners: x, y) with the
// filter (1 nearest, else linear) and anisotropy; flip turns the picture
// upside down. The matrices and attributes are restored; texture 0 is bound
// at the end.
void drawTexturedRect(GLName texture, int filterMode, float anisotropy, const float cornerA[2], const float cornerB[2],
                      bool flip);
// Clears to the colour and covers width x height with a quad of it (the
// back buffer is selected unless off-screen); the depth test is on after.
void clearColorBuffer(float red, float green, float blue, std::uint32_t width, std::uint32_t height, bool offScreen);
// Viewport and scissor box width x height, depth cleared, one quad in the
// colour over it, then waits for the drawing to finish.
void renderTestQuad(std::uint32_t width, std::uint32_t height, float red, float green, float blue);

// --- reading pixels (0 or the status reported) ---
// width x height pixels at (x, y) of the current read buffer; the caller
// sizes the buffer and sets the pack alignment (setPackAlignment1).
GLStatus getPixels(std::uint8_t* buffer, int x, int y, std::uint32_t width, std::uint32_t height);
// The front buffer from (0, 0) with pack alignment 1; GL_FRONT stays the
// read buffer.
GLStatus getFrontBufferPixels(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height);
// Level 0 of the texture as width x height x 3 bytes; empty on failure. A
// texture larger than width x height is refused (1281), so the read never
// runs past the buffer. The texture stays bound.
std::vector<std::uint8_t> getFBOBits(GLName texture, std::uint32_t width, std::uint32_t height, bool* outOfMemory);

}  // namespace pal
