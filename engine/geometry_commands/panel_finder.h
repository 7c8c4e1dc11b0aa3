#pragma once
// Finding the panels of a flat packaging design for the bleed and panel
// commands: a working copy of the design that holds only the lines bounding
// panels (cut lines and the folds that part panels, fold lines joined to the
// cut lines they stop short of), the panel traced round a point in it, and
// the overlap groups of the LOOp option: a main panel with the panels that
// fold over it, each folded-over panel turned and moved into place and
// subtracted from the main one, so that what remains is the face the main
// panel shows on the folded package.
//
// Trees and lists returned belong to the caller (freeItemTree,
// freeItemList); lists given are only read unless a routine says otherwise.
// Engine thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct EngineGlobals;
struct ItemFilter;
struct ItemTreeNode;

// The most panels an overlap request traces and the most results it gives.
inline constexpr int kMaxOverlapPanels = 100;

// Adds the coating line types (85, 213) and the coating layer classes (10,
// 14, 15, 18) to the filter: each value only to a category the filter
// already has and where none of its ranges holds it.
void addCoatingToFilter(ItemFilter* filter);

// The fold kind of a design line: 1 knock, 2 break, 3 tear, 4 tear-fold,
// 0 normal fold, 5 tear-v, from the workspace's fold lists ("FOLDA.N<kind>",
// "FOLDA.<kind>.I<i>$" naming the line by "(path,number)"), else 2 for cut
// lines and lines of no fold type and 0 for fold types.
int foldKindOfLine(EngineContext* workspace, const std::string& reference, int16_t lineType);
// A cut line: line type 1, or a workspace line type (41..79) of class 1 or
// of the side-bevel or edge-band kind.
bool isCutLineOf(EngineContext* workspace, int16_t lineType);

// The working copy of the design (the workspace's root walked with the
// filter, limited to the canvas part when part is 1 or more): copies of the
// lines, arcs and Beziers that bound panels, one flat tree, Beziers
// replaced by arcs when approximateCurves is set. A cut line stays unless
// the fold lists name it a knock, tear or tear-v line; a fold line stays
// when it is a normal fold or a tear-fold, or a break lying on a cut line;
// any other line only when it lies on a cut line. The fold lines are then
// extended and joined to the cut lines (extendFoldLines, addFoldJoins).
// Null when nothing qualifies.
// With withCoatings the coating lines (85, 213) the filter passes bound
// their coating panels as cut lines do.
ItemTreeNode* buildPanelBoundaryTree(EngineContext* workspace, const ItemFilter* filter, int part,
                                     bool approximateCurves, bool withCoatings = false);
// The same selection as one flat list, Beziers always replaced by arcs,
// without the fold-line repairs.
Item* collectPanelBoundaryLines(EngineContext* workspace, const ItemFilter* filter, int part);

// Fold lines of the tree lengthened to meet the lines across their gaps
// ("FOLDA.EXTCR", 0 meaning 1.5875; "FOLDA.FIXGAP", 0 meaning the EXTCR
// value), through the fold library's crease fitting when it is installed;
// without it the tree stays as it is. Returns whether lines were extended.
bool extendFoldLines(EngineContext* workspace, ItemTreeNode* tree);
// For each fold line (kind 1) longer than 10 and each of its ends, a probe
// of length EXTCR ("FOLDA.EXTCR", 8 when not above 0.005) along its outward
// tangent; the nearest crossing with a line of no fold type farther than
// 0.005 and nearer than EXTCR gains a joining piece (a copy of the fold
// line from its end to the crossing). The pieces go into a new section
// "JOIN" of the tree, numbered one above its last item. Returns the number
// of pieces.
int addFoldJoins(EngineContext* workspace, ItemTreeNode* tree);

// The fold lines are fitted to the lines across their gaps by the fold
// library's extension in the engine's services (FoldLineExtender,
// engine/context/engine_services.h).

// The point moved onto the nearest line or arc of the tree when one lies
// closer than 1; the point itself otherwise.
Point2D snapPointToNearestLine(ItemTreeNode* tree, Point2D point);

