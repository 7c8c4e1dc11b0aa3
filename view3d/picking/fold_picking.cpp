/*
 * Finds folds under a picture position or inside a rectangle, and turns fold and bend geometry
 * into angles and ratios. Picking maps a fold's line through one of its faces to the world,
 * projects it to pixels and measures the distance there; the design's caliper then sets how far
 * off a fold may be in world units. Clicks and rectangles end in the fold selection of the scene,
 * which asks for a redraw when something was toggled. The bend functions convert between angle and
 * length per radian, and the last function keeps a short candidate list sorted by distance.
 */
#include "view3d/picking/fold_picking.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/scan/item_picking.h"
#include "engine/walks/window_tests.h"
#include "fold/designs/bend_part_measures.h"
#include "fold/hardware/bend_state.h"
#include "fold/model/bend_selection.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "fold/scene/fold_selection.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/scene_scale.h"
#include "view3d/picking/scene_pick.h"

namespace render {

namespace {

// Radians in one degree; fold angles are stored in radians and divided by this for display.
constexpr float kDegree = 0.01745329f;
constexpr float kPi = 3.1415927f;
// From this many pixels on, no world distance is worked out and kFarWorld stands in for it.
constexpr float kFarPixels = 100.0f;
constexpr float kFarWorld = 1000.0f;
constexpr float kPointTol = engine::kPointTolerance;
// The caliper factors are multiples of the design's own caliper, so the reach of a pick grows with
// the thickness of the material.
constexpr float kQualifyCalipers = 0.7f;
constexpr float kHingeCalipers = 1.15f;
constexpr float kFaceFoldCalipers = 2.4f;
constexpr int16_t kMainJoinedRole = 1;
constexpr int16_t kMemberJoinedRole = 2;
constexpr int16_t kPlacedThroughMainRole = 4;
// A hinge whose angle is this close to kPi is left out of picking.
constexpr float kHingeAngle = 1e-5f;

bool isJoinedFold(const fold::Fold* f) {
  return f->groupRole == kMainJoinedRole || f->groupRole == kMemberJoinedRole;
}

bool designShown(const fold::SceneDesign* design) {
  return design->state[fold::kStateHidden] == 0;
}

float lineLength(const fold::Fold* fold) {
  return engine::hypotLength(fold->end - fold->start);
}

bool hasLine(const fold::Fold* fold) {
  return lineLength(fold) > kPointTol;
}

// A reversed fold reads with the opposite sign: a stored 1.5708 gives 90 degrees, or -90 when
// reversed.
float readAngleDegrees(const fold::Fold* fold) {
  const float angle = fold->reversed ? -fold->angle : fold->angle;
  return angle / kDegree;
}

// The fold's point-pick filter beyond foldIsPickable: a line to measure and
// not a fold placed through its main fold.
bool pointPickable(const fold::Fold* fold) {
  return fold::foldIsPickable(fold) && hasLine(fold) && fold->groupRole != kPlacedThroughMainRole;
}

// The miss values make the first real candidate count as nearer than the empty one, so it is
// judged by the more lenient rule.
struct FoldCandidate {
  fold::SceneDesign* design = nullptr;
  fold::Fold* fold = nullptr;
  float screen = kPickMiss;
  float depth = kPickMiss;
};

// Works in two stages: the fold must first qualify by its own distances, then beat the best fold
// so far, which carries over from design to design.
void considerFold(const engine::Camera& camera, float x, float y, float maxDistance, float maxThickness,
                  bool hinge, fold::SceneDesign* design, fold::Fold* fold, FoldCandidate* best) {
  float depth = kPickMiss, world = kFarWorld;
  const float h = foldScreenDistance(camera, x, y, design, fold, &depth, &world);
  if (h >= kNoFoldDistance) return;
  const float caliper = design->caliper;
  // Either a small pixel distance or a small world distance is enough. With a caliper of 2 the
  // world reach is 1.4, or 2.3 for a hinge.
  bool qualifies = h < maxDistance || world < kQualifyCalipers * caliper;
  if (hinge) qualifies = qualifies || world < kHingeCalipers * caliper;
  // This limit narrows the choice even for a fold close in pixels: caliper 2 and thickness 10
  // demand a world distance below 13. A thickness of 0 switches it off.
  if (maxThickness > 0.0f && maxThickness < kNoFoldDistance)
    qualifies = qualifies && world < caliper + 1.1f * maxThickness;
  if (!qualifies) return;
  bool wins;
  // Between two joined folds of one design the shorter line wins, whatever their distances and
  // depths.
  if (best->fold && best->design == design && isJoinedFold(fold) && isJoinedFold(best->fold)) {
    wins = lineLength(fold) < lineLength(best->fold);
  } else if (best->depth > depth) {
    // Depth outweighs pixel distance within a factor of two. Against a best fold 4 pixels away, a
    // fold nearer to the eye wins below 8 pixels, and one at the same depth or behind wins only
    // below 2.
    wins = h < 2.0f * best->screen;
  } else {
    wins = h < best->screen / 2.0f;
  }
  if (!wins) return;
  *best = FoldCandidate{design, fold, h, depth};
}

// Accepts the corners in either order, so a rectangle may be dragged in any direction. The box
// fields are filled as x low, x high, y low, y high.
engine::BoundingBox boxOfCorners(float x0, float y0, float x1, float y1, float grow) {
  return engine::BoundingBox{std::min(x0, x1) - grow, std::max(x0, x1) + grow, std::min(y0, y1) - grow,
                             std::max(y0, y1) + grow};
}

bool lineTouchesRect(engine::Point2D a, engine::Point2D b, const engine::BoundingBox& rect) {
  engine::SegmentGeom segment;
  segment.start = a;
  segment.end = b;
  segment.length = engine::hypotLength(b - a);
  return engine::segmentTouchesBox(segment, rect);
}

// The fold chosen among those bordering the face under the position.
fold::Fold* foldOfPickedFace(engine::EngineContext* workspace, engine::EngineView* view,
                             fold::SceneDesign* design, const fold::Face* face, float x, float y,
                             float tolerance) {
  const engine::Camera& camera = view->view3d.camera;
  // Two winners are tracked: nearest over all folds bordering the face, and onFace over those that
  // have it as their near face. Each onFace fold also competes for nearest, so f1 is never below
  // f2.
  fold::Fold* nearest = nullptr;
  fold::Fold* onFace = nullptr;
  float f1 = kPickMiss, f2 = kPickMiss;
  for (fold::Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!pointPickable(fold) || (fold->nearFace != face && fold->farFace != face)) continue;
    float depth = 0.0f, world = 0.0f;
    const float d = foldScreenDistance(camera, x, y, design, fold, &depth, &world);
    if (fold->nearFace == face && d < f1) {
      f1 = d;
      onFace = fold;
    }
    if (d < f2) {
      f2 = d;
      nearest = fold;
    }
  }
  // The near-face fold is preferred when it is less than three times as far as the nearest one and
  // the nearest is itself beyond the limit. With f2 = 20, f1 = 50 and a limit of 15, onFace is
  // returned; with f2 = 10 the position is close enough to mean the nearest fold.
  if (onFace && onFace != nearest && f1 < 3.0f * f2) {
    // sceneScreenScale takes a camera it may write to, so it gets a copy and the view's camera
    // stays as it is.
    engine::Camera scaled = camera;
    const float limit =
        std::max(tolerance, sceneScreenScale(workspace, &scaled) * kFaceFoldCalipers * design->caliper);
    if (f2 > limit) return onFace;
  }
  return nearest;
}

}  // namespace

