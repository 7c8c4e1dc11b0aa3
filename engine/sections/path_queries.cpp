/*
 * Answers point queries on item trees and traces closed outlines with the path follower. For an
 * outline, a ray to the right finds a starting point on an item, the follower runs from there back
 * to the same point, and the result is dropped if it stays open or encloses too little area for
 * its length. The functions that take a list turn it into a temporary tree, trace in it and free
 * it, so only the traced list outlives the call.
 */
#include "engine/sections/path_queries.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/sections/boxes.h"
#include "engine/sections/fill_clip.h"
#include "engine/sections/loop_queries.h"
#include "engine/sections/loops.h"
#include "engine/sections/path_follow.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Used both as a distance and, in the sliver tests, as the least area per unit of length.
constexpr float kTol = 0.005f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

// The parameter (0..1) of the arc's rightmost point, or -1 when the arc does
// not reach it.
float arcRightmostParameter(const SegmentGeom& g) {
  if (isStraight(g) || g.radius <= 0.0f || g.sweep == 0.0f) return -1.0f;
  const double from = std::atan2(double(g.start.y) - g.centre.y, double(g.start.x) - g.centre.x);
  // The rightmost point lies at angle 0, so this is the angle travelled from the start to reach
  // it, in the direction of the sweep. An arc from -0.785 with sweep 1.571 gets there after 0.785,
  // which is parameter 0.5.
  double along = g.sweep > 0 ? -from : from;
  while (along < 0) along += kTwoPi;
  while (along >= kTwoPi) along -= kTwoPi;
  if (along > std::fabs(g.sweep)) return -1.0f;
  return static_cast<float>(along / std::fabs(g.sweep));
}

// Skips a whole subtree once its box lies outside the window. The comparisons are strict, so a box
// that only touches the window is still visited.
template <typename Visit>
void visitLeaves(const ItemTreeNode* node, const BoundingBox& window, Visit&& visit) {
  if (!node || node->kind == kExternalNode) return;
  if (node->box.xmax < window.xmin || node->box.xmin > window.xmax || node->box.ymax < window.ymin ||
      node->box.ymin > window.ymax)
    return;
  if (node->kind == kLeafNode && node->item) {
    visit(node->item);
    return;
  }
  visitLeaves(node->first, window, visit);
  visitLeaves(node->second, window, visit);
}

float pathLength(const Item* list) { return itemListLength(list); }

// A 10 by 0.01 rectangle has area 0.1 and length 20.02; at factor 0.005 the limit is 0.1001, so it
// counts as a sliver.
bool sliver(const Item* list, float factor) {
  return std::fabs(itemListSignedArea(list)) <= double(factor) * pathLength(list);
}

// The start and end of the trace lay inside one item: its two pieces, the
// last and the first of the list, become one again.
void foldStartingItem(Item** list) {
  Item* first = *list;
  if (!first || !first->next) return;
  Item* last = nullptr;
  lastItem(first, &last);
  LineItem* a = asLine(first);
  LineItem* b = asLine(last);
  // Only line items are joined; an outline that starts inside a curve keeps its two pieces.
  if (!a || !b) return;
  SegmentGeom& g = a->geometry;
  const SegmentGeom& h = b->geometry;
  if (!pointsCoincide(h.end, g.start) || std::fabs(g.radius - h.radius) > kTol) return;
  if (isStraight(g)) {
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    SegmentGeom unbounded = g;
    projectPointOnSegment(h.start, unbounded, foot, along, offset);
    // A negative distance along the first piece means the last piece starts behind it, so both run
    // the same way. Pieces (0,0)-(5,0) and (5,0)-(10,0) give -5 and become (0,0)-(10,0).
    if (std::fabs(offset) >= kTol || along >= 0.0f || !isStraight(h)) return;
    g = straightSegment(h.start, g.end);
  } else {
    // Arcs join only on a common centre and with the same turning direction, since their sweeps
    // are added.
    if (!pointsCoincide(g.centre, h.centre) || (g.sweep > 0) != (h.sweep > 0)) return;
    if (std::fabs(g.sweep) + std::fabs(h.sweep) >= kTwoPi - 1e-4f) return;  // closed on itself
    g = segmentWithSweep(h.start, g.end, g.sweep + h.sweep);
  }
  // Comes last, because h refers to the geometry inside the item deleted here.
  deleteLastItem(list);
}

