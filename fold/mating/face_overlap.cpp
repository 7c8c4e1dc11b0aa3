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
  engine::composeTransforms3D(face->frame, targetInverse, &toTarget);
  const auto& r = toTarget.rotation;
  return {toTarget.translation.x, toTarget.translation.y, r[0][0], r[1][0], r[0][1], r[1][1]};
}

engine::Item* carriedFaceRegion(const Face* face, const Face* target) {
  if (!face || !target) return nullptr;
  const engine::Transform2D flat = faceToFaceTransform(face, target);
  engine::Item* carried = engine::copyItemList(faceRegion(face));
  if (!carried) return nullptr;
  engine::transformItemList(flat, carried);
  if (flat.a * flat.d - flat.b * flat.c < 0.0f) engine::reverseItemList(&carried);
  return carried;
}

engine::Loop* faceOverlapLoops(const Face* face, const Face* target) {
  engine::Item* carried = carriedFaceRegion(face, target);
  if (!carried) return nullptr;
  engine::Item* own = engine::copyItemList(faceRegion(target));
  // Each region goes into an item tree of its own; the lists passed on are
  // the items the trees hold.
  engine::ItemTreeNode* ownTree = nullptr;
  engine::ItemTreeNode* carriedTree = nullptr;
  engine::buildItemTree(&own, 1, &ownTree);
  engine::buildItemTree(&carried, 1, &carriedTree);
  engine::freeItemList(&own);
  engine::freeItemList(&carried);
  engine::Item* ownItems = nullptr;
  engine::Item* carriedItems = nullptr;
  engine::collectItemNodes(ownTree, &ownItems);
  engine::collectItemNodes(carriedTree, &carriedItems);
  engine::Loop* loops = nullptr;
  if (ownTree && carriedTree && ownItems && carriedItems)
    engine::combineRegions(ownItems, ownTree, carriedItems, carriedTree, 0, &loops);
  else
    engine::freeItemTree(&carriedTree);
  engine::freeItemTree(&ownTree);
  return loops;
}

}  // namespace fold
