#pragma once
// Where bevel and v-notch grooves meet: the section line lying on a working
// line, the mitre of a plain bevel against the mitred grooves meeting it at
// one of its ends, the cut line or groove an open groove end should reach,
// and the small tests and repairs of line ends that the groove preparation
// uses.
//
// Section edits are made in place; the boxes of the edited leaves and of
// everything above them are made again.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct ItemTreeNode;
struct LineItem;
}  // namespace engine

namespace fold {

// The leaf of the section whose stored straight or arc line passes through
// the points at 40 % and at 60 % of the segment (each within 0.005); of
// several the last in tree order. *line (when given) receives that line.
// Null when none.
engine::ItemTreeNode* findSectionLeafOnSegment(engine::ItemTreeNode* section,
                                               const engine::SegmentGeom& segment,
                                               engine::LineItem** line = nullptr);

// The grooves of one width that meet a plain bevel: the lines, their
// copies from before they were offset (the partners), and the width.
struct BevelGroup {
  engine::Item* lines = nullptr;
  const engine::Item* partners = nullptr;
  float width = 0.0f;
};

// Mitres the bevel line against the grooves of the groups that start or end
// at the junction point (see the header of bevel_junctions.cpp): the pieces
// that close the corners go to *out, the bevel line and the grooves take
// their cut-back geometry, and so do their lines in the section.
void trimBevelJunction(engine::EngineContext* workspace, engine::ItemTreeNode* section,
                       engine::LineItem* bevel, engine::Point2D junction, float width,
                       const BevelGroup* groups, int groupCount, engine::Item** out);

// Whether the item's segment crosses (at least one point) an item of the
// list.
bool crossesAnyItem(const engine::Item* item, const engine::Item* list);

// Whether the item's start or end lies within 0.1 of one of the chains.
bool endNearChains(const engine::Item* item, const engine::Chain* chains);

// Line ends of the list that almost meet are snapped together: for each end
// E (Beziers aside), the ends within 0.015 of it gather on cluster points,
// E itself the first with weight 1; an end of a later list item within 0.005
// of a cluster point adds 1 to it, a section line end there adds 2, and
// another end starts a new cluster. When a list end started a cluster of its
// own, every list end within 0.015 of E moves to the heaviest point (the
// first of equals).
void snapEndClusters(engine::ItemTreeNode* section, engine::Item* list);

// The cut line of the section or the groove of the lists nearest to the
// point within 1.6 |offset| + 0.005 (search radius e): section cut lines
// (line type 1) near the excluded item but not lying on it first, then the
// items of the lists (but the excluded item). A candidate counts only when
// its line before the offset (found among the partner lists, else itself)
// has an end within e of the segment's end nearer the point, or crosses the
// segment. *nearest gets the nearest point on it, *listIndex the list it
// came from (-1 for the section). Null when none.
const engine::Item* nearestCutNearPoint(engine::ItemTreeNode* section, const engine::Item* const* lists,
                                        int listCount, const engine::Item* const* partners, float offset,
                                        const engine::Item* excluded, const engine::SegmentGeom& segment,
                                        engine::Point2D point, engine::Point2D* nearest, int* listIndex);

}  // namespace fold
