#pragma once
// Path following and outline tracing over a section cursor with an item
// filter, and the gap-closing lines of a section's open ends.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct ItemFilter;
struct ItemTreeNode;
struct SectionCursor;

// Copies of the lines and Beziers (and, when asked, the construction items)
// of the cursor's section that pass the filter (null: all), walked in copy
// mode in the cursor's outer coordinates, limited to part when above 0. The
// list is the caller's.
Item* copyWalkedPathItems(const SectionCursor& cursor, const ItemFilter* filter, int part, bool constructions);

// followPathInTree (modes 0, 1 and 4) over the cursor's section. Without a
// filter and without a transform on the cursor the section is traced as it
// stands; otherwise over copies of the items the filter passes, in the
// cursor's outer coordinates.
Item* followPath(const SectionCursor& cursor, const ItemFilter* filter, Point2D& start, float angle, Point2D& end,
                 int turnSide, int mode, float gap);

// The outer outline of the cursor's section: the point where the section's
// right edge meets the usable item (a line or Bezier longer than 0.005)
// whose ends differ most in height (through the middle of the box from the
// left when none lies at the right edge), then the outline around it
// heading up (followPath mode 1 with the gap). Null without a section, for
// an empty box or when nothing is found.
Item* traceOuterOutline(const SectionCursor& cursor, const ItemFilter* filter, float gap);

// The straight lines that close the gaps between the open ends of the
// tree's items (those of the part when part > 0, passing the filter) up to
// the tolerance; null when there are none. The list is the caller's.
Item* findGapItems(EngineContext* workspace, ItemTreeNode* tree, int part, const ItemFilter* filter, float tolerance);

}  // namespace engine
