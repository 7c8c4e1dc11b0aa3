#pragma once
// The 2D workspaces a 3D scene's designs came from, as the 3D document and
// the mate tools see them: one entry per distinct source workspace, with
// the engine view of the open document that holds it and the flag an
// operation sets when it wrote into that workspace. The list owns its
// entries.
#include <cstdint>
#include <memory>
#include <vector>

#include "fold/hardware/logged_commands.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The fold engine's list of the documents beside its scene: the workspace
// (never null in a list), the view of the open document's first view (null
// when not open) and the changed flag.
using LinkedDesignEntry = fold::WorkspaceViewEntry;
using LinkedDesignList = fold::WorkspaceViewList;

// The designs of the scene that count (mode 3): every design that is not a
// copy of another.
inline constexpr int32_t kLinkAllDesigns = 3;

// Appends one entry (view null, flag clear) per distinct source workspace
// of the scene's designs of the mode, in scene order; nothing without a
// scene.
void engineCollectLinkedDesigns(EngineContext* workspace, LinkedDesignList* list, int32_t mode);

// With the option set, writes the scene's fold states back into the source
// workspaces of the listed entries, and the hardware fits into the designs
// they stand on (fold/state/hardware_writeback.h), and sets the flag of each
// entry written into. The number of designs written; 0 with the option clear or without a
// scene.
int32_t engineWriteBackFoldStates(EngineContext* workspace, EngineView* view, int32_t option,
                                  LinkedDesignList* list);

// The scene of the workspace forgets a workspace that is going away: its
// designs from there lose their source, and so do its undo steps.
void engineForgetSourceWorkspace(EngineContext* workspace, EngineContext* closing);

}  // namespace engine
