/*
 * Insets a face's outline by a distance, repairs faces whose outlines enclose almost nothing, and
 * rebuilds the face sections of a scene. The inset closes gaps, picks the loop to work on, offsets
 * it run by run and retries with a smaller distance until the result passes its area tests; then
 * the holes are put back. Lists change hands through owning pointers or by replacing the caller's
 * list head, so item pointers taken before a call must not be relied on after it. Curved outlines
 * are replaced by line pieces in their section, and designs then take their outlines from the
 * sections again.
 */
#include "fold/designs/face_inset.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/designs/outline_steps.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/face_outline_repair.h"
#include "fold/outlines/list_cleanup.h"
#include "fold/outlines/outline_cleanups.h"
#include "fold/outlines/outline_repairs.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/outline_utilities.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kSnapAbove = 0.001f;
constexpr float kSnapBelow = 0.01f;
constexpr float kSmallGap = 0.015f;
constexpr int16_t kOutsideType = 99;
constexpr int16_t kCutType = 1;
constexpr float kLoopGap = 0.01f;
constexpr float kShortOutline = 0.5f;
constexpr int kInsetPasses = 20;
constexpr int kAreaTestPasses = 6;
constexpr float kThinOutline = engine::kPointTolerance;
constexpr float kShrink = 0.9f;
constexpr double kGrowthSlack = 1e-4;
constexpr float kSmallestDistance = engine::kPointTolerance;
constexpr float kBoundaryReach = 0.1f;
constexpr int kCrossingLimit = 10;
constexpr float kReferenceDot = 0.8f;

Point2D startOf(const Item* item) {
  Point2D s;
  Point2D e;
  engine::itemEndPoints(item, &s, &e);
  return s;
}
Point2D endOf(const Item* item) {
  Point2D s;
  Point2D e;
  engine::itemEndPoints(item, &s, &e);
  return e;
}

// Ends within 0.001 to 0.01 of the next start are moved onto it (the last
// element's next is the first); then gaps up to 0.015 are closed.
void closeOutlineGaps(Item** outline) {
  // The gaps are measured between item ends, so the geometry has to be current first.
  engine::refreshListGeometry(*outline);
  for (Item* item = *outline; item; item = item->next) {
    const Item* next = item->next ? item->next : *outline;
    const float gap = engine::pointDistance(endOf(item), startOf(next));
    // Only the earlier item's end moves. A gap of 0.005 is snapped here; one of exactly 0.01 is
    // left to closeSmallGaps.
    if (gap > kSnapAbove && gap < kSnapBelow) engine::moveItemEnd(engine::kMoveEnd, startOf(next), *item);
  }
  closeSmallGaps(outline, kSmallGap);
}

// Width plus height rather than area, so a long thin loop still ranks by its extent: a box of 10
// by 0 counts as 10, not 0.
float boxSize(const engine::BoundingBox& box) { return (box.xmax - box.xmin) + (box.ymax - box.ymin); }

// Compares only the start of the first item with the end of the last; gaps between items inside
// the run are not looked at.
bool isClosedRun(const Item* list) {
  if (!list) return false;
  const Item* last = list;
  while (last->next) last = last->next;
  return engine::pointDistance(startOf(list), endOf(last)) <= kLoopGap;
}

// The closed loops of the elements without their outside pieces: the
// largest is the outline to inset, the other closed ones are holes and the
// open runs are dropped.
engine::ItemListPtr outerLoopOf(const Item* outline, std::vector<engine::ItemListPtr>* holes) {
  engine::ItemListPtr items = engine::copyItemListPtr(outline);
  engine::dropItemsOfLineType(kOutsideType, items.head());
  engine::Loop* loops = nullptr;
  engine::chainsToLoops(false, true, items.head(), &loops);
  items.reset();
  engine::Loop* outer = nullptr;
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    if (loop->rank < engine::kLoopTopRank || !isClosedRun(loop->items)) continue;
    if (!outer || boxSize(engine::loopBox(*loop)) > boxSize(engine::loopBox(*outer))) outer = loop;
  }
  engine::ItemListPtr result;
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    engine::ItemListPtr items(loop->items);
    // The items now belong to the local pointer, so the record must let go of them before it is
    // released. An open run is freed with that pointer at the end of the iteration.
    loop->items = nullptr;
    if (loop == outer)
      result = std::move(items);
    else if (isClosedRun(items.get()))
      holes->push_back(std::move(items));
  }
  engine::releaseLoopRecords(&loops);
  // Empty when no loop is closed; insetFaceOutline then falls back to the whole outline.
  return result;
}

