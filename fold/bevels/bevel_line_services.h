#pragma once
// Services of the v-notch and bevel line preparation that keep a design's
// section in step with the working list of its lines: the cut line of the
// section lying on a working line, the cut lines ending on a v-notch line
// carried onto its offset position, and the short end of a straight run of
// v-notch lines merged into its neighbour where the lines crossing the
// joint need more room than it has.
//
// Section edits are made in place; the boxes of the edited leaves and of
// everything above them are made again.
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/sections/section_tree.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// The last straight cut line (line type 1) of the section whose midpoint
// lies within 0.005 of the item; *leaf (when given) receives the leaf that
// holds it. Null when none.
engine::LineItem* findCutOnItem(engine::ItemTreeNode* section, const engine::Item* item,
                                engine::ItemTreeNode** leaf);

// The v-notch line moved by distance along the unit direction is its offset
// line. Every straight cut line of the section near the v-notch line that
// crosses it (tolerance 4 |distance|) within 0.02 of one of its own ends,
// and that crosses the offset line too, has that end moved onto its
// crossing with the offset line.
void moveCutEndsToOffsetLine(const engine::Item* vnotch, engine::Point2D direction, float distance,
                             engine::ItemTreeNode* section);

// The run's end line `first` meets its neighbour `last` at the joint. When a
// line of the list crossing the joint (sine above 0.25 against `last`) needs
// more room than `first` is long (its line type's offset over that sine, 12.7
// without a line-type record), and the two make one straight segment through
// the joint, `first` leaves the list and `last` takes the merged segment; in
// the section the line on `first` shrinks to a point at the joint (line type
// 0) and the line on `last` takes the merged segment. True when merged.
bool absorbShortRunEnd(engine::EngineContext* workspace, engine::Item** list, engine::ItemTreeNode* section,
                       engine::Point2D joint, engine::LineItem* first, engine::LineItem* last);

// Calls visit(LineItem*, leaf) for every line of the section and of the
// sections below it (external sections left out), in tree order.
template <typename Visit>
void forEachLineWithLeaf(engine::ItemTreeNode* node, Visit& visit) {
  if (!node || node->kind == engine::kExternalNode) return;
  if (node->kind == engine::kLeafNode) {
    for (int i = 0; i < engine::leafCount(node); ++i)
      if (engine::LineItem* line = engine::asLine(engine::leafItem(node, i))) visit(line, node);
    return;
  }
  forEachLineWithLeaf(node->first, visit);
  forEachLineWithLeaf(node->second, visit);
}

// The leaf's box and the boxes above it made again after a line in it moved.
void refreshLineLeaf(engine::ItemTreeNode* leaf);

}  // namespace fold
