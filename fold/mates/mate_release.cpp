// Releasing mate connections, their fold groups and closure glue.
#include "fold/mates/mate_release.h"

#include <algorithm>
#include <vector>

#include "fold/closures/closure_services.h"
#include "fold/mates/mate_closures.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/undo/mate_recording.h"

namespace fold {
namespace {

// A kind that fails this test, negative values included, stays in the design's list even when the
// mate links to the group.
bool releasedKind(int32_t kind) { return (kind >= 0 && kind <= 7) || kind == 10 || kind == 11; }

bool linksGroup(const Mate* mate, const FoldGroup* group) {
  return mate && std::find(mate->foldGroupLinks.begin(), mate->foldGroupLinks.end(), group) !=
                     mate->foldGroupLinks.end();
}

// Compares addresses only, so the group asked about is not read; the list itself is walked and
// must still be allocated.
bool inList(const FoldGroup* list, const FoldGroup* group) {
  for (; list; list = list->next)
    if (list == group) return true;
  return false;
}

// The group must already be unlinked, because its next pointer is overwritten when it goes onto
// the out-list.
void pushGroup(FoldGroup* group, FoldGroup** out) {
  if (out) {
    group->next = *out;
    *out = group;
  } else {
    freeFoldGroup(&group);
  }
}

// The mate's folds in the design's mate-fold list: marked 2 for a mate in
// closure state 4, else unlinked and freed.
void releaseMateFolds(SceneDesign* design, Mate* mate) {
  Mate* partner = mate->partner;
  for (Fold** slot = &design->mateFolds; *slot;) {
    Fold* fold = *slot;
    // Tells whose mateFold points at this fold, so that the right pointer is cleared before the
    // fold is freed; the mate is tested before its partner.
    Mate* owner = fold == mate->mateFold ? mate : partner && fold == partner->mateFold ? partner : nullptr;
    if (!owner) {
      slot = &fold->nextFold;
      continue;
    }
    // The state of the given mate decides for the partner's fold too. A marked fold stays listed
    // and its owner keeps pointing at it.
    if (mate->closureState == 4) {
      fold->marked = 2;
      slot = &fold->nextFold;
      continue;
    }
    *slot = fold->nextFold;
    fold->nextFold = nullptr;
    owner->mateFold = nullptr;
    freeFold(&fold);
  }
}

// Moves the design's groups the connection made onto *local.
void takeInvolvedGroups(SceneDesign* design, const Mate* mate, Fold* glueFold, FoldGroup** local) {
  for (FoldGroup** slot = &design->foldGroups; *slot;) {
    FoldGroup* group = *slot;
    // The partner may be null here, since linksGroup answers false for a null mate.
    const bool involved =
        linksGroup(mate, group) || linksGroup(mate->partner, group) || (glueFold && groupHoldsFold(group, glueFold));
    if (!involved || !releasedKind(group->kind)) {
      slot = &group->next;
      continue;
    }
    *slot = group->next;
    group->next = *local;
    *local = group;
  }
}

void forgetGroups(Mate* mate) { mate->foldGroupLinks.fill(nullptr); }

}  // namespace

FoldGroup* findClosureFoldGroup(const SceneDesign* design) {
  const ClosureAnalysis* analysis = design ? design->closureAnalysis : nullptr;
  if (!analysis) return nullptr;
  FoldGroup* found = nullptr;
  for (FoldGroup* g = design->foldGroups; g; g = g->next) {
    if (g->kind != 2) continue;
    // Clamped so that a count outside the slot array cannot carry the search past its end.
    const int32_t faces = std::clamp(g->faceCount, 0, kFoldGroupSlots);
    const auto held = std::count_if(g->faces.begin(), g->faces.begin() + faces, [analysis](const Face* f) {
      return f && std::find(analysis->panels.begin(), analysis->panels.end(), f) != analysis->panels.end();
    });
    if (held >= 3) found = g;
  }
  return found;
}

void removeFoldGroup(SceneDesign* design, FoldGroup* group, FoldGroup** out) {
  if (!design || !group) return;
  for (FoldGroup** slot = &design->foldGroups; *slot; slot = &(*slot)->next) {
    if (*slot != group) continue;
    *slot = group->next;
    group->next = nullptr;
    pushGroup(group, out);
    // Stops here because the loop's step would otherwise skip on from a slot that already holds
    // the following group.
    return;
  }
}

void releaseMate(engine::EngineContext* workspace, SceneDesign* const* designs, int32_t count, Mate* mate,
                 StateSnapshot* snapshot, bool reopen) {
  if (!mate) return;
  // Read before the loop, because releaseMateFolds clears mate->mateFold and takeInvolvedGroups
  // still needs the fold to find the groups that hold it.
  Fold* glueFold = mate->mateFold;
  // Collects the removed groups of all the designs and keeps them allocated until the links to
  // them have been cleared at the end.
  FoldGroup* local = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    if (!designs[i]) continue;
    releaseMateFolds(designs[i], mate);
    takeInvolvedGroups(designs[i], mate, glueFold, &local);
  }
  // A closure the mate closed: its glue goes, and a closure of the design's
  // closure data is opened again.
  const bool hasClosureData = mate->design && mate->design->closureData;
  if (mate->closureState == 3) {
    (void)openClosureOfMate(workspace, mate->design, mate, reopen);
  } else if (mate->closureState > 0) {
    // With closure data only state 1 also releases the glue; states such as 2 or 4 go straight to
    // opening the closure. Without closure data any positive state but 3 releases the glue.
    if (!hasClosureData || mate->closureState == 1) releaseClosureGlue(workspace, mate, true, &local, snapshot);
    if (hasClosureData) (void)openClosureOfMate(workspace, mate->design, mate, reopen);
  }

