#pragma once
// Pictures drawn off screen: the framebuffer object or pbuffer of the one
// render state, the choice of the tile size a picture is drawn in, the
// render test that proves a buffer really draws, the reading of each drawn
// tile into the picture buffer (top row first) and the making of the
// finished 24-bit picture; the tear-down of the hidden window of bitmap
// rendering and the release of the render context.
//
// Order: initOffScreenRendering chooses and makes a buffer; the caller draws
// tile by tile (column by column), reads each with readRenderedTile and ends
// with finishTiledRender; the framebuffer and pbuffer records are deleted
// when the picture is done or a read fails.
//
// Ownership: the records belong to the render state (new, deleted here);
// picture buffers are new[] blocks of the caller, freed here only when a
// read fails (the slot is then emptied). The images made here belong to the
// caller.
#include <cstddef>
#include <cstdint>

#include "pal/gl/gl_contexts.h"

namespace engine {
struct EngineContext;
struct ImageItem;
}  // namespace engine

namespace fold {
struct Scene3D;
}

namespace render {

struct RenderState;

// The largest side of a picture drawn off screen, in pixels.
inline constexpr std::int32_t kMaxPictureSide = 16384;
// Buffer sides while the scene is out of memory.
inline constexpr std::int32_t kOutOfMemoryFramebufferSide = 1024;
inline constexpr std::int32_t kOutOfMemoryPbufferSide = 512;

struct FramebufferRecord {
  pal::GLName framebuffer = 0;
  pal::GLName colourBuffer = 0;
  pal::GLName depthBuffer = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bound = 0;
};

struct PbufferRecord {
  pal::PBuffer buffer;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bound = 0;
};

struct TileSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The bytes of a packed RGB picture of width x height; 0 for a side that is
// not positive or above kMaxPictureSide. Computed without overflow.
std::size_t pictureBufferBytes(std::int32_t width, std::int32_t height);

// The first framebuffer tile asked for a picture: min(side, largest
// texture), or 1024 while the scene is out of memory and the side is
// larger.
TileSize framebufferTileSize(std::int32_t width, std::int32_t height, bool outOfMemory, std::int32_t maxTexture);
// The first pbuffer tile: 512 while out of memory (or on the retry) and
// the side is larger, else min(side, the hidden window's side).
TileSize pbufferTileSize(std::int32_t width, std::int32_t height, bool outOfMemoryOrRetry, std::int32_t windowWidth,
                         std::int32_t windowHeight);

// Chooses the off-screen buffer of a width x height picture: a framebuffer
// object (not on the retry, nor once a texture failed), else a pbuffer,
// else the hidden window's back buffer; each buffer is tried at its size
// and once at half size, and kept only when it passes the render test.
// (0, 0) when nothing is usable.
[[nodiscard]] TileSize initOffScreenRendering(RenderState& state, const fold::Scene3D& scene, std::int32_t width,
                                              std::int32_t height, int fallback);

[[nodiscard]] int createGLFramebuffer(RenderState& state, std::int32_t width, std::int32_t height);
// Makes the framebuffer anew when there is none or it is smaller than asked,
// then binds it. 1, or 0 when it cannot be made.
[[nodiscard]] int bindGLFramebuffer(RenderState& state, std::int32_t width, std::int32_t height);
void detachGLFramebuffer(RenderState& state);
void deleteGLFramebuffer(RenderState& state);

[[nodiscard]] int createGLPbuffer(RenderState& state, std::int32_t width, std::int32_t height);
bool bindGLPbuffer(RenderState& state);
void detachGLPbuffer(RenderState& state);
void deleteGLPbuffer(RenderState& state);

// Draws a white, then a magenta quad into the framebuffer (else the
// pbuffer) and reads its middle pixel after each: 1 only when both read
// back exactly. The buffer is detached afterwards.
[[nodiscard]] int testBitmapRender(RenderState& state);

// The lower-left width x height RGB pixels of the current draw buffer
// (bottom row first, packed) into into (when given), else into a new[]
// block; null on failure.
std::uint8_t* getBackBufferBits(std::uint8_t* into, std::int32_t width, std::int32_t height);

// Copies the tile just drawn (column, row; actualWidth x actualHeight of a
// tileWidth x tileHeight grid) into the picture (width x height, top row
// first). When the pixels cannot be read the picture is freed, *picture
// emptied and both off-screen buffers deleted.
void readRenderedTile(RenderState& state, std::uint8_t** picture, std::int32_t width, std::int32_t height,
                      TileSize tile, std::int32_t actualWidth, std::int32_t actualHeight, std::int32_t column,
                      std::int32_t row);

// The finished picture as a 24-bit image (row 0 at the top); null when it
// cannot be made. The pixels stay the caller's.
engine::ImageItem* finishTiledRender(const std::uint8_t* pixels, std::int32_t width, std::int32_t height);

// Releases the hidden window of bitmap rendering, clearing both fields;
// false when there was none.
bool destroyInvisibleWindow(RenderState& state);

// Frees backgroundPixels and forgets the image they came from; 0.
int freeBackgroundPixels(RenderState& state);

}  // namespace render
