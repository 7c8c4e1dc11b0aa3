/*
 * Judges candidate sets of two, three, four or six folds and, where they qualify, appends groups
 * to the design's list or evens out the angles of folds that lie on one line. The pair, three-fold
 * and four-fold builders first look for a group of the same faces; the four-fold builder also asks
 * whether earlier groups already link its folds, then picks a kind from crossings, sideways
 * offsets and mates. Results live in shared Fold, FoldGroup and Mate objects, so what a builder
 * answers depends on earlier calls. The mirroring pass reads three-fold and collinear groups, so
 * it has work to do only after those have been made.
 */
#include "fold/solver/fold_group_builders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "fold/creases/fold_tests.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/placement/solver_closure_hooks.h"
#include "fold/placement/solver_geometry.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr float kFlatTolerance = 1e-5f;
constexpr float kParallelCosine = 0.98f;
constexpr float kCollinearOffset = 0.15f;
constexpr float kCancellingAngles = 0.02f;
constexpr float kPairOffset = 0.01f;
constexpr float kRingOffset = 0.5f;
constexpr float kVertexCosine = 0.3f;
constexpr float kAlongLine = 0.02f;
constexpr float kCoincide = engine::kPointTolerance;
constexpr int16_t kBendFold = 2;
constexpr int16_t kLoneVertexFold = 4;
constexpr int16_t kExcludedFromLoops = 2;
constexpr int32_t kCollinearKind = 0;
constexpr int32_t kRingKind = 1;
constexpr int32_t kMatedLoopKind = 2;
constexpr int32_t kParallelPairsKind = 3;
constexpr int32_t kThreeFoldKind = 5;
constexpr int32_t kVertexKind = 6;
constexpr int32_t kMatedVertexKind = 7;
constexpr int32_t kPairedVertexKind = 10;

// Only +pi counts as flat here. An angle of -pi is treated as folded, unlike in the test of the
// same name in fold_group_order.cpp.
bool isFlat(const Fold* f) { return std::fabs(f->angle - kFlatFoldAngle) <= kFlatTolerance; }

void takeAngles(Fold* to, const Fold* from) {
  to->angle = from->angle;
  to->valueF = from->valueF;
  to->valueS = from->valueS;
}

// Opposite folds, such as 1.20 and -1.21 with a sum of -0.01, count as cancelling and are left out
// of angle sharing. Two flat folds sum to about 2 pi, so they do not cancel.
bool anglesCancel(const Fold* a, const Fold* b) { return std::fabs(a->angle + b->angle) <= kCancellingAngles; }

// Parallel, and j's end within the offset of i's line.
bool parallelCollinear(const Fold* i, const Fold* j) {
  // The absolute value accepts folds drawn in opposite directions. For unit directions, 0.98
  // allows about 11 degrees between them.
  if (std::fabs(engine::dotProduct(i->direction, j->direction)) <= kParallelCosine) return false;
  const Point2D v = j->end - i->start;
  return std::fabs(engine::crossProduct(v, i->direction)) < kCollinearOffset;
}

bool inGroupOfKind(const SceneDesign* design, const Fold* fold, int32_t kind) {
  for (const FoldGroup* g = design->foldGroups; g; g = g->next)
    if (g->kind == kind && groupHoldsFold(g, fold)) return true;
  return false;
}

// Flat folds of parallel, collinear pairs take their folded partner's angles.
void shareAnglesRuleA(const std::array<Fold*, 4>& folds) {
  // Later pairs see the changes made by earlier ones. With three collinear folds at pi, 1.2 and
  // pi, pair (0, 1) sets fold 0 to 1.2, and pair (0, 2) then passes 1.2 on to fold 2.
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      Fold* a = folds[i];
      Fold* b = folds[j];
      if (!parallelCollinear(a, b) || anglesCancel(a, b)) continue;
      if (isFlat(a)) {
        if (!isFlat(b)) takeAngles(a, b);
      } else {
        // A folded a overwrites b whether b was flat or not, so the lower index wins: 1.2 and 2.0
        // both end at 1.2.
        takeAngles(b, a);
      }
    }
}

