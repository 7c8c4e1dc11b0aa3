#pragma once
// Front-end entries of item records and the geometry kernel for the tools:
// copies and frees of items, chains and trees, the points of an item, polar
// and point arithmetic, transforms and curve frames. Lists and copies handed
// out belong to the caller.
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry/curves.h"

namespace engine {

struct EngineContext;
struct Item;
struct LineItem;
struct ItemListEntry;
struct ItemTreeNode;
struct Transform2D;

// A new copy of the item (null for none) through out, which it replaces.
void engineCopyItem(const Item* item, Item** out);
// Appends the chain at the end of the list; answers the list's head.
Item* engineAppendItemChain(Item* chain, Item** list);
void engineFreeItemTree(ItemTreeNode** tree);
// Returns the entries to their free list; the pointer becomes null.
void engineReleaseItemList(ItemListEntry** entries);

// 1 and the start (end) point of an item that has one, else 0.
int engineItemStartPoint(const Item* item, Point2D* point);
int engineItemEndPoint(const Item* item, Point2D* point);
// 1 and the point half-way along the item's curve; 0 for no item.
int engineItemMidpoint(const Item* item, Point2D* point);
// The point of the item's curve at parameter t (0 start, 1 end); 0 for no item.
int engineItemPointAt(const Item* item, float t, Point2D* point);
// The unit tangent of the curve at parameter t.
Point2D engineCurveTangentAt(const CurveForm& curve, float t);
// The start and end angles (radians) of an arc segment: the angles of its
// start and end about its centre; 0 for a straight segment.
int engineArcEndAngles(const SegmentGeom& segment, float* start, float* end);
// Appends a new straight line item from p to q (as makeLine builds it) at
// the end of the list and answers it.
LineItem* engineMakeLineBetween(Point2D p, Point2D q, Item** list);
// Frames of the item's curve at each parameter, in order.
void engineCurveFramePoints(const Item* item, const std::vector<float>& parameters, std::vector<CurveFrame>* frames);
void engineVectorToPolar(double x, double y, float* length, float* angle);
// q - p into out, answering its x (subtractPoints); under the engine lock.
float engineSubtractPoints(Point2D p, Point2D q, Point2D* out);
void engineTransformItem(const Transform2D& transform, Item* item);

}  // namespace engine
