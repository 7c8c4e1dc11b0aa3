// Off-screen buffers, tiles and the finished picture of the render state.
#include "render/offscreen/off_screen.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/context/workspace.h"
#include "engine/images/image_release.h"
#include "fold/model/scene3d.h"
#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_drawing.h"
#include "pal/gl/gl_state.h"
#include "pal/gl/wgl.h"
#include "render/state/render_state.h"
#include "render/textures/textures.h"

namespace render {

namespace {

std::int32_t halfSide(std::int32_t side) { return side / 2; }

// Makes, binds and tests a framebuffer of the size; deleted on failure.
bool tryFramebuffer(RenderState& state, TileSize size) {
  // testBitmapRender detaches the framebuffer when it finishes, so success leaves it created but
  // unbound, and drawing needs another bind.
  if (createGLFramebuffer(state, size.width, size.height) && bindGLFramebuffer(state, size.width, size.height) &&
      testBitmapRender(state))
    return true;
  deleteGLFramebuffer(state);
  return false;
}

// No separate bind is needed, because testBitmapRender binds the pbuffer itself.
bool tryPbuffer(RenderState& state, TileSize size) {
  if (createGLPbuffer(state, size.width, size.height) && testBitmapRender(state)) return true;
  deleteGLPbuffer(state);
  return false;
}

bool pixelIs(const std::uint8_t* pixel, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return pixel[0] == r && pixel[1] == g && pixel[2] == b;
}

// Draws the quad in the colour and reads the middle pixel.
bool quadReadsBack(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  pal::renderTestQuad(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), r / 255.0f, g / 255.0f,
                      b / 255.0f);
  std::uint8_t pixel[3] = {0, 0, 0};
  pal::setPackAlignment1();
  // getPixels reports failure with a non-zero value.
  if (pal::getPixels(pixel, width / 2, height / 2, 1, 1) != 0) return false;
  return pixelIs(pixel, r, g, b);
}

}  // namespace

// Zero means the size is refused. Both sides are checked before multiplying; 10 by 4 pixels need
// 120 bytes, with no padding between rows.
std::size_t pictureBufferBytes(std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) return 0;
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3u;
}

TileSize framebufferTileSize(std::int32_t width, std::int32_t height, bool outOfMemory, std::int32_t maxTexture) {
  // Each side is limited on its own, so proportions may change: 5000 by 300 with a texture limit
  // of 4096 gives 4096 by 300.
  auto side = [&](std::int32_t s) {
    if (outOfMemory && s > kOutOfMemoryFramebufferSide) return kOutOfMemoryFramebufferSide;
    return std::min(s, maxTexture);
  };
  return {side(width), side(height)};
}

TileSize pbufferTileSize(std::int32_t width, std::int32_t height, bool outOfMemoryOrRetry, std::int32_t windowWidth,
                         std::int32_t windowHeight) {
  // Without the memory cap, a side is limited by the matching side of the hidden window.
  auto side = [&](std::int32_t s, std::int32_t window) {
    if (outOfMemoryOrRetry && s > kOutOfMemoryPbufferSide) return kOutOfMemoryPbufferSide;
    return std::min(s, window);
  };
  return {side(width, windowWidth), side(height, windowHeight)};
}

// Tries a framebuffer, then a pbuffer, then the hidden window, and returns the tile size that the
// chosen target offers. The tile may be smaller than the picture, which then has to be drawn in
// several tiles. An empty size means no target is available.
TileSize initOffScreenRendering(RenderState& state, const fold::Scene3D& scene, std::int32_t width,
                                std::int32_t height, int fallback) {
  if (width <= 0 || height <= 0) return {};
  const bool outOfMemory = scene.renderOutOfMemory != 0;
  TileSize tile;
  // Any non-zero fallback skips framebuffers; the value 1 also applies the smaller side limit to
  // pbuffers below.
  if (pal::getFBOSupport() && fallback == 0 && state.textureFailed == 0) {
    TileSize size = framebufferTileSize(width, height, outOfMemory, pal::getMaxTexture());
    if (!tryFramebuffer(state, size)) {
      // One retry at half of each side, so 4096 by 300 becomes 2048 by 150. A side of 1 becomes 0,
      // which createGLFramebuffer refuses.
      size = {halfSide(size.width), halfSide(size.height)};
      (void)tryFramebuffer(state, size);
    }
    // A failed try deletes its record, so the pointer itself tells whether either attempt worked.
    if (state.framebuffer) tile = {state.framebuffer->width, state.framebuffer->height};
  }
  if (!state.framebuffer && pal::getPBufferSupport() && state.invisibleDC) {
    TileSize size = pbufferTileSize(width, height, outOfMemory || fallback == 1, state.invisibleWidth,
                                    state.invisibleHeight);
    if (!tryPbuffer(state, size)) {
      size = {halfSide(size.width), halfSide(size.height)};
      (void)tryPbuffer(state, size);
    }
    if (state.pbuffer) tile = {state.pbuffer->width, state.pbuffer->height};
  }
  // The hidden device context of the call stands in for the hidden window.
  if (!state.framebuffer && !state.pbuffer && (state.invisibleWindow || state.invisibleDC))
    tile = {state.invisibleWidth, state.invisibleHeight};
  if (tile.width <= 0 || tile.height <= 0) return {};
  return tile;
}

