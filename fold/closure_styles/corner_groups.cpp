// Fold groups made from corners, the shape of a four-fold corner, the gusset
// angle test of a five-fold corner and a corner's faces from its folds.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr float kCornerPi = 3.1415927f;
constexpr float kDegreesPerRadian = 57.29578f;

// Degrees between the directions of two folds of a corner at its point.
float foldSpreadDegrees(const FoldCorner& corner, int32_t i, int32_t j) {
  const engine::Point2D a = foldDirectionAt(corner.folds[static_cast<size_t>(i)], corner.point);
  const engine::Point2D b = foldDirectionAt(corner.folds[static_cast<size_t>(j)], corner.point);
  // Rounding can carry the dot product of two unit vectors just past 1, where acos gives NaN, so
  // it is clamped first.
  return std::acos(std::clamp(dot(a, b), -1.0f, 1.0f)) * kDegreesPerRadian;
}

// Reads the folds by slot: 1-2 and 2-3 must each spread about 30 to 60 degrees and nearly match,
// 4-0 must be square within 1 degree, and 3-4 must agree with 0-1. The range tests are negated so
// that a NaN fails them.
bool gussetCornerPasses(const FoldCorner& corner) {
  if (corner.foldCount < 5) return false;
  for (const Fold* f : corner.folds)
    if (!f) return false;
  const float a12 = foldSpreadDegrees(corner, 1, 2), a23 = foldSpreadDegrees(corner, 2, 3);
  if (!(a12 > 29.9f && a12 < 60.1f && a23 > 29.9f && a23 < 60.1f)) return false;
  const float d = std::fabs(a12 - a23);
  if (!(d < 7.0f)) return false;
  if (!(std::fabs(foldSpreadDegrees(corner, 4, 0) - 90.0f) < 1.0f)) return false;
  const float side = std::fabs(foldSpreadDegrees(corner, 3, 4) - foldSpreadDegrees(corner, 0, 1));
  // The closer the inner spreads match, the more the outer ones may differ: 45 and 44 give d = 1
  // and allow 10.1 degrees, 48 and 43 give d = 5 and allow 8.
  return d <= 2.0f ? side < 10.1f : side < 8.0f;
}

// Slot by slot: folds, faces with their numbers and the folds' angles.
void fillGroupFromCorner(SceneDesign* design, const FoldCorner& corner, FoldGroup* group, bool markFolds) {
  // Slots past the fold count stay as the group had them, which is why makeCornerFoldGroup sets
  // the fifth face of a four-fold corner itself.
  const int32_t n = std::clamp(corner.foldCount, 0, kCornerFoldSlots);
  for (int32_t i = 0; i < n; ++i) {
    const auto s = static_cast<size_t>(i);
    group->folds[s] = corner.folds[s];
    group->faces[s] = corner.faces[s];
    group->angles[s] = corner.folds[s] ? corner.folds[s]->angle : 0.0f;
    group->faceIndices[s] = static_cast<int16_t>(getFaceIndex(design, corner.faces[s]));
    if (markFolds && design) group->foldMarks[s] = 1;
  }
}

}  // namespace

// Unit direction pointing away from the corner, whichever end lies there: start (0,0), end (10,0)
// and point (10,0) give (-1,0). A fold of no length gives (0,0), and equal distances keep start to
// end.
engine::Point2D foldDirectionAt(const Fold* fold, engine::Point2D point) {
  engine::Point2D d = fold->end - fold->start;
  const float length = engine::hypotLength(d);
  if (length > 0.0f) d = {d.x / length, d.y / length};
  if (engine::hypotLength(fold->start - point) > engine::hypotLength(fold->end - point)) d = {-d.x, -d.y};
  return d;
}

bool crossSegments(engine::Point2D a0, engine::Point2D a1, engine::Point2D b0, engine::Point2D b1,
                   engine::Point2D* out) {
  engine::SegmentGeom a, b;
  a.start = a0;
  a.end = a1;
  a.length = engine::hypotLength(a1 - a0);
  b.start = b0;
  b.end = b1;
  b.length = engine::hypotLength(b1 - b0);
  engine::Point2D hit1, hit2;
  const int count = engine::intersectSegments(a, b, hit1, hit2);
  if (count <= 0) return false;
  *out = hit1;
  // Of two hits, the one with the smaller summed distance to both midpoints wins, and a tie keeps
  // the first.
  if (count == 2) {
    const engine::Point2D ma = engine::midPoint(a0, a1), mb = engine::midPoint(b0, b1);
    const float d1 = engine::hypotLength(ma - hit1) + engine::hypotLength(mb - hit1),
                d2 = engine::hypotLength(ma - hit2) + engine::hypotLength(mb - hit2);
    if (d2 < d1) *out = hit2;
  }
  return true;
}

