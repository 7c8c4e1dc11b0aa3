/*
 * Issues immediate draws on the current context and reads pixels back into memory. The public
 * calls check their arguments and pass the work to shared helpers, one pair for arrays in client
 * memory, others for filled quads and pictures. What they share is OpenGL's own state, so order
 * matters: arrays are described before they are drawn, and the colour is set before the quad that
 * uses it. Many switches are set outright instead of saved, so a caller that depends on one sets
 * it again afterwards.
 */
#include "pal/gl/gl_drawing.h"

#define GLEW_NO_GLU
#include <GL/glew.h>

#include <cstdint>
#include <new>

#include "pal/gl/gl_capabilities.h"

namespace pal {

namespace {

// While a buffer object is bound, OpenGL takes its pointer arguments as byte distances from the
// buffer's start; this gives such a distance the pointer type.
const void* byteOffset(size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }

void depthTestOff() {
  glDisable(GL_DEPTH_TEST);
  clearGLErrors();
}

void depthTestOn() {
  glEnable(GL_DEPTH_TEST);
  clearGLErrors();
}

void texturingOff() {
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void identityModelView() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void drawIndexed(GLenum layout, const float* array, const std::uint16_t* indices, std::uint32_t triangleCount,
                 const char* operation) {
  // Three indices per triangle must fit the signed GLsizei: 3 x 0x2AAAAAAA is 2147483646, and one
  // triangle more would overflow it.
  if (array == nullptr || indices == nullptr || triangleCount == 0 || triangleCount > 0x2AAAAAAA) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, GLPlace{__FILE__, operation, __LINE__});
    return;
  }
  // Strides: normal and position are six floats, 24 bytes; texture coordinates make it eight, 32
  // bytes. glInterleavedArrays also switches the client arrays to match the layout, replacing the
  // caller's choice.
  glInterleavedArrays(layout, layout == GL_N3F_V3F ? 24 : 32, array);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * triangleCount), GL_UNSIGNED_SHORT, indices);
}

void drawArray(GLenum mode, const float* array, std::uint32_t vertexCount, const char* operation) {
  if (array == nullptr || vertexCount == 0 || vertexCount > 0x7FFFFFFF) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, GLPlace{__FILE__, operation, __LINE__});
    return;
  }
  if (mode == GL_TRIANGLES) reportGLStatus(getGLStatus(), GLPlace{__FILE__, operation, __LINE__});
  glInterleavedArrays(GL_N3F_V3F, 24, array);
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertexCount));
  reportGLStatus(getGLStatus(), GLPlace{__FILE__, operation, __LINE__});
}

// clearColorBuffer's steps 3 to 6: the quad in the current colour over
// width x height, with the states it needs.
void coverWithQuad(std::uint32_t width, std::uint32_t height) {
  glDisable(GL_LIGHTING);
  texturingOff();
  glDisable(GL_BLEND);
  depthTestOff();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Top and bottom are swapped, so y runs downwards: for 640 x 480, (0, 0) lands in the viewport's
  // upper left corner and (640, 480) in its lower right. With non-zero sizes the quad therefore
  // fills the whole viewport.
  glOrtho(0, width, height, 0, -1, 1);
  identityModelView();
  // On screen the corners run counter-clockwise (upper left, lower left, lower right, upper
  // right), so under OpenGL's default front face the quad survives face culling.
  glBegin(GL_QUADS);
  glVertex2d(0, 0);
  glVertex2d(0, height);
  glVertex2d(width, height);
  glVertex2d(width, 0);
  glEnd();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  depthTestOn();
}

// drawTexturedRect's strip: texture corner (s, t) for each window corner.
void texturedStrip(const float a[2], const float b[2], bool flip) {
  // Fractions are cut off towards zero. Without flip, A = (10, 20) and B = (110, 70) put texture
  // corner (0, 0) at (10, 20) and (1, 1) at (110, 70); with flip, (0, 1) goes to (10, 20) instead.
  const int ax = static_cast<int>(a[0]);
  const int ay = static_cast<int>(a[1]);
  const int bx = static_cast<int>(b[0]);
  const int by = static_cast<int>(b[1]);
  const float top = flip ? 0.0f : 1.0f;  // t at (A.x, B.y) and (B.x, B.y)
  glBegin(GL_TRIANGLE_STRIP);
  glTexCoord2f(0, top);
  glVertex2i(ax, by);
  glTexCoord2f(0, 1 - top);
  glVertex2i(ax, ay);
  glTexCoord2f(1, top);
  glVertex2i(bx, by);
  glTexCoord2f(1, 1 - top);
  glVertex2i(bx, ay);
  glEnd();
}

}  // namespace

