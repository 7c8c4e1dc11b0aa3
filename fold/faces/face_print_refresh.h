#pragma once
// Fresh face print pictures after a 3D workspace has been read: each face
// keeps, in its print section (outside, side 0) or back-print section
// (inside, side 1), a picture sub-section (class 992) whose item 2.00 shows
// the part of the design's print picture that falls on the face. The
// refresh replaces that item by a new picture made from the design's print
// picture: a copy, or, when a side is above 2500 pixels, one resampled to
// about 1600 x 1600 pixels (at most 8000 rows), then cut to the
// sub-section's box. The old item's name, mode, scale and tone, placement
// and corners go over to the new one.
//
// A face whose picture sub-section is missing, whose item 2.00 is not a
// picture, or whose box the picture does not reach keeps no picture item; a
// print picture whose pixels cannot be had (compressed bytes that do not
// decode) leaves the face without a picture too. Nothing else changes.
#include <cstdint>

namespace engine {
struct EngineContext;
struct ImageItem;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

inline constexpr int kOutsidePrintSide = 0;
inline constexpr int kInsidePrintSide = 1;

// The pixel size a print picture of columns x rows is shown at on faces.
struct PrintPictureSize {
  int64_t columns = 0;
  int64_t rows = 0;
  bool resampled = false;
};
PrintPictureSize facePrintPictureSize(int64_t columns, int64_t rows);

// Refreshes the face's picture of the side from the design's print picture
// (null: nothing changes). True when the face shows a new picture.
bool refreshFacePrintImage(const engine::ImageItem* printImage, Face* face, int side);

// The design's print picture of a side, as its caller holds it (null: the
// side has none).
using DesignPrintImage = const engine::ImageItem* (*)(const SceneDesign* design, int side, void* context);

// Every face of every design of the workspace's scene: the outside side
// when the design has an outside print picture, then the inside side.
void refreshFacePrintImages(engine::EngineContext* workspace, DesignPrintImage printImageOf, void* context);

}  // namespace fold
