#pragma once
// The base face a flat design marks for itself: its principal panel, the
// print area (a section of class 908) whose text section at 2.00 is named
// "T5" and that has a layer group ("L", "L1" .. "L5"). Of several such
// print areas the one whose layer group has the largest signed area wins;
// the position of its texts (the middle of the first two when there are
// two, else the middle of the layer group's box), mirrored by the design
// side, picks the face of the design whose outline holds it (inside its
// box within 0.005 and classified inside, tolerance 0.005); of several the
// last in the face list.
//
// The workspace is the design's flat drawing; nothing is changed.
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// The marked face, or null when the drawing marks none or no face holds
// the mark.
Face* findMarkedBaseFace(engine::EngineContext* workspace, const SceneDesign* design);

}  // namespace fold