// --- triangles ---

void drawVBO(GLName vertexBuffer, std::uint32_t vertexCount, GLName indexBuffer, std::uint32_t triangleCount,
             bool withTextureCoordinates) {
  if (vertexBuffer == 0 || vertexCount == 0 || indexBuffer == 0 || triangleCount == 0 || triangleCount > 0x2AAAAAAA ||
      !getVBOSupport()) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("drawVBO"));
    return;
  }
  clearGLErrors();
  const size_t n = vertexCount;
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glVertexPointer(3, GL_FLOAT, 0, byteOffset(0));
  // The buffer holds three blocks one after the other: positions (12 bytes a vertex), normals
  // (12), then texture coordinates (8). For 100 vertices the normals start at byte 1200 and the
  // texture coordinates at 2400, so a wrong vertexCount misplaces both.
  glNormalPointer(GL_FLOAT, 0, byteOffset(12 * n));
  if (withTextureCoordinates) {
    glTexCoordPointer(2, GL_FLOAT, 0, byteOffset(24 * n));
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  } else {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(3 * triangleCount), GL_UNSIGNED_SHORT, byteOffset(0));
  (void)getGLStatus();
  // Both bindings must go back to 0: the array draws here pass client-memory pointers, which
  // OpenGL would take for offsets while a buffer is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void drawInterleavedArray(const float* array, const std::uint16_t* indices, std::uint32_t triangleCount) {
  drawIndexed(GL_N3F_V3F, array, indices, triangleCount, "drawInterleavedArray");
}

void drawInterleavedArrayTextCoord(const float* array, const std::uint16_t* indices, std::uint32_t triangleCount) {
  drawIndexed(GL_T2F_N3F_V3F, array, indices, triangleCount, "drawInterleavedArrayTextCoord");
}

void drawTriangles(const float* array, std::uint32_t vertexCount) {
  drawArray(GL_TRIANGLES, array, vertexCount, "drawTriangles");
}

void drawTriangleFan(const float* array, std::uint32_t vertexCount) {
  drawArray(GL_TRIANGLE_FAN, array, vertexCount, "drawTriangleFan");
}

// --- lines and pixels ---

void drawColoredLine(const float from[3], const float to[3], float width, float red, float green, float blue) {
  if (from == nullptr || to == nullptr) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("drawColoredLine"));
    return;
  }
  depthTestOff();
  glDisable(GL_LIGHTING);
  texturingOff();
  // With the identity here the end points are eye coordinates; only the projection matrix still
  // acts on them.
  identityModelView();
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisable(GL_CULL_FACE);
  glDisable(GL_COLOR_MATERIAL);
  glColor4f(red, green, blue, 1.0f);
  glLineWidth(width);
  glBegin(GL_LINES);
  glVertex3d(from[0], from[1], from[2]);
  glVertex3d(to[0], to[1], to[2]);
  glEnd();
  glEnable(GL_CULL_FACE);
}

void drawColoredLines(const float* points, std::uint32_t vertexCount, float red, float green, float blue) {
  if (points == nullptr || vertexCount == 0 || vertexCount > 0x7FFFFFFF) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("drawColoredLines"));
    return;
  }
  depthTestOff();
  glDisable(GL_LIGHTING);
  texturingOff();
  glEnable(GL_COLOR_MATERIAL);
  glColor4f(red, green, blue, 1.0f);
  identityModelView();
  glEnableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glLineWidth(1.0f);
  glVertexPointer(3, GL_FLOAT, 0, points);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertexCount));
}

void drawPixelsRGB(const std::uint8_t* pixels, std::uint32_t width, std::uint32_t height) {
  if (pixels == nullptr || width > 0x7FFFFFFF || height > 0x7FFFFFFF) return;
  glDisable(GL_LIGHTING);
  depthTestOff();
  // OpenGL's default alignment of 4 would step 16 bytes for a row of 5 pixels, while the packed
  // rows here are 15 bytes long.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  texturingOff();
  glDrawPixels(static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGB, GL_UNSIGNED_BYTE, pixels);
}

