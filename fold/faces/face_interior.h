#pragma once
// The holes and inside lines of a face found in a flat design.
//
// buildFaceInterior gives a face that has no holes yet its hole loops and a
// cleaned list of inside lines:
//   - slits (a cut running into the face and straight back out) leave the
//     outline and become inside lines;
//   - the outline is cleaned and its holes taken from it; an outline that
//     the clean-up shrank (by more than 0.1 in width or height) is traced
//     again round the old one, or rebuilt from its chains;
//   - overlapping holes are merged, holes of several closed chains split,
//     holes of marked cuts (marks 3 and 6: tear strips and part-line
//     corners) turned back into inside lines;
//   - inside lines along the outline are dropped, the rest split at their
//     crossings and chained; short chains go, closed chains of cuts become
//     holes, thin closed loops are split apart, bends (line type 206) go,
//     lines inside holes go, and closed loops the loop finder finds become
//     holes;
//   - curved inside lines are cut into pieces, coarser while the face
//     would draw more than 10000 vertices of them.
// The outline is stored in the face's outline section (numbered below
// 29900) and shared, with the hole list, by the same face of every copy of
// the design; the inside lines are stored in the face's inside section and
// each copy's face takes a copy of them (faces own their inside items).
//
// Returns the larger of the two chain counts taken of the inside lines: 0
// at once, changing nothing, for a face that already has holes or without a
// workspace. A face of 501 or more inside chains loses its inside lines and
// gives 0 unless keepMany is set; then they stay and the count is returned.
#include <cstdint>

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

inline constexpr int kManyInsideChains = 501;

int buildFaceInterior(engine::EngineContext* workspace, SceneDesign* design, Face* face, bool keepMany);

// Makes the lines (taken over) the face's inside lines: stored, numbered
// anew below 29900, in its inside section when it has one, and copied to
// the faces of the design's copies that share that section.
void storeFaceInsideLines(engine::EngineContext* workspace, SceneDesign* design, Face* face,
                          engine::Item* lines);

}  // namespace fold
