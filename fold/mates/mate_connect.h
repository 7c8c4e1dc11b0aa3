#pragma once
// Connecting mates between designs: finding a mate's partner, connecting
// one mate, a pair already placed or every free mate of the scene at once,
// and gathering the mates of several parts that meet at one point.
//
// Two-part mates (kinds 0 to 3) pair a kind-3 mate with one of another
// kind, of the same name (compared without case) and with matching element
// chains, the nearest first: on the mate's own design first, other designs
// only when it has none. Mates of several parts (kind 4 and up) pair part i
// with part j when i + j is the part count, nearest second anchor first.
// A partner farther than the tolerance, (p - 1) x 0.35 x c1 + (c1 + c2) x
// 0.6 + 3 (c the two designs' calipers, p the larger part number), is
// reported (status 8, or 10 when an earlier partner also qualifies); mate
// all accepts it.
//
// The pending pick is the mate tool's record (it owns it, the scene points
// to it while a pick is open): its first mate names the partner of the next
// one.
//
// Nothing here allocates except the undo step mateAll opens; no operation
// throws, every result is a status.
#include <array>
#include <cstdint>

#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;
struct StateSnapshot;

inline constexpr int kMateClusterRoom = 6;

struct PendingMatePick {
  Mate* firstMate = nullptr;
  int16_t inProgress = 0;
  std::array<Mate*, kMateClusterRoom> mates{};
  int32_t mateCount = 0;
  int32_t status = 0;
};

// Connection status.
inline constexpr int32_t kMateNotConnected = 0;
inline constexpr int32_t kMateConnected = 1;
inline constexpr int32_t kMateNoPartner = 3;
inline constexpr int32_t kMateJoinedElsewhere = 6;
inline constexpr int32_t kMatePartnerFar = 8;
inline constexpr int32_t kMatePartnerFarAgain = 10;

// Caller modes.
inline constexpr int32_t kMateModeRestore = 0;
inline constexpr int32_t kMateModeClick = 1;
inline constexpr int32_t kMateModeFolding = 2;
inline constexpr int32_t kMateModeAll = 3;
inline constexpr int32_t kMateModePreview = 7;

// The search tolerance between two mates.
[[nodiscard]] float matePartnerTolerance(const Mate* a, const Mate* b);

// The nearest mate of the same name and a complementary kind whose chain
// matches; *count the candidates of the pass that found it, *distance its
// world distance, *placement the chain placement.
Mate* findNearestNamedMate(engine::EngineContext* workspace, Mate* mate, bool allowConnected,
                           engine::Transform2D* placement, int32_t* count, float* distance);
// The partner of a mate of several parts (status 1, 0, 8 or 10).
Mate* findMultiPartPartner(engine::EngineContext* workspace, Mate* mate, int32_t mode, int32_t* status);
// The partner the mate would connect to (status 1, 0, 8 or 10), or null.
Mate* findPartnerMate(engine::EngineContext* workspace, Mate* mate, int32_t mode, bool allowConnected,
                      SceneDesign* designs, engine::Transform2D* placement, int32_t* status);
// The status a connection would start from, with the partner and placement;
// connects nothing, except that a mate of kinds 0 to 3 without a partner
// may be attached to a design without mates (mateFaceFrame; status 1).
[[nodiscard]] int32_t checkMatePartner(engine::EngineContext* workspace, Mate* mate, int32_t mode,
                                       SceneDesign* designs, Mate** partner, engine::Transform2D* placement);

// Connects the mate to its partner and folds the mated faces; a status.
[[nodiscard]] int32_t applyMate(engine::EngineContext* workspace, Mate* mate, int32_t mode,
                                StateSnapshot* snapshot, SceneDesign* designs);
// Connects a pair whose placement is known (the partner's chain in the
// mate's terms); both point at `design` as the partner's design.
int32_t connectMatePair(engine::EngineContext* workspace, SceneDesign* design, Mate* mate, Mate* partner,
                        const engine::Transform2D& placement);
// Connects every free mate of the visible designs in one undo step: 1 when
// every attempt succeeded or there was nothing to do, else the last status
// of 9 or more, else 0.
[[nodiscard]] int32_t mateAll(engine::EngineContext* workspace);

// Connects the mates of the design list again after a restore: with the
// connections their parameter texts name (connectMatesFromTexts) every
// connected mate is marked and freed; without any, the mates the designs'
// saved lists name ("<prefix>NMATE" item names "<prefix>MI<j>$", the prefix
// of the design's source and its copy rank) are marked. Then each marked
// free mate is connected again (restore mode), a closure mate's group fold
// folded again to its angle, and the designs hanging on them moved to meet
// them. With keepMarks the texts are not read, the listed mates count as
// connected and nothing is connected. Returns the number of mates connected
// again.
int32_t restoreMateConnections(engine::EngineContext* workspace, SceneDesign* designs, bool keepMarks);
// The number (from 1) the design is stored under in the fold variables of
// the workspace: the first stored design whose fold-key list ("I<k>$")
// holds a key of one of its folds; 0 when none does.
[[nodiscard]] int32_t storedDesignNumber(engine::EngineContext* variables, const SceneDesign* design);

// A mate of kinds 0 to 3 without a partner mate is attached to the nearest
// design of the scene that has no mates, carries a solid model and is no
// connected mate's partner design, when its model lies within caliper x 2 +
// 3 (10 more with widen) of the mate's anchor or the starts of up to 19
// elements of its chain: the mate's partner design becomes that design, its
// state attached (2) and its frame the design's model frame. 1 when
// attached, else 0.
[[nodiscard]] int32_t mateFaceFrame(engine::EngineContext* workspace, bool widen, Mate* mate);

// The mates of the mate's part count that meet at its anchor, sorted along
// its normal; 1 with the mate alone when their number is not its part
// number.
int32_t collectMateCluster(engine::EngineContext* workspace, Mate* mate, std::array<Mate*, kMateClusterRoom>* out);

// Connects the two mates as partners, placed as their chains match (as they
// stand when they do not): the closure services' pair connection; 1 when
// connected.
int32_t connectMatchingMates(engine::EngineContext* workspace, Mate* a, Mate* b);

}  // namespace fold
