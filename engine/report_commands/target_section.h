#pragma once
// The section a reading command (LISt, LENgth) works on: with FILe the root
// of that design (or the SECtion path in it), read into a workspace of its
// own that the command holds until it ends; else the SECtion path, or the
// current section (the view's target section, else the workspace's).
#include "engine/context/workspace.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"

namespace engine {

// The design of FILe (when given) goes into fileWorkspace. False with the
// status set: the load's code, the section lookup's, or "UFAINC" when there
// is no section.
[[nodiscard]] bool getTargetSection(EngineGlobals& g, WorkspacePtr& fileWorkspace, SectionCursor& target);

}  // namespace engine
