#pragma once
// Five-fold and four-fold corner closures of a flat design: the closure block
// a design owns (`fiveFoldClosure`), the recogniser that fills it from the
// design's corners, and the fold groups, main and side folds of a recognised
// closure.
//
// The block comes zeroed from the general allocator and is freed with the
// design; it refers to the design's folds, faces, fold groups and mates and
// owns none of them. A gable-top carton (block type 12) keeps its tops in
// the same block (fold/closure_styles/milk_carton.h); only the header fields and
// the entries' closureType and qMated are common to both uses.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/point2d.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/closure_styles/milk_carton.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct Fold;
struct FoldGroup;
struct Mate;
struct SceneDesign;

// Closure types.
inline constexpr uint32_t kGussetClosure = 9;       // five-fold gusset corners
inline constexpr uint32_t kGluedTrayClosure = 10;   // four-fold glued corners
inline constexpr uint32_t kInfoldTrayClosure = 11;  // four-fold corners folding in
inline constexpr uint32_t kMilkCartonType = 12;

inline constexpr int kMaxFiveFoldClosures = 2;
inline constexpr int kClosureCorners = 4;

struct FiveFoldClosure {
  uint32_t closureType = 0;
  // The smallest bend angle (degrees) the tray bend faces of a glued tray
  // closure were cut with; starts at 40 and only falls.
  float trayBendAngle = 0.0f;
  int16_t flapSide = 0;  // flap side of the corner group last given its mate
  // The corners, counterclockwise round the closure; slots past n5folds are
  // zero.
  std::array<FoldCorner, kClosureCorners> corners{};
  // Crossing four-fold corners lying over the closure's faces, their shared
  // fold first.
  std::array<FoldCorner, kClosureCorners> foldOverFold{};
  std::array<Fold*, 2> mainfold{};
  std::array<Fold*, 2> sidefold{};
  std::array<Face*, 4> bendFaces{};                      // the first is the closure's bend face
  std::array<FoldGroup*, kClosureCorners> foldGroups{};  // one per corner
  uint32_t trayBendsDone = 0;
  int32_t n5folds = 0;  // corners stored (2 or 4)
  uint8_t bridged = 0;  // a two-corner closure whose side folds were the shared pair
  uint8_t qMated = 0;   // 1 once the closure's fold groups are made
};

struct FiveFoldClosureData {
  uint32_t blockType = 0;  // type of the first closure stored
  uint8_t qOrthogonal = 0;
  int16_t nMilkVuvo = 0;
  int16_t qnclosure = 0;  // closure entries in use (0..2)
  std::array<int16_t, 2> extraGableFoldCount{};
  int16_t topVariant = 0;
  float topVariantWidth = 0.0f;
  std::array<MilkCartonTop, kMilkCartonTops> vuvo{};
  std::array<FiveFoldClosure, kMaxFiveFoldClosures> closures{};
  std::array<std::array<Fold*, kExtraGableFoldRoom>, 2> extraGableFolds{};
};

// A zeroed block from the general allocator, and its release (the design's
// release frees it through freeFiveFoldClosureData; the slot is cleared).
FiveFoldClosureData* newFiveFoldClosureData();
void freeFiveFoldClosureData(FiveFoldClosureData** slot);

// Recognises the design's corner closures once, while its folds are flat,
// and hangs what it found on the design. The type of the last closure group
// examined (9, 10 or 11), 12 for a milk carton, 0 for none; 0 at once when
// the design already has a block.
int32_t find5FoldClosure(engine::EngineContext* workspace, SceneDesign* design);

// The mate tool's context and result records of the glue mates of
// four-fold closures, handed through untouched (fold/closure_styles/four_panel_mates.h).
struct MateMarkContext;
struct MateMarkResult;

// The records of the glue mates get5FoldGroups makes: `make` gives a zeroed
// record for each mate, which is kept in `records` (both the caller's).
struct GlueMateResults {
  MateMarkResult* (*make)() = nullptr;
  std::vector<MateMarkResult*> records;
};

// Erect modes of get5FoldGroups.
inline constexpr int32_t kGroupsOnly = 0;
inline constexpr int32_t kGroupsErect = 1;
inline constexpr int32_t kGroupsKeepAngle = 2;

// Status of get5FoldGroups when a glue mate could not be made.
inline constexpr int32_t kGlueMateFailed = 14;

// Makes the fold groups of closure entry `closure` once: one group per
// corner, the glue mates of four-fold closures, the main and side folds and
// the tray bends; erect mode 1 folds the main folds to 90 degrees (-90 for a
// reversed crease), mode 2 to the first main fold's present angle. 0 when
// there is no block, the entry is mated already or has no type; 14 when a
// glue mate failed; 1 otherwise. The scene point, mate context, glue inset,
// undo flag and tray flag go unchanged to the glue mates.
int32_t get5FoldGroups(engine::EngineContext* workspace, const engine::Point2D* scenePoint,
                       MateMarkContext* mateContext, SceneDesign* design, int32_t closure, float* glueInset,
                       GlueMateResults* results, int32_t erectMode, bool recordInUndo, bool trayFlag);

// Whether a face slot of the corner (up to its fold count) holds a face no
// longer among the design's faces; such slots are then cleared.
bool isCornerFaceStale(const SceneDesign* design, FoldCorner* corner);

// The main and side folds of a two-corner closure completed across the
// corners' shared fold.
void bridgeClosureFolds(SceneDesign* design, FiveFoldClosure* entry);

}  // namespace fold
