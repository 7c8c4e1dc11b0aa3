#pragma once
// The board of a folded design written back into its source workspace when
// the fold state is saved: the board numbers and texts of the design itself
// (plain names) or of its canvas part ("DB<n>.BOARD."):
//   "CAL", "IL"  the caliper and the liner thickness in the workspace's
//                units (millimetres divided by 25.4 when "UNI$" begins with
//                "I"), "OG" their difference; written when either differs
//                from the saved value by more than 0.005;
//   "FLU$", "BDD$", "BRD$"  the flute, the board grade and the board name,
//                with "CHG3D" 1, written when the flute, the grade or the
//                caliper differ from the saved ones.
// Nothing is written for a canvas design of no part (part below 1), for a
// read-only part, or when another design of the scene standing for the same
// part of the same workspace has another board (both its grade and its name
// differ), another side or another caliper (beyond 0.005): the copies do not
// agree on what to save. A design of a workspace without canvas parts is
// taken as the whole design (its part number becomes 0).
//
// The board's other values (test values, costs, weights) and its look
// (colours, pictures, liners and mediums under "BRD." or "DB<n>.BRD.") stay
// as they are: the folded design holds its board's look only as the
// defaults it was loaded with, so writing it back would overwrite what the
// user saved. The die side stays too.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// 1 when the board was written as changed in 3D, else 0.
int32_t writeBoardVars(engine::EngineContext* sceneWorkspace, engine::EngineContext* target,
                       SceneDesign* design, int32_t part);

}  // namespace fold