// A driver (folded, not provisional) passes its angles to a partner that is
// not one.
void shareAnglesRuleB(const SceneDesign* design, const std::array<Fold*, 4>& folds) {
  const auto driver = [](const Fold* f) { return !isFlat(f) && f->locked == 0; };
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      Fold* a = folds[i];
      Fold* b = folds[j];
      if (!parallelCollinear(a, b)) continue;
      // Folds held by a kind-10 group keep their own angles, so one such fold is enough to leave
      // the pair alone.
      if (inGroupOfKind(design, a, kPairedVertexKind) || inGroupOfKind(design, b, kPairedVertexKind)) continue;
      if (anglesCancel(a, b)) continue;
      // When both are drivers the second branch runs and the higher index wins, the reverse of
      // rule A: 1.2 and 2.0 both end at 2.0. With no driver in the pair nothing changes.
      if (driver(a) && !driver(b)) takeAngles(b, a);
      else if (driver(b)) takeAngles(a, b);
    }
}

bool coincide(Point2D p, Point2D q) {
  return std::fabs(p.x - q.x) < kCoincide && std::fabs(p.y - q.y) < kCoincide;
}

bool endsCoincide(const Fold* a, const Fold* b) {
  return (coincide(a->start, b->start) && coincide(a->end, b->end)) ||
         (coincide(a->start, b->end) && coincide(a->end, b->start));
}

// Measures to the segment, not the endless line, because t is clamped. For a fold from (0, 0) to
// (10, 0) and the point (13, 4), t is 1.3, clamped to 1, and the distance is 5, not 4. A fold of
// zero length is measured from its start.
float distanceToLine(Point2D p, const Fold* f) {
  const Point2D d = f->end - f->start;
  const float length2 = dot(d, d);
  float t = length2 > 0.0f ? ((p.x - f->start.x) * d.x + (p.y - f->start.y) * d.y) / length2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return engine::pointDistance(p, {f->start.x + t * d.x, f->start.y + t * d.y});
}

float lineLength(const Fold* f) { return engine::pointDistance(f->start, f->end); }

// The folds linked together by the design's groups (not kinds 9, 14 and
// 15): whether the given folds all lie in one such component (one fold:
// whether any such group holds it).
bool foldsAlreadyGrouped(const SceneDesign* design, Fold* const* folds, int32_t count) {
  // Union-find over the grouped folds: members[i] and parent[i] describe the same fold and must
  // grow together. Groups {A, B} and {B, C} put A and C in one component although no single group
  // holds both.
  std::vector<const Fold*> members;
  std::vector<int> parent;
  const auto index = [&](const Fold* f) {
    const auto it = std::find(members.begin(), members.end(), f);
    if (it != members.end()) return static_cast<int>(it - members.begin());
    members.push_back(f);
    parent.push_back(static_cast<int>(parent.size()));
    return static_cast<int>(members.size()) - 1;
  };
  const auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind == 9 || g->kind == 14 || g->kind == 15) continue;
    const int32_t n = std::clamp<int32_t>(g->foldCount, 0, kFoldGroupSlots);
    for (int32_t k = 0; k < n; ++k) {
      if (!g->folds[k]) continue;
      // Each slot is joined to slot 0, or merely registered when slot 0 is empty. The right side
      // of the next assignment may grow parent, which relies on C++17 evaluating it before
      // parent[a].
      const int a = root(index(g->folds[0] ? g->folds[0] : g->folds[k]));
      parent[a] = root(index(g->folds[k]));
    }
  }
  int label = -1;
  for (int32_t k = 0; k < count; ++k) {
    const auto it = std::find(members.begin(), members.end(), folds[k]);
    // A fold that no counted group holds settles the answer at once, since it cannot share a
    // component with the others.
    if (it == members.end()) return false;
    const int r = root(static_cast<int>(it - members.begin()));
    if (label >= 0 && r != label) return false;
    label = r;
  }
  return count > 0;
}

