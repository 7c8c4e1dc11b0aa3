#pragma once
// Moving v-notch lines to where the board really folds. A v-notch groove
// folds beside its drawn line, by the groove's width, on the side that the
// faces on either side of the line, the design's side and the line type
// choose. offsetvnotchlines1 moves every line of one width group there, in
// the working list and in the section (the cut line lying on it, and with
// lines already split the cut lines ending on it), and drops lines that lie
// on the design's outline.
//
// Each line's marker byte carries its side code afterwards: 3 with faces on
// both sides (the line is not moved), 10 K + 5 M with a face on one side (K:
// the line runs against that face's outline; M: the negated width points
// away from it), 0 with none. The subtype byte counts the offsets made.
//
// Ownership: the lines, loops and outline belong to the caller; dropped
// lines (line type 99) are freed when the lines were not split yet.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
struct Chain;
struct Loop;
struct SectionCursor;
}  // namespace engine

namespace fold {

// Line type given to lines that are to go.
inline constexpr int16_t kDroppedLineType = 99;
// Side codes of a line.
inline constexpr uint8_t kFacesOnBothSides = 3;

struct VNotchOffset {
  engine::EngineContext* workspace = nullptr;  // the design: line types, side variables
  engine::ItemTreeNode* section = nullptr;     // the folded section, its cut lines follow
  const engine::Item* faceLines = nullptr;     // collectFaceLinePieces of the section
  const engine::Loop* loops = nullptr;         // the section's loops, holes among them
  const engine::Item* outline = nullptr;       // the design's outline, or null
  bool alreadySplit = false;
  float width = 0.0f;
};

void offsetvnotchlines1(const VNotchOffset& request, engine::Item** lines);

// Groups a copy of the lines into straight runs (same line type, each joint
// turning by a dot product above 0.995) and hands each run's end joints to
// absorbShortRunEnd: for a run of two its one joint (the shorter line
// first), for a longer run the joint after the first line and the joint
// before the last.
void mergeCollinearLines(engine::EngineContext* workspace, engine::Item** lines, engine::ItemTreeNode* section);

// Whether a hole loop of the list lies between the two sides: an interior
// point of the smaller side lies inside the larger (both taken
// counterclockwise), and a hole loop that holds that point passes through
// the midpoint of an item of the larger side.
bool sidesShareHoleLoop(const engine::Loop* loops, const engine::Item* first, const engine::Item* second);

// Moves the segment sideways: a straight one both ends by distance x normal,
// an arc each end along its own outward normal, refitted. The new length.
float offsetSegment(engine::SegmentGeom& segment, engine::Point2D normal, float distance);

// Appends to *chains the crease chains the v-notch cuts among the bend
// items stand for. When a bend item carries the v-notch marker the bend
// items are first replaced by copies offset to their fold position
// (offsetvnotchlines1 against the section's face lines and cut lines). Each
// v-notch cut (a line type whose record is of generic type 1, without a
// record 268 or 270; marker 2 skipped) gives a crease copy (line type 8 for
// a reverse type, else 2), chained within the angle and tolerance; a new
// chain is split where an existing chain ends on it (within 0.01, more than
// 0.02 from its ends in the first nine passes, 0.5 later; at most 29).
void addVNotchCreaseChains(engine::EngineContext* workspace, const engine::SectionCursor& section,
                           engine::Item** bendItems, float limitAngle, float joinTolerance, engine::Chain** chains);

}  // namespace fold
