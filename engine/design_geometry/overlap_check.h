#pragma once
// The overlap and crossing check: whether the items of two sections (or of
// one section with itself) lie on top of each other or cut through each
// other. The check searches both item trees together (pruned by boxes,
// descending into placed designs with their placements), tests pairs of
// lines, arcs and Beziers, reports the verdict on the engine's text output
// and, while collecting, cleans the first section up: an item covered whole
// is marked and deleted afterwards, one covered at an end is trimmed to the
// uncovered part, one covered in the middle is split around the covered
// stretch, and items that cross are split at the crossing.
//
// One check at a time: the settings and the two answer flags are
// engine-wide.
#include <cstdint>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item_filter.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/context/cursor.h"

namespace engine {

struct EngineContext;
struct EngineServices;
struct Item;
struct ItemTreeNode;

// Engine-wide settings of the current check and its answer.
struct OverlapSettings {
  float tolerance = kPointTolerance;  // tau
  float margin = 0.01f;      // tau + 0.005
  bool collect = true;
  int testMode = 0;  // 0 overlap and crossing, 1 the overlap-or-cross pair test
  bool marking = true;
  int16_t excludedType = 32767;
  bool overlapped = false;
  bool crossed = false;
  // The last check's result code: overlapped + 2 x crossed + 4 x two
  // includes of one design in the same position.
  int resultCode = 0;
};
OverlapSettings& overlapSettings();

// Sets the tolerance and the box margin (tolerance + 0.005); returns the margin.
float setOverlapTolerance(float tolerance);
float getOverlapTolerance();

// One found place: the stretch (or crossing point) on the second item.
struct OverlapPlace {
  Point2D start;
  Point2D end;
  int code = 0;
};

struct OverlapCheck {
  SectionCursor cursorA;
  SectionCursor cursorB;
  SectionCursor cursorC;
  ItemFilter filter;
  bool sameSection = false;
  bool sameSectionEntry = false;
  bool skipSpecialClasses = false;  // classes 11, 99 and 991 are skipped
  bool bezierOnly = false;          // only pairs with a Bezier are tested
  bool orderOption = false;         // same section: lower line type first
  bool orderFlag = false;           // two sections: A's item first, duplicates go from B
  bool hasWindow = false;
  BoundingBox window;
  int selectedPart = 0;
  std::vector<int16_t> partItemsA;
  std::vector<int16_t> partItemsB;
  std::vector<int16_t> rangeLows;
  std::vector<int16_t> rangeHighs;
  std::vector<OverlapPlace> places;
  int resultCount = 0;
  int resultLimit = 0;  // 50 when not above 0
  bool samePosition = false;
  bool report = false;
  bool storeResult = false;
  bool doNotCollect = false;
  // Placed designs being entered on each side, outermost first.
  std::vector<const ItemTreeNode*> includesA;
  std::vector<const ItemTreeNode*> includesB;
  EngineContext* workspace = nullptr;  // the workspace whose items are changed
};

// The entries. Both run a check with tolerance tau, collecting, and write
// the verdict: checkOverlapCrossing in the current workspace with an
// all-pass filter and the report on (undo recording suspended meanwhile);
// the Ex entry with the caller's filter and report flag, its context cursor
// (when given with a workspace) handed on for recording.
void checkOverlapCrossing(ItemTreeNode* sectionA, ItemTreeNode* sectionB, float tolerance);
void checkOverlapCrossingEx(const SectionCursor* context, EngineContext* workspace, ItemTreeNode* sectionA,
                            ItemTreeNode* sectionB, const ItemFilter& filter, float tolerance, bool report);

// checkOverlapCrossing of a tree with itself; the loop finder's area modes
// run it through the hook installed at engine start.
void checkTreeAgainstItself(ItemTreeNode* tree, float tolerance);
// checkOverlapCrossing of a list's items with themselves through a temporary
// tree (the items numbered afresh), the list then re-threaded in tree order:
// duplicates are gone, overlaps trimmed and crossings split. A list of fewer
// than two items is left alone.
void checkListOverlaps(float tolerance, Item** list);
// Copies of a workspace's items gathered by an item scan that does not enter
// sections of class 1..99 other than 9, checked with themselves at 0.05
// (the caller frees the tree; null without items). The outline search of a
// counter layout works on them.
inline constexpr float kCollectedItemsTolerance = 0.05f;
ItemTreeNode* collectCheckedItems(EngineContext* workspace);
// Puts checkTreeAgainstItself into the services as the loop finder's
// self-overlap check and collectCheckedItems as the outline search's
// selection of a counter layout.
void addOverlapCheckServices(EngineServices& services);

// Runs one check described by the record: the answer in the two flags of
// overlapSettings(), the places in the record, the verdict on the text
// output when reporting. Nothing happens while the engine status is not
// blank.
void checkOverlapCrossingCore(bool restrictToFilter, OverlapCheck& check);

// 1 when number lies in any [low, high] pair of the lists.
int numberInRanges(int16_t number, const int16_t* lows, const int16_t* highs, int count);

// --- pair tests (codes: 0 none, 1 covered whole, 2 at one end, 3 inside) ---

// B as seen from A; places: the part of B that A does not cover (code 2) or
// A's ends in B's direction (code 3). Sets overlapped for codes above 0.
void classifySegmentOverlap(const OverlapCheck& check, bool include, const SegmentGeom& a, const SegmentGeom& b,
                            int& code, Point2D& placeStart, Point2D& placeEnd);
// The overlap code, else 3 for an interior crossing (both points the
// crossing); sets crossed for a crossing.
void overlapOrCross(const OverlapCheck& check, const SegmentGeom& a, const SegmentGeom& b, bool inclusive, int& code,
                    Point2D& p1, Point2D& p2);
// A pair with a Bezier: the shorter item Q against the longer R; places on
// Q. firstIsShorter reports whether A was taken as Q. While collecting, a Q
// lying whole on R gets the excluded line type.
void classifyCurveOverlap(EngineContext* workspace, const OverlapCheck& check, Item* a, Item* b,
                          const ItemTreeNode* nodeA, const ItemTreeNode* nodeB, int& code, Point2D& placeStart,
                          Point2D& placeEnd, bool& firstIsShorter);
// Items of the section that end at A's ends and at B's ends (0 and 0 when A
// and B have the same ends).
void overlapTieCounts(const ItemTreeNode* section, const ItemFilter* filter, const Item& a, const Item& b,
                      int& countA, int& countB);
// Sets the check's same-position flag when the placement between two
// includes of one design is the identity within the tolerance.
void samePlacementTest(const ItemTreeNode* node, const ItemTreeNode* root, const Transform2D& placement, bool& flag,
                       OverlapCheck& check);
bool segmentsShareGeometry(const SegmentGeom& a, const SegmentGeom& b);
// A and B run along each other within x; largest is the largest offset.
bool segmentsOverlapAlong(float x, const SegmentGeom& a, const SegmentGeom& b, float& largest);
// Deletes every line and Bezier of the excluded line type, deepest sections
// first.
void removeMarkedDuplicates(ItemTreeNode* section);

}  // namespace engine
