// Mate folds: driven sides, folds made from a partner's fold, folding mated
// faces together.
#include "fold/mates/mate_folds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/transform_items.h"
#include "fold/closures/closure_folding.h"
#include "fold/closures/closure_mates.h"
#include "fold/closures/closure_services.h"
#include "fold/creases/fold_stack.h"
#include "fold/mates/mate_queries.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/curved_faces.h"
#include "fold/solver/placement_passes.h"

namespace fold {
namespace {

using engine::Point2D;

constexpr float kPi = 3.1415927f;
constexpr float kParallel = 0.99f;
constexpr float kInsideTolerance = engine::kPointTolerance;
constexpr int32_t kGroupRoom = 16;

bool touches(const Fold* fold, const Face* face) { return fold->face1 == face || fold->face2 == face; }

// The distance from the point of the fold's line nearest the mate's anchor
// to the mate's outline.
float chainDistanceFromFold(const Mate* mate) {
  const Fold* fold = mate->foldEntry;
  Point2D onFold = fold->middle;
  if (fold->lineItems) {
    float along = 0.0f;
    engine::nearestItemInList(fold->lineItems, mate->anchor, &onFold, &along);
  } else {
    const float t = std::fmax(0.0f, std::fmin(1.0f, engine::projectionAlong(fold->start, fold->end, mate->anchor)));
    onFold = {fold->start.x + t * (fold->end.x - fold->start.x), fold->start.y + t * (fold->end.y - fold->start.y)};
  }
  Point2D onChain = onFold;
  float along = 0.0f;
  if (!engine::nearestItemInList(mate->items, onFold, &onChain, &along)) return 1e10f;
  return engine::pointDistance(onFold, onChain);
}

float distanceToFold(const Fold& fold, Point2D p) {
  if (fold.lineItems) return engine::distanceToList(p, fold.lineItems);
  const float t = std::fmax(0.0f, std::fmin(1.0f, engine::projectionAlong(fold.start, fold.end, p)));
  return engine::pointDistance(p, {fold.start.x + t * (fold.end.x - fold.start.x),
                                   fold.start.y + t * (fold.end.y - fold.start.y)});
}

bool insideFace(const Face* face, Point2D p) {
  if (face->outlineSection)
    return engine::classifyPointInSectionTol(p, face->outlineSection, kInsideTolerance) == 1;
  return face->outline && engine::classifyPointInOutlines(p, face->outline, kInsideTolerance) == 1;
}

// Takes the fold out of the design's folding order; false when it is not in
// it.
bool takeOutOfOrder(SceneDesign* design, Fold* fold) {
  for (Fold** slot = &design->foldOrder; *slot; slot = &(*slot)->nextInOrder) {
    if (*slot != fold) continue;
    *slot = fold->nextInOrder;
    fold->nextInOrder = nullptr;
    return true;
  }
  return false;
}

bool connectedPartnerOn(const Face* face, const Fold* fold) {
  for (const Mate* m = face->mates; m; m = m->nextInFace)
    if (m->state == kMateToPartner && m->partner && m->partner->face && touches(fold, m->partner->face)) return true;
  return false;
}

// Before mated faces are folded: the folds of the design's folding order
// that touch the face go to list A, those paired with a fold touching it are
// only taken out.
void takeOutTouchingFolds(SceneDesign* design, const Face* face, std::vector<Fold*>* listA) {
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  for (Fold* f : order) {
    if (f->broken == kBrokenFold || isClosureInnerFold(design, f)) continue;
    if (touches(f, face)) {
      takeOutOfOrder(design, f);
      listA->push_back(f);
    } else if (const Fold* paired = getPairedFold(design, f); paired && touches(paired, face)) {
      takeOutOfOrder(design, f);
    } else if (connectedPartnerOn(face, f)) {
      takeOutOfOrder(design, f);
      listA->push_back(f);
    }
  }
}

// The design's fold list in its folding order, the folds outside the order
// (those just taken out of it) kept behind in their list order, so that the
// list still holds, and frees, every fold of the design.
void listInFoldOrder(SceneDesign* design) {
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  const size_t inOrder = order.size();
  for (Fold* f = design->folds; f; f = f->nextFold)
    if (std::find(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(inOrder), f) ==
        order.begin() + static_cast<std::ptrdiff_t>(inOrder))
      order.push_back(f);
  Fold** tail = &design->folds;
  for (Fold* f : order) {
    *tail = f;
    tail = &f->nextFold;
  }
  *tail = nullptr;
}

}  // namespace

void assignMateSides(engine::EngineContext* workspace, Mate* mate, int32_t mode,
                     const CurveFaceSteps& finishing) {
  if (!mate || !mate->design) return;
  Mate* partner = mate->partner;
  std::array<SceneDesign*, kMatedGroupLimit> group{};
  const int32_t count = collectMatedGroup(mate->design, std::span<SceneDesign*>(group), false);
  const Scene3D* scene = sceneOf(workspace);
  const bool release = (!mate->otherDesign || isOwnMaster(mate->otherDesign)) && mode != 4 &&
                       !(scene && scene->keepFoldModels == 1);
  if (release)
    for (int32_t i = 0; i < count; ++i) clearDesignFoldModel(workspace, group[static_cast<size_t>(i)]);
  Mate* driven = nullptr;
  if (partner && mate->foldEntry && partner->foldEntry)
    driven = chainDistanceFromFold(mate) <= chainDistanceFromFold(partner) ? mate : partner;
  Fold* made = driven ? addMateFold(driven, mode) : nullptr;
  if (!made && partner && mate->face && partner->face) {
    const double a = engine::itemListSignedArea(mate->face->outline);
    const double b = engine::itemListSignedArea(partner->face->outline);
    driven = a <= b ? mate : partner;
  }
  mate->drivenSide = driven == mate ? 1 : 0;
  if (partner) partner->drivenSide = driven == partner ? 1 : 0;
  // Fold models released here are finished again, curved faces first.
  if (release && mode != 2 && mode != 4 && scene) {
    const std::vector<SceneDesign*> designs(group.begin(), group.begin() + std::min<int32_t>(count, kMatedGroupLimit));
    CurveFaceSteps steps = finishing;
    steps.workspace = workspace;
    steps.display = &displayServicesOf(scene);
    initCurveFaces(designs, scene->designs, 1, true, steps);
  }
}

Fold* addMateFold(Mate* mate, int32_t mode) {
  SceneDesign* design = mate ? mate->design : nullptr;
  const Mate* partner = mate ? mate->partner : nullptr;
  Face* face = mate ? mate->face : nullptr;
  if (!design || !partner || !face || !partner->foldEntry) return nullptr;
  const Fold& source = *partner->foldEntry;
  const int16_t kind = mode == 5 ? 2 : 1;
  for (Fold* f = design->mateFolds; f; f = f->nextFold) {
    if (f->sourceFold != &source) continue;
    f->mateFoldKind = kind;
    mate->mateFold = f;
    return f;
  }
  const engine::Transform2D& frame = mate->partnerFrame;
  Point2D point, direction;
  engine::transformPoint(source.middle, frame, point);
  direction = {frame.a * source.direction.x + frame.b * source.direction.y,
               frame.c * source.direction.x + frame.d * source.direction.y};
  const float reach = 2.0f * design->caliper + 5.0f;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    if (!touches(f, face)) continue;
    const float dot = engine::dot(f->direction, direction);
    if (distanceToFold(*f, point) <= reach && std::fabs(dot) > kParallel) return nullptr;
  }
  if (engine::distanceToList(point, face->outline) > reach && !insideFace(face, point)) return nullptr;
  Fold* fold = newFold();
  fold->lineItems = engine::copyItemList(source.lineItems);
  engine::transformItemList(frame, fold->lineItems);
  engine::transformPoint(source.start, frame, fold->start);
  engine::transformPoint(source.end, frame, fold->end);
  fold->design = design;
  fold->sourceFold = partner->foldEntry;
  fold->face1 = face;
  fold->nearFace = face;
  fold->link1 = source.link1;
  fold->link2 = source.link2;
  fold->middle = point;
  const float length = engine::pointDistance(fold->start, fold->end);
  fold->direction = length > 0.0f ? Point2D{(fold->end.x - fold->start.x) / length, (fold->end.y - fold->start.y) / length}
                                  : direction;
  fold->kind = source.kind;
  fold->bendType = source.bendType;
  fold->mateFoldKind = kind;
  fold->angle = kPi;
  fold->axisFrame = engine::Frame3D{};
  Fold** tail = &design->mateFolds;
  while (*tail) tail = &(*tail)->nextFold;
  *tail = fold;
  mate->mateFold = fold;
  return fold;
}

