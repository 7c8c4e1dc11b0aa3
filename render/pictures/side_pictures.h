#pragma once
// What the pictures of a design's two sides are made at, and the scene's
// texture quality. Each master design keeps per side (0 outside, 1 inside)
// the size of a pixel of its pictures and whether its print picture is used
// at its own resolution; both come from the side's print picture (that of
// the face with the largest print on the side) and the design's extent at
// the quality level. Changing the quality frees the scene's textures and
// pictures and makes the side measures and the solid models' texture-part
// pictures again; lowering it after textures ran out of memory frees all
// display data instead, so that the next drawing builds it afresh.
#include "engine/base/bounding_box.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct ImageItem;
struct ItemTreeNode;
}  // namespace engine

namespace fold {
struct Face;
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

struct RenderState;

// The face of the design that carries the side's print, preferring its own
// artwork (fold::findPrintFace, face_artwork.h), with in *picture its
// fitting picture, else its first picture met (else null); null without
// print.
fold::Face* findSidePrintPicture(engine::EngineContext* workspace, fold::SceneDesign* design, int side,
                                 engine::ImageItem** picture);

// The side's pixel size and own-resolution byte at the quality level (a
// positive size only; a side without print keeps its values).
void remakeSideImage(engine::EngineContext* workspace, int quality, fold::SceneDesign* design, int side);
// remakeSideImage for the outside and then the inside of every design of
// the scene that has faces and is its own master.
void remakeAllSideImages(engine::EngineContext* workspace, int quality);

// Torn board edges drawn into a face picture: the section holding them is
// rendered over the picture's box at the picture's size twice, on white and
// on black; where both renders agree an opaque item was drawn, and that
// pixel is copied into the picture in the same row at the mirrored column.
// False (picture unchanged) when a render fails or sizes differ.
bool overlayReboardEdges(engine::EngineContext* workspace, engine::ItemTreeNode* edges, engine::ImageItem* picture,
                         const engine::BoundingBox& box);
// The section "G" of the side's torn board edges within the box: when a
// torn-liner fold of the side meets the box, its tiled torn liner picture
// (fold/board/reboard_section.h) as "REBOARD" (number 0.10), for the inside
// mirrored in x about the box's centre line (its pixels are copied to the
// mirrored column); null when the side has none. The caller frees it.
engine::ItemTreeNode* buildReboardSection(engine::EngineContext* workspace, fold::SceneDesign* design,
                                          const engine::BoundingBox& box, int side);
// The side's torn board edges drawn into the face picture over the box
// (the section above with the overlay above); false when there are none or
// the renders fail.
bool overlayReboardEdges(engine::EngineContext* workspace, fold::SceneDesign* design, engine::ImageItem* picture,
                         const engine::BoundingBox& box, int side);
// The pixel rule of overlayReboardEdges on two renders of the picture's size.
void copyOpaquePixelsMirrored(const engine::ImageItem& onWhite, const engine::ImageItem& onBlack,
                              engine::ImageItem* picture);

}  // namespace render
