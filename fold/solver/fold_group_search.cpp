/*
 * Picks out folds whose angles depend on one another and turns them into candidate groups. The
 * pair search links its own kind-4 groups straight into the design, while the search round one
 * fold follows folds and faces outward from its two sides and passes what it finds to the
 * builders. Both rest on the same test of whether a fold reaches a face. The ring search also
 * reads the kind-4 groups, so pairs found beforehand let more rings close.
 */
#include "fold/solver/fold_group_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/placement/solver_geometry.h"
#include "fold/scene/scene_lookups.h"
#include "fold/solver/corner_angles.h"
#include "fold/solver/five_fold_alignment.h"
#include "fold/solver/fold_group_builders.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr int16_t kBendFold = 2;
constexpr int32_t kMirroredPairKind = 4;
constexpr int16_t kCutLineType = 1;
constexpr int16_t kConnectedMate = 1;
constexpr float kMirrorTolerance = 0.4f;

float elementLength(const Fold* f) {
  return engine::itemListLength(f->lineItems);
}

// Tries three ways to reach the face: the fold's own sides, the sides of its parent, then the
// design's connected mates. The mate scan compares with the fold's own sides, not the parent's. A
// null face gives false, so an open side matches nothing.
bool touches(const SceneDesign* design, Fold* fold, const Face* face) {
  if (!face) return false;
  if (fold->face1 == face || fold->face2 == face) return true;
  const Fold* parent = getParentFold(design, fold);
  if (parent && parent != fold && (parent->face1 == face || parent->face2 == face)) return true;
  for (const Mate* m = design->mates; m; m = m->nextInDesign)
    if (m->state == kConnectedMate && m->partner && m->partner->face == face &&
        (m->face == fold->face1 || m->face == fold->face2))
      return true;
  return false;
}

// The fold's face other than the given one as the grouping sees its sides.
Face* otherFace(const SceneDesign* design, const Fold* fold, const Face* face) {
  Face* first = nullptr;
  Face* second = nullptr;
  foldSideFaces(design, fold, &first, &second);
  return first == face ? second : first;
}

bool isCutFold(const Fold* fold) {
  return fold->lineItems && fold->lineItems->typeCode == kCutLineType;
}

// The folds of the lists touching the face, other than the excluded one and
// cut lines, at most kMaxFoldsAtFace.
std::vector<Fold*> foldsAt(const SceneDesign* design, Fold* const* lists, int listCount, const Face* face,
                           const Fold* excluded) {
  // A fold may stand in both lists, hence the duplicate test. Lists are read in the order given,
  // so once the limit is reached it is the later folds that drop out.
  std::vector<Fold*> out;
  for (int l = 0; l < listCount; ++l)
    for (Fold* f = lists[l]; f && out.size() < static_cast<size_t>(kMaxFoldsAtFace); f = f->nextFold)
      if (f != excluded && !isCutFold(f) && touches(design, f, face) &&
          std::find(out.begin(), out.end(), f) == out.end())
        out.push_back(f);
  return out;
}

bool shareFace(const SceneDesign* design, const Fold* a, const Fold* b) {
  Face *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *b2 = nullptr;
  foldSideFaces(design, a, &a1, &a2);
  foldSideFaces(design, b, &b1, &b2);
  // The null guards keep two missing sides from comparing equal and passing for a common face.
  return (a1 && (a1 == b1 || a1 == b2)) || (a2 && (a2 == b1 || a2 == b2));
}

// The partner of the fold in a mirrored pair; null when none.
Fold* mirroredPartner(const SceneDesign* design, const Fold* fold) {
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind != kMirroredPairKind || g->foldCount < 2) continue;
    if (g->folds[0] == fold) return g->folds[1];
    if (g->folds[1] == fold) return g->folds[0];
  }
  return nullptr;
}

bool secondOrThirdInGroup(const SceneDesign* design, const Fold* fold) {
  for (const FoldGroup* g = design->foldGroups; g; g = g->next)
    if (g->folds[1] == fold || g->folds[2] == fold) return true;
  return false;
}

