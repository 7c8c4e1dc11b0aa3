/*
 * Scans the entries an undo step already holds before handing a mate to recordMateInSnapshot, so
 * repeated calls for one mate leave a single entry.
 */
#include "fold/closure_styles/mate_step_recording.h"

#include <cmath>
#include <cstdint>

#include "engine/base/tolerances.h"
#include "fold/model/mate.h"
#include "fold/model/snapshot.h"
#include "fold/undo/mate_recording.h"

namespace fold {

namespace {

constexpr float kSamePoint = engine::kPointTolerance;

bool sameMate(const Mate* held, const Mate* mate) {
  if (!held) return false;
  if (held == mate) return true;
  // Mates without a face match by pointer alone; x and y are tested separately, each strictly
  // below the tolerance.
  return held->face && held->face == mate->face && std::fabs(held->anchor.x - mate->anchor.x) < kSamePoint &&
         std::fabs(held->anchor.y - mate->anchor.y) < kSamePoint;
}

}  // namespace

void recordMateOnce(engine::EngineContext* workspace, StateSnapshot* step, Mate* mate, int32_t type,
                    int32_t kind) {
  if (!step || !mate) return;
  for (const MateState* s = step->mateStates; s; s = s->next)
    if (sameMate(s->mate, mate)) return;
  recordMateInSnapshot(workspace, step, mate, type, kind);
}

}  // namespace fold
