#pragma once
// The edge table of a face tied to the face's folds (fold/model/edge_table.h).
//
// Every entry of a face's edge table is tied to the fold it lies by: the
// nearest fold of the face (and, where two folds meet at the entry, the
// other one too), its foot on that fold's line with the line's normal, and
// how deep into the fold's edge band the entry lies. The drawing of the
// board's thickness and the thickness step after a fold read these ties;
// the fold's middle on the face's mesh is found through them.
//
// Faults (fold_check.h): "edgefoldn" a face with more than 300 folds,
// "edgefoldi" a fold index outside the table's folds, "edgeprof" display
// arrays that cannot hold the table's folds.
//
// Interim: the tessellation of this edition keeps no inner points and no
// points across the bends for the table, so buildFaceEdgeTable makes
// entries only for the points on the fold lines, each its own inner point
// with no further points; no fold carries a chain flag; one-sided creases
// are the line-type-206 items the caller hands in.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct FaceEdgeTable;
struct Fold;
struct FoldMeshSteps;
struct SceneDesign;

inline constexpr int kMaxEdgeTableFolds = 300;

// The folds of the design with the face on a side, in fold-list order,
// into the table's folds; 1 (and nothing changed) when the table already
// has its folds, else their number.
int32_t collectEdgeTableFolds(const SceneDesign* design, const Face* face, FaceEdgeTable* table);

// Ties every entry of the face's edge table to the face's folds: the
// table's folds, its edge offsets (flat crease) and bend offsets (the first
// bend of line type 4 or 9), cleared fold ties, and each entry's fold,
// second fold, line type, fold point, fold normal and depth ratio.
// oneSidedCreases: items of line type 206 the entries may lie on (others
// are passed over); null for none. Answers the number of folds.
int32_t tieEdgeEntriesToFolds(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                              const engine::Item* oneSidedCreases);

// For each fold of the table, the fold of the design that stands for it
// (out holds the table's foldCount entries): the table's own folds when it
// was built for the design; else the design's fold with the same middle,
// or, failing that, the one whose line passes nearest to the table fold's
// middle (recomputed and stored in that fold).
void matchEdgeTableFolds(const SceneDesign* design, const FaceEdgeTable& table, Fold** out);

// The display node's fold angles and bend profiles for the table's folds,
// and each entry's 3D direction (from its inner point's image to its own
// point's; back entries the other way). Answers the number of folds; 0
// without a node or table.
int32_t prepareFaceFoldProfiles(engine::EngineContext* workspace, SceneDesign* design, Face* face);

// Where the middle of the table's fold `foldIndex` lies on the face's
// front mesh: its 3D point carried by the face's frame, and its 2D point.
// The tie is found once and kept in the table's foldTies. False for a
// negative index, a table without ties, a face without display vertices or
// a fold with no entry (remembered).
bool mapFoldMiddleOnMesh(int32_t foldIndex, Face* face, engine::Point3D* point3d, engine::Point2D* point2d);

// The display meshes' steps for meeting a fold's two meshes
// (fold/placement/fold_thickness.h): mapFoldMiddleOnMesh, and the face
// display's tessellateFaceOutline for a mesh made again.
const FoldMeshSteps& foldMeshSteps();

// The face's frame at the 2D point (its tangent plane, curvedFaceTangent)
// with its origin moved by half the caliper along the face's normal
// (against it for side 1). False, frame unchanged, when the point cannot be
// mapped.
bool facePointFrameOffset(const SceneDesign* design, const Face* face, engine::Point2D point, int side,
                          engine::Frame3D* frame);

// Fills the face's edge table from its tessellation: its points (point i
// is vertex i of the display node's front surface) and one entry for each
// point that lies on a fold line of the face (within 0.005), tied to the
// face's folds. A table that already holds the tessellation's
// points is kept. Nothing without a tessellation.
void buildFaceEdgeTable(engine::EngineContext* workspace, SceneDesign* design, Face* face);

}  // namespace fold
