#pragma once
// The pictures of a face's print artwork: the face's print section (the
// outside, side 0) and back-print section (the inside, side 1) rasterised
// through the engine's own plotting over the face's outline box, at the
// side's pixel size rounded up to powers of two within the quality's side
// limit, with square texels (the box is widened about its centre), the
// outside mirrored left to right, on the side's colour. While a side is
// rendered the other side's sections of every face are left out (class
// 99) and the design's board pictures are out of its "BOARD" section; both
// are put back whatever the render gives. A face showing only a board
// picture is rendered from a copy of that picture over its own box, at
// least 256 pixels a side. A side rendered from its artwork gets the torn
// board edges of its torn-liner folds drawn in (side_pictures.h).
//
// A side with a prepared side picture (the master's registration picture,
// side_images.h) is rendered from that picture alone, as item 1.00 of a
// section "B" inside a temporary section "A", with no board tiled under it,
// no torn edges drawn in and no floor from its related picture's own pixel
// size. While the pictures are rendered the plotting's linked-picture pixel
// budget is 100,000,000 at quality 2 or above and 0 below; afterwards it is
// 15,000,000 again.
//
// The pictures belong to the face (Face::printImage, backPrintImage); one
// of the right size is kept across calls.
#include <cstdint>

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

// What a side of a face shows.
inline constexpr int kPrintNothing = 0;
inline constexpr int kPrintOnePicture = 1;
inline constexpr int kPrintArtwork = 2;
inline constexpr int kPrintOtherArtwork = 3;
inline constexpr int kPrintBoardOnly = 4;

// The side's print status of the face from its artwork sections
// (fold::findFaceArtwork, face_artwork.h): 1 when a picture fits the face,
// 2 artwork to render (a partial print, or a torn liner on the side), 3
// other artwork only, 4 nothing but a board picture for the side, else 0;
// *picture gets the fitting picture, else the first one met.
int getFacePrintStatus(engine::EngineContext* workspace, fold::SceneDesign* design, const fold::Face* face, int side,
                       engine::ImageItem** picture);

// The master's board pictures (items 100, 200, 300 of its "BOARD"
// section), taken out of the section when the design's section is the
// master's (then true: putBackBoardImages must follow).
struct BoardPictures {
  engine::ImageItem* slots[3] = {nullptr, nullptr, nullptr};
  engine::ItemTreeNode* section = nullptr;
  bool taken = false;
};
bool takeBoardImages(engine::EngineContext* workspace, fold::SceneDesign* design, BoardPictures* out);
void putBackBoardImages(engine::EngineContext* workspace, BoardPictures* pictures);

// The print picture of the face, both sides made when needed (see above);
// with quality 1 or less a face side that has its picture keeps it. The
// view gives the output-style name (none without a view). Without a face
// the design's carton pictures (in its texture set: the outside as its
// second picture, the inside as its first) are made over the box of all
// its faces where missing, up to twice the quality's side from level 2;
// the outside picture is answered. A side whose faces are laid out in an
// atlas (desgraphicsoption, design_graphics.h) is rendered over the laid-
// out faces only, at the atlas's texel size, and its picture becomes the
// atlas picture with the side's coordinates into it. No texture set and no
// face: null.
engine::ImageItem* makeFaceImage(engine::EngineContext* workspace, const engine::EngineView* view,
                                 fold::SceneDesign* design, fold::Face* face, int drawTarget, int quality,
                                 bool boardPictureAllowed);

// Whether the picture was placed from a file that is still there (the
// plotting reads it again at full resolution).
bool isFoundLinkedFile(const engine::ImageItem& picture);

// The draw target whose corrugation picture is made anew for the caller.
inline constexpr int kUncachedCorrugation = 10;
// The type code of such a picture.
inline constexpr std::int16_t kCorrugationPictureType = 21;

// The picture of the board's edge: a copy of the edge board picture, else
// the board's cross section, rendered on white at K x W / H columns (K 64,
// or 64 a flute layer with two layers or more; W and H the drawing's
// width and height) rounded up to a power of two within the quality's
// limit, and 0.8 x columns x H / W rows (a power of two, at least 128),
// placed in pixel units. The design keeps it (made once) except for draw
// target 10, which gets a new picture of type 21 (or the design's edge
// board picture when it has one). Null when nothing could be drawn.
engine::ImageItem* makeCorrugationImage(engine::EngineContext* workspace, fold::Scene3D* scene, int drawTarget,
                                        fold::SceneDesign* design);

// The render box of a side: rows and columns from the box and pixel size
// (+ 0.5, rounded up to powers of two, capped by the quality's limit; at
// least 256 for a board picture), and the box widened about its centre so
// that texels are square.
struct FacePictureSize {
  std::int32_t rows = 0;
  std::int32_t columns = 0;
  engine::BoundingBox box;
};
FacePictureSize facePictureSize(const engine::BoundingBox& box, float pixelSize, int quality, int drawTarget,
                                bool boardOnly);

}  // namespace render
