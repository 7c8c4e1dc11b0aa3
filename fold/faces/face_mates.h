#pragma once
// Binding the mates of a design to the faces they lie on once the faces are
// found: each mate goes to the face its anchor lies in (or, failing that, the
// nearest face its items overlap, within 12), joins that face's mate list,
// learns its face, face number and design, and is tied to the face's longest
// fold when its line runs along that fold. A fold of the design's four
// closure panel folds (its closure data) on the face is taken first, and
// tied whatever its direction. Mates on no face are released.
//
// Order: run by face finding after the faces are numbered; the mates come in
// one list (through nextInDesign) and become the design's mate list in the
// same order.
//
// Ownership: the mates kept belong to the design's list; the others are freed.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;

// A mate whose best face scores this or more is on no face.
inline constexpr float kMateFaceReach = 12.0f;
// Mates tie to a fold whose line runs within this cosine of theirs.
inline constexpr float kMateFoldParallel = 0.97f;

void attachMatesToFaces(Mate* first, SceneDesign* design, engine::EngineContext* workspace = nullptr);

// Every design of the scene whose folded model is built and that has
// closure records places its active closure of kind 1 again (through the
// design's closure services); the number of designs placed.
int32_t refreshDesignClosures(engine::EngineContext* workspace);

}  // namespace fold