int32_t foldMatedFaces(engine::EngineContext* workspace, Mate* mate, bool strict, int32_t mode) {
  if (!mate) return kMateFoldNone;
  if (mate->kind > 3) return kMateFoldDone;
  Mate* partner = mate->partner;
  if (!partner) return kMateFoldNone;
  if (!mate->otherDesign) mate->otherDesign = partner->design;
  Mate* driving = mate->drivenSide ? partner : mate;
  Mate* other = driving == mate ? partner : mate;
  SceneDesign* d1 = driving->design;
  SceneDesign* d2 = driving->otherDesign ? driving->otherDesign : other->design;
  Face* f1 = driving->face;
  Face* f2 = other->face;
  Fold* entry = driving->foldEntry ? driving->foldEntry : other->foldEntry;
  if (!d1 || !d2 || !f1 || !f2) return kMateFoldNone;

  std::vector<Fold*> listA;
  takeOutTouchingFolds(d1, f1, &listA);
  if (d2 != d1 || f2 != f1) takeOutTouchingFolds(d2, f2, &listA);

  // The walk starts from the two mated faces.
  for (SceneDesign* d : {d1, d2})
    for (Face* f = d->faces; f; f = f->nextFace) f->walkMark = 0;
  f1->walkMark = 1;
  f2->walkMark = 1;
  std::array<FoldGroup*, kGroupRoom> groups{};
  const int32_t found = serviceCloseFoldLoops(d1, d2, listA.data(), static_cast<int32_t>(listA.size()), groups.data(),
                                              kGroupRoom);
  FoldGroup* closing = nullptr;
  for (int32_t i = 0; i < found && i < kGroupRoom; ++i) {
    FoldGroup* g = groups[static_cast<size_t>(i)];
    for (FoldGroup*& link : mate->foldGroupLinks) {
      if (link == g) break;
      if (!link) {
        link = g;
        break;
      }
    }
    if (g->kind == 2 || g->kind == 7 || g->kind == 8 || g->kind == 11) closing = g;
  }
  listInFoldOrder(d1);
  if (d2 != d1) listInFoldOrder(d2);
  Fold* toMove = nullptr;
  if (closing && closing->foldCount > 0) {
    if (closing->kind == kFlapMateGroup) {
      toMove = closing->folds[0];
    } else {
      for (int32_t k = 0; k < closing->foldCount; ++k)
        if (closing->folds[static_cast<size_t>(k)] == entry)
          toMove = closing->folds[static_cast<size_t>((k + 2) % closing->foldCount)];
    }
  }

  bool closureSettled = false;
  if (d1 == d2 && d1->closureAnalysis) {
    ClosureAnalysis* r = d1->closureAnalysis;
    if (!r->baseMates[0] && r->matesMade) (void)makeClosureMates(workspace, d1, 0, 0, ClosureSizes{}, nullptr);
    if (mate == r->baseMates[0] || mate == r->baseMates[1]) {
      if (r->state == 1 || r->state > 8) r->erected = 1;
      if (r->state == 1) {
        (void)serviceUpdateClosureFlatness(workspace, d1);
        (void)serviceUpdateClosureBoard(workspace, d1, 0);
      }
      closureSettled = true;
    }
    (void)serviceUpdateMilkCartonGlue(workspace, d1);
  }

  if (toMove) {
    if (closing->kind == kFlapMateGroup) return kMateFoldDone;
    if (mode == 5 || mode == 6) return kMateFoldDone;
    std::array<float, kFoldGroupSlots> kept{};
    for (int32_t k = 0; k < closing->foldCount; ++k)
      kept[static_cast<size_t>(k)] = closing->folds[static_cast<size_t>(k)]->angle;
    const int32_t solved = serviceSolveMateFold(workspace, closing, toMove, mode);
    if (solved == 2) {
      restorePartlySolvedGroup(d1, closing, kept.data(), closing->foldCount);
      if (d2 != d1) restorePartlySolvedGroup(d2, closing, kept.data(), closing->foldCount);
      serviceDisconnectMate(workspace, mate);
      return kMateFoldPartial;
    }
    if (solved != 1) return kMateFoldNone;
    refreshDesignPlacement(workspace, d1);
    if (d2 != d1) refreshDesignPlacement(workspace, d2);
    return kMateFoldDone;
  }
  if (d1 == d2 || strict) {
    if (mate->stageWord < 2 && !closureSettled) serviceDisconnectMate(workspace, mate);
    return d1 == d2 ? kMateFoldSameDesign : kMateFoldOtherDesign;
  }
  refreshDesignPlacement(workspace, d1);
  refreshDesignPlacement(workspace, d2);
  return kMateFoldDone;
}

void checkFoldNearFace(Fold* fold, const Face* face) {
  if (!fold || !face) return;
  for (const engine::Item* item = fold->lineItems; item; item = item->next) {
    Point2D start, end;
    if (!engine::itemEndPoints(item, &start, &end)) continue;
    const Point2D middle = engine::midPoint(start, end);
    if (engine::distanceToList(middle, face->outline) < kFoldOnFace) return;
  }
  fold->broken = kBrokenFold;
}

Fold* chooseMateFold(SceneDesign* design, Mate* mate) {
  if (!design || !mate) return nullptr;
  Fold* best = nullptr;
  float nearest = 0.0f;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (f->broken == kBrokenFold || !touches(f, mate->face)) continue;
    const float d = distanceToFold(*f, mate->anchor);
    if (!best || d < nearest) best = f, nearest = d;
  }
  mate->foldEntry = best;
  return best;
}

void appendGlueEntry(GlueMark* entry, GlueMark** list) {
  if (!entry || !list) return;
  while (*list) list = &(*list)->next;
  *list = entry;
}

}  // namespace fold
