#pragma once
// The fold outline of a flat design: the closed outer boundary of its
// lines, and optionally the closed inner loops, as the fold solvers take it
// before a design is folded.
//
// foldOutline copies the leaf lines of a section, splits them where they
// cross, gives them line type 14 and walks the outer boundary:
// traceOuterBoundary starts at the lowest-left point heading up and always
// takes the sharpest turn to the right, so that it goes round the outside
// counterclockwise. collectInnerLoops then peels closed loops off what is
// left. Only lines, arcs and Beziers take part; arcs are judged by their
// chords when turns are compared.
//
// The caller owns the lists returned; the section is not changed.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct ItemTreeNode;
struct Loop;

// Line type and pen the outline's items get.
inline constexpr int16_t kFoldOutlineLineType = 14;

// Inner modes of foldOutline.
inline constexpr int kOutlineOnly = 0;
inline constexpr int kInnerAfterOverlapCheck = 1;  // the search stops at the first clockwise loop
inline constexpr int kInnerAfterRemovingOutline = 2;

// Statuses of foldOutline.
inline constexpr int32_t kFoldOutlinePlain = 0;
inline constexpr int32_t kFoldOutlineInnerOpen = 1;  // the inner search reported a clockwise loop
inline constexpr int32_t kFoldOutlineInnerAdded = 2;

// The outline of the section's lines, counterclockwise, with the inner
// loops' items appended in the inner modes; null when no closed outline can
// be walked. *status (when given) receives one of the statuses above.
ItemListPtr foldOutline(ItemTreeNode* section, bool useBoundaryWalk, int innerMode, int32_t* status);
// The outer boundary of the lines of the list (copies), or null when the
// walk does not close, when it covers less than 0.98 of the lines' box
// (width plus height), or when it passes more than six times over the
// start of an earlier item.
ItemListPtr traceOuterBoundary(const Item* items);
// Peels closed loops off the lines of the list (which is not changed); each
// closed loop found is appended to *loops as a new Loop of copies, except a
// clockwise one in mode 1, which ends the search. Returns 1 when a
// clockwise loop was met, else 0.
int collectInnerLoops(const Item* items, int mode, Loop** loops);

}  // namespace engine
