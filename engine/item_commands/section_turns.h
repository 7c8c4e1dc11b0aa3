#pragma once
// Whole-section turns of "SIDE … NEGate" and "GRAIN … ROTate": the design
// (or one canvas part) is turned over in x, or given a quarter turn, in place.
// The selection driver (selection_driver.h) runs them; these are its steps.
//
// SIDE mirrors x; in a sheet layout (mode 3) the mirror keeps the box of
// ":SHEET" where it is and the rubber outlines are reversed afterwards.
// GRAIN turns by +90 degrees when the "ROTate" angle is zero or positive (or,
// without an angle, when the positional value is 1.5 or less), else by -90;
// with a part the turn is about the centre of the part's box.
//
// The sections turned are the top-level sections numbered 0.99 to 251.00,
// except those of classes 11 and 13: each whole, or in a canvas its "P<n>"
// sub-sections of the active parts (below "U" in a section whose name begins
// "S "); with a part only that part's "P<n>" contents. Every turned range is
// kept for undo as it was and as it became.
#include <cstdint>
#include <vector>

#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// One entry of a command's selection: the items first..last of a section.
struct FoundItemList {
  ItemTreeNode* section = nullptr;
  int16_t first = 0;
  int16_t last = 0;
};

// The mirror of SIDE (about the sheet in a sheet layout).
Transform2D sideTransform(EngineContext* workspace);
// The quarter turn of GRAIN, about the centre of the part's box for part > 0.
Transform2D grainTransform(EngineContext* workspace, int part);
// The whole-section selection of SIDE and GRAIN (see above); layoutSection,
// when given, is set when a top-level section of class 98 was seen.
std::vector<FoundItemList> wholeSectionSelection(EngineContext* workspace, int part, bool* layoutSection);
// Replaces each entry's top-level section by its runs of consecutive part
// sections "P<n>" of the active parts (below "U" for a section whose name
// begins "S "); entries without any are dropped.
void expandPartSections(EngineContext* workspace, std::vector<FoundItemList>& entries);
// Turns an entry's items in place through t, kept for undo as they were and
// as they became; dimension texts that read level stay level.
void turnFoundRange(EngineContext* workspace, const FoundItemList& entry, const Transform2D& t);
// GRAIN: the parts of the entries (or the one part) take the command's
// direction as their grain, the old grain kept for undo.
void givePartsTheirGrain(EngineContext* workspace, const std::vector<FoundItemList>& entries, int part);

// Reverses the direction of the rubber outlines: in the top-level sections
// "RUBBER" and then "RCOVER", every sub-sub-section of class 1000 whose name
// begins "R" has its items reversed as one list and numbered again below
// 299.00 (or, when it holds sections, each of those).
void reverseRubberOutlines(EngineContext* workspace);

}  // namespace engine
