#pragma once
// The renderer's uploads to OpenGL: vertex and index buffer objects,
// interleaved vertex arrays in main memory, and RGB and alpha textures.
// Everything made here belongs to the caller until it goes to the matching
// free call (freeVBO, freeIBO, freeTexture; arrays free themselves). Every
// call needs a current context. Failures report a GLStatus and answer the
// name 0 or an empty array; the out-of-memory flags are cleared on entry
// and set when the driver or an allocation ran out of memory, so that the
// caller can ask for less and try again.
//
// Axes: packed vertices are already in the renderer's axes (y up) and are
// copied unchanged. Separate position and normal arrays are in the
// engine's axes (z up) and are turned into the renderer's: (x, y, z) becomes
// (x, z, -y); with flip on, each normal is then reversed, (-x, -z, y), for
// the back sides of faces. Texture coordinates are copied unchanged.
//
// Buffer objects hold separate blocks for n vertices: positions at byte 0
// (12 n bytes), normals at byte 12 n (12 n bytes) and, with texture
// coordinates, s and t at byte 24 n (8 n bytes). Index buffers hold 16-bit
// indices, three a triangle, so a buffer addresses at most 65,536 vertices:
// a triangle naming a vertex above 65,535 is refused, never wrapped.
// Interleaved arrays use OpenGL's GL_N3F_V3F (normal, position: 6 floats a
// vertex) and GL_T2F_N3F_V3F (s, t, normal, position: 8 floats).
#include <cstdint>
#include <vector>

#include "pal/gl/gl_contexts.h"
#include "pal/gl/gl_status.h"

namespace pal {

// A vertex of the renderer's axes: position, normal, texture coordinates.
struct PackedVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float nx = 0.0f;
  float ny = 0.0f;
  float nz = 0.0f;
  float s = 0.0f;
  float t = 0.0f;
};
static_assert(sizeof(PackedVertex) == 8 * sizeof(float), "a packed vertex is eight floats");

// Three vertex numbers of one triangle.
struct TriangleRecord {
  std::uint32_t vertices[3] = {0, 0, 0};
};

inline constexpr std::uint32_t kMaxIndexedVertex = 65535;

// --- buffer objects (need getVBOSupport; without it 1281 and 0) ---
GLName makeVBO(const PackedVertex* vertices, std::uint32_t count, bool* outOfMemory);
GLName makeVBO(const float* positions, const float* normals, std::uint32_t count, bool flip, bool* outOfMemory);
GLName makeVBOTextCoord(const PackedVertex* vertices, std::uint32_t count, bool* outOfMemory);
GLName makeVBOTextCoord(const float* positions, const float* normals, const float* textureCoordinates,
                        std::uint32_t count, bool flip, bool* outOfMemory);
// Uploads indexCount 16-bit indices as they are.
GLName makeIBO(const std::uint16_t* indices, std::uint32_t indexCount);
// Three indices a triangle, first, second, third, or third, second, first
// with reverse on (the winding of back sides).
GLName makeIBO(const TriangleRecord* triangles, std::uint32_t triangleCount, bool reverse);
// Empty the buffer's store, then delete the name.
void freeVBO(GLName buffer);
void freeIBO(GLName buffer);

// --- interleaved arrays (no buffer objects needed) ---
std::vector<float> makeInterleavedArray(const PackedVertex* vertices, std::uint32_t count, bool* outOfMemory);
std::vector<float> makeInterleavedArray(const float* positions, const float* normals, std::uint32_t count, bool flip,
                                        bool* outOfMemory);
std::vector<float> makeInterleavedArrayTextCoord(const PackedVertex* vertices, std::uint32_t count,
                                                 bool* outOfMemory);
std::vector<float> makeInterleavedArrayTextCoord(const float* positions, const float* normals,
                                                 const float* textureCoordinates, std::uint32_t count, bool flip,
                                                 bool* outOfMemory);

// --- textures: 2D; filters are set when used ---
// Rows of width x 3 bytes (red, green, blue), tightly packed; stored
// uncompressed, eight bits a channel (GL_RGB8), with its smaller levels
// down to 1 x 1, each the rounded 2 x 2 mean of the one above.
GLName makeRGBTexture(const std::uint8_t* pixels, std::uint32_t height, std::uint32_t width, bool* outOfMemory);
// One byte a pixel.
GLName makeAlphaTexture(const std::uint8_t* pixels, std::uint32_t height, std::uint32_t width, bool* outOfMemory);
// Texturing on with the texture bound, modulating the colour.
GLStatus setTexture(GLName texture);
// On the bound texture: the anisotropy clamped to 1 .. the driver's bound
// (driverAnisotropyLimit: 8, or 1 where the driver's anisotropic filter has
// no bound), and nearest filtering for mode 1, linear for any other (made
// smaller: linear between the levels, where the texture has smaller ones).
void setTextureFilter(int filterMode, float anisotropy);
// Shrinks level 0 to an empty image, then deletes the name.
void freeTexture(GLName texture);

}  // namespace pal
