// Opening a made mate with its element set, its hinges and its undo record.
#include "fold/mates/mate_opening.h"

#include <algorithm>
#include <array>
#include <span>

#include "fold/mates/mate_group_recording.h"
#include "fold/mates/mate_release.h"
#include "fold/model/mate.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/mate_recording.h"
#include "fold/undo/mate_services.h"

namespace fold {
namespace {

// The value the mate entry of the group recording carries for an unglue.
constexpr int32_t kUnglueRecordingValue = 2;

bool isClosureMate(const MateServices& services, engine::EngineContext* workspace, const Mate* mate) {
  const auto test = services.isClosureMate;
  return mate && test && test(workspace, mate);
}

bool hasFiveFoldClosure(const MateServices& services, const SceneDesign* design) {
  const auto kind = services.fiveFoldClosureKind;
  return design->fiveFoldClosure || (kind && kind(design) != 0);
}

// Made mates of the design opened with a mate under the priority limit.
bool underLimit(const Mate* m, int16_t limit) {
  return m->state != 0 && m->priority >= limit && !(limit == 2 && m->priority == kSnapMatePriority);
}

bool hasSlotRefs(const Mate* mate) {
  return mate && mate->slotCount > 0;
}

// The mates of the element set: entries 1 to elementCount of `driven`.
std::span<void*> elementSet(Mate* mate) {
  const size_t count =
      static_cast<size_t>(std::clamp<int32_t>(mate->elementCount, 0, kMateDrivenRecords - 1));
  return std::span<void*>(mate->driven).subspan(1, count);
}

void openElementSet(Mate* mate) {
  if (mate->elementCount < 2) return;
  for (void* entry : elementSet(mate)) {
    Mate* other = static_cast<Mate*>(entry);
    if (!other || other == mate) continue;
    other->state = 0;
    std::ranges::fill(elementSet(other), nullptr);
  }
  std::ranges::fill(elementSet(mate), nullptr);
}

}  // namespace

int32_t unglueMate(engine::EngineContext* workspace, Mate* mate, StateSnapshot* step, const MateServices& services) {
  SceneDesign* design = mate ? mate->design : nullptr;
  if (!design) return kUnglueNothing;
  Mate* partner = mate->partner;
  bool closureMate = isClosureMate(services, workspace, mate) || isClosureMate(services, workspace, partner);
  const int16_t limit = !design->closureData && !closureMate ? int16_t{0} : mate->priority;
  if (mate->priority == 1 && hasFiveFoldClosure(services, design)) closureMate = true;
  const bool bagMate = design->bagClosure && services.isBagClosureMate && services.isBagClosureMate(mate);
  if (design->bagClosure && !(services.isBagClosureMate && services.openBagClosure))
    return kUnglueNeedsClosureCode;
  if (closureMate) {
    if (!services.unmateClosures) return kUnglueNeedsClosureCode;
    // Only the mates of the closure holding the mate's face are recorded.
    const auto closureOf = services.closureOfMateFace;
    const int32_t closure = closureOf ? closureOf(design, mate) : -1;
    if (step)
      for (Mate* m = design->mates; m; m = m->nextInDesign)
        if (underLimit(m, mate->priority) && (!closureOf || closureOf(design, m) == closure))
          recordMateInSnapshot(workspace, step, m, 3, kRecordMateOnce);
    services.unmateClosures(workspace, design, mate);
    return kUnglueDone;
  }

  if (step && limit == 0) {
    // The group's entry, at the head of the step, names the mate already:
    // the mate's record goes into it.
    recordMateGroupDesigns(workspace, step, mate, partner, kUnglueRecordingValue);
    recordMateInSnapshot(workspace, step, mate, 3, kRecordIntoHeadState);
  } else if (step) {
    for (Mate* m = design->mates; m; m = m->nextInDesign)
      if (underLimit(m, limit)) recordMateInSnapshot(workspace, step, m, 3, kRecordMateOnce);
  }

  // The group is gathered while the mate still ties it.
  const bool made = mate->state != 0;
  std::array<SceneDesign*, kMatedGroupLimit> tied{};
  const int32_t tiedCount = made ? collectMatedGroup(design, std::span<SceneDesign*>(tied), true) : 0;
  const Scene3D* scene = sceneOf(workspace);
  if (made && !(scene && scene->keepFoldModels == 1))
    for (int32_t i = 0; i < tiedCount; ++i) clearDesignFoldModel(workspace, tied[static_cast<size_t>(i)]);
  if (limit > 0)
    for (Mate* m = design->mates; m; m = m->nextInDesign)
      if (m != mate && underLimit(m, limit)) m->state = 0;
  // Both sides of the pair open: a partner left made would still hold the
  // designs together.
  mate->state = 0;
  if (partner) partner->state = 0;

  if (made) {
    releaseMate(workspace, tied.data(), tiedCount, mate, step, false);
    if (hasSlotRefs(mate) || hasSlotRefs(partner)) invalidateSceneModel(workspace);
  }
  if (bagMate) {
    services.openBagClosure(workspace, design);
    return kUnglueDone;
  }
  openElementSet(mate);
  return kUnglueDone;
}

}  // namespace fold
