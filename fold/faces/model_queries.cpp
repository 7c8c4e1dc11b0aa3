/*
 * Answers small geometric and structural questions about the folded model and makes a few edits to
 * it. The functions walk the design's linked lists of faces and folds, and go on to other designs
 * of the same copy group where neighbours matter; points are compared in 3D by mapping them
 * through their face. The model itself is changed by moveFoldToList and alignContinuingFoldAngles,
 * while snapshotUnchanged may fill partner slots in the snapshot. collectConnectedFaces works off
 * the to-visit lists of its collector, which the caller must fill first.
 */
#include "fold/faces/model_queries.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "fold/creases/fold_queries.h"
#include "fold/model/closure_record.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/placement/face_mapping.h"
#include "fold/undo/mate_services.h"

namespace fold {

namespace {

using engine::Point2D;
using engine::Point3D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr int kMapSteps = 10;
constexpr int16_t kCollectableKind = 99;

engine::BoundingBox faceBox(const Face& face) {
  if (face.outlineSection) return face.outlineSection->box;
  engine::BoundingBox box;
  engine::itemListBox(face.outline, &box);
  return box;
}

// A face whose mapping fails is treated as flat and placed by its frame alone, so a point comes
// back either way.
Point3D toWorld(const SceneDesign* design, const Face* face, Point2D p) {
  Point3D w;
  if (!mapFacePointToWorld(design, face, p, &w, nullptr)) engine::transformPoint2DTo3D(p, face->frame, &w);
  return w;
}

// Removes the first match; false means the item was not there, which the collector reads as
// already visited.
template <class T>
bool takeFrom(std::vector<T*>& v, T* item) {
  auto it = std::find(v.begin(), v.end(), item);
  if (it == v.end()) return false;
  v.erase(it);
  return true;
}

}  // namespace

bool foldFaceNested(const Fold* fold) {
  if (!fold || !fold->nearFace || !fold->farFace) return false;
  engine::BoundingBox a = faceBox(*fold->nearFace);
  engine::BoundingBox b = faceBox(*fold->farFace);
  // After the swap a is the narrower box. Equal widths need no extra case, since the two strict x
  // tests cannot then both hold.
  if (a.xmax - a.xmin > b.xmax - b.xmin) std::swap(a, b);
  return a.xmin > b.xmin && a.xmax < b.xmax && a.ymin > b.ymin && a.ymax < b.ymax;
}

bool selectionHasFold(const FoldSelectionEntry* selection) {
  for (const FoldSelectionEntry* e = selection; e; e = e->nextGroup)
    if (e->fold) return true;
  return false;
}

int snapToAxis(float* x, float* y, float* z) {
  // About 0.9985, so for a unit vector the limit is an angle of about 3.1 degrees: (0.05, -0.9987,
  // 0) becomes (0, -1, 0). A longer vector passes at wider angles.
  const float limit = std::cos(0.0541052f);
  for (float* c : {x, y, z}) {
    if (std::fabs(*c) < limit) continue;
    // The sign is read before the three are zeroed, because c points at one of them.
    const float sign = *c < 0.0f ? -1.0f : 1.0f;
    *x = *y = *z = 0.0f;
    *c = sign;
    return 1;
  }
  return 0;
}

// Walks p over the face until its 3D point meets the target. On a flat face one step suffices: a
// miss of 3 along x and 4 along y moves p by (3, 4), and the next pass stops. After the last step
// p is returned even when the tolerance was not met.
Point2D mapWorldPointToFace(const SceneDesign* design, const Face* face, const Point3D& world) {
  const engine::BoundingBox box = faceBox(*face);
  Point2D p{(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
  for (int step = 0; step < kMapSteps; ++step) {
    const Point3D at = toWorld(design, face, p);
    const Point3D miss = world - at;
    if (std::sqrt(dot(miss, miss)) <= kTolerance) break;
    // Probes one unit along each face axis give the local 3D directions; made unit length, their
    // dot products with the miss are distances to move.
    const Point3D u = engine::normalized(toWorld(design, face, Point2D{p.x + 1.0f, p.y}) - at, 0.0f);
    const Point3D v = engine::normalized(toWorld(design, face, Point2D{p.x, p.y + 1.0f}) - at, 0.0f);
    p.x += dot(miss, u);
    p.y += dot(miss, v);
  }
  return p;
}

Fold* moveFoldToList(Fold* fold, SceneDesign* design, Fold** target) {
  // Both lists are searched before the normal unlinking, so a fold found in both leaves them
  // together.
  Fold** slot = &design->folds;
  while (*slot && *slot != fold) slot = &(*slot)->nextFold;
  if (!*slot) return nullptr;
  const bool first = slot == &design->folds;
  Fold** order = &design->foldOrder;
  while (*order && *order != fold) order = &(*order)->nextInOrder;
  if (!*order) {
    if (first) {
      *slot = fold->nextFold;
      fold->nextFold = nullptr;
    }
    return nullptr;
  }
  *slot = fold->nextFold;
  // Cleared once the list has bypassed the fold, so that the fold does not carry the rest of the
  // design's list along.
  fold->nextFold = nullptr;
  *order = fold->nextInOrder;
  fold->nextInOrder = nullptr;
  return appendFold(fold, target);
}

// Walks depth first across folds. With folds A-B and B-C, starting at A collects A, crosses to B,
// then to C, and calls that lead back to a collected face return at once.
void collectConnectedFaces(FaceCollector* collector, const std::vector<Face*>* excluded, Face* face) {
  if (!face) return;
  if (excluded ? std::find(excluded->begin(), excluded->end(), face) != excluded->end()
               : face->faceMark != kCollectableKind)
    return;
  // Taking the face off the list marks it visited, and this ends the recursion on rings of faces;
  // a face the caller did not list stops the walk too.
  if (!takeFrom(collector->toVisit, face)) return;
  collector->faces.push_back(face);
  for (Fold* fold = collector->design ? collector->design->folds : nullptr; fold; fold = fold->nextFold) {
    if (fold->nearFace != face && fold->farFace != face) continue;
    // The fold is taken before the recursion, so the neighbour does not cross it back.
    if (!takeFrom(collector->foldsToVisit, fold)) continue;
    collector->folds.push_back(fold);
    collectConnectedFaces(collector, excluded, fold->nearFace);
    collectConnectedFaces(collector, excluded, fold->farFace);
  }
}

namespace {

// Slightly below pi, so that rounding does not make a fully turned fold miss the test.
constexpr float kFlatAngle = 3.1415827f;

bool isFlat(const Fold& f) {
  return std::fabs(f.angle) >= kFlatAngle;
}

// Identical pointers match first, so two missing faces correspond while one missing face does not.
// A flat fold may join the two in either order.
bool facesMatch(const SceneDesign& design, const Face* a, const Face* b) {
  if (a == b) return true;
  if (!a || !b || a->curveData || b->curveData) return false;
  for (const Fold* f = design.folds; f; f = f->nextFold)
    if (isFlat(*f) && ((f->nearFace == a && f->farFace == b) || (f->nearFace == b && f->farFace == a)))
      return true;
  return false;
}

// Compares all four pairs of ends, with the tolerance applied to x and y separately.
bool shareAnEnd(const Fold& f, const Fold& g) {
  for (engine::Point2D p : {f.start, f.end})
    for (engine::Point2D q : {g.start, g.end})
      if (std::fabs(p.x - q.x) <= engine::kPointTolerance && std::fabs(p.y - q.y) <= engine::kPointTolerance)
        return true;
  return false;
}

}  // namespace

// Changes take effect at once, so list order matters: a flat F meeting G at 1.5 becomes 1.5, is no
// longer flat, and passes 1.5 on to the next matching fold. The face tests also read the angles as
// changed so far.
void alignContinuingFoldAngles(SceneDesign* design) {
  // For unit directions this allows about 11.5 degrees between the lines; the absolute value makes
  // opposite directions count as alike.
  constexpr float kAlong = 0.98f;
  if (!design) return;
  for (Fold* f = design->folds; f; f = f->nextFold) {
    if (!f->farFace) continue;
    for (Fold* g = design->folds; g; g = g->nextFold) {
      if (g == f) continue;
      if (std::fabs(dot(f->direction, g->direction)) <= kAlong) continue;
      if (!shareAnEnd(*f, *g)) continue;
      const bool alike =
          facesMatch(*design, f->nearFace, g->nearFace) && facesMatch(*design, f->farFace, g->farFace);
      const bool crosswise =
          facesMatch(*design, f->nearFace, g->farFace) && facesMatch(*design, f->farFace, g->nearFace);
      if (!alike && !crosswise) continue;
      if (isFlat(*f))
        f->angle = g->angle;
      else
        g->angle = f->angle;
    }
  }
}

bool pointFreeOfOtherFaces(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                           engine::Point2D point) {
  constexpr float kNearOutline = 0.5f;
  constexpr float kNearIn3D = 0.1f;
  if (!design || !face) return true;
  engine::Point3D here{}, normal{};
  // Without a 3D point nothing can be compared, and the point counts as free.
  if (!mapFacePointToWorld(design, face, point, &here, &normal)) return true;
  // Being near in the flat is only the first sieve: the found face must also come near in 3D, so
  // faces that overlap in the drawing but are folded apart do not crowd.
  auto crowds = [&](const SceneDesign* d) {
    const Face* other = nearestOtherFace(face, point, kNearOutline, d);
    engine::Point3D there{};
    return other && mapFacePointToWorld(d, other, point, &there, &normal) &&
           engine::pointDistance3D(here, there) <= kNearIn3D;
  };
  if (crowds(design)) return false;
  const int16_t group = design->state[kStateCopyGroup];
  const Scene3D* scene = sceneOf(workspace);
  if (group <= 0 || !scene) return true;
  for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design || d->state[kStateCopyGroup] != group) continue;
    // Designs that take another design as source are passed over; a null source or the design
    // itself as source is accepted.
    if (d->sourceDesign && d->sourceDesign != d) continue;
    if (crowds(d)) return false;
  }
  return true;
}

namespace {

constexpr int16_t kCutBridgeType = 105;
constexpr int16_t kPartialCutType = 4;
constexpr int16_t kConnectorType = 107;

bool hasItemOfType(const engine::Item* list, int16_t type) {
  for (const engine::Item* i = list; i; i = i->next)
    if (i->typeCode == type) return true;
  return false;
}

float lengthOfType(const engine::Item* list, int16_t type) {
  float total = 0.0f;
  for (const engine::Item* i = list; i; i = i->next)
    if (i->typeCode == type) total += engine::itemLength(i);
  return total;
}

engine::Point2D middleOf(const engine::Item& item) {
  engine::Point2D m{};
  engine::itemMidpoint(item, m);
  return m;
}

// The bridged cut chains of the face matched against the other designs of
// its group.
bool bridgesMatched(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                    engine::Item* cuts, bool* flag) {
  constexpr float kChainTurn = 0.8726645f;
  constexpr float kReach = 2.2f;
  constexpr float kShortShare = 0.1f;
  engine::Chain* chains =
      engine::collectSectionChains(nullptr, cuts, engine::kChainMatchingWithinTurn, kChainTurn, kTolerance);
  float longest = 0.0f;
  for (const engine::Chain* c = chains; c; c = c->next)
    longest = std::max(longest, engine::itemListLength(c->items));
  const Scene3D* scene = sceneOf(workspace);
  const int16_t group = design->state[kStateCopyGroup];
  int matched = 0, unmatched = 0;
  for (const engine::Chain* c = chains; c; c = c->next) {
    const float length = engine::itemListLength(c->items);
    // Chains up to a tenth of the longest count neither way: with a longest of 50, a chain of 4 is
    // ignored.
    if (length <= kShortShare * longest) continue;
    int bridges = 0;
    // Bridges are counted on the face's own outline, because the copies in the chains were all
    // recoded to type 1 and no longer tell bridges from cuts.
    for (const engine::Item* i = face->outline; i; i = i->next)
      if (i->typeCode == kCutBridgeType && engine::distanceToList(middleOf(*i), c->items) <= kTolerance)
        ++bridges;
    bool hit = false;
    if (bridges > 0) {
      engine::Point2D mid{};
      engine::pointAtDistanceOnList(c->items, length / 2.0f, &mid);
      // A neighbour in the face's own design sets the flag but is no match; matches come from the
      // other designs of the group.
      if (nearestOtherFace(face, mid, kReach, design)) *flag = true;
      for (const SceneDesign* d = scene ? scene->designs : nullptr; d && !hit && group > 0;
           d = d->nextDesign) {
        if (d == design || d->state[kStateCopyGroup] != group || d->state[kStateCopyIndex] <= 0) continue;
        if (d->sourceDesign && d->sourceDesign != d) continue;
        hit = nearestOtherFace(face, mid, kReach, d) != nullptr;
      }
    }
    // The two counters differ in unit: matched counts bridges, unmatched counts chains, and a
    // chain without bridges is unmatched.
    if (hit)
      matched += bridges;
    else
      ++unmatched;
  }
  engine::freeChainList(chains);
  // One matched bridge is enough when no chain is unmatched (0 < 1) but not beside one unmatched
  // chain (1 < 1 fails); two matched bridges suffice whatever else remains.
  return matched > 1 || unmatched < matched;
}

// A partial cut of the face lying on another face's outline.
bool partialCutOnOtherFace(const SceneDesign* design, const Face* face) {
  constexpr float kLooseReach = 1.5f;
  for (const engine::Item* i = face->outline; i; i = i->next) {
    if (i->typeCode != kPartialCutType) continue;
    const engine::Point2D m = middleOf(*i);
    for (const Face* other = design->faces; other; other = other->nextFace) {
      if (other == face || !other->outline) continue;
      engine::BoundingBox box;
      engine::itemListBox(other->outline, &box);
      // The box test comes before the distance and also bounds the loose reach: a middle 1.0
      // outside the box is refused although 1.5 would allow it.
      if (!engine::pointInBox(m, box, kTolerance)) continue;
      const bool loose =
          hasItemOfType(other->outline, kConnectorType) || hasItemOfType(other->outline, kPartialCutType);
      if (engine::distanceToList(m, other->outline) <= (loose ? kLooseReach : kTolerance)) return true;
    }
  }
  return false;
}

}  // namespace

bool testFaceCutLines(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                      engine::Point2D* interior, bool* flag) {
  constexpr float kShare = 0.8f;
  if (!design || !face || !face->outline) return false;
  engine::ItemListPtr outline = engine::copyItemListPtr(face->outline);
  const double area = engine::itemListSignedArea(outline.get());
  const float perimeter = engine::itemListLength(outline.get());
  engine::Item* cuts = nullptr;
  for (const engine::Item* i = outline.get(); i; i = i->next) {
    if (i->typeCode != 1 && i->typeCode != kCutBridgeType) continue;
    engine::Item* copy = engine::copyItem(i);
    copy->next = nullptr;
    // Bridges are recoded as plain cuts on pen 0, so both sorts are alike in type and pen when
    // they are chained.
    copy->typeCode = 1;
    copy->pen = 0;
    engine::appendItem(&cuts, copy);
  }
  const float cutLength = engine::itemListLength(cuts);
  engine::Point2D inner{};
  // Written whenever a point is found, whatever the final answer; otherwise the caller's value
  // stays.
  if (engine::interiorPointOfList(outline.get(), &inner) && interior) *interior = inner;
  outline.reset();
  // Twice the area over the perimeter comes near the width of a narrow strip: 100 by 2 gives 400 /
  // 204 = 1.96 and d about 1.57, while a square of side 10 gives d = 4. A zero perimeter avoids
  // the division and gives 0.
  const float d = perimeter > 0.0f ? float(kShare * 2.0 * area / perimeter) : 0.0f;
  bool localFlag = false;
  // The helpers write through this pointer unchecked, so a null flag is replaced by a local one.
  bool* mark = flag ? flag : &localFlag;
  // Once this branch is taken its answer is final: partial cuts are not tried even when the
  // bridges fail to match.
  if (d < cutLength && hasItemOfType(face->outline, kCutBridgeType))
    return bridgesMatched(workspace, design, face, cuts, mark);
  engine::freeItemList(&cuts);
  if (d < lengthOfType(face->outline, kPartialCutType) && partialCutOnOtherFace(design, face)) {
    *mark = true;
    return true;
  }
  return false;
}

void sortClosurePanels(const std::array<Face*, 4>& panels, engine::Point2D direction,
                       std::array<int32_t, 4>* order) {
  std::array<float, 4> key{};
  for (size_t k = 0; k < 4; ++k) {
    const Face* face = panels[k];
    if (!face) {
      // Infinity sorts a missing panel behind the finite keys, and several missing panels keep
      // their order.
      key[k] = std::numeric_limits<float>::infinity();
      continue;
    }
    engine::BoundingBox box;
    if (face->outlineSection) {
      box = face->outlineSection->box;
    } else {
      engine::itemListBox(face->outline, &box);
    }
    key[k] = 0.5f * (box.xmin + box.xmax) * direction.x + 0.5f * (box.ymin + box.ymax) * direction.y;
  }
  // Starting from 0 to 3 lets the stable sort settle ties by panel number. Centres at y 30, 10,
  // missing and 20 with direction (0, 1) give the order 1, 3, 0, 2.
  for (int32_t k = 0; k < 4; ++k) (*order)[size_t(k)] = k;
  std::stable_sort(order->begin(), order->end(),
                   [&](int32_t a, int32_t b) { return key[size_t(a)] < key[size_t(b)]; });
}

bool itemOnDesignChain(const SceneDesign* design, const engine::Item& item) {
  constexpr float kOnChain = 0.02f;
  constexpr int16_t kChainLayer = 4;
  if (!design || !engine::isPathItem(&item)) return false;
  // Only the middle is measured, so an item whose ends stray from the chain can still count as on
  // it.
  engine::Point2D middle;
  engine::itemMidpoint(item, middle);
  for (const engine::Chain* chain = design->outlineChains; chain; chain = chain->next) {
    const engine::Item* first = chain->items;
    if (!first) continue;
    const int16_t type = engine::itemLineType(first);
    if ((type != 4 && type != 9) || first->pen != kChainLayer) continue;
    if (engine::distanceToList(middle, first) <= kOnChain) return true;
  }
  return false;
}

// The comparisons are written so that a NaN in either frame makes them unequal.
bool framesNearlyEqual(const engine::Frame3D& a, const engine::Frame3D& b) {
  constexpr float kRotation = engine::kAngleTolerance;
  constexpr float kTranslation = 0.015f;
  for (size_t r = 0; r < 3; ++r)
    for (size_t c = 0; c < 3; ++c)
      if (!(std::fabs(a.rotation[r][c] - b.rotation[r][c]) <= kRotation)) return false;
  return std::fabs(a.translation.x - b.translation.x) <= kTranslation &&
         std::fabs(a.translation.y - b.translation.y) <= kTranslation &&
         std::fabs(a.translation.z - b.translation.z) <= kTranslation;
}

bool snapshotUnchanged(engine::EngineContext* workspace, StateSnapshot* snapshot, const MateServices& mates) {
  constexpr float kAngle = 0.00001f;
  if (!snapshot || !snapshot->mateStates || snapshot->faceStates) return false;
  for (const DesignPlacement* p = snapshot->placements; p; p = p->next) {
    const SceneDesign* design = p->design;
    if (!design) continue;
    const engine::Frame3D& now = design->baseFace ? design->baseFace->frame : design->frame;
    if (framesNearlyEqual(now, p->frame)) continue;
    // The design moved: the mates of the step on it look for their
    // partners again.
    for (MateState* state = snapshot->mateStates; state; state = state->next) {
      Mate* mate = state->mate;
      if (!mate || mate->design != design || state->refs[1]) continue;
      // An occupied partner slot is kept, and without a search service the empty one stays empty.
      if (mates.findPartnerMate) state->refs[1] = mates.findPartnerMate(workspace, mate);
    }
    // Later placements are not looked at, so one call refreshes only the mates of the first design
    // found moved.
    return false;
  }
  // Reached only when no placed design moved; recorded entries without a fold are skipped.
  for (const FoldState* state = snapshot->foldStates; state; state = state->next)
    if (state->fold && !(std::fabs(state->fold->angle - state->angle) <= kAngle)) return false;
  return true;
}

bool faceTouchesClosureTwice(const SceneDesign* design, const ClosureRecord* closure, const Face* face) {
  if (!design || !design->closures || !closure || closure->active == 0) return false;
  int count = 0;
  // Counting stops at two, as more folds cannot change the answer.
  for (const Fold* f = design->folds; f && count < 2; f = f->nextFold) {
    if (f->nearFace != face && f->farFace != face) continue;
    ClosureRecord* named = nullptr;
    // A negative role means no part in a closure; the record must match as well, or folds of
    // another closure on the same face would count.
    if (closureFoldRole(design, f, &named) >= 0 && named == closure) ++count;
  }
  return count >= 2;
}

}  // namespace fold
