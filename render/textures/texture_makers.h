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
// This edition uploads an image at its own pixel size (each side halved
// while it exceeds the driver's largest texture); the texture sizes that
// the scene's texture quality would choose are not made.
//
// Every operation runs with the render context current. Callers own the
// Texture records made here (freeTexture, render/textures/textures.h).
#include <cstdint>
#include <vector>

namespace engine {
struct ImageItem;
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
// A texture of the image: null while the flag is set and retry is off, and
// for no image. With retry, a failure halves the larger side (the width on
// a tie) and tries again, forced, until it succeeds or a side is 1 pixel.
// The mode and scale say which kind of drawing and texel size the texture
// is for; this edition uses the image's own size for every scale.
Texture* makeTexture(fold::Scene3D* scene, const engine::ImageItem* image, int mode, float scale, bool retry);
// A texture of a copy of the image faded towards white: every byte becomes
// byte x p + (1 - p) x 255 with p = percentage / 100. Null while the
// scene's flag is set or when memory runs out (the flag is then set).
Texture* makeBackTexture(fold::Scene3D* scene, const engine::ImageItem* image, float percentage);

}  // namespace render
