#pragma once
// Cutting item lists by regions: items split where they cross one another,
// pieces marked by where they lie against a closed outline, and lists cut to
// the inside or the outside of a region (filtering), or re-typed on the
// unwanted side (marking).
//
// A region is a closed item list in path order (an outer loop may be
// followed by its holes); the point classification counts every continuous
// run of it on its own.
#include <cstdint>

#include <vector>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry/item_list.h"

namespace engine {

// Piece marks held in the item-number field after marking.
constexpr int16_t kPieceOnOutline = 0;
constexpr int16_t kPieceInside = 1;
constexpr int16_t kPieceOutside = 2;
constexpr int16_t kPieceNoLength = 98;
constexpr int16_t kPieceConnector = 99;

// A line or arc as its own segment, a Bezier as 32 chords: what the
// crossing tests intersect.
std::vector<SegmentGeom> segmentsOfPathItem(const Item& item);

// Line types whose pieces fold rather than cut: 2-6, 8, 9, 15, 206, 223,
// 224, 251-256, 267 and 269.
bool isFoldableLineType(int16_t lineType);

// Splits the lines, arcs and Beziers of both lists where an item of one
// crosses an item of the other (within the tolerance); the pieces take the
// items' places in their lists, in order. Returns the number of cuts.
int splitItemsAtCrossings(Item** a, Item** b, float tolerance);

// Counts the points where the lines, arcs and Beziers of the list cross one
// another (items meeting end to end do not count) and, below the limit,
// splits both items of every crossing pair there. At the limit the count
// stops and nothing is split. Returns the count.
int splitAtSelfCrossings(Item** list, int limit);

// Marks every piece of the list against the region: 1 inside, 2 outside, 0
// on the outline (its middle within 0.005), 98 shorter than 0.0005, 99 a
// connector (line type 32767). A straight piece on a stretch of outline
// that runs there both ways (a bridge into a hole) takes the class of the
// points 0.01 to either side of its middle when they agree and the probe
// between them crosses just those two straight items.
void markPieces(Item* list, const Item* region);

// Cuts the list where it crosses the region (a copy of the region is used)
// and keeps, by the marks, the pieces on the wanted side. Filtering: a piece
// stays when on the wanted side, or on the outline with a fold line type (or
// with keepOutline). Marking: pieces on the wanted side stay; the others get
// the forced type (above 0; 102 keeps its type) or, without one, 31 (fold
// line types, outline pieces keeping theirs) or 34 (others; dropped when on
// the outline). Kept pieces carry their mark as item number.
void splitListByRegionSection(const Item* region, bool wantInside, bool marking, int16_t forcedType,
                              bool keepOutline, float tolerance, Item** list);

// Cuts the list (consumed) by each outer loop of the region (with its holes)
// in turn and returns the kept pieces of all of them (filtering mode).
ItemListPtr splitListByLoopRegions(const Item* region, bool wantInside, ItemListPtr&& list);

struct ItemTreeNode;
struct Loop;

// Combines two regions (closed item lists; A with its item tree) into the
// loops of, by type: 0 their overlap, 1 A without B, 2 B without A, 3 the
// outline of their union. A is only read; B's list is consumed (it becomes
// the items of the result or is freed) and B's tree, which must hold B's own
// items, is released. Where neither crosses the other, types 0 and 2 decide
// by where their points lie: type 0 with B inside A gives B's own list in
// one loop, A inside B a copy of A's, outlines on each other B's list, else
// nothing; type 2 with disjoint regions gives B's list. Otherwise both are
// split where they cross and the wanted pieces (the table above; A's runs
// reversed for types 2 and 3, B's for types 1 and 3, outline runs with
// them) are joined into closed loops as uniteRegions joins them (closing
// always, strict), going along the pieces on the other's outline where
// they must: a region given twice gives itself for types 0 and 3 and
// nothing for 1 and 2. The loops are nested with their holes bridged in,
// one merged loop per outer loop. Empty when A's tree or B's list is
// missing.
void combineRegions(const Item* aItems, const ItemTreeNode* aTree, Item* bItems, ItemTreeNode* bTree, int16_t type,
                    Loop** result);
// combineRegions of two closed lists, which are not changed: each side is
// handed over as a copy with a tree of its own.
void combineClosedLists(const Item* a, const Item* b, int16_t type, Loop** result);

// How uniteRegions joins its pieces.
struct UniteRegionsOptions {
  bool penInside = false;    // items of pen 32767 count as inside: never kept
  bool closeAlways = false;  // a run that stops within 0.015 of its start is closed
  bool nest = false;         // with closeAlways: loops nested, each outer one taking its holes in
  bool preTest = false;      // regions whose items do not cross are not split
  bool strict = false;       // gaps below 0.01 between the items of a loop are closed
};

// Unites many regions (closed item lists, consumed) into the loops of their
// outline: the regions whose boxes meet (grown by 0.005) are split where
// they cross, every piece is classed against every other region (once
// inside one it stays inside), and the pieces outside every other region,
// reversed, are gathered into runs (a region's runs along another outline
// joined end to start) and joined into closed loops named "H         " of
// rank 1000, each with an item tree over its items (numbered from 1.00).
// Outline runs are cut where a wanted run starts or ends on them; closed
// outline runs lying on each other keep one (same way) or cancel. With
// strict, a wanted run with exactly one continuation and none along an
// outline takes it first, then runs take the wanted run starting nearest
// their end within 0.005, then 0.02. A loop goes on from its end with the
// wanted run starting nearest (within 0.02), else with a run along another
// outline starting within 0.01, 0.02 or 0.03 whose end comes back near the
// loop's start or a wanted run's start (failing that, near any outline
// run's start); it gives up after the number of runs + 6 steps. A loop that
// does not close is dropped (with closeAlways: closed when it stops within
// 0.015 of its start; with strict as well it is first shortened back step
// by step, up to 300 steps, each step given back not taken again by it); a
// loop whose last item doubles back on its first loses both; one enclosing
// less than 0.00375 x its length is dropped. Connectors (line type 32767)
// are never kept. Returns the number of loops made, 0 when they were nested
// (nested loops keep no trees).
int uniteRegions(std::vector<Item*> regions, const UniteRegionsOptions& options, Loop** result);
// The same with closeAlways and nest both set by nest.
int uniteRegions(std::vector<Item*> regions, bool nest, Loop** result);

}  // namespace engine
