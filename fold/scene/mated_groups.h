#pragma once
// Designs of the scene that hang together through mates: the connected set
// of one design (a breadth-first expansion and the depth-first mate walk that
// also gathers the mates crossed), the full collection behind a fold
// operation (seeds from a fold selection, a design list and one extra
// design, split into connected groups led by their largest design), and the
// size measure that picks the leader.
//
// Order: a walk reads the mates of each design in list order; a group's
// designs come out leader first, then in walk order.
//
// Ownership: every array here belongs to the caller, who sizes it (the scene's
// design count + kMatedWorkMargin for a collection); an append beyond an
// array's room raises the fold fault. The walk follows hardware only when
// asked to.
#include <cstdint>
#include <span>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct FoldSelectionEntry;
struct Mate;
struct Scene3D;
struct SceneDesign;

// Room added to the scene's design count in the collection's work arrays.
inline constexpr int32_t kMatedWorkMargin = 300;
// The largest group collectMatedGroup gathers.
inline constexpr int32_t kMatedGroupLimit = 100;

// Mate connection values (the mate's `state`).
inline constexpr int16_t kMateToPartner = 1;
inline constexpr int16_t kMatePlainKindLimit = 3;
inline constexpr int16_t kMateAttached = 2;  // to another design, no partner mate

// Breadth-first, layer by layer: the first `start` entries are the seeds;
// partner designs of active mates (connection 2 only with followAttached)
// are appended once while the count is below `maximum`. Returns the count.
int32_t expandMatedDesigns(std::span<SceneDesign*> designs, int32_t start, bool followAttached,
                           int32_t maximum);
// The design first, then expandMatedDesigns up to kMatedGroupLimit.
int32_t collectMatedGroup(SceneDesign* design, std::span<SceneDesign*> designs, bool followAttached);
// The same walk over every made mate (attached ones too) and, with
// followOpenKind2, open mates of kind 2, reaching a mate's partner design
// (else its partner mate's design): the designs reached, the design
// excluded, at most kMatedGroupLimit.
void collectMatedGroup(SceneDesign* design, bool followOpenKind2, std::vector<SceneDesign*>* out);

// The designs a mate connects to, each once with the mate that reaches it,
// at most the room of the two arrays: for a stacked mate (kind above 3) of
// more than two layers, the designs of its layers other than its own, each
// with the first layer on it; otherwise the design of its partner mate (the
// partnerDesign without one) when that is not the mate's own, with the
// partner mate (the mate itself without one). Returns the count.
int32_t mateDesignCandidates(const Mate* mate, std::span<SceneDesign*> designs, std::span<Mate*> mates);

// The depth-first mate walk: appends (once) every design reached from the
// design through active mates (kinds below 7, 8 and 10, or all with
// allKinds), skipping excluded designs and partners with a solid model,
// and, when `mates` is given, each mate crossed to a newly added design
// (not when a mate already there holds it among its stacked layers). A mate
// brings in every design it connects to (mateDesignCandidates). The design
// itself is added first when the array does not hold it.
void collectConnectedDesigns(SceneDesign* design, std::span<SceneDesign* const> excluded, bool allKinds,
                             std::span<SceneDesign*> designs, int32_t* designCount, std::span<Mate*> mates,
                             int32_t* mateCount);
// The same walk, with withHardware also through hardware: before its mates,
// each design visited brings in the designs linked to it by hardware
// (hardwareAttachedDesigns) that are not excluded, and its mates then reach
// partners with a solid model too. With `mates` the link record of each
// design so added goes there (it is the caller's: freeMate); the others are
// released.
void collectConnectedDesigns(engine::EngineContext* workspace, SceneDesign* design,
                             std::span<SceneDesign* const> excluded, bool withHardware, bool allKinds,
                             std::span<SceneDesign*> designs, int32_t* designCount, std::span<Mate*> mates,
                             int32_t* mateCount);

// 0 for a design with a solid model or without source design; else the
// diagonal of the union of its faces' outline boxes (0 when not wider than 0).
float designDiagonal(const SceneDesign* design);
// The first design with the strictly highest diagonal (from -1), with its
// index and size; a single design is taken as it is. Null for no designs.
SceneDesign* pickLargestDesign(std::span<SceneDesign* const> designs, int32_t* index, float* size);

// The collection behind a fold operation. `selection` (groups through
// nextGroup) and `designList` (entries through nextGroup) name seed designs,
// then `extra`; `excluded` designs are never seeds (the extra one is not
// tested). Without includeAll a design with a solid model is no seed. Each
// connected group goes out leader first; designs and mates stop at
// `capacity`. Returns the number of designs; *mateCount the mates.
int32_t collectMatedDesigns(Scene3D& scene, const FoldSelectionEntry* selection,
                            const FoldSelectionEntry* designList, std::span<SceneDesign* const> excluded,
                            SceneDesign* extra, bool includeAll, bool allKinds, SceneDesign** outDesigns,
                            Mate** outMates, int32_t capacity, int32_t* mateCount);

// The designs and mates reached from one design, the design first.
int32_t collectMatesFromDesign(SceneDesign* design, bool includeAll, std::span<SceneDesign*> designs,
                               std::span<Mate*> mates, int32_t* mateCount);

// The mated set of one design for a configuration change: every fold of the
// design is the seed (the scene's fold selection is left as it was).
// A fold and the design of a mated group that holds it.
struct FoldDesignEntry {
  Fold* fold = nullptr;
  SceneDesign* design = nullptr;  // filled by findDesignsOfFolds
};
// Gives each entry the last design of the design's mated group (the design
// first, then collectMatedGroup without attached mates) whose folding order
// holds its fold; null when none does.
void findDesignsOfFolds(SceneDesign* design, std::span<FoldDesignEntry> entries);

struct DesignMateSet {
  std::vector<SceneDesign*> designs;
  std::vector<Mate*> mates;
  int32_t designCount = 0;
  int32_t mateCount = 0;
};
void collectDesignMateSet(Scene3D& scene, SceneDesign* design, DesignMateSet* result);

}  // namespace fold
