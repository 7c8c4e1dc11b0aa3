/*
 * Finds the widest gaps between a folded design's thin upright faces along x and y.
 * addFaceIntervals turns such a face's 3D box into an interval, insertInterval keeps the two lists
 * disjoint and ascending, and widestGap relies on that order when it compares neighbours. Between
 * the two looks at the faces, findFreeSpans may rewrite the face frames of the design, so a call
 * can change the model even when it reports no gap.
 */
#include "fold/faces/free_spans.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "fold/extents/scene_extents.h"
#include "fold/faces/model_queries.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr float kThinSlope = 0.05235987f;
constexpr float kThinCalipers = 1.5f;

bool sameRotation(const engine::Rotation3D& a, const engine::Rotation3D& b) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(a[i][j] - b[i][j]) > engine::kAngleTolerance) return false;
  return true;
}

// The rotation that turns the face's frame into its frame snapped to the
// axes, when every row snaps.
bool snapRotation(const Face* face, engine::Rotation3D* out) {
  // A rotation's transpose is its inverse, so composing it with the snapped frame gives the turn
  // between the two; a face already on the axes gives the identity. When a row does not snap, out
  // stays as it was.
  engine::Rotation3D snapped = face->frame.rotation;
  for (auto& row : snapped)
    if (!snapToAxis(&row[0], &row[1], &row[2])) return false;
  engine::composeRotations3D(engine::transposeRotation3D(face->frame.rotation), snapped, out);
  return true;
}

void addFaceIntervals(const SceneDesign* design, float height, std::vector<Interval>* alongX,
                      std::vector<Interval>* alongY) {
  const float c = design->caliper;
  for (const Face* face = design->faces; face; face = face->nextFace) {
    engine::Box3D box;
    faceBox3D(design, face, &box);
    if (!(box.min.z < c + height && box.max.z > 2.0f * c + height)) continue;
    const float dx = box.max.x - box.min.x;
    const float dy = box.max.y - box.min.y;
    // With caliper 3 and a z extent of 100 the limit is 5.236 + 4.5 + 0.005 = 9.741, so a box 3 by
    // 200 passes and lands in alongX.
    const float thin = kThinSlope * (box.max.z - box.min.z) + kThinCalipers * c + engine::kPointTolerance;
    if (thin < dx && thin < dy) continue;
    if (dx < dy)
      insertInterval(box.min.x, box.max.x, alongX);
    else
      insertInterval(box.min.y, box.max.y, alongY);
  }
}

// The widest gap between consecutive intervals.
void widestGap(const std::vector<Interval>& list, float* before, float* after) {
  float widest = -1.0f;
  for (size_t i = 1; i < list.size(); ++i) {
    const float gap = list[i].start - list[i - 1].end;
    if (gap > widest) {
      widest = gap;
      *before = list[i - 1].end;
      *after = list[i].start;
    }
  }
}

}  // namespace

void insertInterval(float a, float b, std::vector<Interval>* list) {
  const float t = engine::kPointTolerance;
  int first = -1;
  for (size_t i = 0; i < list->size(); ++i) {
    Interval& v = (*list)[i];
    if (!(v.start < b + t && v.end > a - t)) continue;
    if (first < 0) {
      first = static_cast<int>(i);
      v.start = std::min(v.start, a);
      v.end = std::max(v.end, b);
    } else {
      // A further overlap is folded into the first hit: [2, 101] put into [0, 3], [100, 103],
      // [200, 203] leaves [0, 103], [200, 203].
      Interval& u = (*list)[size_t(first)];
      u.start = std::min(u.start, v.start);
      u.end = std::max(u.end, v.end);
      v.end = v.start;  // emptied, dropped below
    }
  }
  if (first >= 0) {
    list->erase(std::remove_if(list->begin(), list->end(), [](const Interval& v) { return !(v.end > v.start); }),
                list->end());
    return;
  }
  // A full list still takes intervals that overlap one it holds, since merging returns earlier; a
  // separate one is dropped silently.
  if (static_cast<int>(list->size()) >= kMaxIntervals) return;
  auto at = list->begin();
  for (auto it = list->begin(); it != list->end(); ++it)
    if (it->start < a) at = it + 1;
  list->insert(at, Interval{a, b});
}

int32_t findFreeSpans(engine::EngineContext* /*workspace*/, SceneDesign* design, float height, float out[4]) {
  if (!design) return 0;
  std::vector<Interval> alongX;
  std::vector<Interval> alongY;
  addFaceIntervals(design, height, &alongX, &alongY);
  bool haveReference = false;
  engine::Rotation3D reference{};
  int equal = 0;
  int different = 0;
  for (const Face* face = design->faces; face; face = face->nextFace) {
    engine::Rotation3D turn{};
    if (!snapRotation(face, &turn)) continue;
    if (!haveReference) {
      reference = turn;
      haveReference = true;
    } else if (sameRotation(turn, reference)) {
      ++equal;
    } else {
      ++different;
    }
  }
  bool turned = false;
  // The reference face is not counted in equal, so a lone snapping face turns nothing. Two that
  // agree give 1 > 0 and turn the frames; one agreeing and one differing give 1 > 1 and leave them
  // alone.
  if (haveReference && equal > different) {
    engine::Frame3D rotation;
    engine::setIdentity3D(&rotation);
    rotation.rotation = reference;
    for (Face* face = design->faces; face; face = face->nextFace) {
      engine::Frame3D composed;
      engine::composeTransforms3D(face->frame, rotation, &composed);
      face->frame = composed;
    }
    addFaceIntervals(design, height, &alongX, &alongY);
    turned = true;
  }
  // widestGap needs at least two intervals to write its results, so out stays untouched unless
  // both lists have them.
  if (alongX.size() > 1 && alongY.size() > 1) {
    widestGap(alongX, &out[0], &out[1]);
    widestGap(alongY, &out[2], &out[3]);
    return 1;
  }
  return turned ? 2 : 0;
}

}  // namespace fold
