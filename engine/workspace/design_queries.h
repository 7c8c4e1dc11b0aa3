#pragma once
// Small queries on a workspace's design for the front end and the
// die-making commands: the counter-plate type the design asks for, and the
// place in the layout section "L1" where a workspace shows another one.
#include <cstdint>

namespace engine {

struct EngineContext;
struct SectionCursor;

// The number variable "CNTP.TYPE" truncated to a whole number; 0 when it
// does not exist (or there is no workspace).
int32_t counterPlateType(EngineContext* workspace);

// The cursor becomes the workspace's root with one path element: the first
// node of the root's section "L1", in increasing item number from 0 to
// 300.00, that is an external section of the shown workspace; none found
// (or no "L1"): an empty path element. The cursor is emptied when the
// workspace holds no design.
void cursorToViewOfWorkspace(EngineContext* workspace, const EngineContext* shown, SectionCursor* cursor);

}  // namespace engine