void drawTexturedRect(GLName texture, int filterMode, float anisotropy, const float cornerA[2], const float cornerB[2],
                      bool flip) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit becomes one window pixel, whatever the viewport: with (0, 0, 800, 600), x = 400 falls
  // in the middle.
  glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(0.375f, 0.375f, 0.375f);  // integer coordinates hit pixel centres
  // These two groups hold the depth-test, lighting and colour-material switches, which glPopAttrib
  // puts back. Face culling is in neither, so it is switched by hand.
  glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_LIGHTING_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  depthTestOff();
  glEnable(GL_COLOR_MATERIAL);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glDisable(GL_BLEND);
  // Tested only after the pushes, so that a refused call also runs through the pops below and the
  // stacks stay balanced.
  if (cornerA == nullptr || cornerB == nullptr) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("drawTexturedRect"));
  } else if (setTexture(texture) == 0) {
    setTextureFilter(filterMode, anisotropy);
    texturedStrip(cornerA, cornerB, flip);
    glEnable(GL_CULL_FACE);
    depthTestOn();
  }
  glPopAttrib();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void clearColorBuffer(float red, float green, float blue, std::uint32_t width, std::uint32_t height, bool offScreen) {
  // A framebuffer object has no back buffer, and selecting GL_BACK while one is bound raises an
  // OpenGL error.
  if (!offScreen) glDrawBuffer(GL_BACK);
  glClearColor(red, green, blue, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glColor4f(red, green, blue, 1.0f);
  (void)getGLStatus();
  coverWithQuad(width, height);
}

void renderTestQuad(std::uint32_t width, std::uint32_t height, float red, float green, float blue) {
  // Viewport and scissor sizes are signed, so larger values are capped; the quad's projection
  // takes doubles and needs no cap.
  const auto w = static_cast<GLsizei>(std::min<std::uint32_t>(width, 0x7FFFFFFF));
  const auto h = static_cast<GLsizei>(std::min<std::uint32_t>(height, 0x7FFFFFFF));
  glViewport(0, 0, w, h);
  glScissor(0, 0, w, h);
  glClear(GL_DEPTH_BUFFER_BIT);
  glColor4f(red, green, blue, 1.0f);
  coverWithQuad(width, height);
  reportGLStatus(getGLStatus(), PAL_GL_PLACE("renderTestQuad"));
  glFinish();
  reportGLStatus(getGLStatus(), PAL_GL_PLACE("renderTestQuad"));
}

// --- reading pixels ---

GLStatus getPixels(std::uint8_t* buffer, int x, int y, std::uint32_t width, std::uint32_t height) {
  if (buffer == nullptr || width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("getPixels"));
    return GL_STATUS_INVALID_VALUE;
  }
  glReadPixels(x, y, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGB, GL_UNSIGNED_BYTE, buffer);
  const GLStatus status = getGLStatus();
  reportGLStatus(status, PAL_GL_PLACE("getPixels"));
  return status;
}

GLStatus getFrontBufferPixels(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) {
  if (buffer == nullptr || width == 0 || height == 0) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("getFrontBufferPixels"));
    return GL_STATUS_INVALID_VALUE;
  }
  // Both settings must precede the read in getPixels, which uses whatever alignment and read
  // buffer are current.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_FRONT);
  return getPixels(buffer, 0, 0, width, height);
}

std::vector<std::uint8_t> getFBOBits(GLName texture, std::uint32_t width, std::uint32_t height, bool* outOfMemory) {
  if (outOfMemory != nullptr) *outOfMemory = false;
  if (texture == 0 || width == 0 || height == 0 || !getFBOSupport()) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("getFBOBits"));
    return {};
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  GLint textureWidth = 0;
  GLint textureHeight = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &textureWidth);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &textureHeight);
  const auto asked = static_cast<std::uint64_t>(width) * height;
  // glGetTexImage takes no size and writes the whole level, so its area is checked first, in 64
  // bits. Asked for 64 x 32 (2048 pixels, 6144 bytes), a 64 x 64 texture is refused. A smaller one
  // passes and leaves the rest of the bytes zero.
  if (static_cast<std::uint64_t>(std::max(textureWidth, 0)) * static_cast<std::uint64_t>(std::max(textureHeight, 0)) >
      asked) {
    reportGLStatus(GL_STATUS_INVALID_VALUE, PAL_GL_PLACE("getFBOBits"));
    return {};
  }
  std::vector<std::uint8_t> bits;
  try {
    bits.resize(3 * asked);
  } catch (const std::bad_alloc&) {
    if (outOfMemory != nullptr) *outOfMemory = true;
    reportGLStatus(GL_STATUS_OUT_OF_MEMORY, PAL_GL_PLACE("getFBOBits"));
    return {};
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, bits.data());
  return bits;
}

}  // namespace pal
