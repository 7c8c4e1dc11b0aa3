/*
 * Works out which faces a closure is glued on, adds the pairs of glue mates missing there and
 * measures glue regions on mates found in the design. The fold slots of the closure are first
 * turned into faces, then the design's mate list is scanned once, and only after that are new
 * pairs made and the results stored in the closure record. Two further queries stand apart from
 * this and change neither design nor face: one finds where a fold meets the edge of a face, the
 * other gives the glue inset of a curved face.
 */
#include "fold/closure_styles/closure_glue_anchors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_offsets.h"
#include "engine/sections/boxes.h"
#include "engine/sections/transform_items.h"
#include "fold/model/closure_record.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

using engine::kPointTolerance;

namespace {

using engine::BoundingBox;
using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr int16_t kGlueMateKind = 1;
constexpr int16_t kGluePartnerKind = 3;
constexpr int16_t kGlueMateStage = 2;
constexpr int16_t kGluePartnerStage = 1;
constexpr float kGlueInsetShare = 0.2f;
// measureGlueRegion steps to the fifth item without testing the links, so shorter lists have to be
// refused before that.
constexpr int kFewestRegionItems = 6;
constexpr float kDepthPerLength = 10.0f;

// Share of the fold's length by which closureFoldAnchor lengthens the fold line at either end.
// Edges of the other face that are no longer than this reach are left out too.
constexpr float kAnchorReachShare = 0.35f;
constexpr float kLongEdge = 6.0f;
constexpr float kShortEdge = 1.0f;
constexpr float kAnchorNear = 0.025f;

constexpr int kGlueRoleSlot = 14;

// The face the two folds share: the first's near face when the second has
// it on a side, else the first's far face; null when a fold is missing.
Face* commonFace(const Fold* a, const Fold* b) {
  if (!a || !b) return nullptr;
  if (a->nearFace && (a->nearFace == b->nearFace || a->nearFace == b->farFace)) return a->nearFace;
  return a->farFace;
}

BoundingBox boxOf(const Item* list) {
  BoundingBox box;
  engine::itemListBox(list, &box);
  return box;
}

// A glue mate of the design on the face, at the front of its mate list.
Mate* newGlueMate(SceneDesign* design, Face* face, Fold* fold, Item* items, Point2D anchor, int which,
                  int16_t kind, int16_t stage) {
  // The mate takes the item list as it is given, without copying it, so no two mates may be handed
  // the same list.
  Mate* mate = newMate();
  mate->kind = kind;
  mate->stageWord = stage;
  std::snprintf(mate->name.data(), mate->name.size(), "Glue%d", which);
  mate->face = face;
  mate->design = design;
  mate->foldRef = fold;
  mate->items = items;
  mate->anchor = anchor;
  mate->partnerFrame = engine::identityTransform();
  mate->nextInDesign = design->mates;
  design->mates = mate;
  addMateToFace(face, mate);
  return mate;
}

// The glue mate on the face (its area the face's outline inset by a fifth
// of its box width) and its partner on the glued face, shifted along x by
// the difference of the boxes' edges (the left edges with the switch clear,
// the right ones with it set). The mate, or null when no area came out.
Mate* addGlueMatePair(SceneDesign* design, Face* face, Face* glued, Fold* fold, bool switchSet, int which) {
  const BoundingBox faceBox = boxOf(face->outline);
  // A face 50 wide gets its area 10 inside the outline. When the offset yields nothing the
  // function returns before any mate exists, so no half pair is left in the design.
  Item* area = engine::offsetListSafe(-kGlueInsetShare * (faceBox.xmax - faceBox.xmin),
                                      engine::kOffsetSharpCorners, 1, face->outline)
                   .release();
  if (!area) return nullptr;
  const BoundingBox areaBox = boxOf(area);
  const Point2D anchor{0.5f * (areaBox.xmin + areaBox.xmax), 0.5f * (areaBox.ymin + areaBox.ymax)};
  const BoundingBox gluedBox = boxOf(glued->outline);
  // With the face's left edge at 10 and the glued face's at 100 the shift is 90, which brings the
  // left edges together; the y positions do not change.
  const float shift = switchSet ? -(faceBox.xmax - gluedBox.xmax) : -(faceBox.xmin - gluedBox.xmin);
  // The partner needs its own list, since the glue mate keeps the original.
  Item* moved = engine::copyItemList(area);
  engine::translateItemList(moved, shift, 0.0f);
  // The partner goes first so that the glue mate ends at the front.
  (void)newGlueMate(design, glued, fold, moved, {anchor.x + shift, anchor.y}, which, kGluePartnerKind,
                    kGluePartnerStage);
  return newGlueMate(design, face, fold, area, anchor, which, kGlueMateKind, kGlueMateStage);
}

void measureGlueRegion(Mate* mate, ClosureGlueRegion* region) {
  // Cleared first, so that a missing mate or a list of fewer than six items leaves the width at 0.
  // The other fields then keep their earlier values.
  region->width = 0.0f;
  if (!mate || engine::countItems(mate->items) < kFewestRegionItems) return;
  const Item* fifth = mate->items;
  for (int i = 0; i < 4; ++i) fifth = fifth->next;
  Point2D start, end;
  engine::itemEndPoints(fifth, &start, &end);
  const float g = mate->anchor.x;
  // Example: a box from x = 0 to 40, the anchor at 20 and a fifth item that starts at 15 and is 3
  // long give an inset of 5, a width of 20 - 5 = 15, a centre offset of 7.5 + 5 = 12.5 and a depth
  // of 30.
  const float inset = std::fabs(g - start.x);
  const BoundingBox box = boxOf(mate->items);
  region->width = 0.5f * (box.xmax - box.xmin) - inset;
  region->centreOffset = region->width / 2.0f + inset;
  region->anchorX = g;
  region->depth = kDepthPerLength * engine::itemLength(fifth);
  region->baseY = box.ymin;
  region->mate = mate;
}

// A face that is not the fold's near face is taken to be its far one, so the near face is the
// answer for it.
const Face* otherFace(const Fold* fold, const Face* face) {
  return fold->nearFace == face ? fold->farFace : fold->nearFace;
}

// The nearest point to the centre of the face's items longer than the
// limit whose midpoints lie on the fold line, chosen by the foot of their
// midpoint; false when none.
bool nearestEdgePoint(const Face* face, const engine::SegmentGeom& line, Point2D centre, float longer,
                      Point2D* anchor, float* distance) {
  bool found = false;
  float best = 1e30f;
  Point2D centreFoot;
  float centreAlong = 0.0f, centreOffset = 0.0f;
  engine::projectPointOnSegment(centre, line, centreFoot, centreAlong, centreOffset);
  for (const Item* item = face->outline; item; item = item->next) {
    const LineItem* edge = engine::asLine(item);
    if (!edge || edge->geometry.length <= longer) continue;
    Point2D middle;
    engine::itemMidpoint(*item, middle);
    Point2D foot;
    float along = 0.0f, offset = 0.0f;
    engine::projectPointOnSegment(middle, line, foot, along, offset);
    // The test is against the endless line, so an edge beyond the fold's ends still counts if its
    // midpoint lies on that line.
    if (std::fabs(offset) >= kPointTolerance) continue;
    // The midpoint's foot decides which edge wins, and a tie keeps the earlier edge. The distance
    // handed back is measured to the chosen point on that edge instead, so it can be smaller than
    // best.
    const float d = engine::hypotLength(foot - centre);
    if (d >= best) continue;
    best = d;
    // The point of the edge nearest the centre.
    Point2D on;
    float onAlong = 0.0f, onOffset = 0.0f;
    engine::projectPointOnSegment(centre, edge->geometry, on, onAlong, onOffset);
    // The foot may fall outside the edge; on an edge 10 long, -2 along becomes its start and 12
    // its end.
    if (onAlong < 0.0f) on = edge->geometry.start;
    if (onAlong > edge->geometry.length) on = edge->geometry.end;
    *anchor = on;
    *distance = engine::hypotLength(on - centre);
    found = true;
  }
  return found;
}

}  // namespace

