#pragma once
// Chained DISTANCE dimensions whose arrows stand outside share their ends:
// where an end of one dimension meets an end of a parallel one, one of the
// two arrowheads and outer parts is left out and a diamond marks the point.
// The marks are the dimensions' flags (engine/dimensions/dimension_explode),
// worked out once for a workspace and kept in the stored items until the
// mark is cleared and they are worked out again.
#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct ItemFilter;
struct SectionCursor;

// Works out the flags of every DISTANCE item directly in the cursor's
// section (and its sub-sections) under the filter (null: all) and stores
// them; nothing when the workspace is already marked or runs in mode 2.
void markSharedDimensionEnds(const SectionCursor& cursor, const ItemFilter* filter);
// Forgets that the workspace's dimension ends were marked.
void clearDimensionEndsMark(const EngineContext* workspace);
bool dimensionEndsMarked(const EngineContext* workspace);

// The pairing itself over dimensions in one coordinate system, earlier ones
// first: every flag is computed afresh and stored.
void markSharedEnds(DimensionItem* const* dims, size_t count);

}  // namespace engine
