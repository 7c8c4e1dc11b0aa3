#pragma once
// The folds that border a face taken in their order along its outline,
// curved folds fitted into the outline in place of the stretch they run
// along, the bend end of a face nearest to a point, the short crooked end
// segments of a bend polyline trimmed, and degenerate pieces dropped.
//
// sortFoldsAlongOutline measures each fold's place on a copy of the face's
// outline that starts at its longest cut line (line types 1, 102, 261):
// the place of the point half-way along the fold, and the side the fold
// runs (its place falling from that point to the one 0.5 further on; where
// that change is below 0.2 or above 0.8 the points 3 and 3.5 along decide).
// Its end points are taken in that direction. The entries are sorted by
// place (stable); a mate fold of kind 9 (one, or the first of two when the
// design has gusset data) is turned to the front.
//
// Ownership: the entries and the piece arrays are the caller's; the item
// lists they name belong to the folds. fitCurvedFoldsToOutline and
// dropDegeneratePieces free the items they take out.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct Item;
struct SegmentGeom;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct SceneDesign;

// A fold bordering a face, as the solvers order them.
struct OutlineFoldEntry {
  Fold* fold = nullptr;
  const engine::Item* items = nullptr;  // the fold's elements
  engine::Point2D middle;               // half-way along the elements
  engine::Point2D start;
  engine::Point2D end;
  engine::Point2D orderedStart;  // the ends in the direction the outline runs
  engine::Point2D orderedEnd;
  float position = 0.0f;  // along the outline copy
  float span = 0.0f;      // from orderedStart to orderedEnd
  uint8_t reversed = 0;   // the fold runs against the outline
  uint8_t curvedReversed = 0;  // the same against a curved face's own curve line
};

void sortFoldsAlongOutline(const SceneDesign* design, const Face* face, OutlineFoldEntry* entries, int32_t count);

// For each entry whose fold is curved (kind 2) and whose elements' ends
// both lie on the closed outline: the outline is split at them into two
// pieces; the piece the fold runs along (the shorter when one is more than
// 1.6 times the other, else the one nearer to the fold at a quarter, a half
// and three quarters of each) is replaced by a copy of the fold's elements
// when it is longer than them by more than 0.02, and the other piece
// follows it.
void fitCurvedFoldsToOutline(const OutlineFoldEntry* entries, int32_t count, engine::Item** outline);

// The end of a bend of the face nearest to the point, among the first and
// last points of the bend ends of its curve entries; an end on the avoided
// point counts 1000 farther (5000 for a curved face). Gives that end, the
// bend point next to it (for a face of one curve entry, the point ten units
// from it along the bend) and both in 3D as the bend geometry placed them.
// False, every output zero, when the face has no bend end of two points.
bool nearestBendEnd(const Face* face, engine::Point2D point, const engine::Point2D* avoid, engine::Point2D* end,
                    engine::Point2D* neighbour, engine::Point3D* end3D, engine::Point3D* neighbour3D);

// A bend polyline of three segments or more loses a first (last) segment
// shorter than 0.3 times the middle segment but longer than 0.1, running
// within a dot product of 0.8 of its neighbour's direction, whose line
// meets its neighbour's within 1.5 of the neighbour's ends. *count drops
// accordingly; the segments move up to close the gap.
void trimCurveEnds(engine::SegmentGeom* segments, int32_t* count);

// A strip piece along a fold: its elements, four scale values, its length
// and its width.
struct FoldStripPiece {
  engine::Item* items = nullptr;  // the caller's
  float scale[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float length = 0.0f;
  float width = 0.0f;
};

// The strip width of a fold of the line type: w = 0.19 x caliper + 0.35, at
// most 0.8; 0.5 for line type 107 when w is larger; for line types 2 and 8
// the caliper x 0.75 (x 1.5 for a design without curve data) when that is
// larger than w.
float getFoldStripWidth(const SceneDesign* design, int16_t lineType);

// Pieces running nearly against each other (direction dot below -0.8) that
// come closer than 0.04 (the gap from an end of one to the other, less
// their widths weighed by how parallel they run) are narrowed: both by
// P = (0.04 - max(gap, -caliper)) / 2 / max(N, 0.1), N how parallel they
// run, none when P reaches half the caliper. A piece's scale values, length
// and width are multiplied by 1 - P / width; a cut-line piece (line type 1)
// narrowed by less than 0.005 takes the design's strip width instead.
void separateCloseFolds(const SceneDesign* design, FoldStripPiece* pieces, int32_t count);

// Frees, one at a time, the piece of smallest area among those of area
// below 1 or below a fifth of their outline length, closing the gap in the
// array, until none is left or one piece remains.
void dropDegeneratePieces(engine::Item** pieces, int32_t* count);

}  // namespace fold
