#pragma once
// What the design view and its tools ask of a selection to enable their
// commands: is it exactly one dimension, does it hold curves or only curves,
// are its dimensions parallel. A selection is the flat list of copies of the
// selected items (a SECTION item opens a section, its END closes it).
#include <cstdint>

#include "frontend/selection_entries.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// Scans the selection with the workspace and view current, every counter
// set to 0 first (counts may be null). Lines and arcs of a line type 40 to
// 80 count as special lines, texts as texts, dimensions as dimensions (the
// last one is kept), sections of class 906 and 910 as marker sections
// (their contents are not scanned; other sections count as nothing and are
// entered), file windows of type 9 as file windows when withFileWindows
// asks for them; every other item is an ordinary item. The scan stops once
// something other than a special line, a dimension and a text has each been
// seen. A counter stays only when the selection held nothing outside its
// class: special lines when nothing but sections, texts when nothing but
// texts, dimensions when nothing but dimensions, the marker sections and
// file windows when no ordinary item. True when the selection is exactly one
// dimension; false for an empty selection.
bool summariseSelection(EngineContext* workspace, EngineView* view, const Item* selection, SelectionCounts* counts,
                        bool withFileWindows = true);

// 1 when the selection holds no line, arc or Bezier curve; 0 when it does,
// when it is empty, or when a status code was pending (it is cleared).
// Sections of class 906, 907, 991 and 1001 to 1999 are not entered.
int32_t selectionHasNoCurves(EngineContext* workspace, EngineView* view, const Item* selection);

// 1 when the selection holds only lines, arcs and Bezier curves (and the
// sections around them); 0 otherwise, for an empty selection, for a section
// of class 906, 907, 991 or 1001 to 1999, or when a status code was pending
// (it is cleared).
int32_t selectionOnlyCurves(EngineContext* workspace, EngineView* view, const Item* selection);

// 0 when the selection is empty or holds anything but dimensions and
// sections; else 1 when every dimension runs parallel to the first (the
// cross product of their unit directions below 0.005 in size), 255 when one
// does not.
int32_t selectionDimensionsParallel(EngineContext* workspace, EngineView* view, const Item* selection);

}  // namespace engine