Point2D mirrorAcross(Point2D p, Point2D a, Point2D b) {
  const Point2D d = b - a;
  const float length2 = dot(d, d);
  if (length2 <= 0.0f) return {2.0f * a.x - p.x, 2.0f * a.y - p.y};
  // t isn't clamped, so the mirror line runs on past a and b. With a (0, 0), b (4, 0) and p (1,
  // 2), t is 4 / 16 = 0.25, the foot is (1, 0) and the result (1, -2).
  const float t = ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / length2;
  const Point2D foot{a.x + t * d.x, a.y + t * d.y};
  return {2.0f * foot.x - p.x, 2.0f * foot.y - p.y};
}

Point2D itemMiddle(const engine::Item& item) {
  engine::CurveForm form;
  engine::itemToCurve(item, form);
  Point2D p;
  engine::evalCurvePoint(form, 0.5f, p);
  return p;
}

// The only face that exactly P and Q touch among the folds of the fold order.
Face* sharedOwnFace(const SceneDesign* design, Fold* p, Fold* q) {
  for (Face* s : {p->face1, p->face2}) {
    if (!s || !touches(design, q, s)) continue;
    bool alone = true;
    for (Fold* f = design->foldOrder; f && alone; f = f->nextInOrder)
      if (f != p && f != q && touches(design, f, s)) alone = false;
    if (alone) return s;
  }
  return nullptr;
}

bool mirrorsAcrossMidline(Fold* p, Fold* q, bool crosswise) {
  const Point2D qFirst = crosswise ? q->end : q->start;
  const Point2D qSecond = crosswise ? q->start : q->end;
  // The midline runs through the midpoints of the paired ends. For p from (0, 0) to (0, 10) and q
  // from (4, 0) to (4, 10) it passes through (2, 0) and (2, 10), and q's middle (4, 5) lands on
  // (0, 5), which lies on p.
  const Point2D m1 = engine::midPoint(p->start, qFirst);
  const Point2D m2 = engine::midPoint(p->end, qSecond);
  const bool qShorter = elementLength(q) <= elementLength(p);
  // The shorter fold is mirrored onto the longer one, since the reverse would leave overhanging
  // parts of the longer fold without a counterpart. One point per item is tested.
  const Fold* shorter = qShorter ? q : p;
  const Fold* longer = qShorter ? p : q;
  for (const engine::Item* item = shorter->lineItems; item; item = item->next)
    if (engine::distanceToList(mirrorAcross(itemMiddle(*item), m1, m2), longer->lineItems) > kMirrorTolerance)
      return false;
  return shorter->lineItems != nullptr;
}

void addMirroredPair(SceneDesign* design, Fold* p, Fold* q, Face* shared) {
  FoldGroup* group = newFoldGroup();
  group->kind = kMirroredPairKind;
  group->foldCount = 2;
  group->faceCount = 3;
  group->folds[0] = p;
  group->folds[1] = q;
  group->faces[0] = shared;
  group->faces[1] = p->face1 == shared ? p->face2 : p->face1;
  group->faces[2] = q->face1 == shared ? q->face2 : q->face1;
  group->next = design->foldGroups;
  design->foldGroups = group;
}

}  // namespace

void findMirroredFoldPairs(SceneDesign* design) {
  for (Fold* p = design->foldOrder; p; p = p->nextInOrder) {
    for (Fold* q = p->nextInOrder; q; q = q->nextInOrder) {
      if (p->kind != kBendFold || q->kind != kBendFold) continue;
      const float lp = elementLength(p);
      const float lq = elementLength(q);
      if (std::fabs(lp - lq) >= 0.05f * (lp + lq)) continue;
      Face* shared = sharedOwnFace(design, p, q);
      if (!shared) continue;
      const float straight =
          engine::pointDistance(p->start, q->start) + engine::pointDistance(p->end, q->end);
      const float crossed = engine::pointDistance(p->start, q->end) + engine::pointDistance(p->end, q->start);
      if (std::min(straight, crossed) >= 0.1f * (lp + lq) + 5.0f) continue;
      // Groups added earlier in this run count too: once q stands second in a pair it joins no
      // further one here, though p, standing first, still may. The same test keeps a repeated run
      // from adding the pair again.
      if (secondOrThirdInGroup(design, p) || secondOrThirdInGroup(design, q)) continue;
      if (!mirrorsAcrossMidline(p, q, crossed < straight)) continue;
      addMirroredPair(design, p, q, shared);
    }
  }
}

