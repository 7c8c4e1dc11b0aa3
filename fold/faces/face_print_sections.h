#pragma once
// Filing the printed content of a design on its faces: each piece of
// artwork, text or picture clipped to a face becomes a named section of the
// face's print section (the first side) or back-print section (the back
// side), and a picture's clip outline is traced from its placement
// rectangle.
//
// Order: the graphics walk of face finding clips a piece to a face, then
// files it here; the sections of one face side are named "F1", "F2", ...
// numbered 1.00, 1.01, ...; a background piece (no side) is "BG" at 0.90.
//
// Ownership: the section node handed in joins the face's tree; a tree made
// for a face side is the face's (its print or back-print section).
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct ImageItem;
struct Item;
struct ItemTreeNode;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;

// Sides of the printed content.
inline constexpr int kNoPrintSide = 0;
inline constexpr int kFirstPrintSide = 1;
inline constexpr int kBackPrintSide = 2;
// The highest number a face side's sections may take (hundredths).
inline constexpr int kLastFaceGraphicNumber = 28999;

// Files the section (null: only the number is taken) in the face's print
// section, or its back-print section for the back side, with the class and
// sub-class (the record's margin mode). A side past its last number raises
// the fold fault and files nothing. Returns the number given.
int16_t fileFaceGraphicSection(engine::ItemTreeNode* section, int16_t sectionClass, int16_t subClass,
                               int side, Face* face);

// The loops of the part of the face's outline inside the region (only
// read), appended to *out. When either has a gap, the outline's closed
// loops joined into one list (in mode only its cut lines, when it has
// other lines too) are cut by each loop of the region in turn (only its
// closed counterclockwise loops in mode, unless the kind is 3). Otherwise
// the outline (its closed loops joined when it has open lines, type 99) is
// cut where the region crosses it; when nothing crosses, a copy of the
// whole outline when it lies inside the region. Nothing for a face without
// an outline.
void splitFaceByRegion(const Face* face, const engine::Item* region, bool mode, int16_t kind,
                       engine::Loop** out);

// Carries a picture onto the faces it covers: with its clip outline (taken;
// lines and Beziers, null for the picture's own placement rectangle, traced
// through its corners), made counter-clockwise and closed (ends within 0.01
// of the next start moved onto it), its lines of line type 14 (99 stays) on
// layer 0 without bridges. Every face with an outline (and no interior-face
// mark) whose box meets the outline's gets the part of the outline on it,
// closed, as a sub-section "CLIP      " (1.00, class 991) of a new image
// section, with a copy of the picture cropped to the part's box as item 2.00
// (uncropped when the part holds the whole picture); the image section is
// filed on the face's side with class 992 (a picture whose pixels cannot be
// decoded goes whole, behind its clip). A face whose part is empty or covers
// none of the picture gets nothing. (A face whose box is the
// outline's, within 0.01, with a part lying strictly inside it across x,
// takes its own outline as the part.)
void clipImageToFaces(const engine::ImageItem& picture, engine::Item* outline, int side, Face* faces);

// Appends the straight line p -> q (no bridges) to the outline; then every
// line of the outline takes line type 14 (99 stays).
void addClipEdge(engine::Point2D p, engine::Point2D q, engine::Item** outline);

}  // namespace fold
