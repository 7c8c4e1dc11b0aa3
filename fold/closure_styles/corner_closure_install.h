#pragma once
// Puts the corner closures into the hooks of the closure analysis, the
// erection, the mate code and the closure services: the five-fold closure
// search, the closure data view, the erection of the closures' fold groups,
// the tray flap pairs, the closure mates opened again and the kind of a
// design's closure block. Each entry is set on top of what is installed, so
// other closure styles installed before or after keep theirs.
#include <cstdint>

namespace fold {

struct ClosureDataView;
struct SceneDesign;

// The design's closure block as the erection reads it; false without one.
bool describeFiveFoldClosures(const SceneDesign* design, ClosureDataView* out);

void installCornerClosures();

}  // namespace fold
