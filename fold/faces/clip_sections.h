#pragma once
// The clip outlines of a face's print pictures made the face's own again:
// a picture section carried over to a face keeps the clip outline of the
// face it was cut for, so each of its "CLIP" sub-sections is emptied and
// given a copy of the face's outline instead (line type 14, layer 0, mark
// byte cleared, numbered below 299.00).
namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;

// In the face's print section (side 0) or back-print section (side 1): for
// every sub-section that holds a sub-section "CLIP", that one is refilled
// with the face's outline. Nothing for a face without that section or
// without an outline.
void fillClipSections(engine::EngineContext* workspace, Face* face, int side);

}  // namespace fold