// Returns the mean depth of the two ends, for example 12 for ends at 10 and 14. On kPickMiss the
// output points are left untouched, so test the result before using them.
float foldHandleScreenPoints(const engine::Camera& camera, const fold::SceneDesign* design,
                             const fold::Fold* fold, engine::Point2D* start, engine::Point2D* end) {
  if (!design || !fold) return kPickMiss;
  engine::Point3D a, b, normal;
  const fold::Face* face = fold->nearFace;
  // Both ends must map through the same face. If either fails on the near face, both are mapped
  // again through the far face, so the line never mixes two faces.
  if (!face || !fold::mapFacePointToWorld(design, face, fold->start, &a, &normal) ||
      !fold::mapFacePointToWorld(design, face, fold->end, &b, &normal)) {
    face = fold->farFace;
    if (!face || !fold::mapFacePointToWorld(design, face, fold->start, &a, &normal) ||
        !fold::mapFacePointToWorld(design, face, fold->end, &b, &normal))
      return kPickMiss;
  }
  engine::Point2D s, e;
  const float da = projectToScreen(camera, nullptr, a, &s.x, &s.y);
  const float db = projectToScreen(camera, nullptr, b, &e.x, &e.y);
  if (start) *start = s;
  if (end) *end = e;
  return (da + db) / 2.0f;
}

