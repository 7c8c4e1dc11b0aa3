#pragma once
// Folds picked in the 3D view: the fold line nearest to a window position,
// the angle read-outs of the fold-angle tool, the toggle of the fold under
// a click and of the folds a window rectangle crosses in the scene's fold
// selection (fold/scene/fold_selection.h), the bend angle that a bend ratio
// asks for, and the sorted list of snap candidates that the 3D snapping
// fills.
//
// A fold line is measured on the screen as one segment: its two ends in the
// flat design mapped onto its near face (the far face when the near face
// is bent by curve sections) and projected with the view's camera. Angles
// are radians in the folds and degrees in the read-outs (0.01745329 to the
// degree); a reversed fold reads negated.
//
// The operations read the scene of the workspace and the camera of the
// view given; nothing is kept between calls.
#include <cstdint>

#include "engine/base/point2d.h"
#include "view3d/picking/pick_polygon.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Face;
struct Fold;
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

inline constexpr float kNoFoldDistance = 1e10f;
inline constexpr int32_t kMaxSnapCandidates = 10;

// One snap candidate, and the answer of the 3D snapping: the snapped edge's
// two vertices and the hit (pick_polygon.h), the design and face it lies on
// (no face for a hardware mesh or a box), the nearest surface depth found
// and its state: 2 the hit distance is 0, 1 otherwise, 0 hidden.
struct SnapResult {
  PickHit start;
  PickHit end;
  PickHit hit;
  fold::SceneDesign* design = nullptr;
  fold::Face* face = nullptr;
  float nearestDepth = kPickMiss;
  int32_t state = 0;
};

// The two ends of the fold line on the screen; answers their mean depth
// (kPickMiss when the line cannot be mapped onto either face, the outputs
// then unchanged).
float foldHandleScreenPoints(const engine::Camera& camera, const fold::SceneDesign* design,
                             const fold::Fold* fold, engine::Point2D* start, engine::Point2D* end);

// The window distance from (x, y) to the fold line (kNoFoldDistance for a
// fold without a far face); depth receives the line's depth and
// worldDistance the length of that distance at that depth in scene units
// (1000 when the distance is 100 pixels or more).
float foldScreenDistance(const engine::Camera& camera, float x, float y, const fold::SceneDesign* design,
                         const fold::Fold* fold, float* depth, float* worldDistance);

// The design and fold nearest to (x, y), both null when none qualifies: a
// fold qualifies within maxDistance pixels, or within 0.7 calipers of the
// position at the fold's depth (1.15 for hinge folds, taken only with
// includeHinges); with maxThickness above 0 and below 1e10 also only within
// one caliper plus 1.1 x maxThickness. Hidden designs, broken folds, folds
// placed through their main fold, folds excluded from picking and folds on
// lines of type 101 are left out. A nearer fold (by depth) wins from up to
// twice the best screen distance, a farther one only below half of it; of
// two joined-line folds of one design the shorter line wins.
void pickFold(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
              float maxDistance, float maxThickness, bool includeHinges, fold::SceneDesign** designOut,
              fold::Fold** foldOut);

// The angle in degrees of the first selected fold (of its fold group's
// first fold when it has a group); 0 without a selection.
float selectedFoldAngle(const fold::Scene3D& scene);
// 1 and the angle in degrees of the fold picked at (x, y), else 0 and 0.
int32_t foldAngleAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                    float tolerance, float* angle);
// Toggles the fold under (x, y) with its set, or with allAlike every fold of
// its design of the same line-type class. Without a fold line within the
// tolerance the fold is chosen among those bordering the face under the
// position. Each fold of the set flips; the last flip answers: 1 added, 2
// removed, 0 nothing.
int32_t toggleFoldAt(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                     float tolerance, bool allAlike);
// Toggles the folds whose lines cross the rectangle spanned by the two
// corners (each set once); with firstAndAlike only the first fold hit of a
// design and then every other pickable fold of that design in one of the
// hit line-type classes. Folds excluded from picking are skipped. Answers the
// last nonzero toggle result, 0 when nothing changed.
int32_t selectFoldsInRect(engine::EngineContext* workspace, engine::EngineView* view, int32_t x0, int32_t y0,
                          int32_t x1, int32_t y1, bool firstAndAlike);

// The fold angle (radians) that bends a bend of the given length with the
// ratio (length per radian of bend): flat for a ratio below 0.005 in
// magnitude, 179 degrees for a bend shorter than 0.005; positive ratios give
// angles from pi down to 0, negative ones from -pi up to just below 0.
float bendAngleForRatio(float bendLength, float ratio);

// The ratio (length per radian of bend) of the bend-panel selection. With
// bendable hardware in the scene and no face chosen it is the hardware
// bend's radius. Otherwise the first chosen face region (the region of its
// lowest bit) gives its arc length b and angle c: b / (d - c) with d = pi
// for an angle of 0 or more and -pi below; 0 within 1e-4 of d, and 0 with
// nothing selected. arcLength (may be null) receives b, or the hardware
// bend's arc length.
float bendPanelRatio(const engine::EngineContext* workspace, const fold::Scene3D& scene, float* arcLength);

// Inserts a candidate into the list of at most kMaxSnapCandidates entries
// sorted by ascending hit distance: dropped when its world point lies
// within 0.005 of an entry's in every coordinate or when it would sort past
// the last place; a full list loses its last entry. The entry's state is 2
// for a distance of 0 or less, else 1. nearestDepth keeps the smallest hit
// depth passed in. Answers the entry's index, -1 when dropped.
int32_t insertPickCandidate(const PickHit& hit, const PickHit& start, const PickHit& end, SnapResult* list,
                            int32_t* count, float* nearestDepth, fold::SceneDesign* design, fold::Face* face);

}  // namespace render
