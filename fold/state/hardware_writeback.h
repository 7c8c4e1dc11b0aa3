#pragma once
// The hardware fits of a 3D scene handed back to the 2D workspaces of the
// designs they stand on, when the 3D document gives its state back: each
// fit lying flat on its host face that no pasted HWMATE group of the same
// hardware covers yet is pasted on the part's mate layer, and on a canvas
// the hardware gets its type-5 part with the pieces its mates use. Every
// change goes through logged commands and marks the document changed.
#include "engine/base/transform2d.h"
#include "fold/hardware/logged_commands.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct SceneDesign;

// The hardware design's placement in the coordinates of its host face (the
// host design's flat coordinates) as a flat transform; *mirrored when it
// stands on the face's back. False without a host face, or when the
// hardware does not lie flat on the face (its z axis off the face normal).
bool hardwareFitOnFace(const SceneDesign* hardware, engine::Transform2D* transform, bool* mirrored);

// The whole hand-back for the documents of the list. Returns the number of
// fits pasted.
int syncHardwareParts(engine::EngineContext* sceneWorkspace, WorkspaceViewList* list);

}  // namespace fold