// Works from the gaps between each fold and the next, wrapping from 3 to 0. All four folds must be
// set, since their ends are read untested.
int16_t classifyCornerFolds(engine::Point2D point, Fold* const* folds, int16_t* smallest, int16_t* second,
                            float* smallestAngle) {
  int16_t s = 0, t = 0;
  float sAngle = kCornerPi, tAngle = kCornerPi;
  engine::Point2D d[4];
  for (int i = 0; i < 4; ++i) d[i] = foldDirectionAt(folds[i], point);
  for (int16_t i = 0; i < 4; ++i) {
    const engine::Point2D u = d[i], v = d[(i + 1) % 4];
    const float angle = std::fabs(std::atan2(cross(u, v), dot(u, v)));
    if (angle < sAngle) {
      t = s;
      tAngle = sAngle;
      s = i;
      sAngle = angle;
    } else if (angle < tAngle) {
      t = i;
      tAngle = angle;
    }
  }
  *smallestAngle = sAngle;
  int16_t cornerClass = 0;
  // Class 1 needs a narrowest gap under 70 degrees and the next within 3 degrees of it: 45 and 47
  // qualify, 45 and 50 do not.
  if (sAngle < 1.2217304f && tAngle < sAngle + 0.05235987f) {
    cornerClass = 1;
  } else if (s == 1) {
    // Each sum tells how far fold 1 or fold 2 points away from folds 0 and 3, down to -2.
    // Directions of 0, 150, 190 and 270 degrees give sumA = -1.37 and sumB = -0.81, hence class 3
    // with fold 1.
    const float sumA = dot(d[1], d[3]) + dot(d[1], d[0]);
    const float sumB = dot(d[2], d[3]) + dot(d[2], d[0]);
    if (std::min(sumA, sumB) < -1.3f) {
      // From here s is a fold number instead of a gap number, and isInfoldGroup uses it directly
      // for class 3.
      s = sumB <= sumA ? 2 : 1;
      cornerClass = 3;
    } else {
      cornerClass = 2;
    }
  }
  *smallest = s;
  *second = t;
  return cornerClass;
}

int16_t isInfoldGroup(FoldGroup* group) {
  for (size_t k = 0; k < 4; ++k)
    if (!group->folds[k]) return 0;  // not a corner of four folds: nothing to read
  int16_t s = 0, t = 0;
  float narrowest = 0.0f;
  const int16_t cornerClass = classifyCornerFolds(group->vertex, group->folds.data(), &s, &t, &narrowest);
  if (const Face* fifth = group->faces[4])
    for (int16_t k = 0; k < 4; ++k)
      if (group->folds[static_cast<size_t>(k)]->face1 == fifth ||
          group->folds[static_cast<size_t>(k)]->face2 == fifth)
        group->glueFoldIndex = k;
  // Class 0 keeps the fold at the fifth face or, failing that, the index the group came with. In
  // classes 1 and 2 the two gap numbers lead to the fold between them: gaps 0 and 1 give fold 1,
  // gaps 1 and 2 give fold 2.
  int16_t h = group->glueFoldIndex;
  if (cornerClass == 1 || cornerClass == 2)
    h = static_cast<int16_t>((s + t) / 2 + 1);
  else if (cornerClass == 3)
    h = s;
  group->infoldIndex = h;
  // The two cases mirror each other: for infold fold 1 or 2, roles A and C are its neighbours and
  // B is the fold across from it.
  if (h == 1) {
    group->roleIndexA = 0;
    group->roleIndexB = 3;
    group->roleIndexC = 2;
  } else {
    group->roleIndexA = 3;
    group->roleIndexB = 0;
    group->roleIndexC = 1;
  }
  group->cornerClass = cornerClass;
  if (cornerClass != 0) {
    const engine::Point2D p = group->vertex;
    const Fold* o = group->folds[h == 1 ? 0 : 3];
    const Fold* l = group->folds[h == 1 ? 3 : 0];
    const Fold* m = group->folds[h == 1 ? 2 : 1];
    // O runs out from the corner (from its end point when both ends are as near).
    const bool fromStart = engine::hypotLength(o->start - p) < engine::hypotLength(o->end - p);
    const engine::Point2D o0 = fromStart ? o->start : o->end, o1 = fromStart ? o->end : o->start;
    engine::Point2D hitL, hitM;
    if (crossSegments(o0, o1, l->start, l->end, &hitL) && crossSegments(o0, o1, m->start, m->end, &hitM)) {
      const float along = engine::hypotLength(o1 - o0);
      if (along > 0.0f) {
        const engine::Point2D u{(o1.x - o0.x) / along, (o1.y - o0.y) / along};
        const float atL = dot(u, hitL - o0);
        const float atM = dot(u, hitM - o0);
        // Set when M meets O more than 0.1 farther out than L does, as with 2.3 against 2.0.
        // Nothing here clears it, so an earlier 1 survives.
        if (atM > atL + 0.1f) group->infoldFlag = 1;
      }
    }
  }
  return cornerClass;
}