// The crossing of the four fold lines with the largest sine between them:
// true when that sine exceeds 0.005, every fold line passes near the point
// (1.2 x caliper + 0.75) and the point lies in the widened boxes of the lines.
bool bestFoldCrossing(const SceneDesign* design, const std::array<Fold*, 4>& folds, Point2D* point) {
  float bestSine = 0.0f;
  bool found = false;
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      const float sine = std::fabs(engine::crossProduct(folds[i]->direction, folds[j]->direction));
      // The pair nearest to a right angle gives the steadiest crossing, so it wins; on equal sines
      // the earlier pair stays. The point is written even when a later test fails, so callers may
      // use it only after a true answer.
      if (sine <= bestSine) continue;
      const Point2D points[4] = {folds[i]->start, folds[i]->end, folds[j]->start, folds[j]->end};
      Point2D crossing;
      engine::lineLineIntersection(points, crossing);
      bestSine = sine;
      *point = crossing;
      found = true;
    }
  if (!found || bestSine <= engine::kPointTolerance) return false;
  // With a caliper of 0.1 the limit is 0.87. Every one of the four folds must pass this distance
  // test.
  const float near = 1.2f * design->caliper + 0.75f;
  bool inBox = false;
  for (const Fold* f : folds) {
    if (distanceToLine(*point, f) > near) return false;
    const float widen = 0.15f * lineLength(f) + kCoincide;
    // One box that holds the point is enough. A fold of length 10 widens its box by 1.505 on every
    // side, which also gives a horizontal or vertical fold a box with some width.
    inBox = inBox || (point->x >= std::min(f->start.x, f->end.x) - widen &&
                      point->x <= std::max(f->start.x, f->end.x) + widen &&
                      point->y >= std::min(f->start.y, f->end.y) - widen &&
                      point->y <= std::max(f->start.y, f->end.y) + widen);
  }
  return inBox;
}

// Whether the step from each fold's end to the next one's start runs exactly
// along fold 0.
bool piecesAllParallel(const std::array<Fold*, 4>& folds) {
  for (int k = 0; k < 4; ++k) {
    Point2D unit;
    float distance = 0.0f;
    engine::unitVectorBetween(folds[k]->end, folds[(k + 1) % 4]->start, unit, distance);
    // Touching ends leave no step and so no direction to compare; they pass. Other steps need a
    // full 1.0, with no allowance for rounding.
    if (distance > 0.0f && std::fabs(engine::dotProduct(unit, folds[0]->direction)) < 1.0f) return false;
  }
  return true;
}

// The mate tying the fold (bound to it); null when none.
Mate* foldMate(const SceneDesign* design, const Fold* fold) {
  for (Mate* m = design->mates; m; m = m->nextInDesign)
    if (m->boundToFold && m->boundFold == fold) return m;
  return nullptr;
}

// The sideways offset of fold k + 1's middle across fold k's line.
float cornerOffset(const std::array<Fold*, 4>& folds, int k) {
  const Fold* a = folds[k];
  const Fold* b = folds[(k + 1) % 4];
  return std::fabs(engine::crossProduct(a->direction, b->middle - a->middle));
}

enum class LoopKind { None, Vertex, ParallelPairs, Ring, Mated };

}  // namespace

FoldGroup* newFoldGroup(SceneDesign* design, SceneDesign* linkedDesign, int32_t kind, Fold* const* folds,
                        Face* const* faces, int32_t count, int32_t start) {
  FoldGroup* group = newFoldGroup();
  group->kind = kind;
  group->linkedDesign = linkedDesign;
  group->foldCount = count;
  group->faceCount = count;
  // A count above the slot limit leaves the slots unfilled while the counts stay as set. With
  // count 4 and start 2, inputs 0 to 3 land at positions 2, 3, 0 and 1.
  for (int32_t i = 0; i < count && count <= kFoldGroupSlots; ++i) {
    group->folds[(start + i) % count] = folds[i];
    group->faces[(start + i) % count] = faces[i];
  }
  // Walking the address of the link rather than the node lets an empty list be handled by the same
  // store, which then sets the list head.
  FoldGroup** tail = &design->foldGroups;
  while (*tail) tail = &(*tail)->next;
  *tail = group;
  return group;
}