int createGLFramebuffer(RenderState& state, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 || !pal::getFBOSupport()) return 0;
  // The previous framebuffer goes first, so the state holds at most one and a failure below leaves
  // none.
  deleteGLFramebuffer(state);
  auto* record = new (std::nothrow) FramebufferRecord;
  if (!record) return 0;
  record->width = width;
  record->height = height;
  bool outOfMemory = false;
  record->framebuffer = pal::makeFBORB(&record->colourBuffer, &record->depthBuffer, static_cast<std::uint32_t>(width),
                                       static_cast<std::uint32_t>(height), &outOfMemory);
  // A framebuffer that was made but reported short of memory also counts as failed, and its
  // buffers are released.
  if (record->framebuffer == 0 || outOfMemory) {
    pal::freeFBO(record->framebuffer, record->colourBuffer, record->depthBuffer);
    pal::clearFBO();
    delete record;
    return 0;
  }
  // makeFBORB leaves it bound; the record starts detached.
  pal::clearFBO();
  state.framebuffer = record;
  return 1;
}

int bindGLFramebuffer(RenderState& state, std::int32_t width, std::int32_t height) {
  FramebufferRecord* record = state.framebuffer;
  // A larger existing framebuffer is reused. If either side is too small, it is replaced by one of
  // exactly the requested size.
  if (!record || width > record->width || height > record->height) {
    if (!createGLFramebuffer(state, width, height)) return 0;
    record = state.framebuffer;
  }
  // The flag avoids binding twice, so it has to follow each bind and detach made through these
  // functions.
  if (!record->bound) {
    pal::setFBO(record->framebuffer);
    record->bound = 1;
  }
  return 1;
}

void detachGLFramebuffer(RenderState& state) {
  if (state.framebuffer && state.framebuffer->bound) {
    pal::clearFBO();
    state.framebuffer->bound = 0;
  }
}

void deleteGLFramebuffer(RenderState& state) {
  if (!state.framebuffer) return;
  // Detached first, so that the framebuffer is not bound when it is freed.
  detachGLFramebuffer(state);
  pal::freeFBO(state.framebuffer->framebuffer, state.framebuffer->colourBuffer, state.framebuffer->depthBuffer);
  delete state.framebuffer;
  state.framebuffer = nullptr;
}

int createGLPbuffer(RenderState& state, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 || !pal::getPBufferSupport()) return 0;
  deleteGLPbuffer(state);
  auto* record = new (std::nothrow) PbufferRecord;
  if (!record) return 0;
  bool outOfMemory = false;
  if (!pal::makePBuffer(state.invisibleDC, state.glContext, &record->buffer, static_cast<std::uint32_t>(width),
                        static_cast<std::uint32_t>(height), &outOfMemory)) {
    delete record;
    return 0;
  }
  record->width = width;
  record->height = height;
  // The record enters the state only once its buffer exists; before that a failure just deletes
  // the record.
  state.pbuffer = record;
  return 1;
}

bool bindGLPbuffer(RenderState& state) {
  if (!state.pbuffer) return false;
  // The context is switched only if the flag is clear. If switching fails, the flag stays clear
  // and the result is false.
  if (!state.pbuffer->bound && pal::setPBufferContext(&state.pbuffer->buffer)) state.pbuffer->bound = 1;
  return state.pbuffer->bound != 0;
}

void detachGLPbuffer(RenderState& state) {
  // Only the flag is cleared and no context is switched; the next bindGLPbuffer then sets the
  // pbuffer's context again.
  if (state.pbuffer) state.pbuffer->bound = 0;
}

void deleteGLPbuffer(RenderState& state) {
  if (!state.pbuffer) return;
  detachGLPbuffer(state);
  pal::freePBuffer(&state.pbuffer->buffer);
  delete state.pbuffer;
  state.pbuffer = nullptr;
}

