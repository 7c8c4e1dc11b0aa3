// The mate holding a fold, the mate applied unless a closure claims it, and
// the pointer-count table test.
#include "fold/mates/fold_mate_lookups.h"

#include "fold/mates/mate_connect.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/scene/mated_groups.h"
#include "fold/undo/mate_services.h"

namespace fold {

namespace {

// The flag is tested before the pointer, so whatever boundFold still holds counts for nothing once
// boundToFold is 0. A null mate, such as the missing partner of a mate, is not tied.
bool tiedTo(const Mate* mate, const Fold* fold) {
  return mate && mate->boundToFold != 0 && mate->boundFold == fold;
}

}  // namespace

void findFoldMate(FoldMateLookup* lookup) {
  if (!lookup) return;
  if (!lookup->design) {
    lookup->mate = nullptr;
    return;
  }
  Mate* found = nullptr;
  // The walk has no early exit, so with two tied mates the later one in the list wins.
  for (Mate* m = lookup->design->mates; m; m = m->nextInDesign) {
    if (m->state != kMateToPartner) continue;
    if (tiedTo(m, lookup->fold))
      found = m;
    else if (tiedTo(m->partner, lookup->fold))
      found = m->partner;
  }
  lookup->mate = found;
  if (found) lookup->design = found->design;
}

int32_t applyMateUnlessClosure(engine::EngineContext* workspace, Mate* mate, const MateServices& mates) {
  if (!workspace || !mate) return -1;
  // The closure test is an optional service entry; without it the mate is applied untested.
  const auto isClosure = mates.isClosureMate;
  if (isClosure && isClosure(workspace, mate)) return -1;
  return applyMate(workspace, mate, kMateModeClick, nullptr, nullptr);
}

// A zero count does not settle the answer: entries {p, 0} and {p, 2} give true for p.
bool entryHasCount(std::span<const PointerCount> entries, const void* pointer) {
  bool answer = false;
  for (const PointerCount& entry : entries)
    if (entry.pointer == pointer && entry.count > 0) answer = true;
  return answer;
}

}  // namespace fold
