#pragma once
// Textures made from raster images for the solid models and cartons of the
// 3D view: the 24-bit pixels of an image at any size (nearest pixel), a
// texture of an image with the retry that halves the picture until the
// driver takes it, and the faded back texture of a see-through print.
//
// The scene's render-out-of-memory flag is the memory of these makers (a
// null scene has none, as for pictures outside any scene): once
// a texture or buffer could not be made, unforced requests make nothing,
// so a scene that exhausted the graphics memory is drawn without further
// textures instead of failing on every redraw.
//
// Texture sizes follow the scene's texture quality (texture_sizes.h):
// powers of two within the quality's and the driver's limits.
//
// Every operation runs with the render context current. Callers own the
// Texture records made here (freeTexture, render/textures/textures.h).
#include <cstdint>
#include <vector>

#include "render/textures/texture_sizes.h"

namespace engine {
struct ImageItem;
struct ViewImageRequest;
struct ViewImageRequest;
}  // namespace engine

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

struct Texture;

// The image's pixels resampled to width x height by nearest pixel as
// 24-bit RGB, rows from the top, padded to a multiple of 4 bytes when asked.
// Empty for a null image, a size that is not positive or pixels that cannot
// be read (render status 2), or when memory runs out (status 1).
std::vector<std::uint8_t> getImageDataAs24Bit(const engine::ImageItem* image, std::int32_t width,
                                              std::int32_t height, bool padded);

// A texture of tightly packed 24-bit pixels: null for bad input, while the
// scene's out-of-memory flag is set (unless forced), or when the driver
// refuses (its running out of memory sets the flag).
Texture* makeGLtexture1(fold::Scene3D* scene, const std::uint8_t* pixels, std::int32_t height,
                        std::int32_t width, bool force);
// A texture of the whole 24-bit image (other colour models through a 24-bit
// copy, freed afterwards) at its own size; null for no image, while the
// flag is set, or when the upload fails.
Texture* makeGLtexture2(fold::Scene3D* scene, const engine::ImageItem* image);
// A texture of the image at the texture size its pixel size gives for the
// draw target (sizeClass; getImageItemData): 0 the quality's default pixel
// size, kOwnPixelCount the picture's own pixel count, any other negative
// value the decoded pixels as they are. Null at once while the flag is set
// and force is off, and for no image. With force, an upload the driver
// refuses for memory halves the larger side (the width on a tie) and tries
// again, forced, until it succeeds or the side to halve is 1 pixel.
Texture* makeTexture(fold::Scene3D* scene, const engine::ImageItem* image, int sizeClass, float pixelSize,
                     bool force);
// A texture of the whole image faded towards white: every byte becomes
// (int)(byte x f + (1 - f) x 255) with f = percent / 100. Null while the
// scene's flag is set or when memory runs out (the flag is then set).
Texture* makeBackTexture(fold::Scene3D* scene, const engine::ImageItem* image, float percent);

// A texture of tightly packed 8-bit alpha values; the rules of makeGLtexture1.
Texture* makeGLalphaTexture(fold::Scene3D* scene, const std::uint8_t* alpha, std::int32_t height,
                            std::int32_t width, bool force);

// The ground shadow of the scene: rows x columns coverage bytes (0 no
// shadow) and the alpha texture made of them (the caller's to free).
struct ShadowImage {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  std::vector<std::uint8_t> coverage;
  Texture* texture = nullptr;
};
// Stores in the shadow the alpha texture of its inverted coverage (255 -
// value); forced while the scene's flag is set, so that the shadow is tried
// even after a texture-memory failure. Null stored when it cannot be made.
void makeShadowTexture(fold::Scene3D* scene, ShadowImage* shadow);

// A new 64 x 64 24-bit picture of one 0x00BBGGRR colour (bytes red, green,
// blue), resolution 100; null when memory is short.
engine::ImageItem* makeColorImage(std::uint32_t colour);

// A section rendered by the engine's plotting into a new 24-bit picture
// the texture makers can read: the engine fills the pixel rows of its
// pictures without marking them decoded, so a picture whose buffer holds
// every row is marked so here. Null when nothing was drawn or the buffer is
// short.
engine::ImageItem* renderSectionPicture(const engine::ViewImageRequest& request);

}  // namespace render
