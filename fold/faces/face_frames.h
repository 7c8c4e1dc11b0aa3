#pragma once
// Local frames on faces and small searches of the fold model: a frame on a
// (possibly curved) face for the mate and erect operations, a frame at a
// point of a face, lookups in the point box tree of a face mesh, the
// farthest crossing of a ray with a list and the chain nearest a list, the
// repair of a bend's normals, the design line under a line and the points
// of a chain that lead towards a fold line.
//
// Frames are row frames (rows x, y, z, then the origin; engine/base/frame3d.h).
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct PointBoxTree;
struct SceneDesign;

// The face's frame for a flat face. For a face mapped by its curve
// sections: at an interior point (x, y) of its outline, the frame whose z
// axis is the negated direction and whose x axis follows the face from
// there, preceded by a move by (-x, -y, 0).
void faceLocalFrame(const SceneDesign* design, const Face* face, const engine::Point3D& direction,
                    engine::Frame3D* out);
// The frame at a point of the face: x along the face from the point, z
// its normal there, composed with the face's frame.
void frameAtFacePoint(const SceneDesign* design, const Face* face, engine::Point2D point, engine::Frame3D* out);
// The first indexed point coinciding with the point (within 0.005); -1
// for none. The pair form also gives the second such point (-1 for none).
int32_t findPointIndex(const PointBoxTree& index, engine::Point2D point);
int32_t findPointIndexPair(const PointBoxTree& index, engine::Point2D point, int32_t* second);
// Deletes every item of the list whose start, middle or end is not an
// indexed point.
void keepItemsOnIndexedPoints(const PointBoxTree& index, engine::Item** list);
// The farthest crossing with the list of the ray from `through` away from
// `from`, as long as the list's box width plus height; `through` when the
// ray crosses nothing.
engine::Point2D farthestRayHit(const engine::Item* list, engine::Point2D from, engine::Point2D through);
// The chain nearest to the middle of the list (half its length) when
// nearer than 12.71; null otherwise.
engine::Chain* nearestChainWithin(const engine::Item* list, engine::Chain* chains);

// When the first bend point's normals or rib directions are not of unit
// length (squared below 0.9): the normals are made again across the bend
// (d the unit way from the first bend point to the last): from the
// sound one of the first point (the second when the first is shorter), as
// d x (d x N) normalised, or, with neither sound, N1 = unit(reference x d)
// and N2 = -N1; every bend point takes the new normals whose first-point
// value was not sound.
void repairBendNormals(const engine::Point3D& referenceNormal, Fold* fold);

// The last line or arc of the workspace that both the points at 40 % and
// 60 % of the line (through the design-side transform: x mirrored when
// "SIDE" is negative) lie on (within 0.005), among cuts, creases,
// perforations, partial cuts, bends and v-notch lines; null when none.
const engine::Item* findDesignLineUnder(engine::EngineContext* workspace, const engine::Item* line);

// Points of a chain leading from a point on it towards a fold line: the
// start point, then the ends of the items along the shorter way to the
// item start nearest the fold's line, up to the first end nearer to the
// line than 0.6 x the start's distance + 0.4 x that nearest distance; at
// most 10 points.
struct FoldLinePoints {
  int count = 0;
  std::array<engine::Point2D, 10> points{};
};
void pointsTowardFoldLine(const engine::Item* chain, const Fold& fold, engine::Point2D start, FoldLinePoints* out);

}  // namespace fold
