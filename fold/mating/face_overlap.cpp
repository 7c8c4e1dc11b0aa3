/*
 * Finds the common area of two faces by bringing both regions into the target face's flat
 * coordinates and intersecting them as item trees. faceOverlapLoops chains the steps: transform,
 * carried copy, cut. The faces' own lists stay unchanged because the work is done on copies, and
 * the caller frees the returned loops.
 */
#include "fold/mating/face_overlap.h"

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"

namespace fold {
namespace {

const engine::Item* faceRegion(const Face* face) {
  return face->innerItems ? face->innerItems : face->outline;
}

}  // namespace

engine::Transform2D faceToFaceTransform(const Face* face, const Face* target) {
  engine::Frame3D toTarget, targetInverse;
  engine::invertTransform3D(target->frame, &targetInverse);
  // Face to world, then world to target. Dropping the third axis projects along the target's
  // normal, so the gap between parallel faces vanishes and a tilted face comes out foreshortened.
  engine::composeTransforms3D(face->frame, targetInverse, &toTarget);
  const auto& r = toTarget.rotation;
  return {toTarget.translation.x, toTarget.translation.y, r[0][0], r[1][0], r[0][1], r[1][1]};
}

engine::ItemListPtr carriedFaceRegion(const Face* face, const Face* target) {
  if (!face || !target) return nullptr;
  const engine::Transform2D flat = faceToFaceTransform(face, target);
  engine::ItemListPtr carried = engine::copyItemListPtr(faceRegion(face));
  if (!carried) return nullptr;
  engine::transformItemList(flat, carried.get());
  // A negative determinant means the carried items now run the other way round; reversing them
  // restores the region's direction of travel.
  if (flat.a * flat.d - flat.b * flat.c < 0.0f) engine::reverseItemList(carried.head());
  return carried;
}

engine::Loop* regionOverlapLoops(engine::ItemListPtr&& a, engine::ItemListPtr&& b) {
  // Each region goes into an item tree of its own; the lists passed on are
  // the items the trees hold.
  engine::ItemTreeNode* aTree = nullptr;
  engine::ItemTreeNode* bTree = nullptr;
  engine::buildItemTree(a.head(), 1, &aTree);
  engine::buildItemTree(b.head(), 1, &bTree);
  a.reset();
  b.reset();
  engine::Item* aItems = nullptr;
  engine::Item* bItems = nullptr;
  engine::collectItemNodes(aTree, &aItems);
  engine::collectItemNodes(bTree, &bItems);
  engine::Loop* loops = nullptr;
  if (aTree && bTree && aItems && bItems) {
    engine::combineRegions(aItems, aTree, bItems, bTree, 0, &loops);
  } else {
    // b's tree is freed here just on the path that skips combineRegions; a's tree is freed on both
    // paths.
    engine::freeItemTree(&bTree);
  }
  engine::freeItemTree(&aTree);
  return loops;
}

engine::Loop* faceOverlapLoops(const Face* face, const Face* target) {
  engine::ItemListPtr carried = carriedFaceRegion(face, target);
  if (!carried) return nullptr;
  // The target's region is copied because regionOverlapLoops consumes its arguments.
  return regionOverlapLoops(engine::copyItemListPtr(faceRegion(target)), std::move(carried));
}

}  // namespace fold
