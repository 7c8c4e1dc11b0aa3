#pragma once
// Gable-top (milk-carton) closures: the record of one recognised top, its
// recognition in the flat design, its erection, the extra and parallel folds
// of the gable, the coupling of the top's folds after each solver pass, the
// glue update and the twisted gable panels.
//
// A carton's tops live in the design's five-fold closure block (block type
// 12, `FiveFoldClosureData`); the records here point into the design's
// folds and fold groups and own nothing.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldCorner;
struct FoldGroup;
struct FiveFoldClosureData;
struct FoldSolveWork;
struct SceneDesign;

inline constexpr uint32_t kMilkCartonBlock = 12;
inline constexpr int kMilkCartonTops = 2;
inline constexpr int kExtraGableFoldRoom = 10;

// Fold group kinds made for a top.
inline constexpr int32_t kMilkCornerGroup = 13;
inline constexpr int32_t kMilkMidGroup = 14;
inline constexpr int32_t kMilkTopFourGroup = 9;

// One recognised top of a gable carton (a "vuvo"): a row of four corners
// where five creases meet, with up to two corners above the row and four
// upper corners where four creases meet.
struct MilkCartonTop {
  std::array<Fold*, 4> downFold{};  // per row corner, the fold leading away from the top
  Fold* edgeFold = nullptr;         // row corner 0's side fold
  std::array<Fold*, 4> rowFold{};   // the folds along the row
  std::array<Fold*, 4> gussetFold{};
  std::array<Fold*, 2> sideFolds{};
  std::array<Fold*, 2> mainFolds{};
  std::array<Fold*, 4> parFolds{};           // pairs (0, 1) and (2, 3) fold alike
  std::array<FoldGroup*, 4> cornerGroup{};   // kind 13
  std::array<FoldGroup*, 2> midGroup{};      // kind 14
  std::array<FoldGroup*, 4> topFourGroup{};  // kind 9
  uint8_t qParMain = 0;                      // the shortest fold of the top was a main fold
  uint8_t qTopFour = 0;                      // the four upper corners were found
  uint8_t qClosing = 0;                      // the far corner's fold is close to the top angle
  int16_t skipCorner = 0;
  int16_t farCorner = 0;
  int16_t nParFolds = 0;
  int16_t tiedMidGroup = 0;
  int16_t freeMidGroup = 0;
  float minGussetAngle = 0.0f;  // degrees
  float glueLimitMain = 0.0f;   // degrees; 0 until the glue limits are known
  float glueLimitMain2 = 0.0f;
  float glueLimitSide = 0.0f;
  float glueLimitSide2 = 0.0f;
};

// Recognition of the tops of a flat design, from the corners the corner
// collection found (at most 12 five-fold corners). True when a top was
// accepted: the type-12 block is then made and hung on the design's
// fiveFoldClosure. The corner arrays are rotated and their faces filled in
// place; the fold groups made stay in the design.
bool checkMilkCarton(SceneDesign* design, FoldCorner* fiveFold, int32_t fiveCount, FoldCorner* fourFold,
                     int32_t fourCount);

// The design's type-12 block, or null.
FiveFoldClosureData* milkCartonBlock(const SceneDesign* design);

// Folds a recognised carton: glues its seam when asked, stands the body up
// and folds each top up (mode 1) or flat (other modes). 1 when done, else
// the failing status (9 or more) of the seam's glue mating.
int32_t erectMilkCarton(engine::EngineContext* workspace, SceneDesign* design,
                        const engine::Point3D* scenePoint, int32_t mode);

// The folds that join the gable panels to faces outside the gable, into the
// block's two extra gable fold lists.
void getExtraGableFolds(SceneDesign* design, MilkCartonTop* top);
// The folds parallel to the top's shortest main fold; then the mid-group
// order of the top.
void getGableParFold(SceneDesign* design, MilkCartonTop* top, const FoldCorner* midCorners, int32_t midCount);
// The two side angles (degrees) of a five-fold gusset corner from the
// directions of its folds, with the skew of its middle folds; a marked skew
// sets the design's five-fold block's variant. The angle step (degrees)
// the corner's mates are made with.
float calcGussetSideAngles(SceneDesign* design, FoldGroup* group);

// Sets the fold's angle, and its target in the solver's work, when it moves
// by more than 1e-5.
void setSolvedFoldAngle(FoldSolveWork* work, Fold* fold, float angle);
// Carries the couplings of each top over after a solver pass; a negative
// flag skips that top (flags may be null: every top). Mode 5 leaves the
// design's model as it is.
void coupleMilkCartonVuvo(engine::EngineContext* workspace, SceneDesign* design, int32_t mode,
                          FoldSolveWork* work, const int32_t* flags);
// The last top whose corner groups hold the group; 0 when none.
int32_t milkTopOfGroup(const SceneDesign* design, const FoldGroup* group);
void orderMilkTopMidGroups(MilkCartonTop* top);
float matchMidGroupFold(const MilkCartonTop* top, FoldGroup* group);

// Brings the block's glued state in line with the closure's glue mates;
// false when the design is no milk carton.
bool updateMilkCartonGlue(engine::EngineContext* workspace, SceneDesign* design);
// Reads the design's saved closure style ("<prefix>STYLE") from the source
// workspace into the design's state word 21; a missing variable keeps it.
void readDesignStyle(engine::EngineContext* workspace, engine::EngineContext* source,
                     const std::string& prefix, SceneDesign* design);

// Switches the gable panels between flat and twisted in the design and its
// copies.
void setGableTwistedFolds(engine::EngineContext* workspace, SceneDesign* design);
// Gives the fold nearest `fold` in every design sharing the design's master
// the kind; a design without a master is left.
void setFoldKindInCopies(engine::EngineContext* workspace, SceneDesign* design, const Fold* fold,
                         int16_t kind);
// The square state of a carton from its kind-2 groups.
void updateMilkOrthogonal(engine::EngineContext* workspace, SceneDesign* design);
// The closures' reaction to one fold angle (degrees); true when the fold
// belonged to a closure and was handled.
bool onClosureFoldAngle(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float degrees);

}  // namespace fold