bool onBoundary(const Item* element, const engine::ItemTreeNode* section) {
  // Only cut lines can be on the boundary, and one end within kBoundaryReach of it is enough.
  // Without a section the flag is false throughout, so offsetRuns divides the outline by line type
  // alone.
  if (!section || engine::itemLineType(element) != kCutType) return false;
  return engine::classifyPointInSectionTol(startOf(element), section, kBoundaryReach) == 0 ||
         engine::classifyPointInSectionTol(endOf(element), section, kBoundaryReach) == 0;
}

// One try: W cut into runs of one line type and boundary flag, each offset
// and joined; a closing cut when the result stays open.
engine::ItemListPtr offsetRuns(engine::EngineContext* workspace, SceneDesign* design, float x,
                               const engine::ItemTreeNode* section, engine::ItemListPtr&& outline) {
  engine::ItemListPtr w = std::move(outline);
  engine::ItemListPtr result;
  while (w) {
    engine::ItemListPtr run = std::move(w);
    const int16_t type = engine::itemLineType(run.get());
    const bool boundary = onBoundary(run.get(), section);
    Item* last = run.get();
    // Both line type and flag must match for the run to go on: with equal flags, types 1, 1, 2, 1
    // give three runs.
    while (last->next && engine::itemLineType(last->next) == type && onBoundary(last->next, section) == boundary)
      last = last->next;
    // The remainder is handed to w before the link is cut; in the other order it would be lost.
    w.reset(last->next);
    last->next = nullptr;
    if (!w && engine::pointsCoincide(startOf(run.get()), endOf(last))) {
      engine::appendItemChain(run.release(), result.head());
      break;
    }
    offsetOutlineRun(workspace, design, x, type, boundary, run.head(), result.head());
  }
  if (result) {
    Point2D s;
    Point2D e;
    engine::itemListEndPoints(result.get(), &s, &e);
    // The closing line runs from the last end back to the first start, so the signed area tested
    // by the caller is that of a closed chain.
    if (!engine::pointsCoincide(s, e)) {
      LineItem* closing = engine::makeLine(e, s);
      closing->typeCode = kCutType;
      engine::appendItem(result.head(), closing);
    }
  }
  return result;
}

// The list split where it crosses itself, the temporary marks cleared.
void splitAtSelfCrossings(Item** list) {
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(list, 0, &tree);
  if (!tree) return;
  // The tree is intersected with itself, which splits its items where they cross. They are
  // collected into a plain list before the tree is released.
  engine::intersectItemTreesDefault(tree, tree);
  Item* items = nullptr;
  engine::collectItemNodes(tree, &items);
  engine::releaseItemTree(&tree);
  *list = items;
  engine::clearLineTypeMarks(*list);
}

// The outline crosses the hole (up to ten crossings counted; both split).
bool crosses(Item** outline, Item** hole) {
  engine::ItemTreeNode* a = nullptr;
  engine::ItemTreeNode* b = nullptr;
  engine::buildItemTree(outline, 0, &a);
  engine::buildItemTree(hole, 0, &b);
  const int count = a && b ? engine::countTreeIntersections(kCrossingLimit, a, b) : 0;
  // Both lists are read back from their trees whatever the count is, because the caller goes on
  // using them; this has to come before the trees are released.
  if (a) engine::collectItemNodes(a, outline);
  if (b) engine::collectItemNodes(b, hole);
  engine::releaseItemTree(&a);
  engine::releaseItemTree(&b);
  return count > 0;
}

