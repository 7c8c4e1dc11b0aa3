/*
 * Turns vertex, index and pixel arrays into OpenGL buffer objects, interleaved float arrays and
 * textures. The vertex functions wrap either input form in a VertexInput, and both layouts are
 * filled through writeVertex, differing only in the slots they hand it. Failures go to
 * reportGLStatus and come back as 0 or an empty vector, with the out-of-memory flag set where the
 * caller gave one. The buffer and texture calls need a current context, and the caller frees the
 * names it gets. For drawing, setTexture comes before setTextureFilter, which acts on the bound
 * texture.
 */
#include "pal/gl/gl_buffers.h"

#define GLEW_NO_GLU
#include <GL/glew.h>

#include <algorithm>
#include <new>

#include "pal/gl/gl_capabilities.h"

namespace pal {

namespace {

// Clears the flag up front, so a true left from an earlier call can't be taken for this one's
// result. The answer is never null, which lets callers write through it untested.
bool* flagOrScratch(bool* flag, bool* scratch) {
  bool* target = flag != nullptr ? flag : scratch;
  *target = false;
  return target;
}

// (x, y, z) of the engine's axes as the renderer's (x, z, -y).
void swapAxes(const float* in, float* out) {
  // For example (1, 2, 3) becomes (1, 3, -2). This is a rotation, so triangle winding is kept. The
  // arrays must not be the same one: out[1] would overwrite in[1] before the last line reads it.
  out[0] = in[0];
  out[1] = in[2];
  out[2] = -in[1];
}

// With flip, an engine normal of (0, 0, 1) ends as (0, -1, 0) instead of (0, 1, 0). Positions are
// never flipped.
void swapNormal(const float* in, bool flip, float* out) {
  swapAxes(in, out);
  if (!flip) return;
  out[0] = -out[0];
  out[1] = -out[1];
  out[2] = -out[2];
}

// Where one vertex goes: the position, normal and texture-coordinate
// floats of its block layout or interleaved layout.
struct VertexSlots {
  float* position;
  float* normal;
  float* texture;  // null without texture coordinates
};

// The vertex input in either form.
struct VertexInput {
  // When set, this wins and the separate arrays are ignored.
  const PackedVertex* packed = nullptr;
  const float* positions = nullptr;
  const float* normals = nullptr;
  const float* textureCoordinates = nullptr;
  // Applies to the separate arrays only; packed normals are written as they stand.
  bool flip = false;
  // Packed vertices carry their own texture coordinates, so they suffice either way. Separate
  // arrays need positions and normals always, and coordinates only when they will be written.
  bool present(bool withTexture) const {
    return packed != nullptr || (positions != nullptr && normals != nullptr &&
                                 (!withTexture || textureCoordinates != nullptr));
  }
};

void writeVertex(const VertexInput& in, std::uint32_t i, const VertexSlots& out) {
  if (in.packed != nullptr) {
    const PackedVertex& v = in.packed[i];
    // Copied without swapAxes: packed vertices are taken to be in the renderer's axes already,
    // while the separate arrays below are in the engine's.
    const float position[3] = {v.x, v.y, v.z};
    const float normal[3] = {v.nx, v.ny, v.nz};
    std::copy(position, position + 3, out.position);
    std::copy(normal, normal + 3, out.normal);
    if (out.texture != nullptr) {
      out.texture[0] = v.s;
      out.texture[1] = v.t;
    }
    return;
  }
  // Widening i before multiplying keeps 3 * i from wrapping at 32 bits for very large counts.
  swapAxes(in.positions + 3 * static_cast<size_t>(i), out.position);
  swapNormal(in.normals + 3 * static_cast<size_t>(i), in.flip, out.normal);
  if (out.texture != nullptr) {
    out.texture[0] = in.textureCoordinates[2 * static_cast<size_t>(i)];
    out.texture[1] = in.textureCoordinates[2 * static_cast<size_t>(i) + 1];
  }
}

// The floats of a buffer object's blocks, or an empty vector when the
// allocation failed.
std::vector<float> blockData(const VertexInput& in, std::uint32_t count, bool withTexture) {
  // Blocks follow each other: all positions, then all normals, then all texture coordinates. Four
  // vertices with texture make 32 floats, with normals from index 12 and coordinates from 24.
  // Drawing code has to derive its offsets from the same vertex count.
  const size_t n = count;
  std::vector<float> data;
  try {
    data.resize((withTexture ? 8 : 6) * n);
  } catch (const std::bad_alloc&) {
    return {};
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const size_t k = i;
    writeVertex(in, i, VertexSlots{&data[3 * k], &data[3 * n + 3 * k], withTexture ? &data[6 * n + 2 * k] : nullptr});
  }
  return data;
}

// Uploads the bytes into a new buffer of the target; 0 after a failure.
GLName uploadBuffer(GLenum target, const void* data, size_t bytes, bool* outOfMemory, const char* operation) {
  GLuint name = 0;
  glGenBuffers(1, &name);
  glBindBuffer(target, name);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  const GLStatus status = getGLStatus();
  // A name of 0 counts as a failure even when OpenGL reports no error, and is then reported as
  // unknown.
  if (status != 0 || name == 0) {
    if (status == GL_STATUS_OUT_OF_MEMORY && outOfMemory != nullptr) *outOfMemory = true;
    reportGLStatus(status != 0 ? status : GL_STATUS_UNKNOWN, GLPlace{__FILE__, operation, __LINE__});
    glBindBuffer(target, 0);
    if (name != 0) glDeleteBuffers(1, &name);
    return 0;
  }
  // Left bound, an array buffer would make later client-memory vertex pointers be read as offsets
  // into it.
  glBindBuffer(target, 0);
  return name;
}

// Builds the whole block array in memory and uploads it in one call; the vector can go afterwards
// because glBufferData copies. A hundred vertices with texture take 100 * 8 * 4 = 3200 bytes.
GLName makeVertexBuffer(const VertexInput& in, std::uint32_t count, bool withTexture, bool* outOfMemory,
                        const char* operation) {
  bool scratch = false;
  bool* oom = flagOrScratch(outOfMemory, &scratch);
  if (count == 0 || !in.present(withTexture) || !getVBOSupport()) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, GLPlace{__FILE__, operation, __LINE__});
    return 0;
  }
  const std::vector<float> data = blockData(in, count, withTexture);
  // A count of 0 was refused above, so empty data can only mean that the allocation failed.
  if (data.empty()) {
    *oom = true;
    reportGLStatus(GL_STATUS_OUT_OF_MEMORY, GLPlace{__FILE__, operation, __LINE__});
    return 0;
  }
  return uploadBuffer(GL_ARRAY_BUFFER, data.data(), data.size() * sizeof(float), oom, operation);
}