  // Must follow releaseClosureGlue, which reads the mate's first link to choose its level.
  forgetGroups(mate);
  if (mate->partner) forgetGroups(mate->partner);
  for (int32_t i = 0; i < count; ++i) {
    if (!designs[i]) continue;
    // A mate that links to one removed group loses all its links, not just that one.
    for (Mate* m = designs[i]->mates; m; m = m->nextInDesign)
      if (std::any_of(m->foldGroupLinks.begin(), m->foldGroupLinks.end(),
                      [local](const FoldGroup* g) { return g && inList(local, g); }))
        forgetGroups(m);
  }
  freeFoldGroupList(&local);
}

void releaseClosureGlue(engine::EngineContext* workspace, Mate* mate, bool keepIfOpen, FoldGroup** out,
                        StateSnapshot* snapshot) {
  SceneDesign* design = mate ? mate->design : nullptr;
  if (!design) return;
  FoldGroup* first = mate->foldGroupLinks[0];
  // No group or a kind-11 group gives level 2; a first group of kind 2, for example, gives level
  // 1.
  const int32_t level = !first || first->kind == 11 ? 2 : 1;
  // When called from releaseMate the first group may already have moved to the local list; the
  // test then leaves it there, still readable for its kind.
  if (first && inList(design->foldGroups, first)) removeFoldGroup(design, first, out);
  // The design's closure is no longer done.
  if (design->closureData) design->closureData->erectFlag = 0;

  ClosureAnalysis* analysis = design->closureAnalysis;
  if (!analysis) return;
  bool flag = false;
  if (level == 2) {
    // Read before the hinges are reset, so the decision below rests on the state found on entry.
    flag = analysis->erected != 0;
    serviceResetClosureHinges(workspace, design);
  } else {
    flag = analysis->found != 0;
  }
  // By now the first group is gone and erectFlag is cleared; only the analysis, the kind-11 groups
  // and the mate states are spared.
  if (!flag && keepIfOpen) return;

  analysis->flapMates.fill(nullptr);
  if (level == 1) analysis->baseMates.fill(nullptr);
  analysis->erected = 0;
  for (FoldGroup* g = design->foldGroups; g;) {
    // Fetched first, since removeFoldGroup either frees the group or relinks its next pointer into
    // the out-list.
    FoldGroup* next = g->next;
    if (g->kind == 11) removeFoldGroup(design, g, out);
    g = next;
  }
  for (Mate* m = design->mates; m; m = m->nextInDesign) {
    // Level 1 resets each mate in state 1 or above, state 4 included; level 2 resets states 2 and
    // 3 but leaves 1 and 4.
    if (m->closureState < level || (level == 2 && m->closureState == 4)) continue;
    if (snapshot) recordMateInSnapshot(workspace, snapshot, m, 3, kRecordMateOnce);
    m->closureState = 0;
    m->state = 0;
  }
}

}  // namespace fold
