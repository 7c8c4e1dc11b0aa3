#pragma once
// Textures and the release of display data: the Texture record of an
// OpenGL texture, and the releases that every part of the folding engine
// calls when it drops display data: one texture, the textures and buffers
// of a solid model's parts, the colour lists a solid model's buffers are
// built from, and the print textures of a design.
//
// Every release takes the render state, because OpenGL objects are deleted
// only with its context current (makeRenderContextCurrent); without any
// context the objects are let go and the records are freed all the same.
// Within one release OpenGL objects go first, then the memory of the records
// that name them, then the owner's pointer is nulled, so a second release of
// the same owner does nothing. Null owners, null textures and names of 0 are
// skipped.
#include <cstdint>

namespace fold {
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

struct ColorList;
struct RenderState;
struct VertexBufferList;

// Whether print textures are shown now: the print-graphics switch is on,
// the shadow setting is not negative, the edges picture is not being drawn
// and the wire-frame mode is not 4. Every maker of a print texture asks it.
bool texturesShown(const fold::Scene3D& scene);

// An OpenGL texture; allocated with new by its maker, owned by whoever
// holds the pointer.
struct Texture {
  std::int32_t height = 0;
  std::int32_t width = 0;
  std::uint32_t name = 0;  // 0: no OpenGL object
};

// Deletes the texture's OpenGL object (when its name is not 0), frees the
// record and nulls the slot.
void freeTexture(RenderState& state, Texture** slot);

// Parts of the design's print textures by side (nothing without a set):
//   selector 0: the first slot and the second image;
//   selector 1: the second and third slots and the first image;
//   2 and above: everything; negative: the first slot and both images.
// A slot's texture and its pixels go, except the third slot's pixels.
void freeDesignTextures(RenderState& state, fold::SceneDesign* design, int selector);

}  // namespace render
