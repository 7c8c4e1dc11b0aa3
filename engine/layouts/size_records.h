#pragma once
// The remembered sizes of canvas parts (engine/layers/part_sizes) changed
// with their undo records: while the workspace records, a size section is
// kept for undo as it was and as it becomes.
#include "engine/base/bounding_box.h"

namespace engine {

struct EngineContext;

// setPartSizeSection, recorded: the old section as it was, the new one as
// made, or a newly made "PARTSIZES" as made.
void setPartSizeSectionWithUndo(EngineContext* workspace, int part, const BoundingBox& box);
// deletePartSizeSection, the section first recorded. Whether there was one.
bool deletePartSizeSectionWithUndo(EngineContext* workspace, int part);

}  // namespace engine