std::vector<float> makeInterleaved(const VertexInput& in, std::uint32_t count, bool withTexture, bool* outOfMemory,
                                   const char* operation) {
  bool scratch = false;
  bool* oom = flagOrScratch(outOfMemory, &scratch);
  // No buffer object support is asked for: the result is plain memory, usable where
  // makeVertexBuffer would refuse.
  if (count == 0 || !in.present(withTexture)) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, GLPlace{__FILE__, operation, __LINE__});
    return {};
  }
  const size_t stride = withTexture ? 8 : 6;
  std::vector<float> array;
  try {
    array.resize(stride * count);
  } catch (const std::bad_alloc&) {
    *oom = true;
    reportGLStatus(GL_STATUS_OUT_OF_MEMORY, GLPlace{__FILE__, operation, __LINE__});
    return {};
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    float* v = &array[stride * static_cast<size_t>(i)];
    // The position comes last here, the reverse of the block layout, which matches OpenGL's
    // GL_T2F_N3F_V3F and GL_N3F_V3F formats. With texture, vertex 2 has its coordinates at float
    // 16, its normal at 18 and its position at 21.
    writeVertex(in, i, withTexture ? VertexSlots{v + 5, v + 2, v} : VertexSlots{v + 3, v, nullptr});
  }
  return array;
}