// The outputs are set to their miss values first, so they are defined on every return. A fold
// without a far face is refused here, although its line could be mapped through the near face.
float foldScreenDistance(const engine::Camera& camera, float x, float y, const fold::SceneDesign* design,
                         const fold::Fold* fold, float* depth, float* worldDistance) {
  if (depth) *depth = kPickMiss;
  if (worldDistance) *worldDistance = kFarWorld;
  if (!fold || !fold->farFace) return kNoFoldDistance;
  engine::Point2D s, e;
  const float d = foldHandleScreenPoints(camera, design, fold, &s, &e);
  if (d >= kPickMiss) return kNoFoldDistance;
  const float distance = engine::segmentDistance({x, y}, s, e);
  if (depth) *depth = d;
  if (worldDistance && distance < kFarPixels) {
    int width = 0, height = 0;
    // The view is 2 * d * tan(fov / 2) high at depth d, and the pixel distance takes its share of
    // that. A 60 degree field, depth 100, 500 pixels of height and a distance of 10 pixels give
    // about 2.3 units.
    cameraViewport(camera, &width, &height);
    *worldDistance = std::tan(camera.fieldOfView / 2.0f) * 2.0f * d * distance / static_cast<float>(height);
  }
  return distance;
}

void pickFold(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
              float maxDistance, float maxThickness, bool includeHinges, fold::SceneDesign** designOut,
              fold::Fold** foldOut) {
  if (designOut) *designOut = nullptr;
  if (foldOut) *foldOut = nullptr;
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene) return;
  FoldCandidate best;
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!designShown(design)) continue;
    for (fold::Fold* fold = design->folds; fold; fold = fold->nextFold)
      if (pointPickable(fold))
        considerFold(camera, x, y, maxDistance, maxThickness, false, design, fold, &best);
    if (!includeHinges) continue;
    // Hinges live in their own list, get the wider hinge reach and are skipped while their angle
    // is practically kPi.
    for (fold::Fold* fold = design->hingeFolds; fold; fold = fold->nextFold)
      if (fold::foldIsPickable(fold) && hasLine(fold) && std::fabs(fold->angle - kPi) > kHingeAngle)
        considerFold(camera, x, y, maxDistance, maxThickness, true, design, fold, &best);
  }
  // When nothing qualified, best is still empty and both outputs become null.
  if (designOut) *designOut = best.design;
  if (foldOut) *foldOut = best.fold;
}

float selectedFoldAngle(const fold::Scene3D& scene) {
  const fold::FoldSelectionEntry* group = scene.foldSelection;
  if (!group || !group->fold) return 0.0f;
  const fold::Fold* fold = group->fold;
  // A grouped fold is read through the first fold of its group, so the angle is the same whichever
  // member is selected.
  if (const fold::FoldGroup* foldGroup = fold::findFoldGroupOfFold(group->design, fold))
    if (foldGroup->foldCount > 0 && foldGroup->folds[0]) fold = foldGroup->folds[0];
  return readAngleDegrees(fold);
}

int32_t foldAngleAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                    float tolerance, float* angle) {
  if (angle) *angle = 0.0f;
  if (!view) return 0;
  fold::SceneDesign* design = nullptr;
  fold::Fold* fold = nullptr;
  // The 0 for the thickness turns that limit off. The return value tells a miss from a fold whose
  // angle really is 0.
  pickFold(workspace, view->view3d.camera, static_cast<float>(x), static_cast<float>(y), tolerance, 0.0f,
           false, &design, &fold);
  if (!fold) return 0;
  if (angle) *angle = readAngleDegrees(fold);
  return 1;
}

