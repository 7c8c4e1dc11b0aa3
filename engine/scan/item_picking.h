#pragma once
// Item picking: which item a point in a design means. The distance from a
// point to an item of every kind, the scan of the items around the point
// that keeps the best and the second candidate (with the rules for lines
// and construction items lying on each other), and the picked point made
// precise: snapped to an end, to the middle or to where the two candidates
// cross, or kept on the item with its relative position.
//
// Distances are squared unless a name says otherwise; r is the pick radius
// and r x r the tolerance within which an item is taken. The picked items
// are copies held by the PickResult (engine/scan/loop_table.h).
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/context/view.h"
#include "engine/scan/item_refs.h"
#include "engine/scan/loop_table.h"
#include "engine/sections/section_cursor.h"

namespace engine {

// --- distances from the point p ---
// A line: to the start or end when p projects beyond them, else across.
// An arc: (radius - |p - centre|) squared within its angular span, else to
// the nearer end.
float segmentDistanceSq(Point2D p, const SegmentGeom& g);
// To the text block (anchor, angle, width and height of the placement, the
// justification: vertical x 3 + horizontal); 0 inside it.
float textDistanceSq(Point2D p, const TextPlacement& placement, int justification);
// To the mask's rectangle: width along its direction, height across.
float maskDistanceSq(Point2D p, const MaskItem& mask);
// To the sides through the image's four corners (first, second, fourth,
// third); imageDistance is not squared.
float imageDistance(Point2D p, const ImageItem& image);
float imageDistanceSq(Point2D p, const ImageItem& image);
// A construction circle: (|p - centre| - |vector|) squared; a construction
// line: the squared cross product of p - point with its unit direction.
float conDistanceSq(Point2D p, const ConItem& con);
// Not squared: to the sides of the file window's box.
float fileWindowDistance(Point2D p, const FileWinItem& window);

// Both straight or both arcs, radii within 0.005, and both ends of a lying
// on b within 0.005.
bool segmentsCoincide(const SegmentGeom& a, const SegmentGeom& b);
// The side flag of an intersection pick: which of the two hits was taken
// (secondHit), the two segments' sweeps and the hits' distances along them.
int intersectionSideFlag(bool secondHit, const SegmentGeom& a, const SegmentGeom& b, float alongA1, float alongA2,
                         float alongB1, float alongB2);

// The part section enclosing the node: climbing from it, the first section
// of class 1001..1999 that counts for the preference (3: margin mode above
// 9, and for mode 20 its parent's above 9 too; 4: the margin mode's last
// digit above 0). lowMode tells whether a section met on the way (a part
// section of class 900..1999) had a margin mode below 10. False with part 0
// when there is none.
struct ItemTreeNode;
bool findEnclosingPart(const ItemTreeNode* node, int preference, const ItemTreeNode** part, int* partNumber,
                       bool* lowMode);
// Climbing from the node through sections of margin mode 0 or 20: the
// section reached when its class is 1000..1999, else the node itself.
const ItemTreeNode* enclosingPartSection(const ItemTreeNode* node);

// The part of the cursor's section under the point (in the cursor's outer
// coordinates): walking the section, each section of class 1001..1999 with
// a margin mode above 9 starts a part whose lines and curves, at the end of
// its section, are its outline; the first part whose outline holds the
// point (inside or on it) is the answer: its node and number (class
// - 1000). False when none holds it.
bool pointPartInSection(const SectionCursor& cursor, Point2D point, const ItemTreeNode** part, int* partNumber);
// The part section under the point among the cursor's sections of class
// 1000..1999 with a margin mode above 9 that meet a 0.005 square at the
// point (through the filter): the cursor on it (with its transform) and
// the part number. False when no part lies under the point.
bool findPartSectionAt(const SectionCursor& cursor, const ItemFilter* filter, Point2D point, SectionCursor* part,
                       int* partNumber);

// Pick modes: what the pick takes as line candidates (measured as a
// segment) and as other candidates (measured by their own distance).
struct PickKinds {
  bool line = false;
  bool other = false;
};
PickKinds pickKindFlags(int mode, ItemKind kind);

// Picks the item nearest the point within r among the cursor's items that
// pass the filter (and the selection, when given): the best and the second
// candidate, then, for modes up to 6, the point snapped to an end of the
// best (or of a second lying nearer), to its middle (snapMiddles) or to the
// crossing of the two (refine), and where along the best the point lies.
// The refinements that depend on the gate run when gate is 0 or equals
// refine. The result's part and line-type preferences are kept: of two
// lines lying on each other the one in a part (findEnclosingPart) or of
// line type 1 or 102 wins, else the shorter. When both are of those types
// and in known sections, a probe square to the current one from the
// point's foot towards the point decides: the current wins when a line of
// pointage above 0 in its own section crosses the probe nearer (beyond
// 0.005) than one in the best's section. Line type 99 is never picked.
// With NOGRAPHics on the running command, the walk passes the sections
// marked as graphics by (class mode 2).
struct PickSettings {
  bool snapEnds = true;
  bool snapMiddles = false;
  float endDistance = 0.0f;  // > 0: the position is this far from the nearer end
};
void pickItemsNear(const SectionCursor& cursor, const ItemFilter* filter, Point2D point, int refine, int gate,
                   int mode, float r, PickResult* result, const PickSettings& settings = {},
                   const ItemListEntry* selection = nullptr);

// pickItemsNear through the current view's selection filter. With
// pointSelection (the caller's prompt asks for a point selection) the
// workspace's pick settings apply, and either end-distance switch turns the
// gate on; without it ends are snapped to and nothing else.
void pickItemsAtPoint(const SectionCursor& cursor, Point2D point, int refine, int gate, int mode, float r,
                      bool pointSelection, PickResult* result);
// As above, the point selection asked for by the running command (PROmpt
// with POINTSEL).
void pickItemsAtPoint(const SectionCursor& cursor, Point2D point, int refine, int gate, int mode, float r,
                      PickResult* result);

// The current view's temporary items, seen by picks when named: the named
// construction items are candidates (a circle's centre too, as a centre
// pick, when ends are snapped to), and the TEXT items of the marker nodes
// name the point nearest their anchor. The view owns the items.
void appendViewTempItem(EngineView* view, ItemPtr item, std::string name);
void appendViewMarkerNode(EngineView* view, ItemPtr item, std::string text);
// Frees the node's item and empties its texts and flag.
void freeViewTempNode(ViewTempNode* node);
// Clears the flag and the pointer of the record's first count style
// entries; plotting does so before it draws.
void clearDisplayEntryMarks(DisplaySettings* display);

// The two items nearest the point within r (of every kind; lines shorter
// than 0.6 r count nearer). With bothWanted a single item is no pick; with
// unambiguous two items at nearly the same distance are no pick, unless
// exactly one of them is a construction item: the other is kept.
void pickNearestTwoItems(const SectionCursor& cursor, const ItemFilter* filter, Point2D point, float r,
                         bool bothWanted, bool unambiguous, PickResult* result);

}  // namespace engine
