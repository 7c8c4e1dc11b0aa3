#pragma once
// The 3D pose of a design's closure once its fold angles are settled: the
// eight key points of each group of a two-group closure solved from its
// measures and fold angles, the bends of its folds placed between them and
// the angles of its remaining folds read back from the points; for a
// four-corner closure the bends of each corner placed from its solution.
#include <array>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "fold/model/closure_record.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// The eight key points of group 0 or 1 of a two-group closure in the
// closure's own frame (z up, the group's base on the x axis), from the base
// angle b (position 0's fold, 0 without one), the fold angle c (position
// 5's) and the group's measures e, f, k and L:
//   d = |sin(c / 2)| k, cos = min(1, (e^2 + f^2 - d^2) / 2ef), height o =
//   f sqrt(1 - cos^2), base reach p = (1 - cos) e;
//   kinds 2 and 3: rise r = (p^2 - e^2 + o^2 + f^2) / 2o capped at o - 0.3
//   (0 while o < 0.005), s = sqrt(max(0, f^2 - r^2)), v = p, w = s, u = 1;
//   kind 1: r = o, s = sqrt(max(0, e^2 - p^2)), v = |sin(b / 2)| e, w =
//   cos(b / 2) e (negated for b > 0), u = sqrt(1 - ((p - v) / L)^2);
//   s is negated for c > 0; z = u L + o;
//   P0 (v, 0, z), P1 (0, w, z for kind 1, else r + L), P2 (-v, 0, z),
//   P3 (p, 0, o), P4 (0, s, r), P5 (-p, 0, o), P6 (e, 0, 0), P7 (-e, 0, 0),
//   every y negated for kind 3.
void solveClosureGroup(const ClosureRecord& closure, int group,
                       std::array<engine::Point3D, kClosurePoseGroupPoints>* points);

// The signed angle about the axis from a to b from the plane through p to
// the plane through q (negative when their normals turn against the axis).
float dihedralAngle3D(const engine::Point3D& a, const engine::Point3D& b, const engine::Point3D& p,
                      const engine::Point3D& q);

// Solves both groups into the closure's pose points (group 2's turned half
// a turn about the vertical and moved across the depth along y, the other
// way for kind 3) and places its folds (placeClosureFolds).
void updateClosurePose(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure);

// Places the closure's folds from its pose points: the frame the closure
// stands in, the bends of every fold between its two points with the rows
// of neighbouring bends joined, the frame of the faces that carry more than
// one of its folds (while closed), the angles of the folds that follow from
// the points (once a fold has moved), and the pose computed flag.
void placeClosureFolds(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure);

// The frame a two-group closure's pose points are carried into the design
// by (the first step of placeClosureFolds); the identity where the closure
// gives none.
void closurePlacementFrame(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure,
                           engine::Frame3D* out);

// The bulge of the closure's panel at a point of the flat design: the
// weighted mean of the control weights, each control weighing 1 - t^2 / 2
// within one radius (t the distance over the radius), (t - 2)^2 / 2 out to
// two and nothing beyond (0 when the weights sum to less than 0.001),
// limited to the design's bulge setting x 0.0008 times the distance to the
// panel's nearer side or end (see ClosureBulge).
float closureBulgeOffset(const SceneDesign* design, const ClosureRecord& closure, engine::Point2D point);

// Places the bends of a four-corner closure: on the face shared by corner
// 0's folds C and D, corner j stands at its anchor with its panel,
// diagonal and second panel points at its size along its solution's
// vectors; its folds E, A, B and C run from the anchor to those points and
// to the next corner's anchor, at turns of j quarter turns for E, an eighth
// more for A, a quarter more for B and (j + 2) mod 4 quarter turns for C;
// the rows A-B, A-E and B with the next corner's E are joined. Sets the pose
// computed flag.
void placeClosureCornerBends(ClosureRecord* closure);

}  // namespace fold