bool groupFoldsAroundFold(SceneDesign* design, Fold* fold, Fold* further) {
  Face* faceA = nullptr;
  Face* faceB = nullptr;
  foldSideFaces(design, fold, &faceA, &faceB);
  Fold* const lists[2] = {design->foldStack, further};
  const std::vector<Fold*> atA = foldsAt(design, lists, 2, faceA, fold);
  if (atA.empty()) return false;
  const std::vector<Fold*> atB = foldsAt(design, lists, 2, faceB, fold);
  // The builder stands to the left of the ||, so it runs for every fold found at both faces, even
  // after one has succeeded.
  bool made = false;
  for (Fold* both : atA)
    if (std::find(atB.begin(), atB.end(), both) != atB.end())
      made = addCollinearFoldPair(design, fold, faceA, both, faceB) == 1 || made;

  for (Fold* a : atA) {
    Face* f = otherFace(design, a, faceA);
    if (!f) continue;
    const std::vector<Fold*> atF = foldsAt(design, lists, 2, f, a);
    for (Fold* h : atB) {
      Face* v = otherFace(design, h, faceB);
      if (!v) continue;
      // Both a and h lead to the same face, so three folds enclose three faces. The break ends the
      // search of further h for this a.
      if (v == f) {
        made = makeThreeFoldGroup(design, fold, faceA, a, f, h, faceB) == 1 || made;
        break;
      }
      const std::vector<Fold*> atV = foldsAt(design, lists, 2, v, h);
      bool ring = false;
      // x closes a ring of four when it reaches both f and v, or when it reaches f and its
      // mirrored partner reaches v.
      for (Fold* x : atF) {
        const Fold* partner = mirroredPartner(design, x);
        if (std::find(atV.begin(), atV.end(), x) == atV.end() &&
            (!partner || std::find(atV.begin(), atV.end(), partner) == atV.end()))
          continue;
        Fold* const folds[4] = {fold, a, x, h};
        Face* const faces[4] = {faceA, f, v, faceB};
        made = makeFourFoldGroup(design, folds, faces) == 1 || made;
        // Set whether or not the builder accepts, so a ring of four also rules out the longer
        // search for this a and h.
        ring = true;
      }
      if (ring) continue;
      // A face common to x and y would close a ring of five folds, fold, a, x, y and h; the
      // six-fold search is skipped then.
      const bool sharesWithF = std::any_of(atV.begin(), atV.end(), [&](const Fold* y) {
        return std::any_of(atF.begin(), atF.end(), [&](const Fold* x) { return shareFace(design, x, y); });
      });
      if (sharesWithF) continue;
      for (Fold* y : atV) {
        Face* w = otherFace(design, y, v);
        if (!w) continue;
        for (Fold* z : foldsAt(design, lists, 2, w, y))
          for (Fold* x : atF) {
            // Going round, the ring is fold, a, x, z, y, h, so p[i] and q[i] lie opposite each
            // other: fold with z, a with y, x with h. This call does not change the return value.
            if (z == x || !shareFace(design, z, x)) continue;
            Fold* const p[3] = {fold, a, x};
            Fold* const q[3] = {z, y, h};
            shareAnglesOfThreePairs(design, p, q);
          }
      }
    }
  }
  return made;
}

int closeLoopAroundFold(SceneDesign* design, const Fold* fold, const Fold* walked) {
  // The walk hands its folds read-only; the builders link the groups they
  // make into the design, which owns the folds.
  return groupFoldsAroundFold(design, const_cast<Fold*>(fold), const_cast<Fold*>(walked)) ? 1 : 0;
}

}  // namespace fold
