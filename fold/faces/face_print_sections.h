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
struct Item;
struct ItemTreeNode;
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
int16_t fileFaceGraphicSection(engine::ItemTreeNode* section, int16_t sectionClass, int16_t subClass, int side,
                               Face* face);

// Appends the straight line p -> q (no bridges) to the outline; then every
// line of the outline takes line type 14 (99 stays).
void addClipEdge(engine::Point2D p, engine::Point2D q, engine::Item** outline);

}  // namespace fold