void makeCornerFoldGroup(SceneDesign* design, int32_t closureType, const FoldCorner& corner,
                         FoldGroup* group) {
  fillGroupFromCorner(design, corner, group, false);
  group->foldCount = corner.foldCount;
  group->glueFaceIndex = 0;
  if (closureType == 10 || closureType == 11) {
    group->kind = 8;
    group->faceCount = 5;
    group->glueFaceIndex = corner.glueFaceIndex;
    group->faces[4] = corner.faces[4];
    group->faceIndices[4] = static_cast<int16_t>(getFaceIndex(design, corner.faces[4]));
    // These 80 degrees replace the copied fold angles, while slots 1 and 2 keep theirs.
    group->angles[0] = 1.3962634f;
    group->angles[3] = 1.3962634f;
  } else {
    group->kind = 12;
    group->faceCount = corner.foldCount;
    // 90, -45 and 90 degrees, while slot 0 keeps its fold's angle.
    group->angles[1] = 1.5707964f;
    group->angles[2] = -0.7853980f;
    group->angles[3] = 1.5707964f;
  }
  group->design = design;
  group->vertex = corner.point;
}

FoldGroup* makeTopFoldGroup(SceneDesign* design, const FoldCorner& corner, int32_t kind) {
  FoldGroup* group = newFoldGroup();
  fillGroupFromCorner(design, corner, group, true);
  group->foldCount = corner.foldCount;
  group->faceCount = corner.foldCount;
  group->kind = kind;
  group->vertex = corner.point;
  if (design) appendFoldGroup(group, design);
  return group;
}

bool checkGussetCornerAngles(const SceneDesign*, const FoldCorner* corners, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!gussetCornerPasses(corners[i])) return false;
  return true;
}

// Slot i takes the face that fold i shares with the next, wrapping at the end, so the folds must
// already be in order round the point, as sortCornerFolds leaves them. A pair without a common
// face gets null.
void fillCornerFaces(FoldCorner* corner) {
  const int32_t n = std::clamp(corner->foldCount, 0, kCornerFoldSlots);
  bool all = n > 0;
  for (int32_t i = 0; i < n; ++i) {
    const Fold* f = corner->folds[static_cast<size_t>(i)];
    const Fold* g = corner->folds[static_cast<size_t>((i + 1) % n)];
    Face* shared = nullptr;
    if (f && g) {
      if (f->face1 && (f->face1 == g->face1 || f->face1 == g->face2))
        shared = f->face1;
      else if (f->face2 && (f->face2 == g->face1 || f->face2 == g->face2))
        shared = f->face2;
    }
    corner->faces[static_cast<size_t>(i)] = shared;
    // One missing face leaves the broken marks of all the folds as they were, since only a
    // complete ring clears them.
    if (!shared) all = false;
  }
  if (all)
    for (int32_t i = 0; i < n; ++i)
      if (Fold* f = corner->folds[static_cast<size_t>(i)]) f->broken = 0;
}

}  // namespace fold