int32_t addCollinearFoldPair(SceneDesign* design, Fold* a, Face* faceA, Fold* b, Face* faceB) {
  const float tolerance = std::max(design->caliper, 0.2f) + engine::kPointTolerance;
  if (!foldsCollinear(a, b, tolerance)) return 0;
  Face* const pairFaces[2] = {faceA, faceB};
  // The lookup goes by faces, so further collinear folds between the same two faces extend the
  // group already there. Its fold count can then exceed its face count, which stays as it was.
  FoldGroup* group = findFoldGroup(design, pairFaces, 2);
  if (!group) {
    Fold* const pair[2] = {a, b};
    newFoldGroup(design, nullptr, kCollinearKind, pair, pairFaces, 2, 0);
    return 1;
  }
  const bool hasA = groupHoldsFold(group, a);
  const bool hasB = groupHoldsFold(group, b);
  if (hasA && hasB) return 1;
  std::vector<Fold*> adding;
  if (!hasA) adding.push_back(a);
  if (!hasB) adding.push_back(b);
  if (group->foldCount + static_cast<int32_t>(adding.size()) > kFoldGroupSlots) return 0;
  // Every check comes before the first append, so a refusal leaves the group unchanged.
  for (int32_t k = 0; k < group->foldCount; ++k)
    for (Fold* f : adding)
      if (group->folds[k] != f && !foldsCollinear(group->folds[k], f, tolerance)) return 0;
  for (Fold* f : adding) group->folds[group->foldCount++] = f;
  return 1;
}

int32_t makeThreeFoldGroup(SceneDesign* design, Fold* f0, Face* face0, Fold* f1, Face* face1, Fold* f2,
                           Face* face2) {
  if (f0 == f1 || f0 == f2 || face0 == face1 || face0 == face2 || f1 == f2 || face1 == face2) return 0;
  Face* const faces[3] = {face0, face1, face2};
  if (findFoldGroup(design, faces, 3)) return 1;
  // b names the pair (b, b + 1), taken round the three, whose ends coincide. If several pairs do,
  // the last test that holds decides.
  int32_t b = -1;
  if (endsCoincide(f0, f1)) b = 0;
  if (endsCoincide(f1, f2)) b = 1;
  if (endsCoincide(f0, f2)) b = 2;
  if (b < 0) return 0;
  Fold* const folds[3] = {f0, f1, f2};
  // The lone fold is (b + 2) mod 3, and s turns it to position 0. For b = 0 the lone fold is f2
  // and s is 1, so f2 goes to 0, f0 to 1 and f1 to 2.
  const int32_t s = (3 - (b + 2) % 3) % 3;
  FoldGroup* group = newFoldGroup(design, nullptr, kThreeFoldKind, folds, faces, 3, s);
  const Fold* lone = group->folds[0];
  const Fold* second = group->folds[1];
  group->vertex = coincide(lone->start, second->start) || coincide(lone->start, second->end) ? lone->start : lone->end;
  Point2D u1, u2;
  float d1 = 0.0f, d2 = 0.0f;
  engine::unitVectorBetween(group->vertex, group->folds[1]->middle, u1, d1);
  engine::unitVectorBetween(group->vertex, group->folds[2]->middle, u2, d2);
  // A negative cross product means folds 1 and 2 turn clockwise. Reversing the turn keeps fold 0
  // and face 1 in place and exchanges faces 0 and 2, which fits a ring where face k follows fold
  // k.
  if (engine::crossProduct(u1, u2) < 0.0f) {
    std::swap(group->folds[1], group->folds[2]);
    std::swap(group->faces[0], group->faces[2]);
  }
  // The mark also keeps addMirroredVertexGroups from choosing this fold as the lone fold of a
  // copy, since it passes over kinds above 1.
  group->folds[0]->kind = kLoneVertexFold;
  return 1;
}

