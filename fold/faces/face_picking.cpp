// Faces of a folded design picked and outlined in design coordinates.
#include "fold/faces/face_picking.h"

#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

constexpr int16_t kBendLine = 101;
constexpr int16_t kBendJoinLine = 102;
constexpr int16_t kMarkerLine = 99;
constexpr int16_t kInside = 1;

// Type 102 is also what bridgeItemGaps writes on bridges that do not join two cuts, so those
// bridges count as bend lines here.
bool isBendLine(const engine::Item* item) {
  return item->typeCode == kBendLine || item->typeCode == kBendJoinLine;
}

// The face's outline as shown: its display copy when it has one.
const engine::Item* boundingItems(const Face* face) {
  return face->displayOutline ? face->displayOutline : face->outline;
}

// Drops the items the predicate picks, freeing them.
template <typename Drop>
void dropItems(engine::Item** list, Drop&& drop) {
  for (engine::Item** slot = list; *slot;) {
    engine::Item* item = *slot;
    if (drop(item)) {
      *slot = item->next;
      // The owning pointer frees a whole list, so the item is cut off from its followers first.
      item->next = nullptr;
      engine::ItemListPtr dropped(item);
    } else {
      slot = &item->next;
    }
  }
}

// Touching edges count as within, so two equal boxes lie within each other.
bool boxWithin(const engine::BoundingBox& inner, const engine::BoundingBox& outer) {
  return inner.xmin >= outer.xmin && inner.xmax <= outer.xmax && inner.ymin >= outer.ymin &&
         inner.ymax <= outer.ymax;
}

float boxWidth(const Face* face) {
  return face->outlineSection ? face->outlineSection->box.xmax - face->outlineSection->box.xmin : 0.0f;
}

// The border itself is outside, so a box without width or height holds no point.
bool strictlyInside(const engine::BoundingBox& box, engine::Point2D p) {
  return p.x > box.xmin && p.x < box.xmax && p.y > box.ymin && p.y < box.ymax;
}

// Where the point lies against the face's outline with its inner bent
// faces added.
int16_t classifyAgainstPreparedOutline(const SceneDesign* design, const Face* face, engine::Point2D p) {
  engine::ItemListPtr list(addInnerFaceOutlines(design, face, engine::copyItemList(boundingItems(face))));
  engine::ItemTreeNode* tree = nullptr;
  buildItemTree(list.head(), 0, &tree);
  // An outline with no items left to build a tree from gives 3, the value pickFaceAt starts from,
  // which is not a hit.
  if (!tree) return 3;
  const int16_t where = engine::classifyPointInSectionTol(p, tree, engine::kPointTolerance);
  // The tree is freed while the list it was built from still exists; the list goes when the
  // function returns.
  engine::freeItemTree(&tree);
  return where;
}

SceneDesign* firstSceneDesign(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace ? workspace->scene3d : nullptr);
  return scene ? scene->designs : nullptr;
}

bool copyGroupMember(const SceneDesign* design) {
  return design->state[kStateCopyGroup] != 0;
}

}  // namespace

// Looks at the outline as shown and at the inner items, so a bend line in either is enough.
bool faceHasType101Items(const SceneDesign* /*design*/, const Face* face) {
  if (!face) return false;
  for (const engine::Item* item = boundingItems(face); item; item = item->next)
    if (isBendLine(item)) return true;
  for (const engine::Item* item = face->innerItems; item; item = item->next)
    if (isBendLine(item)) return true;
  return false;
}

// Takes the list over and may hand back a different head, so callers must go on with the result.
// Without a design, a face or an outline section, the bend lines are still dropped and nothing is
// added.
engine::Item* addInnerFaceOutlines(const SceneDesign* design, const Face* face, engine::Item* list) {
  dropItems(&list, isBendLine);
  if (!design || !face || !face->outlineSection) return list;
  bool appended = false;
  for (const Face* other = design->faces; other; other = other->nextFace) {
    if (other == face || !other->outlineSection || !faceHasType101Items(design, other)) continue;
    // Compares boxes, not outlines, and takes in just those other faces that carry bend lines
    // themselves.
    if (!boxWithin(other->outlineSection->box, face->outlineSection->box)) continue;
    for (const engine::Item* item = boundingItems(other); item; item = item->next) {
      if (isBendLine(item)) continue;
      engine::appendItem(&list, engine::copyItem(item));
      appended = true;
    }
  }
  // With nothing added, the list keeps its order and is not chained again; added copies sit at the
  // end and need chaining to join up with the rest.
  if (!appended || !list) return list;
  engine::Chain* chains =
      engine::collectSectionChains(nullptr, list, engine::kChainAll, 0.0f, engine::kPointTolerance);
  engine::Item* result = nullptr;
  for (engine::Chain* chain = chains; chain; chain = chain->next) {
    engine::appendItemChain(chain->items, &result);
    // The items now belong to the result, so the chain lets go of them before the chains are
    // freed.
    chain->items = nullptr;
  }
  engine::freeChainList(chains);
  return result;
}

