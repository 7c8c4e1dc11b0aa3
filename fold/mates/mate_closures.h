#pragma once
// What connecting a mate pair within one design does to the design's
// closures, and what opening it undoes: a tray closure's flap pair, a milk
// carton whose closure entry holds the pair's faces, the kind-4 closure of
// an analysed auto-bottom made again, the faces of a gusset style, and the
// fold states kept for the undo step while the pair closes a closure.
//
// The tray closure and the closure data's own mates are the closure styles'
// (closure_erection.h): without them no pair is a tray flap pair and a
// closure is opened only as far as its record tells (see
// openClosureOfMate). Results follow the mate operations: 1 done, 0 not
// such a closure.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct FoldState;
struct Mate;
struct SceneDesign;
struct StateSnapshot;

// The kind of closure data a milk carton (gable) closure has.
inline constexpr int32_t kGableClosureData = 12;

// A free pair that forms a flap pair of a tray closure refolds it (the
// style of the mate's design); 1 when it was one.
[[nodiscard]] int32_t closeTrayFlapPair(engine::EngineContext* workspace, Mate* mate, Mate* partner);

// For gable closure data: whether one closure entry holds the faces of the
// mate and the partner at least twice among the faces of its four folds
// (its two main and two end folds), each of the two faces once at least.
[[nodiscard]] bool closureUsesFacePair(const Mate* mate, const Mate* partner);

// A pair within one design whose closure analysis is in state 1, in mode 0
// only: the kind-4 closure is applied to the analysis' four flaps again and
// the closure's lock values computed again. 1 when applied, else 0.
[[nodiscard]] int32_t redoKind4Closure(engine::EngineContext* workspace, Mate* mate, Mate* partner,
                                       int32_t mode);

// When the mate's design has a gusset record and the mate and its partner
// (the partner search's) lie on two different closure faces of it: the pair
// goes into the record's mate slots, the main fold is folded again to its
// present angle (when erecting, at most a quarter turn from flat) and the
// design placed again. False otherwise (nothing changes).
[[nodiscard]] bool mateGussetFaces(engine::EngineContext* workspace, Mate* mate, bool erect);

// For gable closure data: the flat flag is set when every kind-2 fold group
// of the design keeps its four angles at zero, else cleared.
void updateClosureFlatFlag(engine::EngineContext* workspace, SceneDesign* design);

// Adds to the step the kept angle of every fold of the list that the step
// does not hold yet, and the present angles of the folds of the mate's
// first fold group. The list stays the caller's.
void recordSavedFoldStates(engine::EngineContext* workspace, StateSnapshot* step, const FoldState* saved,
                           Mate* mate);

// Undoes the closure a connected mate of the design closed: with the
// design's style its closure data's entries name the mates; without it the
// mates the closure data holds (its glue mates and the mate) are opened -
// for a gable closure all of them, else those in the mate's closure state -
// and the data is marked open. Without reopen only the mark changes. False
// when the design has no closure data.
bool openClosureOfMate(engine::EngineContext* workspace, SceneDesign* design, Mate* mate, bool reopen);

}  // namespace fold