void restoreHoles(std::vector<engine::ItemListPtr>& holes, Item** outline) {
  std::vector<engine::ItemListPtr> kept;
  for (engine::ItemListPtr& hole : holes) {
    // A hole that meets the outline can no longer stand as a separate loop. It is merged into the
    // outline and cleaned up with it, and the next hole is tested against the merged result.
    if (*outline && crosses(outline, hole.head())) {
      engine::appendItemChain(hole.release(), outline);
      engine::clearLineTypeMarks(*outline);
      cleanOffsetOutline(outline);
      splitAtSelfCrossings(outline);
    } else {
      kept.push_back(std::move(hole));
    }
  }
  if (kept.empty()) return;
  // The outline goes in first and the untouched holes after it. The loop pass regroups the chains,
  // and its loops are strung together again as the one list the caller receives.
  engine::ItemListPtr all(*outline);
  *outline = nullptr;
  for (engine::ItemListPtr& hole : kept) engine::appendItemChain(hole.release(), all.head());
  engine::Loop* loops = nullptr;
  engine::chainsToLoops(false, false, all.head(), &loops);
  all.reset();
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    engine::appendItemChain(loop->items, outline);
    loop->items = nullptr;
  }
  engine::releaseLoopRecords(&loops);
}

// An inset keeps the outline's turning sense and never grows: an offset
// wider than the face turns inside out.
bool liesWithin(const Item* result, double outlineArea) {
  const double area = engine::itemListSignedArea(result);
  if ((area < 0.0) != (outlineArea < 0.0)) return false;
  // For an outline area of 100 the limit is about 100.015: 0.01 from the relative slack and 0.005
  // from kThinOutline.
  return std::fabs(area) <= std::fabs(outlineArea) * (1.0 + kGrowthSlack) + kThinOutline;
}

bool keepsReference(const Item* outline, const Item& reference) {
  Point2D r;
  engine::itemTangentAt(reference, 0.0f, r);
  for (const Item* item = outline; item; item = item->next) {
    // A radius of 0 or more marks an arc, so only straight lines can keep the reference.
    if (item->kind != engine::ItemKind::Line || static_cast<const LineItem*>(item)->geometry.radius >= 0.0f) continue;
    Point2D t;
    engine::itemTangentAt(*item, 0.0f, t);
    // The absolute value lets a line running the opposite way count too. For unit tangents, 0.8
    // allows an angle of about 37 degrees.
    if (std::fabs(engine::dotProduct(t, r)) > kReferenceDot) return true;
  }
  return false;
}

}  // namespace

void insetFaceOutline(engine::EngineContext* workspace, SceneDesign* design, float distance,
                      const engine::ItemTreeNode* section, const Item* reference, Item** outline) {
  if (!outline || !*outline) return;
  closeOutlineGaps(outline);
  // Tested after the small gaps are closed, so only an outline with a larger gap goes through the
  // loop search.
  const bool irregular = hasOpenGap(*outline);
  std::vector<engine::ItemListPtr> holes;
  engine::ItemListPtr w = irregular ? outerLoopOf(*outline, &holes) : engine::copyItemListPtr(*outline);
  if (engine::itemListLength(w.get()) < kShortOutline) w = engine::copyItemListPtr(*outline);
  // The start item decides where the runs begin. It is set before the spare copy s is taken, so
  // each retry begins at the same item.
  startAtLongestCrease(w.head());
  engine::ItemListPtr s = engine::copyItemListPtr(w.get());
  const double sArea = engine::itemListSignedArea(s.get());
  engine::ItemListPtr result;
  float x = distance;
  for (int pass = 0; pass < kInsetPasses; ++pass) {
    // offsetRuns uses up w, which is why a failed pass makes a new copy from s.
    result = offsetRuns(workspace, design, x, section, std::move(w));
    bool failed = !result || !liesWithin(result.get(), sArea);
    // A result whose area is small for its length has collapsed: at length 40, an area below 0.2
    // fails. From the seventh pass on this test is dropped and a thin result may stand.
    if (result && pass < kAreaTestPasses &&
        std::fabs(engine::itemListSignedArea(result.get())) < kThinOutline * engine::itemListLength(result.get()))
      failed = true;
    if (!failed) {
      cleanOffsetOutline(result.head());
      // Cleaning can empty the list, which counts as a failed pass too.
      failed = !result;
    }
    if (!failed) break;
    result.reset();
    w = engine::copyItemListPtr(s.get());
    // A distance of 1 is tried as 1, 0.9, 0.81 and so on, down to about 0.135 in the twentieth
    // pass. Once it falls below kSmallestDistance, the outline is taken without an inset.
    x *= kShrink;
    if (x < kSmallestDistance) {
      result = engine::copyItemListPtr(s.get());
      break;
    }
  }
  w.reset();
  // The work so far was done on copies, so the caller's list is replaced only here. If all passes
  // failed, result is empty and a copy of s takes its place.
  engine::freeItemList(outline);
  if (result) {
    *outline = result.release();
    splitAtSelfCrossings(outline);
  } else {
    *outline = engine::copyItemList(s.get());
  }
  s.reset();
  restoreHoles(holes, outline);
  // The caller gets an empty outline when no straight line along the reference is left.
  if (reference && !keepsReference(*outline, *reference)) engine::freeItemList(outline);
}

