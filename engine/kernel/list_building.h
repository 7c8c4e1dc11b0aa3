#pragma once
// Small builders and tidiers of item lists: rectangles and boxes as closed
// lists of four lines, the removal of back-and-forth pairs, rotating a closed
// list to a corner or to a run of one line type, closed ribbons around items
// and the band outline of a whole list, the last node of a linked list and
// the box of an item tree under a transform.
//
// Lists are the caller's; every new list is the caller's to free. Engine
// thread only.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// Closed list of four straight items of line type 14: (a,b) to (c,b), to
// (c,d), to (a,d), back to (a,b).
ItemListPtr makeRectangle(float a, float b, float c, float d);
// Four straight items of the line type (pen, flags and number 0, no bridges)
// round the box, counterclockwise from its lower left corner.
ItemListPtr boxToItemList(const BoundingBox& box, int16_t lineType);
// P to (Q.x, P.y), to Q, to (P.x, Q.y), back to P, of the line type.
ItemListPtr makeRectangleTyped(Point2D p, Point2D q, int16_t lineType);
// An item tree over boxToItemList(box, 14).
ItemTreeNode* boxToItemTree(const BoundingBox& box);

// Removes every pair of consecutive items after the first where the second
// runs back over the first; nested back-and-forth runs unwind completely.
// The first item is never removed.
void removeRetracingPairs(Item* first);
// Items shorter than 0.005 go, then retracing pairs inside the list, at its
// wrap (last and first) and at its start.
void removeBacktracks(Item** list);
// What the CHECK option of the running command gives removeBacktracksChecked:
// whether it was given, the fewest pairs of a run worth marking and the
// shortest total length of one (already in workspace units). The marks are
// the caller's: each noted place is reported through the callback.
struct BacktrackCheck {
  bool given = false;
  int minimumPairs = 0;
  float minimumLength = 0.0f;
  void (*mark)(Point2D place, void* context) = nullptr;
  void* context = nullptr;
};
// removeRetracingPairs, noting (with the check given) the places of runs of
// removed pairs that have at least the minimum pairs and length; at most 10
// places, only for runs whose first item has a line type below 90.
void removeBacktracksChecked(Item* first, const BacktrackCheck& check);

// Rotates a closed list (moving its last item to the front) while the last
// item continues the first (parallel within 0.005 x the first's length,
// radii within 0.005), stopping when the whole list turns out one run.
void rotateListToCorner(Item** list);
// Rotates a closed list to begin with an item of the line type (mode 1 or 2:
// the longest item is brought to the front first); a run of the type that
// wraps round the end is begun at its start unless mode is 2. found: whether
// the list holds an item of the type (unchanged when not).
void rotateListToLineType(int16_t lineType, Item** list, int mode, bool* found);

// A closed outline round the line or arc at the distance on both sides: the
// item offset by -x (reversed), a half circle, the item offset by +x and a
// half circle back. With flatEnd and a successor of the item the far cap is
// straight. Null when neither offset exists.
ItemListPtr itemRibbon(const Item& item, float x, bool flatEnd);
ItemListPtr itemRibbonRound(const Item& item, float x);
// Replaces the list's items by the outline of the band of the width round
// them (Beziers as arcs first; short items and full circles by circles).
void listBandOutline(EngineContext* workspace, float width, Item** list);

// The last item of a list (null for an empty one).
Item* lastListNode(Item* first);
// Grows the box by the items under the node (and its next siblings) under
// the transform; construction items and masks are skipped.
void itemTreeBox(const ItemTreeNode* node, const Transform2D& t, BoundingBox* box);

}  // namespace engine
