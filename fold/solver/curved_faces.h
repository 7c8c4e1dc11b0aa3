#pragma once
// Recognising the curved faces of fluted board once the faces of a design
// have been found.
//
// A face of corrugated (fluted) board whose whole outline is partial cuts
// (line type 4) or reverse partial cuts (9) bends along its flutes instead
// of folding: it is curved, kind 1 when one of its items is a partial cut,
// else kind 2, unless a start point of its outline lies within 0.05 of an
// outline item of another face that is neither. Its outline items then take
// the line type of its kind (construction lines, 99, stay), and the creases
// and partial-cut folds (4, 8) that bound a curved face open flat and are
// marked as curved-face folds.
//
// Copies of a design (designs whose source is another design) share their
// source's face outlines: the faces are paired in list order.
#include <cstdint>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct DisplayReleaseServices;

struct Face;
struct Fold;
struct SceneDesign;

// Curve kinds of a face (Face::curved).
inline constexpr int16_t kFlatFace = 0;
inline constexpr int16_t kCurvedByPartialCuts = 1;
inline constexpr int16_t kCurvedByReversePartialCuts = 2;

// The designs to finish: the given ones, or, when one of them (up to the
// first without a source link) is a copy, the distinct sources of all of
// them in order of first appearance.
std::vector<SceneDesign*> curveFaceWorkList(const std::vector<SceneDesign*>& designs);
// Gives the faces of a fluted design their curve kinds, line types and
// flat curved-face folds; nothing for other board.
void recogniseCurvedFaces(SceneDesign* design, bool fluted);
// The face at the same position of every copy of the design in the scene's
// list takes the design's face outline and outline section.
void shareFaceOutlinesWithCopies(SceneDesign* designs, const SceneDesign* design);
// Gives a face without curve parameters a record of its own: both part
// ends 0, all three part angles pi (flat). A face that has one keeps it.
void initFaceCurveData(Face* face);

// The steps of finishing a fold model that belong to the solvers, the
// bend code and the renderer, passed in by the caller. A missing step is
// not run; stepsFailed answers whether a solver marked a fold it could not
// solve (the scene's failed-fold marker), which stops the driver.
struct CurveFaceSteps {
  bool (*isFluted)(const SceneDesign* design) = nullptr;       // null: the design has flute layers
  void (*releaseModelDisplay)(SceneDesign* design) = nullptr;  // a solid model's display list
  // The scene's display services, which release the renderer's records of
  // the face and design nodes dropped (fold/model/display_services.h); none:
  // nothing of the renderer's.
  const DisplayReleaseServices* display = nullptr;
  void (*replaceFoldLines)(SceneDesign* design) = nullptr;     // outline items to cuts, hole shapes
  void (*solveCurvedFaces)(SceneDesign* design) = nullptr;
  // The workspace of the scene, for the steps that work in it; with one,
  // an installed rebuildBentFaces re-solves the curved faces in place of
  // solveCurvedFaces.
  engine::EngineContext* workspace = nullptr;
  void (*rebuildBentFaces)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  void (*bendDivisions)(SceneDesign* design) = nullptr;
  // The bend-state step in the given mode; true when it changed something.
  bool (*bendStates)(SceneDesign* design, int mode) = nullptr;
  void (*prepareCurvedFolds)(SceneDesign* design) = nullptr;
  void (*bendGeometry)(SceneDesign* design) = nullptr;  // of every fold and hinge fold
  void (*placeHingeFolds)(SceneDesign* design) = nullptr;
  void (*solveClosures)(SceneDesign* design) = nullptr;
  void (*rebuildFaces)(SceneDesign* design) = nullptr;
  bool (*isSolved)(const SceneDesign* design) = nullptr;           // solved without a failure
  void (*placeClosureAttachments)(SceneDesign* design) = nullptr;  // closures of a solved design
  void (*copyFoldModel)(SceneDesign* copy, SceneDesign* source, int copyOption) = nullptr;
  bool (*stepsFailed)() = nullptr;
  // Re-folds one closure fold to its current angle (degrees, negated for a
  // reversed fold) as the only fold of the solver's selection.
  void (*refoldClosureFold)(SceneDesign* design, Fold* fold, float degrees) = nullptr;
  void (*markSceneForRecompute)() = nullptr;
};

// Finishes the fold models of the designs (scene: the scene's design
// list): display data dropped, curved faces recognised on fluted board,
// fold lines replaced, outlines shared with the copies, bends and closures
// solved and the faces rebuilt. With refreshCopies every copy of the scene
// then takes its source's fold model.
void initCurveFaces(const std::vector<SceneDesign*>& designs, SceneDesign* scene, int copyOption,
                    bool refreshCopies, const CurveFaceSteps& steps);
// initCurveFaces on one design (with sourcesOnly only when it is its own
// source; the copies are refreshed then).
void initCopiesCurveFaces(SceneDesign* scene, SceneDesign* design, bool sourcesOnly, int copyOption,
                          const CurveFaceSteps& steps);
// initCurveFaces on every design of the scene (with sourcesOnly its own
// sources), copy option 1; then, unless a fold failed, the longest
// closure folds are folded again.
void initSceneCurveFaces(SceneDesign* scene, bool sourcesOnly, const CurveFaceSteps& steps);
// Folds the longest fold of each kind-1 closure group of every design
// again; marks the scene for recomputation when there is such a group.
void refoldLongestClosureFolds(SceneDesign* scene, const CurveFaceSteps& steps);

}  // namespace fold
