/*
 * Joins the glue flap of a four-fold corner to the face it lies on by a pair of mates, and decides
 * on which side the flap lies. setConFourFlapOutside derives the side from where the corner's
 * folds cross and keeps it in the group and in the closure's entry. addConFourMate reads the side
 * from the group after its transform search, reuses mates found at the glue points or makes the
 * missing ones from the overlap of the two inset outlines, and connects them. Labelling through
 * the source workspace and the undo record come last, once the pair is linked.
 */
#include "fold/closure_styles/four_panel_mates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "fold/closure_styles/corner_geometry.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/glue_transform.h"
#include "fold/closure_styles/mate_step_recording.h"
#include "fold/closure_styles/milk_carton.h"
#include "fold/closures/closure_faces.h"
#include "fold/closures/closure_services.h"
#include "fold/mates/mate_connect.h"
#include "fold/mating/face_overlap.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/placement/mate_geometry.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

constexpr float kFlapSideTolerance = 0.1f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kEighthTurn = 0.785398f;
constexpr float kGlueToInsetShare = 0.8f;

FiveFoldClosure* entryOf(SceneDesign* design, int32_t index) {
  FiveFoldClosureData* block = design ? design->fiveFoldClosure : nullptr;
  if (!block || index < 0 || index >= kMaxFiveFoldClosures) return nullptr;
  return &block->closures[index];
}

Fold* foldAt(const FoldGroup& group, int32_t index) {
  return index >= 0 && index < kFoldGroupSlots ? group.folds[index] : nullptr;
}

// 0.21 x 2 x area / perimeter of a closed outline.
float defaultInset(const engine::Item* outline) {
  const float length = engine::itemListLength(outline);
  // An outline without length would divide by zero. A 100 by 40 rectangle has area 4000 and
  // perimeter 280, giving 0.42 x 4000 / 280 = 6.
  if (length <= 0.0f) return 0.0f;
  return 0.21f * 2.0f * static_cast<float>(std::fabs(engine::itemListSignedArea(outline))) / length;
}

// The overlap of the flap's inset outline with the glue-to face's inset
// outline carried into the flap's frame, as one closed list of line type 84;
// null when they do not overlap.
engine::ItemListPtr glueOverlap(const Face* flap, const Face* glueTo, const engine::Transform2D& t, float inset) {
  engine::ItemListPtr a = shrunkFaceOutline(inset, flap);
  // The glue-to outline shrinks less than the flap's: an inset of 6 becomes 4.8 here.
  engine::ItemListPtr b = shrunkFaceOutline(kGlueToInsetShare * inset, glueTo);
  if (!a || !b) return nullptr;
  // The transform carries flap points onto the glue-to face, so its inverse brings this outline
  // back. Both lists must be in one frame before the overlap, which takes them over.
  engine::untransformLines(t, b.get());
  engine::Loop* loops = regionOverlapLoops(std::move(a), std::move(b));
  if (!loops) return nullptr;
  // The outlines may overlap in several places, but the pair describes one glue area, so just the
  // largest loop is kept.
  engine::keepLargestLoop(&loops);
  engine::ItemListPtr overlap = engine::collectLoopItems(&loops);
  if (overlap) engine::setListType(overlap.get(), kGlueOverlapLineType);
  return overlap;
}

void giveName(Mate* mate, const char* name) {
  mate->name.fill('\0');
  std::strncpy(mate->name.data(), name, mate->name.size() - 1);
}

// Takes over the target list, which the callers release to it, and keeps a separate copy in items.
Mate* newGlueMate(engine::Item* target, engine::Point2D anchor) {
  Mate* mate = newMate();
  mate->targetItems = target;
  mate->items = engine::copyItemList(target);
  mate->anchor = anchor;
  mate->anchor1 = anchor;
  // The closed outline the face's mate lookups test points against.
  engine::Point2D inside;
  engine::Item* closed = nullptr;
  if (buildMateOutline(&closed, target, &inside)) mate->closedChain = closed;
  return mate;
}

void placeOnFace(Mate* mate, SceneDesign* design, Face* face, const char* name, int32_t kind) {
  mate->face = face;
  mate->design = design;
  mate->faceNumber = static_cast<int16_t>(getFaceIndex(design, face));
  giveName(mate, name);
  mate->kind = static_cast<int16_t>(kind);
  mate->priority = kGlueMatePriority;
}

// A point of the overlap outline that lies inside it.
engine::Point2D overlapAnchor(const engine::Item* overlap) {
  engine::Item* closed = nullptr;
  engine::Point2D anchor;
  if (buildMateOutline(&closed, overlap, &anchor)) engine::freeItemList(&closed);
  return anchor;
}

engine::Point2D carried(const engine::Transform2D& t, engine::Point2D p) {
  return applyTransform(t, p);
}

}  // namespace

