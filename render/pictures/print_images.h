#pragma once
// Copies of print pictures for the texture makers: any picture as a 24-bit
// RGB picture of its own size.
namespace engine {
struct ImageItem;
}  // namespace engine

namespace render {

// A new 24-bit picture with the picture's pixels (the caller's); null for
// no picture (render status 2) or when its pixels cannot be read or memory
// runs out (render status 1), with nothing left behind.
[[nodiscard]] engine::ImageItem* copyImage24Bit(const engine::ImageItem* image);

}  // namespace render
