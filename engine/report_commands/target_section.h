#pragma once
// The section a command works on. Without FILe: the SECtion path, else the
// current view's section (unless ALL is given), else the workspace's root.
// With FILe (reading commands only): the root of that design, or the SECtion
// path in it, read into a workspace of its own. The cursor is then marked as
// holding that workspace (temporaryWorkspace), and the command releases it
// with releaseTargetSection when it is done.
#include "engine/context/workspace.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"

namespace engine {

// False with the status set: "UWSCUR" without a current workspace that holds
// a design, "UISWRT" for a writing command on a section reached through a
// placement inside another section, "UIKCON" for FILe with a writing command,
// "UITBUF" for a SECtion path of 4,096 characters or more with FILe, the
// load's code, the section lookup's.
[[nodiscard]] bool getTargetSection(EngineGlobals& g, bool forWriting, SectionCursor& target);
// Frees the workspace a marked cursor holds and clears the cursor; a cursor
// without the mark is left as it is.
void releaseTargetSection(SectionCursor& target);
// The same target, with the loaded workspace handed to the caller instead
// (fileWorkspace owns it; the cursor keeps its mark).
[[nodiscard]] bool getTargetSection(EngineGlobals& g, bool forWriting, WorkspacePtr& fileWorkspace,
                                    SectionCursor& target);
// The same for a reading command.
[[nodiscard]] bool getTargetSection(EngineGlobals& g, WorkspacePtr& fileWorkspace, SectionCursor& target);

}  // namespace engine
