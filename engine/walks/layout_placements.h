#pragma once
// The placements of a layout part measured by the placed parts' outlines:
// each placement section N<i>P<j> under the part's "LAYOUT" holds at item
// 2.00 the reference that places part j, and its box (and the reference's)
// is the box of part j's cached outline under the reference's transform.
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The most placements a layout part lists.
inline constexpr int kMaxListedPlacements = 300;

struct PlacementEntry {
  int part = 0;
  BoundingBox box;
  Point2D centre;
};

// The placements of layout part n in item-number order (at most 300), each
// with the placed part, the box of its cached outline (not made here) under
// the reference's transform or, without one, the section's stored box, and
// that box's middle. Empty without a part section, "LAYOUT" or references.
std::vector<PlacementEntry> listPlacements(EngineContext* workspace, int part);

// For each placement section: the placed part's outline (made with box
// fallback) under the reference's transform, reversed when the transform
// mirrors so that it keeps its direction; the reference and the section take
// its box (with the canvas's bleed on, joined with the part's outline box
// under the transform) and the change goes up the tree. outlines[i] is the
// placed copy (null without a reference or an outline; the caller frees
// them); parts[i] the placed part (0 without a reference).
void refreshPlacementOutlineBoxes(EngineContext* workspace, const std::vector<ItemTreeNode*>& placements,
                                  std::vector<Item*>& outlines, std::vector<int>* parts);

// Recomputes the boxes of the placement sections that place the part: the
// box of its cached outline (made without fallback), else of its sections,
// under each reference's transform. The positions of the changed sections in
// the list.
std::vector<int> refreshPlacementBoxes(EngineContext* workspace, const std::vector<ItemTreeNode*>& placements,
                                       int part);

// The sum of the signed areas of the placed parts' outlines over the
// placements of layout part n (made on demand, no fallback).
double layoutOutlineArea(EngineContext* workspace, int part);

}  // namespace engine