Item* traceAroundPoint(const ItemTreeNode* tree, Point2D& start, Point2D& end, int turnSide, float gap) {
  bool found = false;
  Point2D hit;
  const Item* item = nullptr;
  float parameter = 0.0f;
  rayHitOnTree(tree, start, found, hit, &item, parameter);
  if (!found) return nullptr;
  // The caller's start moves from the given point to the hit on the item, and the trace begins
  // there.
  start = hit;
  end = hit;
  return followOutlineFrom(tree, start, turnSide, gap);
}

Item* ladder(Item** list, Point2D point, bool counterclockwiseOnly) {
  ItemTreeNode* tree = nullptr;
  buildItemTree(list, 0, &tree);
  *list = nullptr;
  Item* result = nullptr;
  // Gaps grow from pass to pass, so the tightest one that yields an acceptable outline wins.
  for (float gap : {0.005f, 0.0127f, 0.127f, 0.79375f, 1.5875f, 2.0f, 2.5f, 3.0f}) {
    // Fresh copies for each pass, because the trace overwrites the start with the ray's hit.
    Point2D from = point, to = point;
    result = followPathInTree(tree, from, kHalfPi, to, 0, 1, gap);
    // A negative area means a clockwise outline. A refused result is freed and must be null
    // afterwards, or the loop would stop with it.
    if (result && (sliver(result, kTol) || (counterclockwiseOnly && itemListSignedArea(result) < 0)))
      freeItemList(&result);
    if (result) break;
  }
  freeItemTree(&tree);
  return result;
}

}  // namespace

Item* followOutlineFrom(const ItemTreeNode* tree, Point2D& start, int turnSide, float gap) {
  Point2D end = start;
  const float direction = turnSide ? -kHalfPi : kHalfPi;
  Item* traced = followPathFromSection(tree, start, direction, end, turnSide, gap);
  if (!traced) return nullptr;
  Item* last = nullptr;
  lastItem(traced, &last);
  // The factor 0.03 is stricter than the 0.005 applied later by the list functions. Joining the
  // pieces waits until the outline has passed both tests.
  if (!pointsCoincide(pathStart(*traced), pathEnd(*last)) || sliver(traced, 0.03f)) {
    freeItemList(&traced);
    return nullptr;
  }
  foldStartingItem(&traced);
  return traced;
}

// The outputs are written only once a leaf with an item is reached, so a false return leaves them
// unchanged.
bool rightmostTreePoint(const ItemTreeNode* tree, Point2D& point, const Item** item, float& parameter) {
  const ItemTreeNode* node = tree;
  while (node && node->kind != kLeafNode) {
    if (node->kind == kExternalNode) return false;
    const ItemTreeNode* a = node->first;
    const ItemTreeNode* b = node->second;
    if (!a && !b) {
      engineStatus().statusCode.set(status::WILNON);
      return false;
    }
    if (!a) node = b;
    else if (!b) node = a;
    else node = a->box.xmax > b->box.xmax ? a : b;
  }
  if (!node || !node->item) return false;
  const Item* found = node->item;
  if (item) *item = found;
  point = pathStart(*found);
  parameter = 0.0f;
  const Point2D end = pathEnd(*found);
  if (end.x > point.x) {
    point = end;
    parameter = 1.0f;
  }
  if (const LineItem* line = asLine(found)) {
    const float t = arcRightmostParameter(line->geometry);
    const Point2D extreme{line->geometry.centre.x + line->geometry.radius, line->geometry.centre.y};
    // The strict comparison keeps the start or end when the extreme point reaches no farther
    // right.
    if (t >= 0.0f && extreme.x > point.x) {
      point = extreme;
      parameter = t;
    }
  } else if (const BezierItem* curve = asBezier(found)) {
    const float xs[4] = {curve->start.x, curve->control1.x, curve->control2.x, curve->end.x};
    float t = -1.0f;
    bezierMaxXParam(xs, &t);
    // Parameters 0 and 1 are the ends, already considered above. Inside, the point is the cubic's
    // weighted sum; at t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8.
    if (t > 0.0f && t < 1.0f) {
      const float u = 1.0f - t;
      const Point2D p{u * u * u * curve->start.x + 3 * u * u * t * curve->control1.x +
                          3 * u * t * t * curve->control2.x + t * t * t * curve->end.x,
                      u * u * u * curve->start.y + 3 * u * u * t * curve->control1.y +
                          3 * u * t * t * curve->control2.y + t * t * t * curve->end.y};
      if (p.x > point.x) {
        point = p;
        parameter = t;
      }
    }
  }
  return true;
}

