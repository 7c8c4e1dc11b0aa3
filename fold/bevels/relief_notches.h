#pragma once
// Relief notches of a face at its folds: each open relief loop that leaves
// a fold bounding the face (a loop of the fold's side lists, `loops` on the
// side of bendFace1 and `moreLoops` on the side of bendFace2) gets a notch
// polygon joined to the face's outline across the loop's two ends, and the
// region between the loop and the fold's edge band becomes chains for the
// face meshing: a chain within the band that spans the fold's part is an
// edge chain (code 2), any other a plain one (code 0) whose fold ends are
// drawn off onto the cuts that follow them.
//
// A relief loop stays on its fold when it is curved or lies inside the
// outline; a straight one outside it is freed. Closed loops and loops lying
// on the fold's own elements are left as they are.
//
// Runs inside one engine call; the chains made belong to the caller.
#include <cstdint>

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// Chain codes of the relief regions.
inline constexpr int16_t kReliefPlainChain = 0;
inline constexpr int16_t kReliefEdgeChain = 2;

// Notches the face's outline (*outline, a closed item list that is replaced
// by its union with the notches) at the relief loops of every fold of the
// design whose side face is the face, and appends the relief regions'
// chains to *chains. Loops shorter than 1 are passed over. Returns the
// number of chains appended.
int32_t reliefNotches(engine::EngineContext* workspace, SceneDesign* design, Face* face, engine::Item** outline,
                      engine::Chain** chains);

}  // namespace fold
