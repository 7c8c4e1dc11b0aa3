#pragma once
// Outline tracing over a section cursor with an item filter, the walked
// copies of a section's path items, and the gap-closing lines of a
// section's open ends. The path tracer itself is path_tracer.h.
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