int32_t addConFourMate(engine::EngineContext* workspace, const engine::Point2D* scenePoint,
                       MateMarkContext* context, SceneDesign* design, int32_t closureIndex, float* glueInset,
                       MateMarkResult* result, FoldGroup* group, int32_t mateIndex, bool recordInUndo,
                       bool tray) {
  (void)scenePoint;
  (void)context;
  (void)result;
  (void)tray;
  if (!design || !group) return 1;
  GlueTransformResult glue;
  const bool found = getConFourGlueTrans(workspace, design, group, &glue);
  if (FiveFoldClosure* entry = entryOf(design, closureIndex)) entry->flapSide = group->qFlapOutside;

  Face* flap = group->faces[kGlueFlapFaceSlot - 16];
  Face* glueTo =
      group->glueFaceIndex >= 0 && group->glueFaceIndex < 4 ? group->faces[group->glueFaceIndex] : nullptr;
  Mate* m1 = flap ? findMateNearPoint(design, flap, nullptr, glueTo, glue.gluePoint, nullptr) : nullptr;
  Mate* m2 = glueTo ? findMateNearPoint(design, glueTo, nullptr, flap, glue.placedPoint, nullptr) : nullptr;

  char name[32] = {};
  // A found mate lends its name, the flap's before the other's, so that the pair shares one.
  // Otherwise mateIndex 0 gives BT1.
  const char* existing = m1 ? m1->name.data() : (m2 ? m2->name.data() : nullptr);
  if (existing && existing[0])
    std::snprintf(name, sizeof name, "%s", existing);
  else
    std::snprintf(name, sizeof name, "BT%d", mateIndex + 1);

  if (!found || !flap || !glueTo) return 1;
  const engine::Transform2D& t = glue.transform;

  Mate* flapMate = m1;
  Mate* glueToMate = m2;
  float inset = glueInset ? *glueInset : 0.0f;
  // With one mate found the overlap is still computed, but only the missing partner is made from
  // it. An inset of 0 asks for the default taken from the flap's outline.
  if (!(m1 && m2)) {
    if (inset == 0.0f) inset = defaultInset(flap->outline);
    engine::ItemListPtr overlap = glueOverlap(flap, glueTo, t, inset);
    if (!overlap) return 1;
    engine::ItemListPtr carriedOverlap = engine::copyItemListPtr(overlap.get());
    engine::transformItemList(t, carriedOverlap.get());
    const engine::Point2D anchor = overlapAnchor(overlap.get());
    const engine::Point2D carriedAnchor = carried(t, anchor);
    if (!flapMate) flapMate = newGlueMate(overlap.release(), anchor);
    if (!glueToMate) {
      glueToMate = newGlueMate(carriedOverlap.release(), carriedAnchor);
      glueToMate->boundFold = glue.glueToFold;
    }
  }

  const int16_t cls = group->cornerClass;
  const int16_t outside = group->qFlapOutside;
  // The class decides how the outside value is read. Class 3 gives 2 for outside 0 and 1
  // otherwise; class 0 gives 1 for outside 0 and 2 otherwise; other classes give 2. The partner
  // gets 3 - side, so one mate holds 1 and the other 2.
  int16_t side = 1;
  if (cls == 3)
    side = outside == 0 ? 2 : 1;
  else
    side = (cls != 0 || outside != 0) ? 2 : 1;
  flapMate->priority = kGlueMatePriority;
  flapMate->sideFlag = side;
  if (!m1) {
    placeOnFace(flapMate, design, flap, name, kGlueFlapMateKind);
    flapMate->boundFold = glue.glueFold;
    appendMate(design, flapMate);
    addMateToFace(flap, flapMate);
  }
  glueToMate->anchor1 = glueToMate->anchor;
  glueToMate->sideFlag = static_cast<int16_t>(3 - side);
  // Unlike the flap mate, a found glue-to mate is placed again, which gives it the pair's name.
  placeOnFace(glueToMate, design, glueTo, name, kGlueToMateKind);
  if (!m2) {
    appendMate(design, glueToMate);
    addMateToFace(glueTo, glueToMate);
  }

  flapMate->slotCount = 0;
  // A pair that is already linked and has both states set keeps its connection, and its bound
  // folds are not rewritten here.
  if (!flapMate->partner || flapMate->state == 0 || glueToMate->state == 0) {
    connectMatePair(workspace, design, flapMate, glueToMate, t);
    flapMate->boundFold = glue.glueFold;
    glueToMate->boundFold = glue.glueToFold;
  }
  for (Mate* m : {flapMate, glueToMate}) {
    m->slotRefs[0] = group;
    m->slotCount = 1;
  }

  // Stays 1 when labelling is not attempted, as when either mate was found rather than made. The
  // caller's inset is updated only on the labelling path.
  int32_t status = 1;
  if (design->sourceWorkspace && glue.firstFold && glue.secondFold && !m1 && !m2) {
    if (glueInset) *glueInset = inset;
    // The mark in the flat design goes through the mate tool's labelling of
    // the pair; without it the flat design is not updated and that is the
    // answer.
    Mate* first = cls == 3 ? glueToMate : flapMate;
    Mate* second = cls == 3 ? flapMate : glueToMate;
    const int32_t written = serviceLabelMatePair(workspace, design, first, second);
    status = written > 0 ? written : 0;
  }

  if (recordInUndo) {
    StateSnapshot* step = currentUndoStep(workspace);
    recordMateOnce(workspace, step, flapMate, m1 ? 2 : 0, m1 ? 2 : 3);
    recordMateOnce(workspace, step, glueToMate, m2 ? 2 : 0, m2 ? 2 : 3);
  }
  return status;
}