void freeBuffer(GLenum target, GLName buffer, const char* operation) {
  if (buffer == 0 || !getVBOSupport()) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, GLPlace{__FILE__, operation, __LINE__});
    return;
  }
  // Gives the buffer an empty store before unbinding and deleting it. Whatever was bound to this
  // target before is unbound too, and the caller's copy of the name must not be used again.
  glBindBuffer(target, buffer);
  glBufferData(target, 0, nullptr, GL_STATIC_DRAW);
  glBindBuffer(target, 0);
  glDeleteBuffers(1, &buffer);
}

// Texture upload of a level with the internal format; the OpenGL status
// after it.
GLStatus uploadTexture(GLint internalFormat, GLenum format, const std::uint8_t* pixels, std::uint32_t width,
                       std::uint32_t height, GLint level = 0) {
  glTexImage2D(GL_TEXTURE_2D, level, internalFormat, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
               format, GL_UNSIGNED_BYTE, pixels);
  return getGLStatus();
}

// The smaller levels of the bound RGB texture down to 1 x 1, each pixel the
// rounded mean of the 2 x 2 above it (a side of 1 stays 1). Made here rather
// than by the driver, which takes many times as long in software. When
// memory runs short the levels made so far are the texture's.
void uploadSmallerLevels(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> levels[2];
  const std::uint8_t* above = pixels;
  GLint level = 0;
  while (width > 1 || height > 1) {
    // Halves each side, rounding down but never below 1: 5 x 3 gives 2 x 1, then 1 x 1, ending at
    // level 2.
    const std::uint32_t w = std::max(1u, width / 2), h = std::max(1u, height / 2);
    // The two vectors take turns, so the level being read is never the one being resized.
    std::vector<std::uint8_t>& below = levels[level % 2];
    try {
      below.resize(std::size_t{w} * h * 3);
    } catch (const std::bad_alloc&) {
      break;
    }
    for (std::uint32_t y = 0; y < h; ++y) {
      // The clamp matters when the side is 1: both rows are then row 0 and it counts twice. On an
      // odd side the last row or column goes unused.
      const std::uint8_t* row0 = above + std::size_t{std::min(2 * y, height - 1)} * width * 3;
      const std::uint8_t* row1 = above + std::size_t{std::min(2 * y + 1, height - 1)} * width * 3;
      std::uint8_t* out = below.data() + std::size_t{y} * w * 3;
      for (std::uint32_t x = 0; x < w; ++x) {
        const std::size_t x0 = std::size_t{std::min(2 * x, width - 1)} * 3;
        const std::size_t x1 = std::size_t{std::min(2 * x + 1, width - 1)} * 3;
        // Adding 2 before dividing by 4 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11.
        // Four times 255 still gives 255, so the byte can't overflow.
        for (std::size_t c = 0; c < 3; ++c)
          out[x * 3 + c] =
              static_cast<std::uint8_t>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
      }
    }
    // Stopping before the increment leaves `level` at the last level that was uploaded.
    if (uploadTexture(GL_RGB8, GL_RGB, below.data(), w, h, level + 1) != 0) break;
    ++level;
    above = below.data();
    width = w;
    height = h;
  }
  // Without this cap a chain that stopped early would be incomplete, and OpenGL doesn't texture
  // from an incomplete chain under a mipmap filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

// The steps both texture makers share; rgb chooses the RGB uploads.
GLName makeTexture(const std::uint8_t* pixels, std::uint32_t height, std::uint32_t width, bool rgb, bool* outOfMemory,
                   const char* operation) {
  // Height comes before width here and in the public makers, but after it in uploadTexture.
  bool scratch = false;
  bool* oom = flagOrScratch(outOfMemory, &scratch);
  // The upper bound is the largest signed 32-bit value; beyond it the cast to GLsizei would turn
  // negative.
  if (pixels == nullptr || height == 0 || width == 0 || height > 0x7FFFFFFF || width > 0x7FFFFFFF) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, GLPlace{__FILE__, operation, __LINE__});
    return 0;
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  if (name == 0) {
    reportGLStatus(getGLStatus(), GLPlace{__FILE__, operation, __LINE__});
    return 0;
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, name);
  // Rows are packed tightly. Under the default alignment of 4, a row of five RGB pixels, 15 bytes,
  // would be read as 16 and the image would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLStatus status = GL_STATUS_INVALID_ENUM;
  if (!rgb) status = uploadTexture(GL_ALPHA, GL_ALPHA, pixels, width, height);
  // Eight bits a channel: the software rasterizer samples these directly,
  // where a compressed store is decoded at every fetch.
  if (rgb) status = uploadTexture(GL_RGB8, GL_RGB, pixels, width, height);
  // Runs only once the full-size level is in place, and its own failure doesn't fail the texture,
  // which then just has fewer levels.
  if (rgb && status == 0) uploadSmallerLevels(pixels, width, height);
  if (status != 0) {
    if (status == GL_STATUS_OUT_OF_MEMORY) *oom = true;
    reportGLStatus(status, GLPlace{__FILE__, operation, __LINE__});
    freeTexture(name);
    name = 0;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return name;
}

}  // namespace

