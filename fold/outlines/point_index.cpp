/*
 * Grows a point box tree one point at a time within room set beforehand. A new point descends from
 * the root until it reaches a leaf or a node it would stretch too far; that slot is split, and the
 * boxes and counts are renewed on the way back up. Nodes refer to each other by index, since
 * adding to the node array can move it. Making the tree growable must come first, as it sets the
 * capacities the checks use.
 */
#include "fold/outlines/point_index.h"

#include <algorithm>

#include "engine/base/bounding_box.h"
#include "engine/base/tolerances.h"
#include "fold/model/fold_check.h"
#include "fold/outlines/loop_merging.h"

namespace fold {

namespace {

using engine::BoundingBox;
using engine::Point2D;

constexpr float kSmallGrowth = 0.001f;
constexpr float kSplitFactor = 1.2f;

BoundingBox unite(const BoundingBox& a, const BoundingBox& b) {
  return {std::min(a.xmin, b.xmin), std::max(a.xmax, b.xmax), std::min(a.ymin, b.ymin), std::max(a.ymax, b.ymax)};
}
BoundingBox withPoint(const BoundingBox& a, Point2D p) {
  return {std::min(a.xmin, p.x), std::max(a.xmax, p.x), std::min(a.ymin, p.y), std::max(a.ymax, p.y)};
}
float area(const BoundingBox& b) { return (b.xmax - b.xmin) * (b.ymax - b.ymin); }
float halfPerimeter(const BoundingBox& b) { return (b.xmax - b.xmin) + (b.ymax - b.ymin); }

// Adding to the storage can move it, so the points pointer and the count are renewed here each
// time and must not be set apart from it.
void storePoint(PointBoxTree* tree, Point2D point) {
  tree->storage.push_back(point);
  tree->points = tree->storage.data();
  tree->pointCount = static_cast<int32_t>(tree->storage.size());
}

// Turns the slot into an inner node over a copy of itself and a new leaf of
// the point (which is stored and counted).
void splitNode(PointBoxTree* tree, int32_t node, Point2D point) {
  foldCheck(tree->pointCount >= tree->nodeCapacity, "addcoord");
  // A split adds two nodes, hence the + 1: with a capacity of 10, 8 nodes still pass and end at
  // 10, while 9 fail. Both checks run before the tree is changed.
  foldCheck(static_cast<int32_t>(tree->nodes.size()) + 1 >= tree->nodeCapacity, "addcoordn");
  // The old node moves to a new slot and its own slot becomes the inner node, so the parent's
  // link, or the root, stays valid. This works for a leaf and for an inner node with children
  // alike.
  const PointBoxNode old = tree->nodes[size_t(node)];
  tree->nodes.push_back(old);
  const int32_t copy = static_cast<int32_t>(tree->nodes.size()) - 1;
  PointBoxNode leaf;
  const float t = engine::kPointTolerance;
  leaf.box = {point.x - t, point.x + t, point.y - t, point.y + t};
  // The point is stored only afterwards, so the count before storing is its index.
  leaf.point = tree->pointCount;
  leaf.count = 1;
  tree->nodes.push_back(leaf);
  const int32_t fresh = static_cast<int32_t>(tree->nodes.size()) - 1;
  storePoint(tree, point);
  PointBoxNode& inner = tree->nodes[size_t(node)];
  inner.point = -1;
  inner.first = copy;
  inner.second = fresh;
  inner.box = unite(old.box, leaf.box);
  inner.count = old.count + 1;
}

}  // namespace

void makePointIndexGrowable(PointBoxTree* tree, int32_t pointCapacity, int32_t nodeCapacity) {
  if (!tree) return;
  if (tree->points != tree->storage.data() || static_cast<int32_t>(tree->storage.size()) != tree->pointCount)
    tree->storage.assign(tree->points, tree->points + std::max(0, tree->pointCount));
  tree->pointCapacity = std::max(pointCapacity, tree->pointCount);
  tree->nodeCapacity = nodeCapacity;
  tree->storage.reserve(size_t(tree->pointCapacity));
  tree->nodes.reserve(size_t(std::max(0, nodeCapacity)));
  tree->points = tree->storage.data();
}

int32_t addIndexedPoint(PointBoxTree* tree, Point2D point) {
  foldCheck(tree->pointCount + 1 >= tree->pointCapacity, "maxpt");
  if (tree->root < 0) {
    // An empty tree: the point's leaf is the root.
    foldCheck(static_cast<int32_t>(tree->nodes.size()) + 1 >= tree->nodeCapacity, "addcoordn");
    PointBoxNode leaf;
    const float t = engine::kPointTolerance;
    leaf.box = {point.x - t, point.x + t, point.y - t, point.y + t};
    leaf.point = tree->pointCount;
    leaf.count = 1;
    tree->nodes.push_back(leaf);
    tree->root = static_cast<int32_t>(tree->nodes.size()) - 1;
    storePoint(tree, point);
  } else {
    addcoord(tree, tree->root, point);
  }
  return tree->pointCount - 1;
}

void addcoord(PointBoxTree* tree, int32_t node, Point2D point) {
  indexCheck(node, static_cast<int64_t>(tree->nodes.size()), "addcoord");
  const PointBoxNode& here = tree->nodes[size_t(node)];
  if (here.first < 0 || here.second < 0) {
    splitNode(tree, node, point);
    return;
  }
  const int32_t a = here.first;
  const int32_t b = here.second;
  const BoundingBox boxA = tree->nodes[size_t(a)].box;
  const BoundingBox boxB = tree->nodes[size_t(b)].box;
  const float growthA = area(withPoint(boxA, point)) - area(boxA);
  const float growthB = area(withPoint(boxB, point)) - area(boxB);
  int32_t chosen = -1;
  if (growthA < kSmallGrowth && growthB < kSmallGrowth) {
    chosen = area(boxA) < area(boxB) ? a : b;
  } else {
    const float n = static_cast<float>(std::max(1, here.count));
    const BoundingBox both = unite(boxA, boxB);
    // The factor is 1.2 + 1/n, so it tightens as the node fills: 1.7 for 2 points, 1.3 for 10.
    // With 10 points and a half perimeter of 10, a point that stretches it beyond 13 splits the
    // node here.
    if (halfPerimeter(withPoint(both, point)) > (kSplitFactor * n + 1.0f) / n * halfPerimeter(both)) {
      splitNode(tree, node, point);
      return;
    }
    chosen = growthA < growthB ? a : b;
  }
  addcoord(tree, chosen, point);
  // The call above may have moved the node array, so the references are taken afresh; the earlier
  // one must not be used any more.
  PointBoxNode& inner = tree->nodes[size_t(node)];
  const PointBoxNode& first = tree->nodes[size_t(inner.first)];
  const PointBoxNode& second = tree->nodes[size_t(inner.second)];
  inner.box = unite(first.box, second.box);
  inner.count = first.count + second.count;
}

}  // namespace fold