void makeClosureGlueMates(SceneDesign* design, ClosureRecord* closure) {
  if (!design || !closure || closure->kind > kLastTwoGroupClosureKind) return;
  const auto& g1 = closure->groups[0];
  const auto& g2 = closure->groups[1];
  const bool switchSet = closure->closureSwitch != 0;
  // A face here is null when a fold it needs is missing, and the steps below test for that before
  // they use one. With the switch set, s and p2 come from group 2 instead of group 1.
  Face* p = commonFace(g1[10], g1[2]);
  Face* q = commonFace(closure->glueFolds[0], g2[14]);
  Face* r = commonFace(closure->glueFolds[1], g2[14] ? g2[14] : g2[15]);
  Face* s = switchSet ? commonFace(g2[10], g2[2]) : commonFace(g1[9], g1[1]);
  Face* p2 = switchSet ? commonFace(g2[13], g2[8]) : commonFace(g1[11], g1[7]);
  closure->gluedFaces = {s, p};

  Mate* first = nullptr;
  Mate* second = nullptr;
  Mate* extreme = nullptr;
  Mate* sMate = nullptr;
  Mate* pMate = nullptr;
  // The scan runs before new mates are added, so it sees only those already in the design. first
  // and second keep the earliest hit on q and r, while pMate ends on the last hit on p. If p and
  // p2 are the same face, pMate stays null and region 0 gets width 0.
  for (Mate* m = design->mates; m; m = m->nextInDesign) {
    if (q && m->face == q && !first) first = m;
    if (r && m->face == r && !second) second = m;
    if (s && m->face == s) {
      if (!extreme || (switchSet ? m->anchor.x < extreme->anchor.x : m->anchor.x > extreme->anchor.x))
        extreme = m;
      else
        sMate = m;
    }
    if (p && p != p2 && m->face == p) pMate = m;
  }
  // A lone mate on s was stored as the extreme one, so it is the one measured.
  if (!sMate) sMate = extreme;

  if (!first && closure->glueFolds[0] && s && q)
    first = addGlueMatePair(design, q, s, closure->glueFolds[0], switchSet, 1);
  if (!second && closure->glueFolds[1] && p2 && r)
    second = addGlueMatePair(design, r, p2, closure->glueFolds[1], switchSet, 2);
  // An entry stays null when no mate was found and none could be made.
  closure->mates = {first, second};

  // Both mates come from the scan, so a mate added just above is not measured in this call.
  measureGlueRegion(pMate, &closure->glueRegions[0]);
  measureGlueRegion(sMate, &closure->glueRegions[1]);
}