// --- buffer objects ---

GLName makeVBO(const PackedVertex* vertices, std::uint32_t count, bool* outOfMemory) {
  // Six floats a vertex: the packed texture coordinates are dropped. makeVBOTextCoord keeps them.
  VertexInput in;
  in.packed = vertices;
  return makeVertexBuffer(in, count, false, outOfMemory, "makeVBO");
}

GLName makeVBO(const float* positions, const float* normals, std::uint32_t count, bool flip, bool* outOfMemory) {
  // flip turns the normals only; makeIBO's `reverse` is what turns the triangles to match.
  VertexInput in{nullptr, positions, normals, nullptr, flip};
  return makeVertexBuffer(in, count, false, outOfMemory, "makeVBO");
}

GLName makeVBOTextCoord(const PackedVertex* vertices, std::uint32_t count, bool* outOfMemory) {
  VertexInput in;
  in.packed = vertices;
  return makeVertexBuffer(in, count, true, outOfMemory, "makeVBOTextCoord");
}

GLName makeVBOTextCoord(const float* positions, const float* normals, const float* textureCoordinates,
                        std::uint32_t count, bool flip, bool* outOfMemory) {
  VertexInput in{nullptr, positions, normals, textureCoordinates, flip};
  return makeVertexBuffer(in, count, true, outOfMemory, "makeVBOTextCoord");
}

GLName makeIBO(const std::uint16_t* indices, std::uint32_t indexCount) {
  if (indices == nullptr || indexCount == 0 || !getVBOSupport()) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("makeIBO"));
    return 0;
  }
  // With no flag passed, running out of memory shows up only as a report and a 0 result.
  return uploadBuffer(GL_ELEMENT_ARRAY_BUFFER, indices, indexCount * sizeof(std::uint16_t), nullptr, "makeIBO");
}

GLName makeIBO(const TriangleRecord* triangles, std::uint32_t triangleCount, bool reverse) {
  if (triangles == nullptr || triangleCount == 0 || !getVBOSupport()) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("makeIBO"));
    return 0;
  }
  std::vector<std::uint16_t> indices;
  try {
    indices.resize(3 * static_cast<size_t>(triangleCount));
  } catch (const std::bad_alloc&) {
    reportGLStatus(GL_STATUS_OUT_OF_MEMORY, PAL_GL_PLACE("makeIBO"));
    return 0;
  }
  for (std::uint32_t t = 0; t < triangleCount; ++t) {
    for (int k = 0; k < 3; ++k) {
      // Reversing turns the winding: triangle (4, 5, 6) is written as 6, 5, 4.
      const std::uint32_t vertex = triangles[t].vertices[reverse ? 2 - k : k];
      // One vertex out of range refuses the whole buffer, before anything is uploaded. Cast to 16
      // bits it would wrap, 65536 becoming 0, and draw the wrong vertex.
      if (vertex > kMaxIndexedVertex) {
        reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("makeIBO"));
        return 0;
      }
      indices[3 * static_cast<size_t>(t) + static_cast<size_t>(k)] = static_cast<std::uint16_t>(vertex);
    }
  }
  return uploadBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.data(), indices.size() * sizeof(std::uint16_t), nullptr,
                      "makeIBO");
}

