#pragma once
// The pictures of solid models' texture parts: artwork placed on parts of
// an imported solid. A part's section holds the artwork, the outline it is
// shown within (item 100) and the picture rendered from them (item 200);
// each mesh names its part by number and shows the part's picture as its
// print picture; a lofted solid's labels are drawn the same way. The
// pictures are made again when the texture quality
// changes, and the models' display data is then freed so that it is built
// again with them.
#include "engine/base/bounding_box.h"

namespace engine {
struct EngineContext;
struct ImageItem;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {
struct SceneDesign;
struct SolidLabel;
struct TexturePart;
}  // namespace fold

namespace render {

struct RenderState;

// The item numbers of a texture part's section.
inline constexpr short kTexturePartArtwork = 90;
inline constexpr short kTexturePartOutline = 100;
inline constexpr short kTexturePartPicture = 200;

// A new 24-bit picture of the section over the box at the pixel size of
// the quality level (the box's larger side over 800 to 2,600 pixels),
// placed on the box; null when nothing could be drawn.
engine::ImageItem* renderSectionOverBox(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                                        const engine::BoundingBox& box, int quality);

// A new 24-bit picture of the part's section over the box, at the pixel
// size of the quality level (the box's larger side over 800 to 2,600
// pixels), placed on the box; null when nothing could be drawn.
engine::ImageItem* renderTexturePartImage(engine::EngineContext* workspace, const fold::TexturePart& part,
                                          const engine::BoundingBox& box, int quality);

// The picture of a solid's label: its artwork section drawn over the box
// of its outline at the scene's texture quality; null without a scene, an
// artwork section or an outline with an extent.
engine::ImageItem* makeSolidLabelImage(engine::EngineContext* sceneWorkspace, fold::SceneDesign* design,
                                       fold::SolidLabel* label, const engine::Item* outline, int flag);

// Every mesh of every solid model of the workspace's scene that has
// vertices and a texture-part number is linked to the model's part of that
// number and shows its picture; any other mesh's link is cleared.
void linkMeshTextureParts(engine::EngineContext* workspace);

// For each solid model of a design whose section holds a section "G1":
// every texture part whose section holds a picture 200, the artwork 90 and
// the outline 100 gets its picture rendered again over the outline's box
// (the outline is out of the section meanwhile); a part whose picture fails
// is left without one. The meshes linked to a part take its picture (or
// none), and the model's display data is freed.
void remakeSolidPartImages(RenderState& state, engine::EngineContext* workspace);

}  // namespace render
