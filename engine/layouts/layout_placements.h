#pragma once
// The placements of a layout part measured by the placed parts' outlines:
// each placement section N<i>P<j> under the part's "LAYOUT" holds at item
// 2.00 the reference that places part j, and its box (and the reference's)
// is the box of part j's cached outline under the reference's transform.
#include <string>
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

// The sum over the placements of layout part n of the placed design's net
// loop area (design extent kind 6), each measured with the placed part
// selected; the selection is put back after each.
double layoutPlacedArea(EngineContext* workspace, int part);

// The sum over the placements of layout part n of the value of "#LENRULE"
// evaluated as an expression of the command language with the placed part
// selected and the workspace (with the current view) current; a placement
// whose evaluation fails adds nothing. The status is left blank.
double layoutRuleLength(EngineContext* workspace, int part);

// The distinct parts placed on layout part n (or, with wholeJob, on every
// sheet of its job) with the number of their placements, in order of first
// appearance (sheets in order, then item numbers); at most 304. Nothing when
// n has no part section or belongs to no job. A whole job without placements
// lists instead its undeleted design parts holding geometry whose board
// matches n's, each with 0.
int countPlacedParts(EngineContext* workspace, int part, bool wholeJob, std::vector<int>& parts,
                     std::vector<int>& counts);

struct PartQuantity {
  int part = 0;
  int required = 0;
  int placed = 0;
};
// The parts of layout part n's job with the quantity each needs (the job
// quantity, at least 1, times the part's copy count) and the quantity the
// sheets place (each placement counting its sheet's copy count, or 1 for a
// single sheet). Empty outside a job, without nesting settings
// ("STDR.P<m>.ROTYP" of the master) or, over the whole job, without sheets.
std::vector<PartQuantity> listLayoutPartQuantities(EngineContext* workspace, int part, bool singleSheet);

// The box of the lines, arcs and curves of generic line types 1..19 in
// layout part n's "LAYOUT" section (placements included), with its width
// and height. False, with zeros and an empty box, without parts, a part
// section, a "LAYOUT" section or anything in it.
bool layoutBox(EngineContext* workspace, int part, float& width, float& height, BoundingBox* box);

struct SectionCursor;
struct PlacementOrientation {
  int count = 0;           // the placements of the design found
  bool mirrored = false;   // of the first one
  float angle = 0.0f;      // degrees, of the first one, in [0, 180)
  bool mixedRotation = false;
  bool mixedMirror = false;
};
// The rotation and mirroring of the placements of a design file (name
// compared ignoring case) in the cursor's section and the plain sections
// below it, in item-number order.
PlacementOrientation designPlacementOrientation(const SectionCursor& cursor, const std::string& designFileName);

}  // namespace engine
