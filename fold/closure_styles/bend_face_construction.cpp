/*
 * Adds faces and folds to a flat design and repeats each addition in the scene's other designs
 * with the same master. A face is built first: it is appended, numbered by the new face count and
 * given sections under the master's section, and its copies then point to the same outline and
 * sections. A fold is built afterwards, because it stores pointers to its two faces and its copies
 * look up their counterparts among the faces of their own design.
 */
#include "fold/closure_styles/bend_face_construction.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/base/item.h"
#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/copy_matching.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_sections.h"

namespace fold {

namespace {

constexpr int16_t kFaceSectionStep = 10;
constexpr int16_t kOutsideSectionNumber = 100;
constexpr int kOutlineNumberLimit = 29900;
constexpr float kFlat = 3.1415927f;
constexpr int16_t kPlainFoldKind = 5;

// A design without a master has no copies. A master that is its own master, as makeBendFace sets
// it up, counts as a copy of the designs made from it.
bool isCopyOf(const SceneDesign* other, const SceneDesign* design) {
  return other != design && design->masterDesign && other->masterDesign == design->masterDesign;
}

int32_t countFaces(const SceneDesign* design) {
  int32_t n = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) ++n;
  return n;
}

}  // namespace

Face* makeBendFace(engine::EngineContext* workspace, SceneDesign* design, engine::Item* outline) {
  if (!design || !outline) return nullptr;
  // Making the design its own master gives the section lookup and the copy test below a master to
  // work with.
  if (!design->masterDesign) design->masterDesign = design;
  Face* face = newFace();
  face->frame = engine::Frame3D{};
  appendFace(face, &design->faces);
  // Counted after the append, so the new face is included and the first face gets number 1.
  const int32_t n = countFaces(design);
  design->faceCount = static_cast<int16_t>(n);

  // Sections hang under the master, which lets every copy refer to the same ones.
  engine::ItemTreeNode* root = getDesignSection(workspace, design->masterDesign);
  if (root) {
    char name[16];
    std::snprintf(name, sizeof name, "FACE%d", n);
    // The third face becomes "FACE3" with section number 30.
    face->faceSection = engine::defineSection(engine::newNamedSectionNode(""), name,
                                              static_cast<int16_t>(kFaceSectionStep * n), root);
    face->outlineSection = engine::defineSection(engine::newNamedSectionNode(""), "OUTSIDE",
                                                 kOutsideSectionNumber, face->faceSection);
  }
  engine::ItemListPtr held{outline};
  // Without an outline section the insertion is not tried, and the face takes the item list
  // directly.
  if (face->outlineSection &&
      engine::insertNumberedItems(workspace, std::move(held), face->outlineSection, kOutlineNumberLimit)) {
    engine::collectItemNodes(face->outlineSection, &face->outline);
  } else {
    face->outline = held.release();
  }

  engine::Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
    if (!isCopyOf(d, design)) continue;
    Face* shared = newFace();
    shared->frame = engine::Frame3D{};
    // The pointer is shared, not the items: a change to this outline shows in every copy, and it
    // must not be freed once per face.
    shared->outline = face->outline;
    shared->outlineSection = face->outlineSection;
    shared->faceSection = face->faceSection;
    appendFace(shared, &d->faces);
    d->faceCount = static_cast<int16_t>(n);
  }
  return face;
}

Fold* makeBendFold(engine::EngineContext* workspace, SceneDesign* design, Face* face1, Face* face2,
                   engine::Point2D start, engine::Point2D end, Fold* after, int16_t lineType) {
  if (!design) return nullptr;
  // Builds one complete fold in the given owner, so the design and its copies get separate fold
  // objects and separate lines.
  const auto build = [&](SceneDesign* owner, Face* a, Face* b, Fold* insertAfter) {
    Fold* fold = newFold();
    fold->design = owner;
    engine::LineItem* line = engine::makeLine(start, end);
    line->typeCode = lineType;
    fold->lineItems = line;
    fold->start = start;
    fold->end = end;
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // From (0, 0) to (30, 40) the length is 50, the direction (0.6, 0.8) and the middle (15, 20).
    // Coinciding ends give a zero direction instead of a division by zero.
    fold->direction = length > 0.0f ? engine::Point2D{dx / length, dy / length} : engine::Point2D{};
    fold->middle = {start.x + dx * 0.5f, start.y + dy * 0.5f};
    fold->kind = kPlainFoldKind;
    fold->face1 = a;
    fold->face2 = b;
    fold->angle = kFlat;
    if (insertAfter) {
      fold->nextFold = insertAfter->nextFold;
      insertAfter->nextFold = fold;
    } else {
      fold->nextFold = owner->folds;
      owner->folds = fold;
    }
    // A design with no folding order yet does not get one started here.
    if (owner->foldOrder) {
      Fold* last = owner->foldOrder;
      while (last->nextInOrder) last = last->nextInOrder;
      last->nextInOrder = fold;
    }
    return fold;
  };
  Fold* made = build(design, face1, face2, after);

  engine::Scene3DCore* scene = workspace ? workspace->scene3d : nullptr;
  for (SceneDesign* d = scene ? scene->designs : nullptr; d; d = d->nextDesign) {
    if (!isCopyOf(d, design)) continue;
    Face* a = face1 ? findNearestSection(face1, d->faces) : nullptr;
    Face* b = face2 ? findNearestSection(face2, d->faces) : nullptr;
    // The fold `after` belongs to the first design's list and cannot be linked here. A copy
    // therefore appends at the end of its own list, or inserts at the head when `after` is null.
    Fold* last = d->folds;
    while (last && last->nextFold) last = last->nextFold;
    build(d, a, b, after ? last : nullptr);
  }
  return made;
}

}  // namespace fold