// A second run over unchanged faces finds the mates the first one made and adds no more.
void makeSceneGlueMates(engine::EngineContext* workspace) {
  Scene3D* scene = workspace ? sceneOf(workspace) : nullptr;
  if (!scene) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign)
    for (ClosureRecord* closure = design->closures; closure; closure = closure->next)
      makeClosureGlueMates(design, closure);
}

bool closureFoldAnchor(const Fold* fold, const Face* face, Point2D* centre, Point2D* anchor) {
  if (!fold || !face || !centre || !anchor) return false;
  const engine::SegmentGeom line = engine::straightSegment(fold->start, fold->end);
  const float length = line.length;
  // The length is divided by further down, so a fold without length ends here.
  if (length <= 0.0f) return false;
  // The span starts as the fold itself and can only grow: crossings inside it change nothing.
  float lo = 0.0f, hi = length;
  const Face* other = otherFace(fold, face);
  if (other && other->outline) {
    // Merging and closing alter the list, so they work on a copy and the face keeps its own
    // outline.
    engine::ItemListPtr copy = engine::copyItemListPtr(other->outline);
    engine::setListType(copy.get(), 1);
    engine::mergeAndCloseList(copy.head(), kPointTolerance, 0);
    const float reach = kAnchorReachShare * length;
    const Point2D dir{(fold->end.x - fold->start.x) / length, (fold->end.y - fold->start.y) / length};
    const engine::SegmentGeom extended = engine::straightSegment(
        {fold->start.x - reach * dir.x, fold->start.y - reach * dir.y}, {fold->end.x + reach * dir.x, fold->end.y + reach * dir.y});
    for (const Item* item = copy.get(); item; item = item->next) {
      const LineItem* edge = engine::asLine(item);
      if (!edge || edge->geometry.length <= reach) continue;
      engine::SegmentIntersection record;
      Point2D hit1, hit2;
      const int hits = engine::intersectSegmentsInto(record, extended, edge->geometry, kPointTolerance, hit1, hit2);
      // An edge lying along the fold line has no single crossing to offer and is passed over.
      if (hits < 1 || hits == engine::kSegmentsCoincide) continue;
      for (int h = 0; h < hits; ++h) {
        // Positions on the lengthened line start one reach before the fold, hence the subtraction.
        // For a fold 100 long the reach is 35, so a hit at 155 is 120 from the fold's start; with
        // lo at 0 the middle then lies at 60.
        const float t = (h == 0 ? record.alongA1 : record.alongA2) - reach;
        lo = std::min(lo, t);
        hi = std::max(hi, t);
      }
    }
    copy.reset();
  }
  const float mid = 0.5f * (lo + hi);
  *centre = {fold->start.x + (fold->end.x - fold->start.x) * mid / length,
             fold->start.y + (fold->end.y - fold->start.y) * mid / length};
  float distance = 0.0f;
  const bool found = nearestEdgePoint(face, line, *centre, kLongEdge, anchor, &distance);
  // A long edge is taken at once only when it passes within 0.025 of the centre.
  if (found && distance <= kAnchorNear) return true;
  Point2D shorter;
  float shorterDistance = 0.0f;
  // The lower limit lets the long edges in again, so the second search weighs them against the
  // short ones. When it finds nothing the first search had found nothing either, and the answer is
  // false with the centre set but the anchor untouched.
  if (nearestEdgePoint(face, line, *centre, kShortEdge, &shorter, &shorterDistance)) {
    *anchor = shorter;
    return true;
  }
  return found;
}

float closureGlueInset(const SceneDesign* design, const Face* face) {
  if (!design || !face || !face->curveData || face->curveData->foldCount < 1 || !face->curveData->folds) return 0.0f;
  const FaceCurveData& curve = *face->curveData;
  ClosureRecord* closure = nullptr;
  (void)closureFoldRole(design, curve.folds[0], &closure);
  // The second fold is asked only when the first belongs to no closure.
  if (!closure && curve.foldCount > 1) (void)closureFoldRole(design, curve.folds[1], &closure);
  if (!closure) return 0.0f;
  if (closure->kind > kLastTwoGroupClosureKind) return 0.25f * closure->cornerGlueWidth;
  bool glueRole = false;
  if (curve.foldCount == 2)
    for (int i = 0; i < 2; ++i) glueRole = glueRole || closureFoldRoleIndex(design, curve.folds[i]) == kGlueRoleSlot;
  // A glue width of 20 gives 10 with a fold in role 14 and 4 without. A curve with any number of
  // folds other than two always takes the smaller share.
  return closure->glueWidth * (glueRole ? 0.5f : 0.2f);
}

}  // namespace fold