bool isDegenerateFace(const Face& face) {
  if (!face.outline) return true;
  // A strip of 10 by 0.004 has an area of 0.04 and a limit of about 0.1 (0.005 times its length of
  // about 20), so it is degenerate.
  return std::fabs(engine::itemListSignedArea(face.outline)) < kThinOutline * engine::itemListLength(face.outline);
}

int repairDegenerateFaces(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return 0;
  // The faces are collected before the first repair, so that repairs do not disturb the walk or
  // the test of later faces.
  std::vector<Face*> degenerate;
  for (Face* face = design->faces; face; face = face->nextFace)
    if (isDegenerateFace(*face)) degenerate.push_back(face);
  for (Face* face : degenerate) {
    noteRepairedDesign(workspace, design, face);
    repairFaceOutline(workspace, design, face);
  }
  // Counts the faces found degenerate, whatever their repair achieved.
  return static_cast<int>(degenerate.size());
}

Item* repairFace(engine::EngineContext* workspace, SceneDesign* design, Face* face, bool repairNow, int* notedAt) {
  // The design is noted even when the repair itself is not wanted now; the result is then null.
  const int at = noteRepairedDesign(workspace, design, face);
  if (notedAt) *notedAt = at;
  return repairNow ? repairFaceOutline(workspace, design, face) : nullptr;
}

namespace {

constexpr int kFaceItemBound = 29900;
constexpr float kLoopStoreGap = engine::kPointTolerance;

bool hasCurves(const Item* outline) {
  for (const Item* item = outline; item; item = item->next) {
    if (item->kind == engine::ItemKind::Bezier) return true;
    if (item->kind == engine::ItemKind::Line && static_cast<const LineItem*>(item)->geometry.radius >= 0.0f)
      return true;
  }
  return false;
}

// The face's outline section holds line pieces of its curves instead.
void tessellateFaceOutline(engine::EngineContext* workspace, Face* face) {
  // The outline is copied and the face's pointer cleared before the section is emptied, so the
  // face does not keep pointing at items that are gone.
  engine::ItemListPtr pieces = engine::copyItemListPtr(face->outline);
  face->outline = nullptr;
  engine::clearItemNode(face->outlineSection);
  engine::straightenBeziersInList(pieces.head());
  tessellateArcs(pieces.head());
  engine::insertNumberedItems(workspace, std::move(pieces), face->outlineSection, kFaceItemBound);
  // The loops are stored before the outline is collected, so the face's outline is what the
  // finished section holds.
  engine::storeSectionLoops(kLoopStoreGap, face->outlineSection);
  engine::collectItemNodes(face->outlineSection, &face->outline);
}

}  // namespace

void rebuildFaceSections(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  bindDesignSections(workspace);
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (design->solidModel) continue;
    rebindFaceSections(workspace, design);
    // The curve test below reads the outlines, so they have to be bound to the sections first.
    bindFaceSections(workspace, design);
    for (Face* face = design->faces; face; face = face->nextFace)
      if (face->outlineSection && hasCurves(face->outline)) tessellateFaceOutline(workspace, face);
  }
  // Copies share their master's sections: every design takes its outlines
  // from them again once all are rebuilt.
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    if (!design->solidModel) bindFaceSections(workspace, design);
}

}  // namespace fold
