#pragma once
// Lookups of designs, faces and folds by position and by relation, and three
// small measures of a crease's shape, shared by the fold solvers, the face
// placement, the 3D workspace state and the renderer.
//
// Positions are 1-based, 0 meaning not found (the face and fold positions of
// a design are getFaceIndex and getFoldIndex, fold/model/scene_design.h).
// Everything here reads the folded model and changes nothing; only
// uniqueSourceDesigns makes something, a vector the caller keeps.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Face;
struct FaceCurveData;
struct Fold;
struct SceneDesign;

// Face kinds of a face split into sub-faces by a joined fold group.
inline constexpr int16_t kFaceWithSubFaces = 3;
inline constexpr int16_t kSubFace = 4;

// The position of the design in the workspace's scene; 0 for a null
// workspace or design, a workspace without a scene, or a design not in it.
int32_t getDesignIndex(const engine::EngineContext* workspace, const SceneDesign* design);
// The position of the face in the face list starting at first; 0 when absent.
int32_t faceIndexFrom(const Face* first, const Face* face);
// The last index (from 0) of the fold among the curve data's folds; -1 for
// no curve data, no folds or a fold that is not there.
int32_t foldArrayIndex(const FaceCurveData* curve, const Fold* fold);

// The main fold of the fold's joined group: the fold itself when its group
// role is below 2; else the main fold (role 1 or 3) of the design's fold
// order whose joined line (its line items without one) passes nearest to the
// fold's middle, the first of equals; the fold itself when there is none.
Fold* getParentFold(const SceneDesign* design, Fold* fold);
// The face with sub-faces that a sub-face belongs to: for a face of kind 4,
// the last face of kind 3 found on a side of the main fold of a member fold
// (role 4) that has the face on one side; null otherwise.
Face* getParentFace(const SceneDesign* design, const Face* face);
// The other fold of the last mirrored pair (fold group of kind 4) whose
// first two folds hold the fold, looked for in the design's groups and,
// when none matched, in the other design's (when given and different); the
// fold itself when no group holds it.
Fold* pairedFold(const SceneDesign* design, const SceneDesign* other, Fold* fold);
// The highest solving priority of the design's fold groups that hold the
// fold; -1 when none does. Groups of kinds beyond the known ones (16 and
// above) rank with the synthetic four-fold vertex, 6.
int32_t foldGroupPriority(const SceneDesign* design, const Fold* fold);
// The angle as the fold's faces see it: negated for a reversed fold, whose
// angle 0 becomes -1e-7 so that its sign survives.
float foldSignedAngle(const Fold* fold, float angle);
// The distinct source designs of the designs, in order of first appearance.
std::vector<SceneDesign*> uniqueSourceDesigns(SceneDesign* const* designs, int32_t count);
// The first index whose point coincides with the point (0.005 in x and y);
// -1 when none does.
int32_t pointIndexIn(engine::Point2D point, const engine::Point2D* points, int32_t count);
// 0.014 times the larger side of the section's stored box (0 for none).
float sectionExtentStep(const engine::ItemTreeNode* section);
// Copies the text into the buffer (capacity bytes, at least 1), cut to fit,
// with a terminating NUL; returns the length copied. An empty text for null.
int32_t copyNodeName(engine::ChainedString text, char* buffer, int32_t capacity);
// The identity, mirrored in x (a = -1) when the workspace's number variable
// "SIDE" is negative; returns whether it mirrored. Identity and false
// without a workspace.
bool getSideTransform(engine::EngineContext* workspace, engine::Transform2D* out);

// The bead depth of a crease on a board of this caliper: 0.1 x caliper, at
// most 0.08, into *depth; returns the smaller of that and 0.06.
float creaseBeadDepth(float caliper, float* depth);
// The corner factor of an edge-fold piece from its two item lists: 0.36
// divided by the ratio of the second's length to the first's when that is
// above 1, else 0.36.
float edgePieceFactor(const engine::Item* first, const engine::Item* second);

inline constexpr int kCreaseProfilePoints = 12;
// The cross section of a crease edge: twelve points, then their twelve
// normals, in design units, across the board (y from -caliper/2 to
// +caliper/2) with the fold at x = 0.
struct CreaseProfile {
  std::array<engine::Point2D, kCreaseProfilePoints> points{};
  std::array<engine::Point2D, kCreaseProfilePoints> normals{};
};
// The profile of a crease at the angle (radians) on a board of the caliper
// (at least 0.2 is used); flatTop puts the bead's top on the board's face.
void creaseEdgeProfile(float caliper, float angle, bool flatTop, CreaseProfile* out);

}  // namespace fold
