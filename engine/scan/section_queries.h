#pragma once
// Queries that walk a section: the lines and curves below it, its rightmost
// point, and whether an item list selects an item where it lies.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/section_cursor.h"

namespace engine {

struct EngineContext;
struct ItemScan;
struct ItemTreeNode;

// Copies of the LINE and BEZIER items of the section and the sections below
// it, in outer coordinates, in walk order; the caller frees the list.
Item* collectLinesAndBeziers(const SectionCursor& cursor);

// The rightmost point of the lines, arcs and Beziers below the section: of
// the segments longer than 0.022 the one whose end (or an arc's point at
// centre x + radius, where its box reaches more than 0.005 beyond its ends)
// lies farthest right, unless a shorter one lies more than 0.022 farther
// right still; a Bezier reaching beyond the best is taken as its arcs. The
// point and the winning segment; false when there is none.
bool rightmostPoint(const SectionCursor& cursor, Point2D* point, SegmentGeom* segment);

// The box of what the filter (null: all items) selects directly in the
// cursor's section, sub-sections standing in by their boxes and sections of
// class 99 left out. In a layout or sheet workspace (modes 3 and 6) the
// section "L1" stands in by the box of its lines and arcs (the main layer).
// With usePart and a current part of a workspace with parts, the part's
// box when it is not empty. True with the box, else false with the box
// (-1, 1, -1, 1).
bool cursorSectionBox(const SectionCursor& cursor, const ItemFilter* filter, bool usePart, BoundingBox* out);

// Whether an entry of the list selects the item of that number in the
// cursor's section: the entry's section is the cursor's section or one it
// lies in (through the same external sections as far as the entry goes),
// and its ranges hold the item's number, or, for a section lying deeper,
// the number of the sub-section of the entry's section it lies in.
bool isItemInListEntries(const ItemListEntry* list, const SectionCursor& cursor, int16_t number);

// A search for the sections of one class among a section's items (through
// the filter and the item list when given; without either, the items
// numbered 1.00..251.00 directly in the section). Owns its scan.
struct SectionClassSearch {
  SectionClassSearch() = default;
  SectionClassSearch(const SectionClassSearch&) = delete;
  SectionClassSearch& operator=(const SectionClassSearch&) = delete;
  ~SectionClassSearch();
  ItemScan* scan = nullptr;
  int16_t wanted = 0;
};
void startClassSearch(const SectionCursor& cursor, const ItemFilter* filter, const ItemListEntry* list,
                      int16_t wantedClass, SectionClassSearch* search);
// The next section of the class: the cursor on it (it is not entered) and
// true; false at the end.
bool findNextSectionOfClass(SectionClassSearch* search, SectionCursor* out);

// Whether every line and Bezier of the line type in the workspace's root
// section (items 1.00..251.00 at the top, no part rule) lies in the
// workspace's active part set.
bool lineTypeInActiveParts(EngineContext* workspace, int16_t lineType);

// The anchor point of the code (engine/geometry/item_anchors.h) on the frame
// of the cursor's section: the box of the first section of class 992 (an
// image frame) a walk of it meets, else the section's own box, in the
// cursor's outer coordinates.
Point2D sectionAnchorPoint(const SectionCursor& cursor, int code);

// The lines and Beziers of the section (copies in outer coordinates) linked
// end to start from the point: an item starting at the chain's end follows
// as it is, one ending there reversed, until none continues. Null, with
// nothing kept, when items of the section are left over.
Item* collectConnectedChain(Point2D start, const SectionCursor& cursor);
// collectConnectedChain; then copies of the section's lines and Beziers with
// an end on the chain's first point go to *atFirst and those with an end on
// its last point to *atLast (the caller frees the three lists).
Item* collectChainAndEnds(Point2D start, const SectionCursor& cursor, Item** atFirst, Item** atLast);

}  // namespace engine