// The panel round the point in the tree: the point snapped onto a line
// within 1, the closed loop traced round it (traceLoopAtPoint: gap 0.127
// first, results thin against their length or clockwise rejected) and freed
// of excursions (the items after the first of two items ending at the same
// point, up to the second).
// Null when nothing closes; the status is left blank.
Item* tracePanelInTree(EngineContext* workspace, ItemTreeNode* tree, Point2D point);

// Closes small notches of a loop: where consecutive straight items longer
// than 3t, or two such items with one item shorter than t between them,
// meet so that the end of the first lies within t of the line of the
// second (or the start of the second within t of the line of the first),
// and the foot point lies on the longer item at least 3t from its far end,
// both meet at the foot point and the short item collapses; zero-length
// items are dropped.
void mendLoopNotches(float t, Item** loop);

// The largest loop of a list of loops (by box width plus height); the
// others are freed.
void keepLargestOutline(Item** loops);
// A single loop offset inwards by k + 0.2: when that splits it into two or
// more loops, the largest offset back outwards replaces it. Several loops:
// the largest is kept.
void removeThinNecks(float k, Item** loop);

// A loop without gaps that pinches: shrunk by 1 (the region a 2 x 2 square
// can be centred in) it falls into two or more loops, and when those offset back outwards by 1 measure together
// within 6 % of the loop's length, they replace it. Otherwise the loop stays.
void splitAtPinches(Item** loop);

// What the overlap search reads of the command: the points and their
// types (LN), the LOOp numbers, POSition quadruples, ROTate angles
// (degrees) and ORIent pairs, lengths already in workspace units.
struct OverlapNumbers {
  std::vector<Point2D> points;
  std::vector<int> types;
  std::vector<float> loop;
  std::vector<float> positions;
  std::vector<float> rotations;
  std::vector<float> orient;
};
// Reads them from the parsed command (positional numbers in pairs, LN,
// LOOp, POSition, ROTate, ORIent). False with the reader's status.
bool readOverlapNumbers(EngineGlobals& g, float unitFactor, OverlapNumbers* out);

// The results of an overlap search: one loop per output (null for an
// empty entry of the panel form) with, for the panel form, a copy of the
// whole main panel, the group's panel kind, angle (radians) and side code.
struct OverlapPanels {
  OverlapPanels() = default;
  OverlapPanels(const OverlapPanels&) = delete;
  OverlapPanels& operator=(const OverlapPanels&) = delete;
  ~OverlapPanels() { release(); }
  void release();
  std::vector<Item*> loops;
  std::vector<Item*> copies;
  std::vector<int> kinds;
  std::vector<float> angles;
  std::vector<int> sides;
  int principalIndex = -1;
};

struct OverlapRequest {
  EngineContext* workspace = nullptr;
  const ItemFilter* filter = nullptr;  // item-number ranges of the command
  int part = -1;
  bool panelForm = false;
  bool withCoatings = false;
  bool oldFormat = false;
  int principal = -1;  // panel form: the principal display panel
};

// Traces the panels of the points in the panel-boundary tree (the coating
// tree for a positive type when coatings are asked for), reads the overlap
// groups and subtracts from each main panel its folded-over panels, as the
// bleed form (overlaps and remainders for the bleed) or the panel form
// (visible faces, overlapped parts of kind-4 panels) asks. The traced
// panels of positive type follow whole. Returns the number of outputs;
// 0 with the status of a failed trace.
int findOverlapPanels(const OverlapRequest& request, const OverlapNumbers& numbers, OverlapPanels* out);
// readOverlapNumbers, then findOverlapPanels.
int getOverlapPanels2(const OverlapRequest& request, OverlapPanels* out);

// The overlap of a panel-form group in mode 1: the overlap O = U n R of the
// folded-over panel with the remainder; one loop split in two across the
// middle of the overlap parallel to the longest non-cut item of R; the
// overlap loop nearest that item (and any other within 0.1 of the nearest)
// is left, the others are subtracted from R one after another. Without such
// an item every overlap loop is subtracted. R is replaced.
void subtractOverlap(const Item* folded, Item** remainder);
// The loop cut in two by the line parallel to the direction (a unit
// vector) through the middle of its extent across that direction; the
// pieces, or a copy of the loop when the cut fails.
Item* splitOverlapAtMiddle(const Item* loop, Point2D direction);

}  // namespace engine
