#pragma once
// Handing the lines of a flat design that lie inside its faces to those
// faces: cut and crease lines inside a face (interior cuts, the outlines of
// cut-outs, creases that end in the face) become the face's interior lines
// (its innerItems), which the face's holes are later made from. A walk of a
// printed side hands the printed content instead: the lines of print margin
// sections and the texts (as character outlines) are cut to the faces they
// lie on and filed as graphic sections of each face's print section, or of
// its back-print section inside a back-side section (class 17). The walk
// also reports the section classes of the print and back-print background
// sections ("BG" print sections of margin mode 10).
//
// Order: the design section is walked once in item-number order; lines of
// image sections and of print margin sections are passed over; the lines
// gathered are cut where they cross a face's outline and every piece lying
// inside a face (not on its outline) is appended to it, except flat arcs that
// follow the outline.
//
// A text goes, run of characters by run, to the smallest face holding each
// character's middle; characters on no face are dropped. A picture, alone or
// in an image section (class 992) whose lines are its clip outline, is cut to
// the faces it covers and filed as image sections of their print sections.
//
// Ownership: the pieces appended to the faces are new items, owned by the
// faces (freed with them); the print sections made hold them. The design
// section is only read.
#include <cstdint>

namespace engine {
struct EngineContext;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Face;

// Modes of the walk: without a side (0 for face finding, 2 for the
// collection of design parts) the interior lines are gathered; with a side
// (1 for face finding, 3 for the collection of design parts) the printed
// content. Face finding's two modes report the background classes.
inline constexpr int kInteriorLines = 0;
inline constexpr int kPrintedSide = 1;
inline constexpr int kInteriorPartLines = 2;
inline constexpr int kPrintedPartSide = 3;

// Gathers the interior lines or the printed content of the section into the
// faces. Returns false, changing nothing, for an unknown mode.
[[nodiscard]] bool collectFaceGraphics(engine::ItemTreeNode* section, Face* faces, int mode,
                                       int16_t* printClass, int16_t* backPrintClass);
// The same with the workspace whose fonts measure the texts before they are
// split into lines (null: the texts keep their stored measures).
[[nodiscard]] bool collectFaceGraphics(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                                       Face* faces, int mode, int16_t* printClass, int16_t* backPrintClass);

// Whether the line type is one of the interior lines gathered.
bool isInteriorLineType(int16_t lineType);

}  // namespace fold