int32_t toggleFoldAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                     float tolerance, bool allAlike) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !view) return fold::kFoldToggleNone;
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  fold::SceneDesign* design = nullptr;
  fold::Fold* fold = nullptr;
  pickFold(workspace, view->view3d.camera, fx, fy, tolerance, 0.0f, false, &design, &fold);
  // No fold line was close enough, so the face under the position is picked and one of its
  // bordering folds is taken instead.
  if (!fold) {
    fold::Face* face = nullptr;
    design = pickSceneDesign(workspace, view, x, y, tolerance, nullptr, &face, nullptr, nullptr);
    if (!design || !face) return fold::kFoldToggleNone;
    fold = foldOfPickedFace(workspace, view, design, face, fx, fy, tolerance);
    if (!fold) return fold::kFoldToggleNone;
  }
  const int32_t result = fold::selectFoldAt(scene, design, fold, allAlike);
  if (result != fold::kFoldToggleNone) scene->redrawRequested = 1;
  return result;
}

// Each design is handled by itself. Without firstAndAlike the sets of all touched folds are
// toggled; with it, the first touched fold is toggled and then the pickable folds of the design
// that are of a touched kind.
int32_t selectFoldsInRect(engine::EngineContext* workspace, engine::EngineView* view, int32_t x0, int32_t y0,
                          int32_t x1, int32_t y1, bool firstAndAlike) {
  fold::Scene3D* scene = fold::sceneOf(workspace ? workspace->scene3d : nullptr);
  if (!scene || !view) return fold::kFoldToggleNone;
  const engine::Camera& camera = view->view3d.camera;
  // Growing by the point tolerance gives the rectangle some area even when both corners are the
  // same pixel.
  const engine::BoundingBox rect = boxOfCorners(static_cast<float>(x0), static_cast<float>(y0),
                                                static_cast<float>(x1), static_cast<float>(y1), kPointTol);
  int32_t result = fold::kFoldToggleNone;
  for (fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (!designShown(design)) continue;
    std::vector<fold::Fold*> toggled;  // one fold of each set toggled here
    // Toggling acts on a whole set, so a set touched at three of its folds must be toggled once,
    // not three times.
    const auto alreadyToggled = [&](fold::Fold* f) {
      return std::any_of(toggled.begin(), toggled.end(),
                         [&](fold::Fold* t) { return fold::foldsShareSet(design, t, f); });
    };
    const auto toggle = [&](fold::Fold* f) {
      if (alreadyToggled(f)) return;
      toggled.push_back(f);
      const int32_t r = fold::toggleFoldGroup(scene, design, f);
      // The last answer other than kFoldToggleNone is kept, so a later design where nothing
      // changes does not hide an earlier toggle.
      if (r != fold::kFoldToggleNone) result = r;
    };
    bool hitAlike = false, hitOther = false;
    fold::Fold* first = nullptr;
    for (fold::Fold* fold = design->folds; fold; fold = fold->nextFold) {
      if (fold->broken == 1 || !fold->nearFace || !hasLine(fold) ||
          fold::getFoldLineType(fold) == fold::kUnpickableLineType)
        continue;
      engine::Point2D s, e;
      if (foldHandleScreenPoints(camera, design, fold, &s, &e) >= kPickMiss || !lineTouchesRect(s, e, rect))
        continue;
      if (fold->noPick != 0) continue;
      (fold::getFoldLineType(fold) == fold::kAlikeClassLineType ? hitAlike : hitOther) = true;
      if (!firstAndAlike) {
        toggle(fold);
      } else if (!first) {
        // The loop goes on after the first fold, because the remaining touched folds still decide
        // which kinds the second pass covers.
        first = fold;
        toggle(fold);
      }
    }
    // first stays null without firstAndAlike, so the second pass is skipped then, as it is for a
    // design the rectangle does not touch.
    if (!first) continue;
    for (fold::Fold* fold = design->folds; fold; fold = fold->nextFold) {
      if (!fold::foldIsPickable(fold)) continue;
      const bool alike = fold::getFoldLineType(fold) == fold::kAlikeClassLineType;
      // Folds outside the rectangle are included. If only folds of the alike class were touched,
      // the others keep their state.
      if ((alike && hitAlike) || (!alike && hitOther)) toggle(fold);
    }
  }
  if (result != fold::kFoldToggleNone) scene->redrawRequested = 1;
  return result;
}

