#pragma once
// The features along one face outline that the tab-into-slot tool can fit:
// tabs standing out of the outline, notches cut into it, tabs on a fold line
// and tabs with a hook, written as snap candidates.
#include <cstdint>

#include "engine/base/item.h"
#include "fold/mating/snap_candidate.h"

namespace fold {

struct Face;
struct SceneDesign;

// Walks the working outline W of the face (a closed run of lines and arcs in
// flat coordinates) and appends its candidates to table from *count on,
// never at or beyond roomLimit. W is read only.
void findOutlineTabs(SceneDesign* design, Face* face, const engine::Item* outline, int32_t roomLimit,
                     int32_t* count, SnapCandidate* table);

// Whether one fold of the design runs between the ends of the list with an
// angle between 60 and 120 degrees; *negative when its angle is negative,
// *small when it is below 10 degrees.
bool classifyFoldBetweenPoints(const SceneDesign* design, const engine::Item* list, bool* negative,
                               bool* small);

}  // namespace fold
