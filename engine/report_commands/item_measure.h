#pragma once
// The measuring walk of LENgth: the total length of the line, arc and Bezier
// items of a section (or, counting, the number of its items), under the
// command's item filter.
//
// An external design placed several times is walked once per orientation
// class: a further placement whose placement relative to the first has an a
// or b term below 1e-5 in magnitude (a multiple of a quarter turn, at any
// scale) takes the first one's total times the relative scale instead of
// being walked again. A window (noCache) turns this off, since a window may
// cut a placement.
#include "engine/base/item_filter.h"
#include "engine/base/transform2d.h"
#include "engine/sections/section_cursor.h"

namespace engine {

struct ScanFilterNode;

struct MeasureOptions {
  bool countMode = false;  // count items instead of totalling lengths
  bool noCache = false;    // walk every placement of an external design
};

// Walks the items of the target under the placement with the filter (null
// for all) and adds each one's value into total (which starts at 0). Leaves
// the scan's status in the status word.
// With stages (a started list of processing stages), what the stages make
// of the items is measured, every placement of an external design walked.
void measureSectionItems(const SectionCursor& target, const Transform2D& placement, const ItemFilter* filter,
                         const MeasureOptions& options, float& total, ScanFilterNode* stages = nullptr);

}  // namespace engine
