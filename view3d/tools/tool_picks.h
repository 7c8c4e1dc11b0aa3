#pragma once
// The picks of the 3D view's pick-by-pick tools, kept with the scene: the
// fold-to-meet tools' lines and creases (the change-fold solver's picks,
// fold_tools/change_fold.h) and the 3D dimension tool's references and
// direction. The scene holds one record (made on first use, freed with the
// scene's lists); a tool only steps through it.
//
// The dimension tool: the first reference (an edge, or a point stored as
// both ends), optionally a direction (along an edge), the second reference,
// then the place of the dimension line under the pointer. References and
// directions are scene points; positions are window pixels of the view's
// camera.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "view3d/tools/change_fold.h"
#include "view3d/tools/design_moves.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Dimension3D;
struct Scene3D;
}  // namespace fold

namespace render {

struct DimensionToolPicks {
  int16_t currentPoint = 0;  // 1 first reference, 2 direction, 3 second reference
  engine::Point3D firstA, firstB;
  engine::Point3D secondA, secondB;
  engine::Point3D directionA, directionB;  // the edge the direction was taken from
  engine::Point3D direction;               // unit
  int16_t directionSet = 0;
  engine::Point3D axisOrigin;  // the first reference's snapped point
  int16_t directionMode = 0;   // the direction step is on: the axis handles count
  int16_t hoveredAxis = 0;     // 0 none, 1 x, 2 y, 3 z
  int16_t chosenAxis = 0;
};

// The handle of axis 1, 2 or 3 through the origin (0.6 camera distances to
// each side) on the screen: 0 when it is 50 pixels long or shorter, 1 when
// it is longer than 150 pixels and leaves the viewport, 2 otherwise.
inline constexpr int32_t kAxisHandleNone = 0;
inline constexpr int32_t kAxisHandleLine = 1;
inline constexpr int32_t kAxisHandleArrow = 2;
// The unit vector of axis 1 (x), 2 (y) or 3 (z); zero for any other.
constexpr engine::Point3D axisUnitVector(int32_t axis) {
  return {axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f, axis == 3 ? 1.0f : 0.0f};
}
int32_t axisScreenSegment(const engine::Camera& camera, const engine::Point3D& origin, int32_t axis,
                          engine::Point2D* start, engine::Point2D* end);
// The axis whose handle through the origin lies under (x, y): the nearest
// within the tolerance across it, its foot on the handle (or within the
// tolerance of its ends); an arrow's distance counts 0.6 times, less 0.005.
// 0 for none.
int16_t axisUnder(const engine::Camera& camera, const engine::Point3D& origin, float x, float y, float tolerance);

struct ScenePickRecord {
  FoldToolPicks fold;
  DimensionToolPicks dimension;
  DesignMove move;
};

// The scene's record, made when missing (null without a scene).
ScenePickRecord* scenePickRecord(fold::Scene3D* scene);
// Forgets every pick of the scene's record (the record stays).
void clearScenePicks(fold::Scene3D* scene);
// Frees the record with the scene's lists.
void freeScenePickRecord(fold::Scene3D* scene);
// Ends any bitmap drag of the view: the saved drag picture freed, the
// render state's running drag stopped, the scene's drag mode reset below a
// pending full redraw.
void endToolBitmapDrag(fold::Scene3D* scene);

// Whether the fold-to-meet picks still name designs of the scene and their
// own faces and folds (an undo or a removed design can take them away).
bool foldPicksValid(const fold::Scene3D& scene, const FoldToolPicks& picks);

// Dimension steps.
inline constexpr int32_t kDimensionFirst = 1;
inline constexpr int32_t kDimensionDirection = 2;
inline constexpr int32_t kDimensionSecond = 3;
// A reference shorter than this is a point.
inline constexpr float kShortestReference = 0.1f;

// Takes the reference (steps 1 and 3) or the direction (step 2) at (x, y)
// within the tolerance: 1 when it was set, else 0 and nothing changes.
// A reference snaps to a face edge: near one of the edge's ends (or the
// snapped point of a crease) it is that point, else the edge; where no
// edge is near, a vertex is tried. A direction is the axis whose handle
// lies under the position while the direction step is on (its handles
// through the first reference's snapped point), else it runs along the
// edge there, its sign making the largest of its z, y, x parts positive.
int32_t setDimensionPoint(engine::EngineContext* workspace, engine::EngineView* view,
                          DimensionToolPicks* picks, int32_t step, float x, float y, float tolerance);

// The dimension line through the pointer: the point of the plane through
// start spanned by the unit directions along (A) and across (B) that lies
// under the pointer, refined over six passes. base and end are the line's
// ends (end = base + B x length), textPoint the pointer's place between
// them and fraction its share of the way (starting from 0.5).
void placeDimensionLine(const engine::Camera& camera, const engine::Point3D& start,
                        const engine::Point3D& along, float pointerX, float pointerY,
                        const engine::Point3D& across, float length, engine::Point3D* base,
                        engine::Point3D* end, engine::Point3D* textPoint, float* fraction);

// Makes the dimension between the two references with its line under
// (x, y) (mode 2 measures along the direction when one is set): a new
// dimension with the scene's dimension style, appended to the scene's
// dimensions in an undo step of its own. 1 when it was added; 0 without
// change for fewer than two references or references it cannot measure
// (two crossing edges with a direction, a direction not at right angles to
// an edge, references that coincide). The picks are cleared after adding.
//
// Modes 3 and above move the first selected dimension instead (0 without
// one): its line goes under (x, y) between the references, mode 4 also puts
// its text at the pointer's place along the line; it is laid out and its
// text made again at its next draw. The picks' current point and direction
// are cleared.
inline constexpr int32_t kDimensionMove = 3;
inline constexpr int32_t kDimensionMoveText = 4;
int32_t addDimension3D(engine::EngineContext* workspace, engine::EngineView* view, DimensionToolPicks* picks,
                       int32_t mode, float x, float y);

// The first dimension of the scene's dimension selection (null none).
fold::Dimension3D* firstSelectedDimension(const fold::Scene3D& scene);
// Starts aligning the first selected dimension: an undo step records it,
// and the picks get its two references, each running from its end away from
// the dimension line (the second reference set). Answers the dimension,
// null when none is selected.
fold::Dimension3D* beginDimensionAlign(engine::EngineContext* workspace, DimensionToolPicks* picks);
// Ends the alignment: the scene's undo snapshots are trimmed.
void endDimensionAlign(engine::EngineContext* workspace);

// The dimension under (x, y), nearest on the screen within its reach (a
// little over half its text height plus the tolerance, measured to its
// laid-out text along the line, else to the point at its text position);
// null when none is near.
fold::Dimension3D* pickDimension3D(engine::EngineContext* workspace, const engine::EngineView* view, float x,
                                   float y, float tolerance);
// Takes the dimension out of the scene's dimension selection (2) or adds
// it (1); any bitmap drag ends.
int32_t toggleDimensionSelection(fold::Scene3D* scene, const fold::Dimension3D* dimension);
// 1 when the dimension selection holds exactly one dimension, else 0.
int32_t exactlyOneDimensionSelected(const fold::Scene3D* scene);
// Toggles, in list order, every dimension whose reference point (its laid-out
// text anchor, else the point at its text position along its line) lies on
// the screen inside the box of the two window corners, bounds included; the
// camera is the close-up camera when given, else the view's. 1 when any was
// toggled.
int32_t selectDimensionsInRect(engine::EngineContext* workspace, const engine::EngineView* view,
                               const engine::Camera* closeUpCamera, int32_t x0, int32_t y0, int32_t x1, int32_t y1);

}  // namespace render