bool pickFaceAt(engine::EngineContext* workspace, SceneDesign* design, engine::Point2D point,
                SceneDesign** designOut, Face** faceOut) {
  if (designOut) *designOut = nullptr;
  if (faceOut) *faceOut = nullptr;
  SceneDesign* first = firstSceneDesign(workspace);
  if (first) {
    engine::Transform2D side;
    // With a side transform the view is mirrored, so a point at (3, 2) is looked up at (-3, 2) in
    // the design. faceOutlineForView goes the other way and transforms its items.
    if (getSideTransform(workspace, &side)) point.x = -point.x;
  }
  // Giving no design or the first one searches the whole scene and passes over members of a copy
  // group; any other design is searched alone, even when it is such a member.
  const bool all = !design || design == first;
  SceneDesign* takenDesign = nullptr;
  Face* taken = nullptr;
  for (SceneDesign* d = all ? first : design; d; d = all ? d->nextDesign : nullptr) {
    if (all && copyGroupMember(d)) continue;
    if (!d->section || !strictlyInside(d->section->box, point)) continue;
    for (Face* face = d->faces; face; face = face->nextFace) {
      if (face->kind != 0) continue;
      int16_t where = 3;
      if (faceHasType101Items(d, face)) {
        // A face with bend lines can be picked when it encloses another face, and is then tested
        // against its outline joined with those of the inner bent faces.
        if (!enclosesOtherFace(d, face)) continue;
        where = classifyAgainstPreparedOutline(d, face, point);
      } else if (face->outlineSection) {
        where = engine::classifyPointInSectionTol(point, face->outlineSection, engine::kPointTolerance);
      }
      if (where != kInside) continue;
      // The narrowest hit wins, so a face lying within a wider one can still be picked: widths 100
      // and then 40 give the second. On equal widths the first one found stays.
      if (!taken || boxWidth(face) < boxWidth(taken)) {
        taken = face;
        takenDesign = d;
      }
    }
  }
  if (!taken) return false;
  if (designOut) *designOut = takenDesign;
  if (faceOut) *faceOut = taken;
  return true;
}

// For the first design the given face is ignored, and the base faces of the designs outside copy
// groups are outlined together. For another design just the given face is outlined, and without
// one the result is empty. The caller owns the list.
engine::Item* faceOutlineForView(engine::EngineContext* workspace, SceneDesign* design, const Face* face) {
  SceneDesign* first = firstSceneDesign(workspace);
  engine::Transform2D side;
  const bool mirrored = first && getSideTransform(workspace, &side);
  engine::Item* list = nullptr;
  if (design && design == first) {
    for (SceneDesign* d = design; d; d = d->nextDesign) {
      if (copyGroupMember(d) || !d->baseFace) continue;
      engine::appendItemChain(
          addInnerFaceOutlines(d, d->baseFace, engine::copyItemList(boundingItems(d->baseFace))), &list);
    }
  } else if (face) {
    list = addInnerFaceOutlines(design, face, engine::copyItemList(boundingItems(face)));
  }
  // Marker lines go after the outlines are joined, so they still take part when the items are
  // chained.
  dropItems(&list, [](const engine::Item* item) { return item->typeCode == kMarkerLine; });
  if (mirrored) engine::transformItemList(side, list);
  // The flag is set even when the list came out empty.
  if (Scene3D* scene = sceneOf(workspace ? workspace->scene3d : nullptr)) scene->outlineForViewMade = 1;
  return list;
}

}  // namespace fold
