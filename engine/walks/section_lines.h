#pragma once
// Lines of one line type gathered from a named section of a workspace.
#include <cstdint>

#include "engine/base/item.h"

namespace engine {

struct EngineContext;

// Copies, in outer coordinates and walk order, of the lines and Beziers of
// the line type in the section the path names (from the workspace's root)
// and every section nested in it; the Beziers come back as arcs. Null when
// the section does not exist or holds no such line.
Item* collectSectionLinesOfType(EngineContext* workspace, const char* sectionPath, int16_t lineType);

}  // namespace engine
