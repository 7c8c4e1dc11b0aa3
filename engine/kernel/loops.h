#pragma once
// Loops: with chains (chains.h) the working records of the closed-outline
// algorithms. A Loop is how the loop finder hands a run of items to its
// users: the item list, usually closed, its kind (outer, hole, not a loop)
// and its rank (a top-level loop, or a member of the loop before it). A loop list is owned by whoever holds its head; each record
// owns its item list.
//
// findLoops turns a set of lines, arcs and Beziers into closed loops: the
// points where item chains meet become the vertices of a planar graph whose
// edges are the chains between them, dangling ends are joined to nearby items
// within a gap, and closed cycles are peeled off the graph from the outside
// in (always taking the sharpest clockwise turn), so that the outermost
// outline comes first and inner lines are left as open runs.
//
// Everything runs on the engine thread under the engine lock.
#include <array>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/context/engine_services.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chains.h"

namespace engine {

struct ItemTreeNode;

// ------------------------------------------------------------ path items

// Start and end of a line, arc or Bezier.
Point2D pathStart(const Item& item);
Point2D pathEnd(const Item& item);
// Nearest point of a line, arc or Bezier to p (clamped to the item), its
// distance along the item and its distance from p: nearestPointOnItem
// (engine/geometry/item_measures) in the argument order of the path code.
void nearestPointOnPath(const Item& item, Point2D p, Point2D& foot, float& along, float& distance);
// Nearest point of a list's lines, arcs and Beziers to p: returns its distance
// (1e30 when the list has none) and, where asked, the foot, the distance
// along the list to it and the item it lies on.
float nearestPointOnList(const Item* list, Point2D p, Point2D* foot, float* along, const Item** nearest);
// Cuts the item at the point: the item keeps the part up to it and the
// returned new item holds the part from it on.
ItemListPtr cutPathItemAt(Item& item, Point2D p);
// Polar angle in [0, 2 pi) of the direction of travel at parameter t.
float pathTangentAngle(const Item& item, float t);

// ----------------------------------------------------------------- loops

// Kinds of a loop.
constexpr int16_t kLoopNone = 0;
constexpr int16_t kLoopOuter = 1;  // counterclockwise
constexpr int16_t kLoopHole = 2;   // clockwise
constexpr int16_t kLoopOpen = 3;   // not a closed loop
// A rank of this or more starts a group; below it a loop belongs to the
// group of the loop before it.
constexpr int16_t kLoopTopRank = 1000;

struct Loop {
  Loop() = default;
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  // Loop data: a leading pointer and a ten-character name, copied when a loop
  // is split.
  void* source = nullptr;
  std::array<char, 10> name{};
  Item* items = nullptr;         // owned (by the tree when there is one)
  ItemTreeNode* tree = nullptr;  // an item tree over the items, or null
  int16_t kind = kLoopNone;
  int16_t rank = 0;
  int32_t order = 0;  // a sequence number or the nesting depth
  int16_t mark = 0;
  Loop* next = nullptr;
};

// A record with every field cleared.
Loop* newLoop();
// The record is released and the pointer cleared; its contents are kept.
void freeLoop(Loop** loop);
// The record released with its tree (and the items in it) or its item list.
void freeLoopAndContents(Loop** loop);
// freeLoopAndContents for every record; the head becomes null.
void freeLoopList(Loop** head);
// Every record released, contents kept elsewhere; the head becomes null.
void releaseLoopRecords(Loop** head);
// Every record released with its item list; a tree's nodes are released
// first (the items are freed as the list). The head becomes null.
void releaseLoopTreesAndItems(Loop** head);
// New records, in order, for the loops whose first item has a pen below 99:
// each with a copy of the item list and the same kind, without a tree.
Loop* copyLoopsBelowPen99(const Loop* first);
int countLoops(const Loop* first);
// Removes the loop from the list (it must be in it) and clears its link.
void unlinkLoop(Loop* loop, Loop** head);
// unlinkLoop, then the record released (its items stay where they are).
void unlinkAndFreeLoop(Loop* loop, Loop** head);
// Appends one loop or a list at the end of *head.
void appendLoop(Loop* loops, Loop** head);
// Copies of the items of every loop in list order; null for an empty list.
ItemListPtr collectLoopItemCopies(const Loop* first);
// The loop's box: its tree's box when it has one, else its items' box.
BoundingBox loopBox(const Loop& loop);
// The loop whose box has the largest width + height; the first of equal
// sizes wins and a list whose boxes are all points gives null.
Loop* largestLoop(Loop* first);
// Keeps the largest loop (as largestLoop; the first when none has a size)
// and frees the others; fewer than two loops are left alone.
void keepLargestLoop(Loop** head);
// Every loop of rank 1000 or more takes the items of the loops after it of
// rank below 1000, whose records are released. No loop keeps a tree.
void mergeFollowingLoops(Loop* first);
// Loops of kind 1 or 2 whose |area| is below factor x their length are freed.
void dropThinLoops(Loop** head, float factor);
// Splits each loop's items where a run closes or has a gap, then joins open
// runs whose ends meet; loops left without items are released. Returns the
// number of loops left.
int16_t splitAndRejoinLoops(Loop** head);

// Every item of every loop gets line type 14 (bridge lines, type 99, keep
// theirs), pen 0, flag byte 0 and a plain bridge layout.
void resetLoopItems(Loop* first);
// The loop after l in its list that separates l from the point v: of the
// loops whose box spans the horizontal segment from l's left edge to v, the
// last whose items cross it between l's rightmost crossing of it and v.
// Null when l does not cross the segment or no loop separates.
Loop* findSeparatingLoop(Point2D v, const Loop& l);
// Orders the loops for nesting: each gets a tree, the list is sorted by the
// right edge of the boxes (largest first, stable), and a loop that separates
// a loop from the nearest item end to its left among the loops before it is
// moved in front of it. With releaseTrees the trees are released at the end.
void orderLoopsForNesting(Loop** head, bool releaseTrees);

// True when `inner` lies inside `outer`: its box lies within the other's
// (0.005 margin), its start point is not outside, and the first of its
// rightmost point and its item ends that is not on the other's outline lies
// inside it.
bool loopInsideLoop(const Loop& inner, const Loop& outer);

// Re-derives the outer and hole kinds of a loop list by containment (the
// kinds face finding gives can be wrong): thin loops (|area| below 0.1 x
// length) are dropped; a hole containing another hole becomes outer, an
// outer loop inside a hole is released, and a hole no later loop places
// becomes outer; with no outer loop left every hole becomes outer; finally
// of two overlapping outer loops the one smaller in both width and height
// becomes a hole when a point inside it lies inside the other. Orientations
// are not changed.
void repairLoopKinds(Loop** head);

// Appends a loop holding the list (consumed) at the end of *loops and counts
// it; in mode 1 items with pen 32767 are freed first and the rank is 0, else
// 1000. Returns the new loop, or null (nothing added) when no item is left.
Loop* addLoopFromList(Item* list, int mode, Loop** loops, int16_t* count);

// Cuts the list (consumed) into runs of connected items (with
// splitAtClosure also where a run returns to its start), one loop of rank
// 1000 per run; runs whose ends meet are joined. With orient a single loop
// is made counterclockwise, and several are nested as nestLoops does.
// Returns the number of loops.
int16_t chainsToLoops(bool orient, bool splitAtClosure, Item** items, Loop** loops);
// chainsToLoops; with mergeHoles (and orient) each outer loop's holes are
// then spliced into it by bridge lines as nestLoops(kNestAndBridge) does,
// each outer loop followed by its holes and pieces of rank below 1000.
int16_t chainsToLoops(bool mergeHoles, bool orient, bool splitAtClosure, Item** items, Loop** loops);
// Every item whose end lies more than 0 and less than 0.01 from the start of
// the next item (the first for the last) has its end moved there; full
// circles are left alone.
void snapListEnds(Item* items);
// Each pair of bridge lines (line type 99) that join the same two points in
// opposite directions gets line type 32767.
void cancelPairedBridges(Item* items);
// Line types above 29999 lose their temporary mark of 30000 (32767, the
// marker line type, stays).
void clearLineTypeMarks(Item* items);
// The item lists of all loops joined in loop order; the records are
// released and the head cleared. Null for an empty list.
ItemListPtr collectLoopItems(Loop** head);
// Keeps the loops whose items form one continuous closed run; the others
// are freed with their items.
void keepContinuousLoops(Loop** head);
// Orients and nests: every loop becomes kind 1 (area >= 0) or 2; then the
// loop reaching farthest right is taken as an outer loop, the loops inside it
// that are not inside one another become its holes (sequence numbers 1000 x
// counter), and the rest go back for later picks. The outer loops are made
// counterclockwise and listed in the reverse order of picking, followed by
// all holes made clockwise.
void nestLoops(Loop** head, int16_t* counter);
// Modes of the nesting entry: orient and nest only, or also splice each
// outer loop's holes in by bridge lines.
constexpr int kNestLoops = 0;
constexpr int kNestAndBridge = 1;
// kNestLoops: nestLoops above. kNestAndBridge: oriented and nested the same
// way, the holes (numbered first, then the loops returned for later picks)
// are merged into their outer loop by mergeHolesIntoOuter, holes reaching
// farther right first, and the bridges cleaned by reconnectBridgeLines.
void nestLoops(int mode, Loop** head, int16_t* counter);
// nestLoops in kNestAndBridge, then mergeFollowingLoops: each outer loop
// with its holes becomes one closed outline.
void nestAndMergeLoops(Loop** head, int16_t* counter);

// -------------------------------------------------------------- finding

inline constexpr float kLoopPointTolerance = kPointTolerance;

struct LoopSearch {
  Item* gapLines = nullptr;  // owned by the caller: the lines that closed gaps
  float outerArea = 0.0f;
  float netArea = 0.0f;
  int openFlag = 0;
  Loop* loops = nullptr;     // owned by the caller
  int16_t loopCount = 0;
  int16_t levelCode = 0;
};

// Finds the closed loops of the lines, arcs and Beziers of *items (consumed:
// the list becomes null; other kinds and pieces 0.005 long or shorter are
// freed). gap: the largest gap closed (closing runs above 0.005).
//   4        gap lines only, no loops; the items are handed back in *items
//   7        closed cycles as loops nested by depth (order = level), outer
//            loops counterclockwise (kind 1), holes clockwise (kind 2)
//   8, 9, 12 as 7, plus the open runs as kind-3 loops and the largest-loop
//            test; 12 closes gaps only onto item ends
//   10       the open runs only, as kind-3 loops
//   11       no gap closing; one kind-0 loop of rank 1000 per connected
//            component of the closed runs, then one per component of the
//            open runs (all items of the group in one list)
//   3        closed cycles nested one level: cycles inside another are
//            dropped, the others made counterclockwise; open runs set
//            openFlag and are freed
//   5, 6     areas: lines and arcs get line type 1 and are checked for
//            overlaps with one another (overlapCheck, the engine services'
//            self-overlap check, at tolerance 0.005: duplicates go, overlaps
//            are trimmed; without one the items are traced as they are); outerArea sums the
//            cycles not inside another, netArea that minus the cycles
//            inside them; openFlag for open runs outside every cycle longer
//            than 2% of the cycles' length (+ 0.005); mode 5 returns no
//            loops, mode 6 every loop's items joined in gapLines
//   0        closed cycles as loops of the given rank (levelCode 10); each
//            outer loop is followed by its holes, spliced in by bridge
//            lines (line type 99) and by the pieces the bridges cut off it,
//            all of rank below 1000 (mergeFollowingLoops joins them)
// Loops are sorted holes first, then open runs, then outer loops (not in
// mode 0). Returns false for a mode this edition does not build (nothing
// found, items freed).
bool findLoops(int mode, float gap, Item** items, LoopSearch* out, SelfOverlapCheck overlapCheck = nullptr);
// findLoops with the rank of the items' loop section (1000 for none).
bool findLoopsRanked(int mode, float gap, int16_t rank, Item** items, LoopSearch* out,
                     SelfOverlapCheck overlapCheck = nullptr);

// The area modes run the overlap and crossing check of an item tree with
// itself before tracing: the engine's services' check (SelfOverlapCheck,
// engine/context/engine_services.h), whose owner lives above this folder;
// callers pass it from the services of the workspace they work in.
// Runs the check on the tree; false, with the tree untouched, without one.
bool runSelfOverlapCheck(SelfOverlapCheck check, ItemTreeNode* tree, float tolerance);

// Moves the cut point of a hole (its rightmost point, on *cutItem) where a
// bridge from it would cross other outlines: when a rising item of the
// output loops (in boxes not entirely left of the cut point) within the
// hole's height lies more than 0.02 left of those at the cut point's height,
// the cut goes to the hole's descending side at the height of that item's
// lower end (unless a bridge already meets that end); the item there is
// split when the cut falls inside it, and *cutItem ends at the cut.
void adjustHoleCutPoint(const Loop* output, Loop* hole, Point2D* cut, Item** cutItem);
// Shortens bridge lines (line type 99) that cross other loops: a loop that
// starts or ends with a bridge crossing another loop more than 0.01 from
// the bridge's ends has the bridge end there and is spliced into that loop
// at the crossing (the rest of that loop follows as a loop of its own);
// then each loop is followed by the one starting nearest to its end. Lists
// holding a Bezier are left alone.
void reconnectBridgeLines(Loop** head);

// Orients and nests the loops and splices each outer loop's holes into it
// by bridge lines (as mode 0 of findLoops does): the loop reaching farthest
// right is an outer loop, made counterclockwise, the loops inside it that
// are not inside one another its holes (sequence numbers 1000, 2000, ...),
// each followed by the pieces the bridges cut off, with a rank below 1000.
// A single loop is only made counterclockwise.
void bridgeNestedLoops(Loop** head);

// Appends the outer loop (made counterclockwise) to *output and splices each
// hole of *holes into it: the hole is cut open at its rightmost point, a ray
// to the right finds the outline it meets (the outer loop or a piece placed
// after it), which is split there, and the hole, made clockwise, runs from
// the hit along a bridge line (line type 99), around, and back. Holes and the
// split-off pieces follow the loop they belong to with a rank below 1000. A
// hole whose ray meets nothing is freed.
void mergeHolesIntoOuter(Loop* outer, Loop** holes, Loop** output);

}  // namespace engine