// The hit point is not reset, so it means something only when found is true.
void rayHitOnTree(const ItemTreeNode* tree, Point2D start, bool& found, Point2D& hit, const Item** item,
                  float& parameter) {
  found = false;
  parameter = 0.0f;
  if (item) *item = nullptr;
  if (!tree || isBoxEmpty(tree->box)) return;
  const SegmentGeom ray = straightSegment(start, Point2D{tree->box.xmax + 1.0f, start.y});
  BoundingBox window{start.x - kTol, tree->box.xmax + 1.0f, start.y - kTol, start.y + kTol};
  const Item* best = nullptr;
  float bestBoxMin = 0.0f;
  visitLeaves(tree, window, [&](const Item* candidate) {
    const LineItem* line = asLine(candidate);
    // Curves are passed over, and so are items of zero length, which would make the parameter
    // below divide by zero.
    if (!line || line->geometry.length <= 0.0f) return;
    Point2D hits[2];
    const int count = intersectSegmentsBounded(ray, line->geometry, 0.01f, hits);
    BoundingBox box;
    segmentBox(line->geometry, &box);
    for (int k = 0; k < count; ++k) {
      const Point2D p = hits[k];
      if (p.x <= start.x - kTol) continue;
      // With a hit at 10.000 on an item whose box begins at 10, another at 10.003 on an item
      // beginning at 4 replaces it, though it lies slightly farther right.
      const bool better =
          !found || p.x < hit.x - kTol || (std::fabs(p.x - hit.x) <= kTol && box.xmin < bestBoxMin);
      if (!better) continue;
      found = true;
      hit = p;
      best = candidate;
      bestBoxMin = box.xmin;
      Point2D foot;
      float along = 0.0f, offset = 0.0f;
      projectPointOnSegment(p, line->geometry, foot, along, offset);
      // A hit 2 along an item of length 8 gives 0.25. The clamp catches hits the tolerance allows
      // just past an end.
      parameter = std::clamp(along / line->geometry.length, 0.0f, 1.0f);
    }
  });
  if (item) *item = best;
}

Item* followPathInTree(const ItemTreeNode* tree, Point2D& start, float angle, Point2D& end, int turnSide, int mode,
                       float gap) {
  if (!tree) return nullptr;
  switch (mode) {
    case 0:
      return followPathFromSection(tree, start, angle, end, turnSide, gap);
    case 1:
      // The angle is ignored in this mode; the turn side alone sets the heading.
      return traceAroundPoint(tree, start, end, turnSide, gap);
    case 4:
      end = start;
      return followPathFromSection(tree, start, angle, end, turnSide, gap);
    default:
      return nullptr;
  }
}

Item* followPathWithGapLadder(EngineContext* workspace, Item** list, Point2D point) {
  (void)workspace;
  return ladder(list, point, false);
}

// A clockwise result does not end the search; the next wider gap is tried.
Item* followLoopWithGapLadder(EngineContext* workspace, Item** list, Point2D point) {
  (void)workspace;
  return ladder(list, point, true);
}

Item* followLoopAroundList(Item** list) {
  if (!*list) return nullptr;
  BoundingBox box;
  // Measured before the tree is built, since building it consumes the list.
  itemListBox(*list, &box);
  ItemTreeNode* tree = nullptr;
  buildItemTree(list, 0, &tree);
  *list = nullptr;
  // Starting 1 left of the box at half its height, the ray meets the list from outside.
  Point2D from{box.xmin - 1.0f, (box.ymin + box.ymax) / 2.0f};
  Point2D to = from;
  Item* result = followPathInTree(tree, from, kHalfPi, to, 0, 1, kTol);
  if (result && sliver(result, kTol)) freeItemList(&result);
  freeItemTree(&tree);
  // Heading up on the left side runs clockwise around the outside, so the list is reversed to come
  // out counterclockwise.
  if (result) reverseItemList(&result);
  return result;
}

}  // namespace engine
