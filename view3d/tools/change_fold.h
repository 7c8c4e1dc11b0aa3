#pragma once
// The change-fold tools of the 3D view: the user picks a reference edge on
// a face, one or two folds, and a second reference edge; the solver turns
// the fold (or the two folds) so that the two references meet, and the
// change is one undo step of the scene.
//
// Order of a solve: the picks are checked to lie on designs the folds join;
// the references are taken into their faces, the folds laid flat and the
// references read again in that flat state; for each sense of the axes the
// turning angles that bring the references' directions together are listed
// and scored (bestRotationPair: the distance the turned reference points
// keep, weighted by how far each fold would turn); the best is applied, and
// with one fold the mirror solution is applied instead when it brings the
// references' middles closer. A failure puts every fold back as it was.
//
// Angles are radians (pi flat), points scene coordinates. The picks record
// is the tool's; it refers to the scene's designs, faces and folds and owns
// nothing.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {
struct Face;
struct Fold;
struct SceneDesign;
}  // namespace fold

namespace render {

inline constexpr int32_t kChangeFoldDone = 0;
inline constexpr int32_t kChangeFoldNotJoined = -2;  // the references do not lie on the folds' design
inline constexpr int32_t kChangeFoldParallel =
    -3;  // a reference runs along an axis, or the two axes are parallel
inline constexpr int32_t kChangeFoldTooFewPicks = -4;

inline constexpr int16_t kTwoFoldTool = 2;

// What the tool picked: the first reference (design, face, edge), the folds
// with their designs, the second reference; the current point counts the
// picks made (1 first reference, then the folds, then the second
// reference).
struct FoldToolPicks {
  int16_t toolKind = 0;
  int16_t currentPoint = 0;
  fold::SceneDesign* firstDesign = nullptr;
  fold::Face* firstFace = nullptr;
  std::array<fold::SceneDesign*, 2> foldDesigns{};
  std::array<fold::Fold*, 2> folds{};
  fold::SceneDesign* secondDesign = nullptr;
  fold::Face* secondFace = nullptr;
  engine::Point3D firstA, firstB;                           // the first reference edge
  engine::Point3D secondA, secondB;                         // the second reference edge
  std::array<engine::Point3D, 2> foldStarts{}, foldEnds{};  // the picked folds' lines
};

inline constexpr int32_t kToolPointOnly = 0;
inline constexpr int32_t kToolPickStored = 1;
inline constexpr int32_t kToolNoSnap = -1;      // no face edge under a point pick
inline constexpr int32_t kToolNoFold = -2;      // no fold line under a fold pick
inline constexpr int32_t kToolFoldLocked = -3;  // the fold is locked against turning

// The working record of one solve: the axes (point and unit direction), the
// two points the score turns, the candidate angles (four per fold) and the
// best score with its angles.
struct ChangeFoldSolver {
  bool twoFolds = false;
  bool negateFirst = false;  // the first axis is used reversed
  engine::Point3D firstAxisPoint, firstAxis;
  engine::Point3D secondAxisPoint, secondAxis;
  engine::Point3D firstPoint, secondPoint;
  std::array<float, 4> firstCandidates{};
  std::array<float, 4> secondCandidates{};
  float bestScore = 1e11f;
  float bestFirst = 0.0f;
  float bestSecond = 0.0f;
};

// Stores the tool's pick number `point` made at (x, y) within the tolerance
// with the view's camera: the folds' picks (point 2, and 3 for the two-fold
// tool) take the fold line under the position, the others the face edge it
// snaps to (point 1 the first reference, later points the second). The tool
// kind is stored first; tool kind 0 only stores the point (answer 0).
int32_t setFoldToolPoint(engine::EngineContext* workspace, engine::EngineView* view, FoldToolPicks* picks,
                         int16_t toolKind, int16_t point, float x, float y, float tolerance);

// The angle whose cosine is x for any x; 1 - x^2 below 0 counts as 0.
float safeAcos(float x);
// out = p turned by angle about the line through axisPoint with the unit
// direction axis (right-handed).
void rotateAboutAxis(const engine::Point3D& p, const engine::Point3D& axisPoint, const engine::Point3D& axis,
                     float angle, engine::Point3D* out);
// Scores every pair of candidates (only the first fold's with one fold):
// (penalty(a) + penalty(b) + 1) x (distance of the turned points + 1); a
// strictly lower score is kept with its angles (the first negated when the
// first axis is reversed). Answers the last first angle examined.
float bestRotationPair(ChangeFoldSolver* solver);

// A design whose fold list a refold took folds off, with the list as it was.
struct RefoldedDesign {
  fold::SceneDesign* design;
  std::vector<fold::Fold*> folds;
};
using RefoldRecord = std::vector<RefoldedDesign>;

// For each design of the scene's fold selection, unless its first selected
// fold is already on the design's temporary list (its fold stack): the
// fold and every fold the walk reaches beyond it leave the design's fold
// list for the temporary list, in walk order, the far face marked to be
// placed again. The design's list as it was goes into the record (once).
void refoldSelectedDesigns(engine::EngineContext* workspace, RefoldRecord* saved);
// Gives each recorded design its fold list back in the recorded order and
// empties its temporary list; the record is emptied.
void restoreRefoldedDesigns(RefoldRecord* saved);

// Turns the tool's first fold to angle (and with two folds the second to
// secondAngle) through setFoldAngle; the scene's fold selection is
// emptied. Each changed fold in turn is refolded alone (above); the faces
// beyond the tool's design's temporary list are placed, the fold lists put
// back, and the designs placed across all their folds.
void applyFoldToolAngle(engine::EngineContext* workspace, const FoldToolPicks& picks, float angle,
                        float secondAngle);
// The solve (above); kChangeFoldDone, kChangeFoldNotJoined or
// kChangeFoldParallel.
int32_t solveChangeFold(engine::EngineContext* workspace, const FoldToolPicks& picks);
// kChangeFoldTooFewPicks with fewer picks than the tool needs (3, or 4 with
// two folds); else the solve inside one undo step, dropped when it fails.
// The view's low-perspective switch is cleared.
int32_t changeFoldApply(engine::EngineContext* workspace, engine::EngineView* view,
                        const FoldToolPicks& picks);

}  // namespace render
