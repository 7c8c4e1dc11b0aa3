#pragma once
// Closed outlines of the panels of a design, as the bleed and coating
// commands build on them: the panel traced around a point (retraced from the
// nearest line when the trace ran clockwise round the outside), the region
// operations of two closed outlines, offsetting and the small measures the
// acceptance tests of those commands use.
//
// Lists given to these routines are only read unless a routine says it
// consumes them; lists returned belong to the caller. Engine thread only.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct ItemFilter;
struct ItemTreeNode;

// Coating line types: outside coating and inside coating.
inline constexpr int16_t kOutsideCoatingType = 85;
inline constexpr int16_t kInsideCoatingType = 213;
bool isCoatingLineType(int16_t lineType);

// Signed area (counterclockwise positive) and length of a closed list.
double listSignedArea(const Item* list);
float listLength(const Item* list);
// The places where an item's end does not meet the next item's start
// (within 0.005), the closing pair included.
int countListBreaks(const Item* list);
// A list enclosing less than 0.03 times its length (or empty).
bool isDegenerateOutline(const Item* list);
// Width plus height of the list's box; 0 for an empty list.
float boxMeasure(const Item* list);

// The loop around the point in the section (the workspace's current section
// without one), as the tracer finds it: it may run clockwise when the point
// lies outside every panel. Null (status cleared) when nothing closes.
Item* traceLoopAroundPoint(EngineContext* workspace, ItemTreeNode* section, Point2D point,
                           const ItemFilter* filter);

// A clockwise loop traced from a point outside the design, traced again from
// inside: the line or arc of the loop nearest the point, its foot not within
// 0.02 of the item's ends, is taken, and the trace is repeated at the points
// at 0.5, 0.3 and 0.7 of it moved 0.02 into the loop's region; the first
// counterclockwise result replaces *loop. The status is cleared at the start
// and after each try. True when the loop was replaced.
bool retraceInsideLoop(EngineContext* workspace, ItemTreeNode* section, const ItemFilter* filter,
                       Point2D point, Item** loop);

// The panel around the point: traced, retraced when clockwise. Null when the
// trace found nothing.
Item* tracePanelAtPoint(EngineContext* workspace, ItemTreeNode* section, Point2D point,
                        const ItemFilter* filter);

// The region operation of two closed lists: 0 their overlap, 1 a without b,
// 2 b without a, 3 the outline of their union. Every resulting loop's items,
// one loop after the other (null for none). Neither list is changed.
Item* combineOutlines(const Item* a, const Item* b, int16_t type);

// A copy of the closed list offset by d (outwards for a counterclockwise
// list, inwards for negative d); null when the offset vanished.
Item* offsetOutlineCopy(const Item* list, float d);

// Cuts a list into its runs at its breaks; the runs take the items.
std::vector<Item*> splitClosedRuns(Item* list);

// Reverses a list that runs clockwise, so that it runs counterclockwise.
void orientCounterclockwise(Item** list);

}  // namespace engine

namespace engine {

// The class of layer n's section (0 the main design), 0 when it is missing.
int16_t layerSectionClass(EngineContext* workspace, int layer);
// The class of the current layer's section.
int16_t currentLayerClass(EngineContext* workspace);

}  // namespace engine
