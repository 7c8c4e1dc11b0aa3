/*
 * Puts finished fold groups into a settled order and keeps linked folds in step. One pass sets
 * start angles, turns rings and moves broken folds to the closing state; another gathers parallel
 * folds between the same faces into groups; a third repeats angle copying until nothing changes or
 * its passes run out. The group passes share the design's group list and the folds it points to,
 * so the fold states left by the ordering pass affect which fold leads in the angle pass. The
 * bend-point functions work apart from the groups, on sub-folds and their parent's bend data.
 */
#include "fold/solver/fold_group_order.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene_lookups.h"
#include "fold/solver/five_fold_alignment.h"

namespace fold {

namespace {

using engine::Point2D;

constexpr float kPi = 3.1415927f;
constexpr float kFlatWithin = 1e-5f;
constexpr int32_t kSyncPasses = 10;
constexpr int16_t kBrokenState = 1;
constexpr int16_t kClosingState = 2;
constexpr float kNearestParentPoint = 1.0f;
constexpr float kDegenerate2 = 0.01f;

// Both pi and -pi are flat here.
bool isFlat(const Fold* f) {
  return std::fabs(std::fabs(f->angle) - kPi) <= kFlatWithin;
}

// Takes the angle and S value; true when either changed.
bool takeAngle(Fold* to, const Fold* from) {
  // The exact comparison lets syncGroupAngles settle: a fold that already matches reports no
  // change. valueF is not copied and so does not count.
  if (to->angle == from->angle && to->valueS == from->valueS) return false;
  to->angle = from->angle;
  to->valueS = from->valueS;
  return true;
}

// The key of a kind-0 member for leading its group: its state v when below
// 1, else 3 - v.
int32_t leaderKey(const Fold* f) {
  // State 0 gives key 0, state 2 gives 1 and state 1 gives 2, so among these an untouched fold
  // leads before a closing one, and a closing one before a broken one.
  const int32_t v = f->broken;
  return v < 1 ? v : 3 - v;
}

// The design's folds in folding order (the fold list when it has none).
std::vector<Fold*> foldingOrder(const SceneDesign* design) {
  std::vector<Fold*> out;
  if (design->foldOrder) {
    for (Fold* f = design->foldOrder; f; f = f->nextInOrder) out.push_back(f);
  } else {
    for (Fold* f = design->folds; f; f = f->nextFold) out.push_back(f);
  }
  return out;
}

bool sameFaces(const Fold* a, const Fold* b) {
  return (a->face1 == b->face1 && a->face2 == b->face2) || (a->face1 == b->face2 && a->face2 == b->face1);
}

// Whether b lies on a's line: the middles within 0.1, or the direction from
// one middle to the other along both folds and the folds roughly parallel.
bool onLineOf(const Fold* a, const Fold* b) {
  if (a == b) return true;
  Point2D u;
  float distance = 0.0f;
  engine::unitVectorBetween(a->middle, b->middle, u, distance);
  // Middles this close give no dependable direction between them, so they are accepted before the
  // direction tests, at whatever angle the folds cross.
  if (distance < 0.1f) return true;
  return std::fabs(engine::dotProduct(u, a->direction)) > 0.9f &&
         std::fabs(engine::dotProduct(u, b->direction)) > 0.9f &&
         std::fabs(engine::dotProduct(a->direction, b->direction)) > 0.65f;
}

// The sum of the signed outline areas of the fold's two faces.
double facesArea(const Fold* f) {
  // The areas keep their signs, so outlines running in opposite directions offset each other. A
  // missing face or outline adds nothing.
  double area = 0.0;
  for (const Face* face : {f->face1, f->face2})
    if (face && face->outline) area += engine::itemListSignedArea(face->outline);
  return area;
}

// The normal of fold 0's line at its middle: towards the centre of the arc
// through its start, middle and end; across the line when it is straight.
Point2D lineNormal(const Fold* f) {
  engine::SegmentGeom arc;
  engine::arcThroughThreePoints(f->start, f->middle, f->end, arc);
  if (arc.radius > 0.0f) return engine::unitBetween(f->middle, arc.centre);
  const Point2D d = engine::unitBetween(f->start, f->end);
  return {-d.y, d.x};
}

// Turns a ring of four folds (with its faces and angles) to start at s.
void rotateRing(FoldGroup* g, int32_t s) {
  if (s == 0) return;
  const auto k = static_cast<std::ptrdiff_t>(s);
  // Folds, faces and angles must turn together, as position k ties them to each other. With s = 1,
  // A B C D becomes B C D A.
  std::rotate(g->folds.begin(), g->folds.begin() + k, g->folds.begin() + 4);
  std::rotate(g->faces.begin(), g->faces.begin() + k, g->faces.begin() + 4);
  std::rotate(g->angles.begin(), g->angles.begin() + k, g->angles.begin() + 4);
}

void orderRing(FoldGroup* g) {
  if (g->foldCount != 4) return;
  for (size_t k = 0; k < 4; ++k)
    if (!g->folds[k]) return;
  const Point2D n = lineNormal(g->folds[0]);
  const float first = engine::dotProduct(g->folds[1]->middle - g->folds[0]->middle, n);
  const float second = engine::dotProduct(g->folds[2]->middle - g->folds[1]->middle, n);
  // For parallel folds at heights 0, 3, 5, 2 the steps are 3 and 2, on the same side, so folds 1
  // and 3 compete. At heights 0, 3, 1, -2 the steps are 3 and -2, so folds 0 and 2 do.
  const bool sameSide = (first >= 0.0f) == (second >= 0.0f);
  const int32_t a = sameSide ? 1 : 0, b = sameSide ? 3 : 2;
  rotateRing(g, facesArea(g->folds[static_cast<size_t>(b)]) > facesArea(g->folds[static_cast<size_t>(a)]) ? b : a);
}

void appendGroup(SceneDesign* design, FoldGroup* group) {
  FoldGroup** tail = &design->foldGroups;
  while (*tail) tail = &(*tail)->next;
  *tail = group;
}

}  // namespace

void orderStackCorners(FoldGroup* first) {
  (void)alignFiveFoldClosures(first);
  for (FoldGroup* g = first; g; g = g->next) {
    if (g->kind >= 6 && g->kind <= 10) {
      g->angles.fill(kPi);
      if (g->kind == 10 && g->alternateStart != 0) {
        g->angles[0] = 1.5707964f;
        g->angles[1] = 2.3561945f;
        g->angles[2] = -2.3561945f;
      }
    }
    if (g->kind == 1) orderRing(g);
  }
  // This covers groups of every kind. In leaderKey the change lowers a fold's key from 2 to 1, so
  // run before syncGroupAngles it can alter who leads.
  for (FoldGroup* g = first; g; g = g->next)
    for (int32_t k = 0; k < std::min<int32_t>(g->foldCount, kFoldGroupSlots); ++k) {
      Fold* f = g->folds[static_cast<size_t>(k)];
      if (f && f->broken == kBrokenState) f->broken = kClosingState;
    }
}

void orderDesignStackCorners(SceneDesign* design) {
  if (design) orderStackCorners(design->foldGroups);
}

void syncGroupAngles(SceneDesign* design) {
  if (!design) return;
  // A fold may sit in several groups, and a change made in a later group reaches an earlier one
  // only on the next pass. The limit ends the work if groups keep overruling each other.
  for (int32_t pass = 0; pass < kSyncPasses; ++pass) {
    bool changed = false;
    for (FoldGroup* g = design->foldGroups; g; g = g->next) {
      const int32_t n = std::min<int32_t>(g->foldCount, kFoldGroupSlots);
      if (g->kind == 3) {
        for (int32_t s = 0; s + 1 < std::min<int32_t>(n, 4); s += 2) {
          Fold* a = g->folds[static_cast<size_t>(s)];
          Fold* b = g->folds[static_cast<size_t>(s + 1)];
          // Written as a negated comparison, the test also skips a pair whose difference is not a
          // number.
          if (!a || !b || !(std::fabs(a->angle - b->angle) > kFlatWithin)) continue;
          // takeAngle stands before the || so that it still runs once changed is true. Angles pi
          // and 1.2 both become 1.2, in either order.
          changed = (isFlat(a) ? takeAngle(a, b) : takeAngle(b, a)) || changed;
        }
      } else if (g->kind == 0) {
        // Flat folds cannot lead, so a group with all its folds flat has no leader and stays as it
        // is.
        const Fold* leader = nullptr;
        int32_t best = 10;
        for (int32_t s = 0; s < n; ++s) {
          const Fold* f = g->folds[static_cast<size_t>(s)];
          if (!f || isFlat(f)) continue;
          const int32_t key = leaderKey(f);
          if (key < best) best = key, leader = f;
        }
        for (int32_t s = 0; leader && s < n; ++s) {
          Fold* f = g->folds[static_cast<size_t>(s)];
          if (f && f != leader) changed = takeAngle(f, leader) || changed;
        }
      }
    }
    if (!changed) return;
  }
}

void findParallelFoldGroups(SceneDesign* design) {
  if (!design) return;
  const std::vector<Fold*> order = foldingOrder(design);
  for (Fold* f : order) {
    if (!f->face1 || !f->face2) continue;
    std::vector<Fold*> members;
    float common = kPi;
    for (Fold* other : order) {
      // f passes these tests against itself, so a fold with no partner yields one member and is
      // dropped by the size check below.
      if (!other->face1 || !other->face2 || !sameFaces(f, other) || !onLineOf(f, other)) continue;
      members.push_back(other);
      if (!isFlat(other)) common = other->angle;
    }
    if (members.size() < 2) continue;
    Face* const faces[2] = {f->face1, f->face2};
    // This also stops the other members from making the same group again when their turn as f
    // comes. A second line of folds between the same two faces gets no group of its own here.
    if (findFoldGroup(design, faces, 2)) continue;
    FoldGroup* group = newFoldGroup();
    group->kind = 0;
    // Members beyond the slot limit are neither listed nor given the common angle.
    group->foldCount = static_cast<int32_t>(std::min<size_t>(members.size(), kFoldGroupSlots));
    group->faceCount = 2;
    group->faces[0] = faces[0];
    group->faces[1] = faces[1];
    for (int32_t k = 0; k < group->foldCount; ++k) {
      members[static_cast<size_t>(k)]->angle = common;
      group->folds[static_cast<size_t>(k)] = members[static_cast<size_t>(k)];
    }
    appendGroup(design, group);
  }
}

const BendPoint* matchParentBendPoint(const SceneDesign* design, Fold* fold, BendPoint* b) {
  const Fold* parent = fold ? getParentFold(design, fold) : nullptr;
  if (!parent || !parent->bendData || !b) return nullptr;
  const BendData& data = *parent->bendData;
  const BendPoint* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (int32_t e = 0; e < std::min<int32_t>(data.endCount, kMaxBendEnds); ++e) {
    const BendEnd& end = data.ends[static_cast<size_t>(e)];
    for (int32_t i = 0; end.points && i < end.pointCount; ++i) {
      const float d = engine::hypotLength(end.points[i].position - b->position);
      if (d < best) best = d, nearest = &end.points[i];
    }
  }
  if (!nearest || best > kNearestParentPoint) return nullptr;
  // If b is itself one of the parent's points, it is its own nearest and needs no copy.
  if (nearest != b) {
    const Point2D keep = b->position;
    *b = *nearest;
    b->position = keep;
  }
  return nearest;
}

void refreshSubFoldBendPoints(SceneDesign* design) {
  if (!design) return;
  for (Fold* f = design->folds; f; f = f->nextFold) {
    if (f->groupRole < 1 || f->groupRole > 3 || !f->bendData) continue;
    // The stored end count caps the number, so a role 2 or 3 fold with one bend end has just that
    // end matched.
    const int32_t ends = std::min<int32_t>(f->groupRole == 1 ? 1 : 2, f->bendData->endCount);
    for (int32_t e = 0; e < ends; ++e) {
      BendEnd& end = f->bendData->ends[static_cast<size_t>(e)];
      for (int32_t i = 0; end.points && i < end.pointCount; ++i) (void)matchParentBendPoint(design, f, &end.points[i]);
    }
  }
}

bool bendMostlyDegenerate(const Fold* fold) {
  if (!fold || !fold->bendData) return false;
  const BendData& data = *fold->bendData;
  std::vector<const BendPoint*> points;
  for (int32_t e = 0; e < std::min<int32_t>(data.endCount, kMaxBendEnds); ++e) {
    const BendEnd& end = data.ends[static_cast<size_t>(e)];
    for (int32_t i = 0; end.points && i < end.pointCount; ++i) points.push_back(&end.points[i]);
  }
  if (points.empty()) return false;
  // Drops the last point of the whole collection, not of each end. A bend with a single point is
  // then left with none and answers false.
  points.pop_back();
  int32_t degenerate = 0;
  for (const BendPoint* p : points) {
    const float n2 = engine::dotProduct3D(p->normalFirst, p->normalFirst);
    const float t2 = engine::dotProduct3D(p->rib3DFirst, p->rib3DFirst);
    // The lengths are squared, so 0.01 stands for a length of 0.1. One short vector of the two is
    // enough.
    if (n2 < kDegenerate2 || t2 < kDegenerate2) ++degenerate;
  }
  // A strict majority is needed: of five points four are judged, and two degenerate ones give 2 >
  // 2, false, while three give 3 > 1, true.
  return degenerate > static_cast<int32_t>(points.size()) - degenerate;
}

}  // namespace fold