int32_t makeFourFoldGroup(SceneDesign* design, Fold* const* foldsIn, Face* const* faces) {
  const std::array<Fold*, 4> folds{foldsIn[0], foldsIn[1], foldsIn[2], foldsIn[3]};
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j)
      if (folds[i] == folds[j] || faces[i] == faces[j]) return 0;
  for (const Fold* f : folds)
    if (f->groupRole == kExcludedFromLoops) return 0;
  // Already grouped counts as success and returns before any angle is shared, so offering the same
  // loop again changes nothing here.
  if (findFoldGroup(design, faces, 4) || foldsAlreadyGrouped(design, foldsIn, 4) ||
      hookIsSpecialClosureQuad(design, foldsIn))
    return 1;

  std::array<Mate*, 4> mates{};
  std::array<float, 4> offsets{};
  for (int k = 0; k < 4; ++k) {
    mates[k] = foldMate(design, folds[k]);
    offsets[k] = cornerOffset(folds, k);
  }
  Point2D crossing;
  const bool crosses = bestFoldCrossing(design, folds, &crossing);
  const Face* matedFace = nullptr;
  SceneDesign* linked = nullptr;
  for (const Mate* m = design->mates; m; m = m->nextInDesign) {
    if (m->state != 1 || !m->partner || !m->partner->face) continue;
    if (std::find(faces, faces + 4, m->face) == faces + 4) continue;
    // Only whether a mated face exists matters later, so the first is kept. The linked design is
    // instead the last one found that differs from this design.
    if (!matedFace) matedFace = m->partner->face;
    if (m->partnerDesign && m->partnerDesign != design) linked = m->partnerDesign;
  }

  LoopKind kind = LoopKind::None;
  int32_t start = 0;
  if (crosses) {
    if (matedFace) {
      start = 2;
      kind = LoopKind::Vertex;
    } else {
      std::array<Point2D, 4> tangents{};
      for (int k = 0; k < 4; ++k) foldArcTangentAt(folds[k], crossing, engine::identityTransform(), &tangents[k]);
      const float c1 = std::fabs(engine::dotProduct(tangents[0], tangents[2]));
      const float c2 = std::fabs(engine::dotProduct(tangents[1], tangents[3]));
      // The better aligned opposite pair goes to positions 0 and 2. With c1 = 0.4 and c2 = 0.9,
      // start is 1, so fold 3 lands at 0 and fold 1 at 2. If even the better pair stays below 0.3,
      // no group is made.
      start = c1 <= c2 ? 1 : 0;
      if (std::max(c1, c2) >= kVertexCosine) kind = LoopKind::Vertex;
    }
  } else if (offsets[0] < kPairOffset && offsets[2] < kPairOffset) {
    kind = LoopKind::ParallelPairs;
  } else if (offsets[1] < kPairOffset && offsets[3] < kPairOffset) {
    kind = LoopKind::ParallelPairs;
    // The pairs are now (1, 2) and (3, 0). Starting at 1 stores folds 3, 0, 1, 2, so the partners
    // sit at positions (0, 1) and (2, 3), where syncGroupAngles compares them.
    start = 1;
  } else {
    // When all corners are at least 0.5 wide, none may exceed half the sum less 0.5. Offsets 4, 3,
    // 4, 3 give a limit of 6.5 and pass; 5, 1, 1, 1 give 3.5 and fail. One narrower corner waives
    // the test.
    const float half = std::accumulate(offsets.begin(), offsets.end(), 0.0f) / 2.0f - kRingOffset;
    const bool allWide = std::all_of(offsets.begin(), offsets.end(), [](float o) { return o >= kRingOffset; });
    const bool survives =
        !allWide || std::none_of(offsets.begin(), offsets.end(), [half](float o) { return o > half; });
    // These starts bring a mated fold to position 0 or 2: a mate on fold 1 gives start 3 and
    // position 0, one on fold 2 gives start 0 and position 2. With several mates the highest index
    // decides.
    constexpr int32_t startOfMatedCorner[4] = {2, 3, 0, 1};
    bool mated = false;
    for (int k = 0; k < 4; ++k)
      if (mates[k]) start = startOfMatedCorner[k], mated = true;
    if (survives) kind = mated ? LoopKind::Mated : foldsParallelAround(folds.data()) ? LoopKind::Ring : LoopKind::None;
  }

  // This must come before the switch, where angles are shared, so that a loop refused for a bend
  // fold keeps its angles.
  if (kind != LoopKind::Mated)
    for (const Fold* f : folds)
      if (f->kind == kBendFold) return 0;
  switch (kind) {
    case LoopKind::ParallelPairs:
      shareAnglesRuleA(folds);
      newFoldGroup(design, nullptr, kParallelPairsKind, foldsIn, faces, 4, start);
      return 1;
    case LoopKind::Ring:
      shareAnglesRuleA(folds);
      newFoldGroup(design, nullptr, kRingKind, foldsIn, faces, 4, start);
      return 1;
    case LoopKind::Vertex:
      // A vertex group is made only for the faces of the design's special
      // construction.
      shareAnglesRuleB(design, folds);
      // The angles have been shared by now, so a return of 0 here can still leave folds with new
      // angles.
      if (!hookIsSpecialConstructionVertex(design, foldsIn, faces)) return 0;
      if (FoldGroup* group =
              newFoldGroup(design, linked, matedFace ? kMatedVertexKind : kVertexKind, foldsIn, faces, 4, start)) {
        group->vertex = crossing;
        hookClassifyVertexGroup(design, group);
      }
      return 1;
    case LoopKind::Mated:
      if (!piecesAllParallel(folds)) return 0;
      if (FoldGroup* group = newFoldGroup(design, linked, kMatedLoopKind, foldsIn, faces, 4, start)) {
        // The mates that tie the loop's corners, and their partners, close it.
        for (Mate* m : mates) {
          // Corners without a mate stay null in the array; one mate is enough for this kind.
          if (!m) continue;
          (void)addGroupToMate(group, m);
          if (m->partner) (void)addGroupToMate(group, m->partner);
        }
      }
      return 1;
    case LoopKind::None: break;
  }
  return 0;
}