// The bend turns by length / ratio radians away from flat, and the sign of the ratio gives the
// side. A length of 3.1416 and a ratio of 2 give 3.1416 - 1.5708 = 1.5708; a ratio of -2 gives
// -1.5708.
float bendAngleForRatio(float bendLength, float ratio) {
  constexpr float kAlmostFlat = 3.124139f;  // 179 degrees
  constexpr float kLeastNegative = -1.745329e-7f;
  // A ratio near 0 means flat, and the test must come before the division below.
  if (std::fabs(ratio) < kPointTol) return kPi;
  if (bendLength < kPointTol) return kAlmostFlat;
  const float r = bendLength / ratio;
  if (r >= 0.0f) return std::max(0.0f, kPi - std::min(kPi, r));
  // A full turn on the negative side would give 0; the cap keeps the result just below it, so the
  // sign still tells the side.
  return std::min(std::min(kPi, -r) - kPi, kLeastNegative);
}

// The reverse of bendAngleForRatio: length over the turn away from flat, taken from the first
// selected bend entry that has a face and one of the three region bits.
float bendPanelRatio(const engine::EngineContext* workspace, const fold::Scene3D& scene, float* arcLength) {
  constexpr float kStraight = 1e-4f;
  if (arcLength) *arcLength = 0.0f;
  const fold::BendSelectionEntry* entry = scene.bendSelection;
  while (entry && (entry->face == nullptr || (entry->regions & 7) == 0)) entry = entry->next;
  if (entry == nullptr) {
    // With no usable entry the values come from the bend panel's state, or are 0 when the scene
    // has no hardware models.
    if (!fold::hasHardwareModels(scene)) return 0.0f;
    const fold::BendPanelState state = fold::getBendPanelState(workspace, nullptr);
    if (arcLength) *arcLength = state.arcLength;
    return state.radius;
  }
  // The lowest set bit decides: regions of 6 has bits 2 and 4 set and gives part 2.
  const int32_t part = (entry->regions & 1) ? 1 : (entry->regions & 2) ? 2 : 3;
  float angle = kPi;
  const float length = std::fmax(0.0f, fold::getBendPartMeasure(entry->face, part, &angle));
  if (arcLength) *arcLength = length;
  // Flat is kPi for positive angles and -kPi for negative ones, so an angle of -1.5708 with length
  // 3.1416 gives a ratio of -2.
  const float flat = angle >= 0.0f ? kPi : -kPi;
  // A nearly straight part would divide by almost 0; the 0 returned here is what bendAngleForRatio
  // reads as flat.
  if (std::fabs(flat - angle) < kStraight) return 0.0f;
  return length / (flat - angle);
}

int32_t insertPickCandidate(const PickHit& hit, const PickHit& start, const PickHit& end, SnapResult* list,
                            int32_t* count, float* nearestDepth, fold::SceneDesign* design,
                            fold::Face* face) {
  // The depth is updated before any rejection, so even a hit that never enters the list, or a call
  // without a list, counts toward it. *nearestDepth must hold a value on entry.
  if (nearestDepth) *nearestDepth = std::min(*nearestDepth, hit.depth);
  if (!list || !count) return -1;
  const int32_t n = std::clamp(*count, 0, kMaxSnapCandidates);
  const engine::Point3D point{hit.worldX, hit.worldY, hit.worldZ};
  int32_t place = n;
  for (int32_t i = 0; i < n; ++i) {
    const PickHit& other = list[i].hit;
    // A point already listed is rejected even if the new hit is closer. The loop therefore runs
    // through all entries instead of stopping once a place is found.
    if (engine::pointsCoincide3D(point, {other.worldX, other.worldY, other.worldZ})) return -1;
    // The strict comparison puts a hit after those of equal distance, so earlier ones keep their
    // rank.
    if (place == n && other.distance > hit.distance) place = i;
  }
  // The list is full and no entry is farther away than this hit.
  if (place >= kMaxSnapCandidates) return -1;
  const int32_t last = std::min(n, kMaxSnapCandidates - 1);
  // Moves entries from the back so none is overwritten before it is copied. With 3 entries and
  // place 1, entry 2 goes to 3 and entry 1 to 2; in a full list the farthest entry drops out.
  for (int32_t i = last; i > place; --i) list[i] = list[i - 1];
  SnapResult& entry = list[place];
  entry = SnapResult{};
  entry.start = start;
  entry.end = end;
  entry.hit = hit;
  entry.design = design;
  entry.face = face;
  // State 2 marks a hit at distance 0 or less, state 1 one that is merely near.
  entry.state = hit.distance <= 0.0f ? 2 : 1;
  *count = std::min(n + 1, kMaxSnapCandidates);
  return place;
}

}  // namespace render
