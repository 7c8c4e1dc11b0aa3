#pragma once
// The edge pieces of a face outline drawn with its board thickness
// (fold/model/thick_edge_runs.h): the inner edge of every piece (its
// elements offset into the face), where two inner edges cross, the pieces
// too short to carry a band of their own merged into their neighbours, and
// small loops dropped.
//
// Face outlines run counter-clockwise, so the face lies to the left of
// travel and a piece's inner edge is its elements offset to the left. The
// pieces' lists are the pieces' own; lists handed in are taken over.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
struct Loop;
}  // namespace engine

namespace fold {

struct EdgePiece;
struct Face;
struct SceneDesign;

// The width of the band along an edge of the line type: 0.1 on a thick
// solid board (getBoardKind), else the fold strip width of the line type
// (getFoldStripWidth).
float edgeClearance(const SceneDesign* design, int16_t lineType);

// Frees the six lists of each piece.
void freeEdgePieces(EdgePiece* pieces, int count);

// The piece's inner edge at the offset x: the old inner edges freed; the
// list given (taken over), else a copy of the piece's elements merged where
// they continue one another (0.005) with a first and last element shorter
// than 0.02 left out, offset by x into the face (sharp corners); when that
// fails, again with a first or last element shorter than 0.1 left out. With
// a list whose first element is a cut (line type 1 or 105), or for a piece
// that keeps its elements, the list becomes the piece's elements. The
// extended offset is the inner edge with both ends carried on by 1.8 x
// (unless it is closed). False when no inner edge came out.
bool makePieceOffsets(EdgePiece* piece, float offset, engine::Item* list);

// The inner edges of the ring of pieces, in order: consecutive line-type-206
// lines shorter than 2.0 that run straight on (joint within 0.005 of the
// line over both) are merged; the working copy of the elements is merged
// (unless the piece keeps them) without first and last elements shorter
// than 0.02; the piece's line type is its first element's (6 ending in 103:
// 103); with preset folds (the design's flag 1) a fold within 2.0 gives its
// preset angle. The offset record is that of the line type
// (foldEdgeOffsets; with the fold found near a fold piece, special crease or
// a piece with a preset angle, other than types 4, 9 and 103, on a board that
// is not thick solid; a repeat of the last line type reuses it unless preset
// folds or types 108 and 109 ask for the fold), and the offset its sixth
// value; a piece that keeps its elements takes the edge clearance of its
// line type, a cut piece (1, 105) without a preset angle that of line type
// 1. Out: the last offset used and the largest sixth value seen.
void computeEdgePieceOffsets(engine::EngineContext* workspace, const SceneDesign* design, EdgePiece* pieces,
                             int count, float* lastOffset, float* largestOffset);

// Where list A crosses list B: of every pair of elements' first crossing,
// at o along A and m along B, the one of least L(A) - o + m that lies past
// fraction A of A (0.02 when A starts with a line-type-206 element on layer
// 1) and before fraction B of B (0.98 when B starts with one). With the
// fallback and no such crossing, the least of those failing one test only.
// False for one list given twice or no crossing.
bool offsetLinesCrossing(const engine::Item* a, const engine::Item* b, float fractionA, float fractionB,
                         bool fallback, engine::Point2D* out);

// The corner at the end of piece P, where the next piece N starts (board
// thickness h): the outer points are P's end and N's start; without inner
// edges on both nothing more. q is where the extended inner edges cross
// (offsetLinesCrossing, 0.32 and 0.68, with the fallback); at a closed
// corner running straight on (tangents within 0.995) the point of P's
// extended edge nearest the corner instead. The kind: 0 no crossing; 1 no
// corner elements (shorter than 0.005); 3 corner elements longer than 2h -
// 0.005 (doubled with a preset angle), or q within 0.1 h or 0.2 x their
// length of them; else 2. Without a crossing a crease (2) meeting a special
// crease (103) with inner points apart has both inner edges shortened by
// 0.02 at the corner (notched). Kinds 0 and 3 cut the corner elements where
// the extended edges cross them (P from its piece factor to 0.97, N from
// 0.03 to 1 - its factor; a crossing farther than 0.75 h, 2 h with a preset
// angle, from the inner end does not count) into the end cap and the next
// start cap, the inner points moving there; a kind 3 without such
// crossings meets at q and becomes 2. Kinds 1 and 2 meet at q; where one
// piece is a double crease (206) running straight on, N's inner start moves
// 0.04 on along its edge when that stays 0.02 short of its end; the caps are
// the straight lines from each outer point to its inner point. Finally P's
// extended edge ends at its inner end and N's starts at its inner start.
// The notch and preset-angle cuts of the face outline are not made here.
void joinEdgePieces(float thickness, EdgePiece* piece, EdgePiece* next);

// 1 when two consecutive elements of reserved line types meet at the point
// (within 0.005) turning left (positive cross product of the incoming and
// outgoing tangents), else 0.
int outlineTurnsLeftAt(const engine::Item* outline, engine::Point2D point);

// Removes the pieces too short for a band of their own (d = 2 max(board
// thickness, 0.2) + 3), one at a time until none qualifies, the first found
// in index order: a piece without an end cap or a cap opening the next; of
// a piece with corner kind 0 and its next, the one whose extended offset is
// shorter than d (made at 0.3 max(thickness, 0.2) when missing) when the
// path from its elements' start along its extended offset to its elements'
// end crosses the other's elements more than 0.005 inside one of its three
// lines (the other, with an extended offset, is marked merged; a marked
// piece is not removed this way). Pieces whose first element has line type
// 206 on layer 1 stay. A removed piece's elements become cuts and go, with
// its corner elements, to the previous piece's corner elements; a last
// piece is freed whole. Answers the number removed.
int mergeShortEdgePieces(const SceneDesign* design, EdgePiece* pieces, int* count);

// With a = max(thickness, 0.2) and d = 1.1 a within 1.5 .. 5, removes the
// last qualifying piece until none qualifies: a piece of line type 206 gets
// layer 1 when a is below 4 and its length lies between 0.3 a and 3 a, and
// then stays; others qualify when shorter than min(limit - 0.005, d), or
// shorter than 3 with the point half-way along them 0.1 or more from every
// fold of the design.
void dropShortEdgePieces(const SceneDesign* design, float thickness, float limit, EdgePiece* pieces, int* count);

// Keeps the loops whose items' box is at least w wide in x and in y and
// whose absolute signed area exceeds k x (width + height); the others (and
// loops without items) are unlinked and freed with their items.
void dropSmallLoops(float w, float k, engine::Loop** loops);

// Splits each slit line (line type 102) of the face's loops where an edge
// point of a face before it in the design's face list (its edge table's
// points; only faces whose outline box meets the line's, grown by 0.005)
// lies on it (within 0.005) more than 0.005 from both its ends; the pieces
// are copies of the line between those points in order along it, and a loop
// with an item tree gets its tree again. More than 20 points on one line
// are a fold fault.
void splitSlitLinesAtEdges(const SceneDesign* design, const Face* face, engine::Loop* loops);

}  // namespace fold