void setConFourFlapOutside(SceneDesign* design, int32_t closureIndex, FoldGroup* group) {
  if (!group) return;
  Fold* a = foldAt(*group, group->roleIndexA);
  Fold* b = foldAt(*group, group->roleIndexB);
  Fold* c = foldAt(*group, group->roleIndexC);
  // The slot mirrored from C: index 1 gives 3 and 3 gives 1. foldAt turns an index out of range
  // into null, and a missing fold leaves the side unchanged.
  Fold* d = foldAt(*group, 4 - group->roleIndexC);
  if (!a || !b || !c || !d) return;

  const auto crossing = [](const Fold* p, const Fold* q, engine::Point2D* out) {
    engine::SegmentIntersection hit;
    hit.segA = engine::straightSegment(p->start, p->end);
    hit.segB = engine::straightSegment(q->start, q->end);
    hit.tolerance = engine::kSegmentHitTolerance;
    engine::computeSegmentIntersection(hit);
    if (hit.count < 1) return false;
    *out = hit.hitA1;
    return true;
  };
  engine::Point2D x, y;
  // Parallel main and side folds meet nowhere: the corner point stands in.
  if (!crossing(a, b, &x)) x = group->vertex;
  if (!crossing(c, d, &y)) y = group->vertex;

  const auto fromCrossing = [&](const Fold* f) {
    // The segment runs outwards from the crossing, whichever way the fold was drawn. The signs of
    // the offsets below depend on this fixed sense.
    const bool endNearer = engine::pointDistance(f->end, x) < engine::pointDistance(f->start, x);
    engine::SegmentGeom s =
        engine::straightSegment(endNearer ? f->end : f->start, endNearer ? f->start : f->end);
    s.start = x;
    engine::normaliseSegment(s);
    return s;
  };
  const engine::SegmentGeom sa = fromCrossing(a);
  const engine::SegmentGeom sb = fromCrossing(b);
  engine::Point2D foot;
  float along = 0.0f;
  float g = 0.0f;
  float h = 0.0f;
  // Signed offsets of the second crossing from the two main lines; foot and along are scratch
  // values that are not read.
  engine::projectPointOnSegment(y, sa, foot, along, g);
  engine::projectPointOnSegment(y, sb, foot, along, h);

  int16_t side = 0;
  // The offset from fold b decides first, and offsets within 0.1 count as zero. For (g, h), (-0.5,
  // 0.5) gives 4, (0.05, 0.5) gives 1, (0.5, 0.05) gives 2 and (0.05, 0.05) gives 0, while an h of
  // -0.5 gives 3 whatever g is.
  if (std::fabs(h) > kFlapSideTolerance) {
    if (h < 0.0f)
      side = 3;
    else if (std::fabs(g) > kFlapSideTolerance && g < 0.0f)
      side = 4;
    else
      side = 1;
  } else if (std::fabs(g) > kFlapSideTolerance) {
    side = g > 0.0f ? 2 : 4;
  }
  // Stored before calcGussetSideAngles runs, because that call works on the group and may replace
  // the side; it is read back afterwards.
  group->qFlapOutside = side;
  // The side angles may settle the side when the geometry left it open.
  (void)calcGussetSideAngles(design, group);
  side = group->qFlapOutside;
  if (FiveFoldClosure* entry = entryOf(design, closureIndex)) entry->flapSide = side;

  // Sides 3 and 4 set three angles: the infold one to 45 degrees, and the C and D slots to -45 and
  // 90 for side 3, swapped for side 4. The other sides change no angle here.
  if (side == 3 || side == 4) {
    const int32_t in = group->infoldIndex;
    if (in >= 0 && in < kFoldGroupSlots) group->angles[in] = kEighthTurn;
    const int32_t ci = group->roleIndexC;
    const int32_t di = 4 - group->roleIndexC;
    if (ci >= 0 && ci < kFoldGroupSlots) group->angles[ci] = side == 3 ? -kEighthTurn : kQuarterTurn;
    if (di >= 0 && di < kFoldGroupSlots) group->angles[di] = side == 3 ? kQuarterTurn : -kEighthTurn;
  }
}

}  // namespace fold
