#pragma once
// The print textures of a design: three texture slots and the two raster
// images they are made from. The set belongs to the source design and is
// shared by its copies (SceneDesign::textures); the renderer makes and
// releases the textures and pixel buffers (render/textures/textures.h),
// so a slot's texture is the renderer's record.
//
// The first slot and the second image belong to one side of the board, the
// second and third slots and the first image to the other side. A set is
// made zeroed; what it points to is owned by it, and each release nulls
// the pointer it frees.
#include <array>
#include <cstdint>

namespace engine {
struct ImageItem;
}  // namespace engine

namespace render {
struct Texture;
}  // namespace render

namespace fold {

struct TextureSlot {
  std::uint8_t* pixels = nullptr;  // 24-bit pixels of the texture (new[])
  render::Texture* texture = nullptr;
};

struct TextureSet {
  std::array<TextureSlot, 3> slots{};
  engine::ImageItem* firstImage = nullptr;
  engine::ImageItem* secondImage = nullptr;
};

}  // namespace fold