// Tests the framebuffer if there is one, otherwise the pbuffer, and returns 1 when both colours
// read back. Whichever was bound is detached after drawing, whether the test passes or not.
int testBitmapRender(RenderState& state) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (state.framebuffer) {
    width = state.framebuffer->width;
    height = state.framebuffer->height;
    if (!bindGLFramebuffer(state, width, height)) return 0;
  } else if (state.pbuffer) {
    width = state.pbuffer->width;
    height = state.pbuffer->height;
    if (!bindGLPbuffer(state)) return 0;
  } else {
    return 0;
  }
  // Two colours are needed because a target that returns a constant could match one. From white to
  // magenta the green value must change from 255 to 0.
  const bool ok = quadReadsBack(width, height, 255, 255, 255) && quadReadsBack(width, height, 255, 0, 255);
  if (state.framebuffer)
    detachGLFramebuffer(state);
  else
    detachGLPbuffer(state);
  return ok ? 1 : 0;
}

// A given buffer must hold width * height * 3 bytes and stays the caller's even on failure. With
// null a new one is made, which the caller releases with delete[].
std::uint8_t* getBackBufferBits(std::uint8_t* into, std::int32_t width, std::int32_t height) {
  const std::size_t bytes = pictureBufferBytes(width, height);
  if (bytes == 0) return nullptr;
  std::uint8_t* buffer = into ? into : new (std::nothrow) std::uint8_t[bytes];
  if (!buffer) return nullptr;
  pal::setPackAlignment1();
  if (pal::getPixels(buffer, 0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)) != 0) {
    if (!into) delete[] buffer;
    return nullptr;
  }
  return buffer;
}

// Copies one rendered tile into the picture, turning the bottom-up rows of OpenGL into top-down
// ones. Column and row count whole tiles from the bottom left, while the actual sizes may be
// smaller at the right and top edges.
void readRenderedTile(RenderState& state, std::uint8_t** picture, std::int32_t width, std::int32_t height,
                      TileSize tile, std::int32_t actualWidth, std::int32_t actualHeight, std::int32_t column,
                      std::int32_t row) {
  if (!*picture) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3u;
  bool read = false;
  if (tile.width == width && tile.height == height) {
    read = getBackBufferBits(*picture, width, height) != nullptr;
    if (read) {
      std::uint8_t* pixels = *picture;
      // Swaps rows from the outside in; with an odd height the middle row stays, so 5 rows need 2
      // swaps.
      for (std::int32_t i = 0; i < height / 2; ++i)
        std::swap_ranges(pixels + rowBytes * i, pixels + rowBytes * (i + 1),
                         pixels + rowBytes * static_cast<std::size_t>(height - 1 - i));
    }
  } else if (std::uint8_t* bits = getBackBufferBits(nullptr, actualWidth, actualHeight)) {
    read = true;
    const std::size_t tileRow = static_cast<std::size_t>(actualWidth) * 3u;
    for (std::int32_t k = 0; k < actualHeight; ++k) {
      const std::int64_t target = static_cast<std::int64_t>(height) - 1 - std::int64_t{tile.height} * row - k;
      if (target < 0) break;
      // The column offset uses the full tile width but the copy uses the actual one, so a narrower
      // last column stays within its line.
      std::memcpy(*picture + rowBytes * static_cast<std::size_t>(target) +
                      static_cast<std::size_t>(tile.width) * static_cast<std::size_t>(column) * 3u,
                  bits + tileRow * static_cast<std::size_t>(k), tileRow);
    }
    delete[] bits;
  }
  // The picture pointer becomes null, so calls for the remaining tiles return at once. Both
  // off-screen buffers are dropped as well.
  if (!read) {
    delete[] *picture;
    *picture = nullptr;
    deleteGLPbuffer(state);
    deleteGLFramebuffer(state);
  }
}

engine::ImageItem* finishTiledRender(const std::uint8_t* pixels, std::int32_t width, std::int32_t height) {
  if (!pixels || pictureBufferBytes(width, height) == 0) return nullptr;
  return engine::wrapRgbPixels(width, height, pixels);
}

bool destroyInvisibleWindow(RenderState& state) {
  // Either handle alone is enough to count as present; false means there was nothing to release.
  if (!state.invisibleDC && !state.invisibleWindow) return false;
  if (state.invisibleDC) (void)pal::deleteGLDC(state.invisibleDC);
  state.invisibleDC = nullptr;
  state.invisibleWindow = nullptr;
  return true;
}

int freeBackgroundPixels(RenderState& state) {
  delete[] state.backgroundPixels;
  state.backgroundPixels = nullptr;
  // The image pointer is only cleared here; the pixel array is what gets freed.
  state.backgroundImage = nullptr;
  return 0;
}

}  // namespace render
