#pragma once
// The passes that place the faces of folded designs again after an angle,
// a base face or a design's geometry changed: across the folds of a list,
// for one design with its display let go first, and for every design of the
// scene; and the item-number step of the scene's section.
//
// Every pass respects the fold states of the fold walk: a broken fold places
// nothing. A design placed by its gusset data is placed by the gusset
// placement as a whole and the fold passes leave it alone; the design's
// solver closure hooks answer that test (SolverClosureHooks::placedByGusset);
// without an entry no design counts as placed by its gusset data.
#include <cstdint>

#include "fold/mesh/edge_ties.h"
#include "fold/placement/fold_thickness.h"
#include "fold/placement/solver_closure_hooks.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct Mate;
struct SceneDesign;

// Unless the design is placed by its gusset data: places the far face of
// every fold of the list (through nextFold) that is not broken, in list
// order, with the follow-up step through the display meshes' steps (by
// default the meshes' own).
void placeFacesAcrossFolds(engine::EngineContext* workspace, SceneDesign* design, Fold* folds,
                           const FoldMeshSteps& mesh = foldMeshSteps());
// Lets go of the design's display data, then the fold pass over its fold list.
void refreshDesignPlacement(engine::EngineContext* workspace, SceneDesign* design);
// The fold pass over the fold list of every design of the workspace's scene.
void placeSceneFolds(engine::EngineContext* workspace);
// The fold pass, then along the fold order the mark (Face::recompute)
// handed on across every fold that is not broken from its marked face to an
// unmarked one (which gets 2, and the fold's thickness step settles the two
// faces, fold/placement/fold_thickness.h), the shared vertices of the faces'
// meshes welded (weldFaceVertices, fold/mesh/mesh_welding.h), then the
// closure mates' faces set off their partners. The thickness steps go
// through the display meshes' steps (by default the meshes' own).
void placeAllFaces(engine::EngineContext* workspace, SceneDesign* design,
                   const FoldMeshSteps& mesh = foldMeshSteps());
// placeAllFaces for every design of the scene; the scene's shadow image goes.
void placeSceneFaces(engine::EngineContext* workspace);
// Every face given its display node, then the fold pass; then, when a face
// was split with its bends (the design's shared-points state word, 1), the
// design's weld groups found again (buildWeldGroups) and the word set to 2,
// and while it is 2 the faces' shared vertices welded. Answers 0.
int32_t rebuildFaceNodes(engine::EngineContext* workspace, SceneDesign* design);
// rebuildFaceNodes (the renderer's own records of the faces are let go by
// the release of the display data that follows it).
int32_t rebuildDesignFaces(engine::EngineContext* workspace, SceneDesign* design);
// Everything made from the folded model goes, to be made again on the next
// draw: the scene's display data (the meshes too unless the scene keeps its
// fold models), then per design its folds' faces marked, its faces rebuilt
// and its display data let go (textures kept).
void invalidateSceneModel(engine::EngineContext* workspace);
// The step between the item numbers of the scene's section: 1, and true,
// when its first item number after 0 is 1; otherwise 10, and false.
[[nodiscard]] bool sceneItemNumberStep(engine::EngineContext* workspace, int16_t* step);

// The bends of the design computed again and its faces placed: the bend
// geometry of every fold of the fold list of a kind above 1 other than 6
// (hinges), the mate folds resolved (and, with gusset data, the bend
// geometry of the kind-9 mate folds), the curve extras brought up to date,
// and, unless the scene's fold placement is frozen, the faces prepared and
// placed across every tree fold (followUp: mode 1).
void resolveCurvedFolds(engine::EngineContext* workspace, SceneDesign* design, int mode,
                        const CurvedFoldServices& curved = curvedFoldServices());

// One fold angle given to a group of four folds: the converted angle goes
// to the driven object when there is one, else becomes the fold's angle.
struct FourFoldAngle {
  Fold* fold = nullptr;
  SceneDesign* design = nullptr;
  void* driven = nullptr;
  void (*drive)(void* driven, float angle) = nullptr;
  int16_t code = 0;  // 0 as given, 1 negated, 2 plus pi, 3 and above pi minus it
  float angle = 0.0f;
};
// The angle by its conversion code, reduced to (-pi, pi] unless kept.
float convertFourFoldAngle(int16_t code, float angle);
// Applies the four angles in order (a fold's own angle marked changed and
// carried into its design), then re-solves the curved folds of design a
// and, when it is another design, of design b with mode 1, and aligns the
// mated design when a mate is given.
void applyFourFoldAngles(engine::EngineContext* workspace, const FourFoldAngle (&entries)[4], SceneDesign* a,
                         SceneDesign* b, Mate* mate, const CurvedFoldServices& curved = curvedFoldServices());

// Places the faces of the two base mates one board thickness off their
// partner faces.
void offsetClosureMateFaces(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