int32_t shareAnglesOfThreePairs(SceneDesign* /*design*/, Fold* const* p, Fold* const* q) {
  for (int i = 0; i < 3; ++i) {
    // distanceToLine stops at p's ends, so q must also lie within p's length, give or take 0.02.
    if (distanceToLine(q[i]->start, p[i]) > kAlongLine || distanceToLine(q[i]->end, p[i]) > kAlongLine) return 0;
    if (p[i]->kind == kBendFold || q[i]->kind == kBendFold) return 0;
  }
  // A second loop, so that one pair failing its checks leaves all three untouched. Two folded
  // partners keep their different angles.
  for (int i = 0; i < 3; ++i) {
    if (isFlat(p[i])) takeAngles(p[i], q[i]);
    else if (isFlat(q[i])) takeAngles(q[i], p[i]);
  }
  return 0;
}

void addMirroredVertexGroups(SceneDesign* design) {
  // Copies wait here because they are of kind 5 themselves: appended during the walk, they would
  // be reached and mirrored in turn.
  std::vector<FoldGroup*> copies;
  for (FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind != kThreeFoldKind || !g->folds[0] || !g->folds[1]) continue;
    const Fold* lone = g->folds[0];
    const Fold* second = g->folds[1];
    Fold* nearest = nullptr;
    float best = 0.0f;
    for (const FoldGroup* c = design->foldGroups; c; c = c->next) {
      if (c->kind != kCollinearKind || !groupHoldsFold(c, lone)) continue;
      for (int32_t k = 0; k < std::min<int32_t>(c->foldCount, kFoldGroupSlots); ++k) {
        Fold* s = c->folds[k];
        if (!s || s == lone) continue;
        const float d = engine::pointDistance(s->middle, second->middle);
        if (!nearest || d < best) nearest = s, best = d;
      }
    }
    // Bend folds and folds already serving as a lone fold are passed over. The mark set next takes
    // effect within this same walk, so a later group that finds the same nearest fold gets no
    // copy.
    if (!nearest || nearest->kind > 1) continue;
    nearest->kind = kLoneVertexFold;
    FoldGroup* copy = newFoldGroup();
    copy->kind = g->kind;
    copy->foldCount = g->foldCount;
    copy->faceCount = g->faceCount;
    copy->folds = g->folds;
    copy->faces = g->faces;
    copy->firstCode = g->firstCode;
    copy->secondCode = g->secondCode;
    copy->angles = g->angles;
    copyVertexFields(*g, copy);
    copy->linkedDesign = g->linkedDesign;
    copy->folds[0] = nearest;
    // The copy turns about the other end of the shared second fold: if g's vertex is at that
    // fold's start, the copy's is at its end.
    copy->vertex = engine::pointDistance(second->start, g->vertex) <= engine::pointDistance(second->end, g->vertex)
                       ? second->end
                       : second->start;
    copies.push_back(copy);
  }
  FoldGroup** tail = &design->foldGroups;
  while (*tail) tail = &(*tail)->next;
  for (FoldGroup* copy : copies) {
    *tail = copy;
    tail = &copy->next;
  }
}

}  // namespace fold
