#pragma once
// What the recording and restoring of mates needs of the code above it: the
// partner search, the closure tests, the mate solver and the erection code.
// Those live in the mate solver and the closure styles; the fold library's
// own table of them (mateServices) is defined with its operations
// (fold/operations), and the callers take a table as a parameter, by default
// that one.
//
// Without an entry the undo code does as follows: no partner is
// found by search; no mate counts as a closure mate (no design carries
// closure records before the closure analysis runs); a design is never
// marked for a mate re-solve. The solver steps themselves (applying a mate
// again, redoing its placement, computing its frame, dropping its hinges,
// undoing its erection, erecting it again, re-applying a closure,
// recomputing fold groups) are left undone and counted, and the restore
// answers that count (restoreMateStates, mate_recording.h).
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;
struct StateSnapshot;

struct MateServices {
  // The mate that pairs with the given one among the scene's designs (same
  // name, nearest anchor), or null.
  Mate* (*findPartnerMate)(engine::EngineContext* workspace, Mate* mate) = nullptr;
  // Whether the mate belongs to a closure of its design.
  bool (*isClosureMate)(engine::EngineContext* workspace, const Mate* mate) = nullptr;
  // Whether the design's mates must be solved again after a restore.
  bool (*designNeedsMateSolve)(engine::EngineContext* workspace, const SceneDesign* design) = nullptr;
  // The kind of the design's five-fold closure record (0 none).
  int32_t (*fiveFoldClosureKind)(const SceneDesign* design) = nullptr;
  // The index of the five-fold closure holding the mate's face (-1 none).
  int32_t (*closureOfMateFace)(const SceneDesign* design, const Mate* mate) = nullptr;
  // The closure mates of the design round the mate taken apart by the
  // closure code (their fold groups freed, the closures open again).
  void (*unmateClosures)(engine::EngineContext* workspace, SceneDesign* design, Mate* mate) = nullptr;
  // The bag-closure state of the mate brought up to date as a snapshot's mate
  // entry of the type (kMateStateMade .. kMateStateWasMade) is applied.
  void (*updateBagMateState)(engine::EngineContext* workspace, Mate* mate, int32_t type) = nullptr;
  // Whether the mate is one of the bottom mates of its design's bag closure.
  bool (*isBagClosureMate)(const Mate* mate) = nullptr;
  // Opens the bag's bottom (every bottom mate, recorded in the open undo
  // step) and lays the bag out again at its unmated angles.
  void (*openBagClosure)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;

  // The solver steps.
  void (*applyMate)(engine::EngineContext* workspace, Mate* mate, int32_t mode,
                    StateSnapshot* snapshot) = nullptr;
  void (*redoMatePlacement)(engine::EngineContext* workspace, Mate* mate) = nullptr;
  void (*computeMateFrame)(engine::EngineContext* workspace, Mate* mate) = nullptr;
  void (*dropMateHinges)(engine::EngineContext* workspace, Mate* mate, StateSnapshot* snapshot) = nullptr;
  void (*undoMateErection)(engine::EngineContext* workspace, Mate* mate, bool keepLiveMate) = nullptr;
  void (*erectAgain)(engine::EngineContext* workspace, Mate* mate) = nullptr;
  void (*reapplyClosure)(engine::EngineContext* workspace, Mate* mate) = nullptr;
  void (*recomputeFoldGroups)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
};

// The fold library's own table: the partner search, applying a mate, the
// closure-mate test, the five-fold closure queries, taking closure mates
// apart and the bag-closure mate state. The other entries are null.
const MateServices& mateServices();

}  // namespace fold
