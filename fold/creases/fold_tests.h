#pragma once
// Geometric tests on fold lines and outline lists asked by the face
// re-solve, the fold-group code and face finding: whether two folds lie on
// one line, whether an outline touches itself, whether an outline line is
// met by another at its end, and on which side of a fold its faces lie.
// Design coordinates; points coincide within 0.005.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace fold {

struct CurveEntry;
struct Face;
struct Fold;
struct SceneDesign;

// The lines folds lie on: how many, and the first fold of each.
struct FoldLines {
  int32_t count = 0;
  std::array<const Fold*, 4> first{};
};

// Whether the face's n folds (at most 4) lie on at most two lines with room
// between them: false for more than 4 folds; with up to 2 folds, false for
// a sliver face (twice its signed area over its perimeter below 1.005), and
// true for fewer than 2 after that; false for two non-parallel folds
// (absolute cosine below 0.98) of which exactly one is an edge fold of a
// bend line (kind 5, line type 101), there being no side lock; false when
// an end of one fold lies nearer than the design's caliper + 1.5 (1.5
// without a design) to an end of another; the folds are grouped by line
// (absolute cosine above 0.999, sideways offset below 0.01) into *lines, and
// a third fold on one line or a third line makes the answer false.
bool foldsOnFewLines(const SceneDesign* design, const Face* face, const Fold* const* folds, int32_t n,
                     FoldLines* lines);

// True when both folds are main or member folds of joined groups (groupRole
// 1 or more), whatever their geometry; otherwise whether the start, middle
// and end of the shorter fold's line lie within the tolerance of the longer
// fold's line.
bool foldsCollinear(const Fold* fold, const Fold* other, float tolerance);

// Whether a line of the outline other than a, b, c and d ends within the
// tolerance of a's end, follows none of their paths, while a does not follow
// c's path nor b d's. False when a is not a line or a is c and b is d.
bool crossedByOtherLine(const engine::Item* outline, float tolerance, const engine::Item* a,
                        const engine::Item* b, const engine::Item* c, const engine::Item* d);

// Whether the fold's faces lie the other way round: from the middle of a
// fold element lying within 0.05 of both faces' outlines (the fold's middle
// otherwise), a step of 1, then of 0.1, along the left perpendicular of its
// direction lands outside the near face and inside the far face (true), or
// inside the near and outside the far face (false). Neither step deciding
// is false.
bool foldSidesSplit(Fold* fold);

// The fold's line turned round: start and end exchanged, its direction
// and its saved F value negated.
void relinkFaceSides(Fold* fold);
// relinkFaceSides when the fold's faces lie the other way round
// (foldSidesSplit); returns whether they did.
bool relinkIfSidesSplit(Fold* fold);

// One fold of a corner of four folds round a face, with the segment of the
// face's outline it lies along (or, for the crossing test, the placement of
// its line).
struct FoldCornerEntry {
  Fold* fold = nullptr;
  engine::Point2D start;
  engine::Point2D end;
  engine::Transform2D transform = engine::identityTransform();
};

// Whether four folds close a corner round a face: never below level 2 or
// for another count than 4; the gaps from each segment's end to the next
// one's start are below the limit, and the third segment runs back along
// the first (its end projecting within the limit of the first's start, its
// start of the first's end), the fourth along the second. Level 2 also needs
// two neighbouring folds that are bends (kind 2). At level 3 or below a
// corner found turns each plain fold (kind 0 or 1) whose middle lies more
// than 0.2 off its segment into a bend.
bool fourFoldCorner(FoldCornerEntry* corner, int32_t level, int32_t count, float limit);

// Where the entries' fold lines (each carried by its transform) cross most
// steeply: over all pairs, the crossing with the largest absolute sine
// between the lines goes to *point. True when that sine exceeds 0.005, each
// fold line passes within 1.2 x caliper + 0.75 of the point taken back into
// the entry's own coordinates, and the point lies in one of the lines'
// boxes widened by 0.15 of the line's length (and 0.005).
bool bestFoldCrossing(const SceneDesign* design, const FoldCornerEntry* entries, int32_t n,
                      engine::Point2D* point);

// Whether the directions from each piece's end to the next piece's start
// (the last's next being the first) are all exactly parallel to the first
// piece (absolute cosine not below 1; a step of no length counts).
bool piecesAllParallel(const FoldCornerEntry* quad);

// Whether four folds run round a ring: false unless all four are parallel
// to fold 0 (absolute cosine 0.999 or more). Then each face two neighbouring
// folds share (0 and 1, 1 and 2, 2 and 3, 3 and 0) is looked at when the
// line items of those two folds come to less than 0.3 of its outline length
// plus 3: a crease of its outline (a foldable line type) starting within
// 0.05 of a fold's line items, or ending within 0.5 of them, whose middle
// lies 0.5 or more from all four folds and which leaves at its start at an
// angle to fold 3 (absolute cosine below 0.98) branches off the ring, and
// the answer is false. No shared face at all is true.
bool foldsParallelAround(Fold* const* folds);

// Binds a curve entry to the folds along its outline, at most two (fold A,
// then fold B). An entry whose fold A is a bend (kind 2) is left as it is.
// An outline whose ends meet within 0.01 has its item tree built again.
// With recheck, a bound fold with an end farther than 0.02 from the outline
// lets go of the entry (a lone fold B moving up to A). Then each of the n
// folds matches when an outline item longer than 0.05 (with acceptAll any
// item, else a crease or an item of line type 101, 103, 108 or 109) has its
// middle within 0.02 of the fold's line, fully when both fold ends lie
// within 0.02 of the outline. A full match with bend data that is not bound
// yet becomes fold A when there is none, else fold B when the slot is free
// and its middle lies more than 2 across fold A's direction from A's
// middle. A fold taken gets the bend end whose chord lies nearest the
// outline. Returns how many folds the entry is bound to.
int32_t matchEdgeFolds(const SceneDesign* design, Fold* const* folds, int32_t n, bool acceptAll, bool recheck,
                       CurveEntry* edge);

// An edge of a thick face outline on its way to being drawn: the points
// along it, the outline stretch it follows (not owned) and its two side
// lists (owned; freeEdgeSides frees them).
struct EdgeFold {
  std::vector<engine::Point2D> points;
  const engine::Item* outline = nullptr;
  engine::Item* sideA = nullptr;
  engine::Item* sideB = nullptr;
};
void freeEdgeSides(EdgeFold* edge);

// Two edges whose outlines lie closer together (t, from the middle of the
// first outline to the second) than the edges lie from their own outlines
// together (d0 + d1, from the middle of each edge's points): each edge's
// points move towards its outline by its distance times t / (d0 + d1), and
// by 0.75 of that when the outlines are not straight (their end-to-end
// distances over their lengths below 0.998). Returns whether d0 + d1 is at
// least t - 0.005.
bool balanceEdgePieces(EdgeFold* pair);

// With a the largest distance of the edge's points from its outline: when
// a is below the limit, the side lists are made again from the outline:
// a copy with its continuing items merged (0.005), a first and a last item
// shorter than 0.02 dropped, offset by 0.7 a towards the points, is side A;
// side B is a copy of it whose ends, unless they meet, reach 1.26 a further
// out at both ends. Returns whether the sides were made again.
bool trimEdgeFold(EdgeFold* edge, float limit);

}  // namespace fold
