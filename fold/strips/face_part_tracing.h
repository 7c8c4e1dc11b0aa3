#pragma once
// The parts a face is cut into by the tear and cut chains running through
// it: the cut chains, the face's inside lines and holes and its outline are
// put in one item tree, and from each end of every cut chain a closed path
// is traced through it; each path wide enough to be a part becomes one.
#include <cstdint>

namespace engine {
struct Chain;
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct PieceFaceEntry;
struct SceneDesign;

// Chain item marks of the trace: an item of a cut chain, of the face
// outline, and of a set-aside chain lying away from the outline.
inline constexpr uint8_t kCutItemMark = 1;
inline constexpr uint8_t kOutlineItemMark = 2;
inline constexpr uint8_t kInnerItemMark = 3;

// The parts of the face, first to last (never empty: a face that no cut
// chain parts is one part with a copy of its outline). cuts are the cut
// chains of the design; designChains its line chains (inside lines near a
// typed one are left out); connectors and partialCuts the chains of line
// type 107 and of the partial cuts (extension guards, and the slot
// openings closed into the parts).
PieceFaceEntry* traceFaceParts(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                               const engine::Chain* cuts, const engine::Chain* designChains,
                               const engine::Chain* connectors, const engine::Chain* partialCuts);

}  // namespace fold
