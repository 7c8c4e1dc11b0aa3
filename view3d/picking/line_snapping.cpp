// Snapping to the scene's marked face lines and 3D segments.
#include "view3d/picking/line_snapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/scan/item_picking.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lines.h"
#include "fold/placement/face_mapping.h"
#include "view3d/camera/projection.h"
#include "view3d/picking/pick_polygon.h"

namespace render {
namespace {

// In pixels, and added before the tolerance test, so a line of list 1 or 2 at 4.998 counts as
// 5.003 and misses a tolerance of 5.
constexpr float kListTieBreak = engine::kPointTolerance;
constexpr float kSegmentWins = engine::kPointTolerance;
constexpr float kNearerDepth = 1.2f;
constexpr float kNoDepthLimit = 1e10f;
constexpr int kBestLines = 6;

// The window positions of a line's two ends and the depth projectToScreen answers for each.
struct Projected {
  engine::Point2D a, b;
  float depthA = 0, depthB = 0;
};

Projected project(const engine::Camera& camera, const engine::Point3D& a, const engine::Point3D& b) {
  Projected p;
  p.depthA = projectToScreen(camera, nullptr, a, &p.a.x, &p.a.y);
  p.depthB = projectToScreen(camera, nullptr, b, &p.b.x, &p.b.y);
  return p;
}

// The fraction of the cursor's foot along the screen segment, in [0, 1].
float footFraction(const Projected& p, engine::Point2D c) {
  const float dx = p.b.x - p.a.x, dy = p.b.y - p.a.y;
  const float length2 = dx * dx + dy * dy;
  // A line seen end-on projects to a single point, so the division below would be by zero; its
  // start stands for the foot.
  if (length2 <= 0.0f) return 0.0f;
  return std::clamp(((c.x - p.a.x) * dx + (c.y - p.a.y) * dy) / length2, 0.0f, 1.0f);
}

// Both ends and the middle of a hint carry the same line distance; depth stays 0 because no
// surface is hit.
PickHit hitAt(const engine::Camera& camera, const engine::Point3D& p, float distance) {
  PickHit h;
  (void)projectToScreen(camera, nullptr, p, &h.screenX, &h.screenY);
  h.worldX = p.x;
  h.worldY = p.y;
  h.worldZ = p.z;
  h.distance = distance;
  h.depth = 0.0f;
  return h;
}

// A candidate line with its list number, not the scene's index, and its distance with the
// tie-break already added.
struct Ranked {
  fold::FaceLineRecord* line;
  int32_t list;
  float distance;
};

// The scene's list of each list number.
fold::FaceLineRecord* listNumbered(fold::Scene3D& scene, int32_t number) {
  // Index is the list number, value the index in Scene3D::faceLines: number 0 reads faceLines[1],
  // number 1 reads faceLines[0].
  static constexpr int kSceneList[fold::kFaceLineLists] = {1, 0, 2};
  return scene.faceLines[static_cast<size_t>(kSceneList[number])];
}

}  // namespace

// Maps both ends to the middle plane, then moves them out to the visible side. The outputs may
// already be partly written when it answers false, so callers must not use them then. The normal
// at the start serves both ends.
bool faceLineEnds(const engine::Camera& camera, const fold::FaceLineRecord& line, engine::Point3D* start,
                  engine::Point3D* end) {
  engine::Point3D normal, unused;
  if (!line.design || !line.face ||
      !fold::mapFacePointToWorld(line.design, line.face, line.start, start, &normal) ||
      !fold::mapFacePointToWorld(line.design, line.face, line.end, end, &unused))
    return false;
  if (line.kind == fold::kMiddlePlaneLine) return true;
  // Toward the eye: against the line of sight.
  const engine::Point3D eye = cameraEye(camera);
  // With perspective the line of sight differs from point to point, so it is taken to the line's
  // start; otherwise one direction, eye to target, holds for the whole view.
  const engine::Point3D target = camera.perspectiveOn ? *start : cameraTarget(camera);
  const engine::Point3D sight = target - eye;
  const float facing = dot(normal, sight);
  // A positive product means the normal points away from the eye, so the offset goes against it.
  // With a caliper of 0.5 the ends move by -0.25 along the normal then, else by +0.25.
  const float off = (facing > 0 ? -0.5f : 0.5f) * line.design->caliper;
  for (engine::Point3D* p : {start, end})
    *p = {p->x + off * normal.x, p->y + off * normal.y, p->z + off * normal.z};
  return true;
}

// Collects the candidates of all chosen lists in one ranking and picks the partner from that
// ranking. listOut is written only when a line is found, while the two line outputs are cleared
// first.
float pickSceneLines(engine::EngineContext* workspace, const engine::Camera& camera, float tolerance,
                     float depthLimit, int32_t x, int32_t y, int32_t listChoice, const fold::Face* face,
                     fold::FaceLineRecord** bestOut, fold::FaceLineRecord** partnerOut, int32_t* listOut) {
  if (bestOut) *bestOut = nullptr;
  if (partnerOut) *partnerOut = nullptr;
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return kPickMiss;
  const engine::Point2D cursor{static_cast<float>(x), static_cast<float>(y)};
  const bool depthTest = depthLimit > 0.0f && depthLimit < kNoDepthLimit;
  std::vector<Ranked> best;
  for (int32_t number = 0; number < fold::kFaceLineLists; ++number) {
    if (listChoice != kAllLineLists && number != listChoice) continue;
    for (fold::FaceLineRecord* line = listNumbered(*scene, number); line; line = line->next) {
      if (face && line->face != face) continue;
      engine::Point3D a, b;
      if (!faceLineEnds(camera, *line, &a, &b)) continue;
      const Projected p = project(camera, a, b);
      const float h = engine::segmentDistance(cursor, p.a, p.b) + (number > 0 ? kListTieBreak : 0.0f);
      // Written as a negated comparison so that a distance that is not a number is rejected too.
      if (!(h < tolerance)) continue;
      if (depthTest) {
        // The fraction found on the screen is applied to the world ends, so the depth is tested
        // where the cursor meets the line and not at an end. With a limit of 100 the line passes
        // below a depth of 120.
        const float f = footFraction(p, cursor);
        const engine::Point3D at{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
        float sx = 0, sy = 0;
        if (!(projectToScreen(camera, nullptr, at, &sx, &sy) < kNearerDepth * depthLimit)) continue;
      }
      // Ascending; an equal distance goes after the lines already there.
      const auto place = std::upper_bound(best.begin(), best.end(), h,
                                          [](float d, const Ranked& r) { return d < r.distance; });
      // The list may hold seven entries for a moment before the last is dropped. A line that would
      // rank seventh or later is not inserted at all.
      if (place - best.begin() < kBestLines) best.insert(place, {line, number, h});
      if (best.size() > static_cast<size_t>(kBestLines)) best.pop_back();
    }
  }
  if (best.empty()) return kPickMiss;
  const Ranked& first = best.front();
  if (bestOut) *bestOut = first.line;
  if (listOut) *listOut = first.list;
  if (partnerOut) {
    if (best.size() > 1 && best[1].line->face == first.line->face) {
      *partnerOut = best[1].line;
    } else {
      // The loop runs on after a match, so the last one stays: faces A, B, A, A, B give the entry
      // at index 3 as partner of the first.
      for (size_t i = 2; i < best.size(); ++i)
        if (best[i].line->face == first.line->face) *partnerOut = best[i].line;
    }
  }
  return first.distance;
}

float pickSceneSegment(engine::EngineContext* workspace, const engine::Camera& camera, float tolerance,
                       int32_t x, int32_t y, fold::SceneSegment** out) {
  if (out) *out = nullptr;
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return kPickMiss;
  const engine::Point2D cursor{static_cast<float>(x), static_cast<float>(y)};
  float best = kPickMiss;
  for (fold::SceneSegment* s = scene->segments; s; s = s->next) {
    const Projected p = project(camera, s->start, s->end);
    const float d = engine::segmentDistance(cursor, p.a, p.b);
    // The strict comparison with the best keeps the earlier segment of the scene's chain when two
    // are equally far.
    if (d < tolerance && d < best) {
      best = d;
      if (out) *out = s;
    }
  }
  return best;
}

// Runs both searches with the same rounded cursor and distance, then weighs the two winners. The
// depth limit applies to face lines only; segments are not tested against it.
int32_t pickLineHint(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                          float distance, float depthLimit, SnapResult* result) {
  const int32_t px = static_cast<int32_t>(std::lround(x)), py = static_cast<int32_t>(std::lround(y));
  fold::FaceLineRecord* line = nullptr;
  fold::SceneSegment* segment = nullptr;
  const float e = pickSceneLines(workspace, camera, distance, depthLimit, px, py, kAllLineLists, nullptr,
                                 &line, nullptr, nullptr);
  const float f = pickSceneSegment(workspace, camera, distance, px, py, &segment);
  if (!line && !segment) return kNoLineFeature;
  engine::Point3D a, b;
  float found = 0;
  int32_t answer = kSpecialLineFeature;
  // With e = 3.000 a segment at 3.004 wins and one at 3.006 loses. For a line of list 1 or 2 the
  // tie-break is already in e, so the segment's margin over the measured distance is 0.01. The
  // null test comes first because e means nothing without a line.
  if (segment && (!line || f < e + kSegmentWins)) {
    a = segment->start;
    b = segment->end;
    found = f;
    result->design = segment->design;
    result->face = segment->firstFace;
  } else {
    // Nothing has been written to the result yet, so leaving here keeps it untouched.
    if (!faceLineEnds(camera, *line, &a, &b)) return kNoLineFeature;
    found = e;
    result->design = line->design;
    result->face = line->face;
    if (line->kind != fold::kMiddlePlaneLine) answer = kFaceLineFeature;
  }
  result->start = hitAt(camera, a, found);
  result->end = hitAt(camera, b, found);
  result->hit = hitAt(camera, engine::midPoint(a, b), found);
  result->state = found > 0.0f ? 1 : 2;
  return answer;
}

}  // namespace render