void freeVBO(GLName buffer) { freeBuffer(GL_ARRAY_BUFFER, buffer, "freeVBO"); }

void freeIBO(GLName buffer) { freeBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer, "freeIBO"); }

// --- interleaved arrays ---

std::vector<float> makeInterleavedArray(const PackedVertex* vertices, std::uint32_t count, bool* outOfMemory) {
  VertexInput in;
  in.packed = vertices;
  return makeInterleaved(in, count, false, outOfMemory, "makeInterleavedArray");
}

std::vector<float> makeInterleavedArray(const float* positions, const float* normals, std::uint32_t count, bool flip,
                                        bool* outOfMemory) {
  VertexInput in{nullptr, positions, normals, nullptr, flip};
  return makeInterleaved(in, count, false, outOfMemory, "makeInterleavedArray");
}

std::vector<float> makeInterleavedArrayTextCoord(const PackedVertex* vertices, std::uint32_t count,
                                                 bool* outOfMemory) {
  VertexInput in;
  in.packed = vertices;
  return makeInterleaved(in, count, true, outOfMemory, "makeInterleavedArrayTextCoord");
}

std::vector<float> makeInterleavedArrayTextCoord(const float* positions, const float* normals,
                                                 const float* textureCoordinates, std::uint32_t count, bool flip,
                                                 bool* outOfMemory) {
  VertexInput in{nullptr, positions, normals, textureCoordinates, flip};
  return makeInterleaved(in, count, true, outOfMemory, "makeInterleavedArrayTextCoord");
}

// --- textures ---

GLName makeRGBTexture(const std::uint8_t* pixels, std::uint32_t height, std::uint32_t width, bool* outOfMemory) {
  return makeTexture(pixels, height, width, true, outOfMemory, "makeRGBTexture");
}

GLName makeAlphaTexture(const std::uint8_t* pixels, std::uint32_t height, std::uint32_t width, bool* outOfMemory) {
  return makeTexture(pixels, height, width, false, outOfMemory, "makeAlphaTexture");
}

// Leaves texturing enabled and the texture bound for the drawing that follows.
GLStatus setTexture(GLName texture) {
  if (texture == 0) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("setTexture"));
    return GL_STATUS_INVALID_VALUE;
  }
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  GLStatus status = getGLStatus();
  if (status == 0) {
    // Modulate multiplies the texture with the fragment's own colour, so lighting still shows.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    status = getGLStatus();
  }
  reportGLStatus(status, PAL_GL_PLACE("setTexture"));
  return status;
}

// Sets parameters of whichever texture is bound. With a driver limit of 8, an anisotropy of 16
// becomes 8 and 0.5 becomes 1. A filterMode of 1 means nearest; any other value means linear.
void setTextureFilter(int filterMode, float anisotropy) {
  // Not a number counts as the lowest.
  const float clamped = anisotropy >= 1.0f ? std::min(anisotropy, driverAnisotropyLimit()) : 1.0f;
  if (GLEW_EXT_texture_filter_anisotropic) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, clamped);
  const GLint filter = filterMode == 1 ? GL_NEAREST : GL_LINEAR;
  // A texture with smaller levels blends between them where it is drawn
  // smaller: smooth as the anisotropic filter, and as fast as plain.
  GLint smaller = 0;
  // A level that was never uploaded has width 0. Alpha textures have only the full-size level, so
  // they keep the plain linear filter.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &smaller);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  filter == GL_LINEAR && smaller > 0 ? GL_LINEAR_MIPMAP_LINEAR : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void freeTexture(GLName texture) {
  if (texture == 0) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("freeTexture"));
    return;
  }
  // The image is replaced by an empty one before the name is deleted. Deleting a bound texture
  // resets the binding to 0, so no separate unbind is needed.
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  glDeleteTextures(1, &texture);
}

}  // namespace pal
