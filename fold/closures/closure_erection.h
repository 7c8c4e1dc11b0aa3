#pragma once
// Erecting and knocking down the closures of the selected designs with one
// command: analysed auto-bottoms, the five-fold closures (trays, milk
// cartons) that the closure styles record in a design's closure data, and
// gussets.
//
// Order (erectAutoBottom): each selected design is erected through what it
// has (its analysis, its closure data, its gusset record) and counted; the
// fold selection is cleared; then for each counted design and closure entry
// the folds it moves are recorded in the newest undo step, the two folds
// that drive the closure are chosen and folded to the option's angle, and
// for a closure entry of kind 9 its main folds follow. The caller opens the
// undo step and ends its undo groups.
//
// The closure styles (closure data, gussets, milk cartons, trays) are built
// above this file and reach it through the design's closure styles
// (closureStylesOf), by default the fold library's table. Without them a
// design has no closure data and no gusset record, and the style erections
// answer 0 (nothing done); no entry answers success for work it did not do.
//
// Options: 1 erect auto-bottoms, 2 erect gusseted closures the long way, 3
// knock auto-bottoms down, 4 erect four-panel closures.
#include <array>
#include <cstdint>
#include <string>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct FoldGroup;
struct Mate;
struct SceneDesign;

inline constexpr int32_t kErectAutoBottoms = 1;
inline constexpr int32_t kErectGussetsLong = 2;
inline constexpr int32_t kKnockDownAutoBottoms = 3;
inline constexpr int32_t kErectFourPanels = 4;

// Closure data kinds and closure entry kinds.
inline constexpr int32_t kMilkCartonClosure = 12;
inline constexpr int32_t kGableEntry = 9;
inline constexpr int32_t kTrayEntry = 10;
inline constexpr int32_t kTrayEntryB = 11;

// One closure of a design's closure data as the erection reads it: its
// kind, flag word, two main folds, two end folds, fold group (its two codes
// and two angles in degrees), mode, fold choice and whether it is done.
struct ClosureEntryView {
  int32_t kind = 0;
  int32_t flags = 0;
  std::array<Fold*, 2> mainFolds{};
  std::array<Fold*, 2> endFolds{};
  FoldGroup* group = nullptr;
  int32_t mode = 0;
  uint8_t foldChoice = 0;
  bool done = false;
};

struct ClosureDataView {
  int32_t kind = 0;  // 9 to 12
  int32_t entryCount = 0;
  std::array<ClosureEntryView, 2> entries{};
};

struct ClosureStyles {
  // The design's closure data; false when it has none.
  bool (*describeClosureData)(const SceneDesign* design, ClosureDataView* out) = nullptr;
  // Without it, a design has the style when it holds a gusset record.
  bool (*hasGussetRecord)(const SceneDesign* design) = nullptr;
  // The closure groups of the five-fold closures erected (recording their
  // folds in the undo step) and a tray completed; the first code of 9 or
  // more, else 1 when a closure reported a code, else 0.
  int32_t (*erectFiveFoldClosures)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  // The analysed closure of an analysis in state 1.
  int32_t (*erectAnalysedClosure)(engine::EngineContext* workspace, SceneDesign* design, int32_t option) = nullptr;
  int32_t (*erectMilkCarton)(engine::EngineContext* workspace, SceneDesign* design, int32_t option) = nullptr;
  // A Marrick bottom (closure data of kind 1 with its record).
  int32_t (*erectMarrickClosure)(engine::EngineContext* workspace, SceneDesign* design, int32_t option) = nullptr;
  int32_t (*erectGussetStyle)(engine::EngineContext* workspace, SceneDesign* design, bool knockDown) = nullptr;
  // A free mate pair whose faces form a flap pair of a tray closure (closure
  // entries of kinds 10 and 11) folds the closure's groups again; 1 when the
  // pair was such a flap pair, else 0.
  int32_t (*closeTrayFlapPair)(engine::EngineContext* workspace, Mate* mate, Mate* partner) = nullptr;
  // The mates of the closure the mate closed, found through the closure
  // data's entries, opened again.
  void (*openClosureMates)(engine::EngineContext* workspace, SceneDesign* design, Mate* mate, bool reopen) = nullptr;
  // Marks the end fold of closure entry `entry` as set.
  void (*setClosureEndFold)(SceneDesign* design, int32_t entry) = nullptr;
};

// The fold library's own table, defined with its operations
// (fold/operations): the five-fold closures, the milk carton, the Marrick
// bottom and the paper bag; the other entries are null.
const ClosureStyles& closureStyles();
// The styles the design answers to: its own (SceneDesign::closureTables),
// else the library's.
const ClosureStyles& closureStylesOf(const SceneDesign* design);

// Erects (or knocks down) the closures of the selected designs by the option.
void erectAutoBottom(engine::EngineContext* workspace, int32_t option);

// The angle (degrees) the driving folds of a closure go to, and the angle g
// of a kind-9 entry's main folds (f again for an entry without a group):
// see erectAutoBottom. `entry` may be null
// (no closure data), `analysed` whether the design has a closure analysis
// and `reversedInTray` whether the first fold is reversed in a design with
// a closure entry of kind 10. The option may change (a kind-9 entry whose
// group's second code is 1 makes it 2).
struct ErectionAngles {
  float f = 0.0f;
  float g = 0.0f;
  int32_t option = 0;
};
[[nodiscard]] ErectionAngles erectionAngles(const ClosureEntryView* entry, const SceneDesign* design, int32_t option,
                                            bool reversedInTray);

// The tray erection of the selected designs: designs with fold groups erect
// their five-fold closures, the others their analysed auto-bottom. The
// first code of 9 or more, else 1 when a closure reported a code, else 0.
[[nodiscard]] int32_t erectTrayClosures(engine::EngineContext* workspace);

// Makes the closure mates of the selected designs (erectSelectedClosures)
// or of one design (erectDesignClosure): a design without closure data with
// more than three folds is analysed first; a design without an active
// closure, or whose closure mate is already applied, is left; the folds that
// are not closure folds are recorded in the newest undo step. The last code
// of the closure mates, 0 when none was made.
[[nodiscard]] int32_t erectSelectedClosures(engine::EngineContext* workspace);
[[nodiscard]] int32_t erectDesignClosure(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
