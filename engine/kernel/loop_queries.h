#pragma once
// Queries and small builders around closed loops: the angle a closed item
// list sweeps around a point and the point classification built on it, the
// test whether one item is another traversed backwards, the parameter of a
// point on an item, the rightmost parameter of a Bezier, appending to a
// marked chain, closing two paths into one loop, keeping one of each pair of
// coincident closed chains and cutting a list to the inside of loops.
//
// Everything runs on the engine thread under the engine lock.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/kernel/loops.h"

namespace engine {

struct ItemTreeNode;

// The record of one winding measure: the point, the accumulated angle, a
// window around the point (the point grown by the tolerance) and the items
// to measure (consumed).
struct WindingRecord {
  Point2D point;
  float angle = 0.0f;
  BoundingBox window;
  float tolerance = kPointTolerance;
  Item* items = nullptr;
  bool onBoundary = false;
};

// A record with the point, its window and the list.
WindingRecord makeWindingRecord(Point2D p, float tolerance, Item* items);
// Adds to record->angle the angle the list sweeps around the point (about
// +-2 pi inside a closed list, 0 outside); sets onBoundary when the point
// lies on an item (the measure then stops). The list is freed.
void windingAngle(WindingRecord* record);

// Where a point lies against the closed outline held by an item tree (its
// leaves in path order): 0 on the outline (within the tolerance), 1 inside,
// 2 outside, 3 no outline. Each continuous run counts on its own; the gap
// flag tells whether the outline had gaps. The tree is not changed.
int16_t classifyPointInSection(Point2D p, const ItemTreeNode* tree, float tolerance, float* angle,
                               uint8_t* gap);
int16_t classifyPointInSectionTol(Point2D p, const ItemTreeNode* tree, float tolerance);
// The same against a plain item list in path order.
int16_t classifyPointInList(Point2D p, const Item* list, float tolerance);
// The class of a list against the outline: the first non-zero class of its
// items' starts (an item whose start lies on the outline by its midpoint),
// else the class of the last item's end. 0 for an empty list.
int16_t classifyListInSection(const Item* list, const ItemTreeNode* tree);
// Entries of the crossing table of one vertical scan of interiorPoint, and
// its answers: done, or the table filled (its lowest crossings were kept,
// which are the ones the result is taken from).
inline constexpr int kInteriorScanCapacity = 48;
inline constexpr int kInteriorScanDone = 0;
inline constexpr int kInteriorScanTableFull = 1;
// A point inside the outline: a horizontal scan through the reference point
// (flag 0 the box centre, 1 at 0.7 of the box towards its upper right)
// finds where the outline spans, a vertical scan there (moved by 1% of the
// width up to 30 times until it meets two crossings) takes the middle of
// its two lowest crossings, or the first middle of a pair of neighbours
// that lies inside. The reference point when fewer than two crossings were
// found.
int interiorPoint(const ItemTreeNode* tree, int flag, Point2D* out);
void interiorPointOfSection(const ItemTreeNode* tree, Point2D* out);
// True when the list (shorter than the limit) starts within 0.3 x its length
// + 0.005 of the item; along: the whole list runs along the item within that
// band and does not reach more than 0.1 past its nearer end.
bool listRunsAlongItem(float limit, const Item& item, const Item* list, bool* along);
// 0.005 along the segment, in radians of an arc or as a fraction of a line's
// length, plus 0.00001, never below 0.00013.
float segmentTolerance(const SegmentGeom& s);
// A point inside the closed list: interiorPoint over a tree of copies of it;
// when that point lies within 0.02 of the list, the point found the same way
// in the list turned by a quarter turn (mapped back). distance (may be null)
// receives the first point's distance from the list. True when the point
// lies inside the list.
inline constexpr float kInteriorClearance = 0.02f;
bool interiorPointOfList(const Item* list, Point2D* out, float* distance = nullptr);

// True when b is a traversed backwards: same kind; lines and arcs: a's start
// on b's end, equal radii and opposite sweeps; Beziers: the control points
// in reverse order. The other pair of ends is not compared.
bool itemsEqualGeometry(const Item& a, const Item& b);

// The parameter of the item's point nearest to p: along a line or arc (0 for
// one 0.005 long or shorter) or a construction item's segment, the Bezier
// parameter of the nearest point otherwise (searched at least as finely as
// the step asks). Also written to *t.
float itemParameterAt(Point2D p, const Item& item, float step, float* t);

// The parameter in [0, 1] where the cubic with these x control values is
// largest.
void bezierMaxXParam(const float x[4], float* t);

// The item becomes the chain's last (its first when the chain is empty) and
// gets line type 82; a start away from the previous end (0.005) sets the
// chain's flag (broken).
void appendToChainMarked(Item* item, Chain* chain);

// True when p's start lies within x of q (a line or arc by its segment,
// anything else as a Bezier searched with step x).
bool pointWithinItem(const Item& p, const Item& q, float x);

// A chain of pieces of the region operations; it owns its items and cannot
// be copied or moved.
struct PieceChain {
  PieceChain() = default;
  PieceChain(const PieceChain&) = delete;
  PieceChain& operator=(const PieceChain&) = delete;

  Item* items = nullptr;  // owned
  Point2D start;
  Point2D end;
  PieceChain* next = nullptr;
};
// The record of one open path piece: records come from a process-wide free
// list (never returned to the heap). newPathPiece leaves the items and the
// points to the caller; freePathPiece puts the record back (its items are
// not freed) and clears the pointer.
using PathPiece = PieceChain;
PathPiece* newPathPiece();
void freePathPiece(PathPiece** piece);
// A piece holding the items, with their start and end points.
PieceChain* newPieceChain(Item* items);
// Frees the records with their items; the head becomes null.
void freePieceChains(PieceChain** head);

// Each closed chain of *chains leaves it; when a later closed chain covers
// it (every item of one within 0.0254 of the other's), that chain is freed,
// and the first goes to *out when both run the same way (freed otherwise).
// Open chains stay in *chains.
void cancelCoincidentClosedChains(PieceChain** out, PieceChain** chains);

// Signs of a design outline that decide how a strip between two paths
// turns.
struct OutlineSigns {
  float first = 1.0f;
  float second = 1.0f;
};

// Closes path p (consumed) and path q (consumed, may be null) with two
// straight lines into one loop appended to *out: below kind 2 its kind and
// rank come from the loop of `loops` on which p's middle lies and where q's
// middle falls against it; from kind 2 on from the flags (rank: flags XORed,
// inverted, plus 1; kind 2 - swap). p gets line type `kind` and q 19 (the
// roles change with swap).
void loopFromTwoPaths(Item* p, Item* q, const Loop* loops, int16_t kind, bool swap, bool flag1, bool flag2,
                      bool flag3, const OutlineSigns& outline, Loop** out);

// The parts of the list inside each loop (boundary pieces kept when of a
// fold line type), each loop in turn; the loops are consumed. Without a list
// the loops' items are freed. Returns the collected pieces.
ItemListPtr clipListToLoops(Loop** loops, ItemListPtr&& list);

}  // namespace engine
