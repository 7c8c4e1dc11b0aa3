/*
 * Files mates in a snapshot and puts them back when it is applied. A mate state holds either a
 * chain of kept mates (types 0 and 1) or an element set with a saved state value (types 2 and 3).
 * restoreMateStates walks the states in list order, and restoring them gathers mates in a
 * RestoreWork for solveCountedMates to handle at the end. Kept mates are chained through
 * nextInDesign, the link a design's live list uses too, so a mate has to be out of its design's
 * list before it is kept.
 */
#include "fold/undo/mate_recording.h"

#include <algorithm>
#include <array>

#include "engine/context/scene3d.h"
#include "engine/geometry/points.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/mate_services.h"

namespace fold {

namespace {

constexpr size_t kMaxMatedGroup = 100;
// Bounds the designs one type 1 state queues for recomputing; mates of designs past it are put
// back all the same.
constexpr size_t kMaxSolvedDesigns = 100;
constexpr int16_t kPriorityKeepsLiveMate = 3;
constexpr int16_t kPriorityMergedFolds = 4;
constexpr int16_t kMateStateShownAsSolid = 2;
constexpr int32_t kApplyRestoredMate = 6;
constexpr int32_t kCoupledFiveFoldClosure = 12;
constexpr int16_t kFirstThreeAnchorKind = 4;

// The scene design on the other side of the mate, when it names one.
SceneDesign* partnerSide(const Mate* mate) {
  if (mate->partnerDesign) return mate->partnerDesign;
  return mate->partner ? mate->partner->design : nullptr;
}

bool isClosure(const MateServices& services, engine::EngineContext* workspace, const Mate* mate) {
  return services.isClosureMate && services.isClosureMate(workspace, mate);
}

bool needsMateSolve(const MateServices& services, engine::EngineContext* workspace, const SceneDesign* design) {
  return design && services.designNeedsMateSolve && services.designNeedsMateSolve(workspace, design);
}

void updateBagState(const MateServices& services, engine::EngineContext* workspace, Mate* mate, int32_t type) {
  if (services.updateBagMateState) services.updateBagMateState(workspace, mate, type);
}

// The configurations of the design's master, null when it has none.
DesignConfigurations* configurationsOf(Scene3D* scene, const SceneDesign* design) {
  if (!scene || !design) return nullptr;
  // Configurations are filed under the master, so a design that names one is looked up by it, and
  // a design without one counts as its own master.
  const SceneDesign* master = design->masterDesign ? design->masterDesign : design;
  for (DesignConfigurations& entry : scene->configurations)
    if (entry.design == master) return &entry;
  return nullptr;
}

// Takes the mate's state out of the snapshot and frees it.
void dropMateState(StateSnapshot* snapshot, const Mate* mate) {
  // The slot points at the link itself, so the head and an inner state unlink the same way. Only
  // the first state naming the mate is taken out.
  for (MateState** slot = &snapshot->mateStates; *slot; slot = &(*slot)->next) {
    if ((*slot)->mate != mate) continue;
    MateState* state = *slot;
    *slot = state->next;
    freeMateState(&state);
    return;
  }
}

// The new state becomes the head. Recording into the head state therefore reaches the newest one,
// and a restore visits new states before older ones.
MateState* pushMateState(StateSnapshot* snapshot) {
  MateState* state = newMateState();
  state->next = snapshot->mateStates;
  snapshot->mateStates = state;
  return state;
}

// Types 2 and 3: the mate, its side, its state and its element set.
void keepStateChange(engine::EngineContext* workspace, StateSnapshot* snapshot, MateState* state, Mate* mate,
                     int32_t type, int32_t kind) {
  state->mate = mate;
  // Type 2 gives mode 1 and type 3 gives mode 2. A restore exchanges the type but not the mode, so
  // the mode still tells how the state was recorded.
  state->mode = static_cast<int16_t>(type - 1);
  state->sideId = mate->sideId;
  state->savedState = kind == kRecordMateAsOpen ? int16_t(0) : mate->state;
  state->refs.fill(nullptr);
  // refs starts at driven[1]: a set of 4 puts driven[1] to driven[4] into refs[0] to refs[3], as
  // far as both arrays reach.
  if (mate->elementCount > 2) {
    const int count = std::min<int>(mate->elementCount, kMateStateRefs);
    for (int i = 0; i < count && i + 1 < kMateDrivenRecords; ++i)
      state->refs[size_t(i)] = static_cast<Mate*>(mate->driven[size_t(i + 1)]);
    // This is the full count even when refs holds fewer, so loops over refs must clamp it to
    // kMateStateRefs.
    state->refCount = mate->elementCount;
    state->refIndex = mate->elementIndex;
  } else {
    // A plain pair is filed as a set of two whose second side begins at index 1. The partner may
    // be null, and then refs[1] counts as absent when the state is restored.
    state->refs[0] = mate;
    state->refs[1] = mate->partner;
    state->refCount = 2;
    state->refIndex = 1;
  }
  if (mateMovesDesign(workspace, mate->design, mate) || mate->state == kMateStateShownAsSolid) return;
  std::vector<SceneDesign*> moved;
  collectMateMovedDesigns(workspace, mate, &moved);
  for (SceneDesign* design : moved) recordDesignPlacement(workspace, snapshot, design);
}

// Types 0 and 1: the configurations follow a mate within one design, then a
// copy of the mate (type 0) or the mate itself (type 1) is kept.
void keepMateRecord(engine::EngineContext* workspace, MateState* state, Mate* mate, int32_t type,
                    int32_t kind) {
  if (kind == kRecordIntoHeadState && partnerSide(mate) == mate->design) {
    if (DesignConfigurations* entry = configurationsOf(sceneOf(workspace), mate->design))
      for (NamedConfiguration& configuration : entry->configurations) {
        StateSnapshot* snapshot = configuration.snapshot;
        if (!snapshot) continue;
        if (type == kMateStateRemoved) {
          dropMateState(snapshot, mate);
        } else if (!findMateState(snapshot, mate)) {
          MateState* open = pushMateState(snapshot);
          open->type = kMateStateOpen;
          // The saved state is 0 here, so applying the configuration later opens the mate again
          // even if it is made by then.
          keepStateChange(workspace, snapshot, open, mate, kMateStateOpen, kRecordMateAsOpen);
        }
      }
  }
  // A restore finds the face by this number, not by the pointer. It is set before copyMate runs so
  // that the kept copy can carry it.
  mate->faceNumber = static_cast<int16_t>(getFaceIndex(mate->design, mate->face));
  Mate* kept = mate;
  if (type == kMateStateMade) {
    kept = copyMate(*mate);
  } else {
    // The mate must leave both lists before its links are cleared below; clearing nextInDesign
    // while it is still listed would cut off the mates behind it.
    removeMateFromDesign(mate->design, mate);
    removeMateFromFace(mate->face, mate);
  }
  kept->nextInDesign = nullptr;
  kept->nextInFace = nullptr;
  // Several mates can be recorded into one head state; this field then names the latest, while the
  // chain below keeps them in the order they came.
  state->mate = mate;
  Mate** slot = &state->savedMates;
  while (*slot) slot = &(*slot)->nextInDesign;
  *slot = kept;
}

// Later states like the head one (positive priority, same state, type and
// mode) hand their kept mates to it.
void mergeLikeStates(StateSnapshot* snapshot) {
  MateState* head = snapshot->mateStates;
  if (!head || !head->savedMates || head->savedMates->priority <= 0) return;
  const Mate* model = head->savedMates;
  // The slot moves on only past a state that stays. After a state is unlinked, the slot already
  // holds the one that followed it.
  for (MateState** slot = &head->next; *slot;) {
    MateState* state = *slot;
    const Mate* first = state->savedMates;
    if (!first || first->priority <= 0 || first->state != model->state || state->type != head->type ||
        state->mode != head->mode) {
      slot = &state->next;
      continue;
    }
    Mate** tail = &head->savedMates;
    while (*tail) tail = &(*tail)->nextInDesign;
    *tail = state->savedMates;
    // Cleared before the state is freed, because the head state owns these mates now.
    state->savedMates = nullptr;
    *slot = state->next;
    freeMateState(&state);
  }
}

// ---- restoring ----

// What one restore collects for its follow-up work.
struct RestoreWork {
  RestoreWork(const MateServices& m, engine::EngineContext* w, StateSnapshot* s, bool keep, bool* clear)
      : services(m), workspace(w), snapshot(s), keepTypes(keep), clearRedo(clear) {}

  const MateServices& services;
  engine::EngineContext* workspace;
  StateSnapshot* snapshot;
  // Matters for types 2 and 3 only; states of types 0 and 1 that hold kept mates are exchanged
  // either way.
  bool keepTypes;
  // Not null during a restore: restoreMateStates points it at a local flag when the caller passes
  // none, so it is written without a check.
  bool* clearRedo;
  int32_t undone = 0;                   // solver steps without an installed solver
  std::vector<Mate*> counted;           // mates brought back or made again, kind below 4
  std::vector<Mate*> solved;            // mates their own restore solved or erected already
  std::vector<SceneDesign*> priority2;  // designs of kept mates of priority 2
  int priority2Mates = 0;

  // Runs a solver step, or counts it when there is no solver.
  template <class Step, class... Args>
  void run(Step step, Args... args) {
    if (step) {
      step(args...);
    } else {
      ++undone;
    }
  }
};

// Only positive numbers are looked up; 0, a negative number or a null design gives null.
Face* faceNumbered(SceneDesign* design, int16_t number) {
  return design && number > 0 ? getNthFace(design->faces, number) : nullptr;
}

// The live mate of the design on the face whose anchor coincides with the
// point.
Mate* liveMateAt(SceneDesign* design, const Face* face, engine::Point2D anchor) {
  if (!design) return nullptr;
  // Across undo and redo a mate is known by design, face and anchor, not by address, since kept
  // copies and live mates take each other's place. The first match wins here, while
  // findMateAtAnchor returns the last.
  for (Mate* m = design->mates; m; m = m->nextInDesign)
    if (m->face == face && engine::pointsCoincide(m->anchor, anchor)) return m;
  return nullptr;
}

Mate* copyMates(const Mate* first) {
  Mate* copies = nullptr;
  Mate** slot = &copies;
  for (const Mate* m = first; m; m = m->nextInDesign) {
    *slot = copyMate(*m);
    slot = &(*slot)->nextInDesign;
  }
  return copies;
}

// Type 1: the kept mates go back into their designs and faces.
void restoreRemovedMates(RestoreWork& work, MateState* state, bool counts) {
  // Copied before the loop, which hands each kept mate to its design or frees it. The copies are
  // what the state holds afterwards as type 0.
  Mate* copies = copyMates(state->savedMates);
  std::vector<Mate*> closures;
  std::vector<SceneDesign*> toSolve;
  Mate* firstLive = nullptr;
  while (Mate* saved = state->savedMates) {
    state->savedMates = saved->nextInDesign;
    // The link is cleared because the design's list is about to use it for its own order.
    saved->nextInDesign = nullptr;
    SceneDesign* design = saved->design;
    Face* face = faceNumbered(design, saved->faceNumber);
    Mate* live = liveMateAt(design, face, saved->anchor);
    // A live mate already stands at this place, so the kept one is dropped and the live one goes
    // through the same follow-up.
    if (live) {
      freeMate(&saved);
    } else if (design && face) {
      // The face is set from the recorded number, so the mate joins the face the design has now.
      saved->face = face;
      appendMate(design, saved);
      addMateToFace(face, saved);
      live = saved;
    } else {
      freeMate(&saved);  // its design or face is gone
      continue;
    }
    if (!firstLive) firstLive = live;
    updateBagState(work.services, work.workspace, live, kMateStateRemoved);
    if (counts && live->kind < kFirstThreeAnchorKind) work.counted.push_back(live);
    // A closure mate of priority 4 is not re-applied; like an ordinary mate, it only has its
    // design tested for a solve.
    if (isClosure(work.services, work.workspace, live) && live->priority != kPriorityMergedFolds) {
      closures.push_back(live);
    } else if (needsMateSolve(work.services, work.workspace, design) && toSolve.size() < kMaxSolvedDesigns &&
               std::find(toSolve.begin(), toSolve.end(), design) == toSolve.end()) {
      toSolve.push_back(design);
    }
  }
  // Solving waits until the state's mates are all back in their designs, since a step run earlier
  // would work on an incomplete set. Closures go first, then each queued design once.
  for (Mate* closure : closures) work.run(work.services.reapplyClosure, work.workspace, closure);
  for (SceneDesign* design : toSolve) {
    // The redo flag is set whether or not this step is installed.
    work.run(work.services.recomputeFoldGroups, work.workspace, design);
    *work.clearRedo = true;
  }
  // The copies include mates whose design or face was gone; removeMadeMates passes over a copy for
  // which it finds no live mate.
  state->savedMates = copies;
  state->mate = firstLive;
  state->type = kMateStateMade;
}

// Type 0: the live mates the change made leave their faces and designs and
// are kept.
void removeMadeMates(RestoreWork& work, MateState* state) {
  Mate* removed = nullptr;
  Mate** tail = &removed;
  for (const Mate* saved = state->savedMates; saved; saved = saved->nextInDesign) {
    SceneDesign* design = saved->design;
    Mate* live = liveMateAt(design, faceNumbered(design, saved->faceNumber), saved->anchor);
    if (!live) continue;
    // A priority 3 mate has its erection undone but stays in its design and leaves nothing in the
    // chain. A state with only such mates ends as type 1 without kept mates, and later restores
    // skip it.
    const bool keepsLive = saved->priority == kPriorityKeepsLiveMate;
    if (saved->priority >= 1 && saved->priority <= 4 && saved->slotCount > 0)
      work.run(work.services.undoMateErection, work.workspace, live, keepsLive);
    if (keepsLive) continue;
    removeMateFromFace(live->face, live);
    removeMateFromDesign(design, live);
    // The recorded values go on after undoMateErection has run, so the kept mate carries them
    // whatever that step changed.
    live->priority = saved->priority;
    live->state = saved->state;
    *tail = live;
    tail = &live->nextInDesign;
  }
  // The copies were needed to find the live mates and are freed only now; the live mates removed
  // above replace them as the state's chain.
  freeMateList(&state->savedMates);
  state->savedMates = removed;
  state->mate = removed;
  state->type = kMateStateRemoved;
}

bool inScene(const Scene3D* scene, const Mate* mate) {
  return scene && mate && engine::sceneHoldsDesign(scene, mate->design);
}

bool hasOffset(const Mate* mate) {
  for (const engine::Point2D& p : mate->offset)
    if (p.x != 0.0f || p.y != 0.0f) return true;
  return false;
}

// The fold states' values, set aside around a mate application.
struct FoldValues {
  std::array<float, 6> values{};
};
std::vector<FoldValues> setAside(const StateSnapshot* snapshot) {
  std::vector<FoldValues> out;
  for (const FoldState* s = snapshot->foldStates; s; s = s->next)
    out.push_back(
        {{s->angle, s->layerOffset, s->layerDepth, s->angleAfter, s->layerOffsetAfter, s->layerDepthAfter}});
  return out;
}
// Values are matched by position, so foldStates must keep its order between setAside and this
// call. States beyond the saved values are left as they are.
void putBack(StateSnapshot* snapshot, const std::vector<FoldValues>& values) {
  size_t i = 0;
  for (FoldState* s = snapshot->foldStates; s && i < values.size(); s = s->next, ++i) {
    const auto& v = values[i].values;
    s->angle = v[0];
    s->layerOffset = v[1];
    s->layerDepth = v[2];
    s->angleAfter = v[3];
    s->layerOffsetAfter = v[4];
    s->layerDepthAfter = v[5];
  }
}

// Every mate of the element set takes the new state, the count, its index
// and side; the second side's mates see the set from their side.
void spreadToElementSet(const MateState* state, Mate* mate, int16_t newState) {
  const int count = std::min<int>(state->refCount, kMateStateRefs);
  for (int i = 0; i < count; ++i) {
    Mate* ref = state->refs[size_t(i)];
    if (!ref) continue;
    // refs before refIndex are the mate's side, the rest the other. With elementCount 4 and index
    // 1, refs[0] keeps index 1 while refs[1] to refs[3] get 4 - 1 = 3, and side 1 becomes 3 - 1 =
    // 2.
    const bool otherSide = i >= state->refIndex;
    ref->state = newState;
    ref->elementCount = mate->elementCount;
    ref->elementIndex = otherSide ? int16_t(mate->elementCount - mate->elementIndex) : mate->elementIndex;
    ref->sideId = otherSide ? int16_t(3 - mate->sideId) : mate->sideId;
    if (mate->elementCount <= 2) continue;
    // Each side lists the set starting with its own mates. With 4 refs and refIndex 1, the first
    // side's driven records from 1 on are refs 0, 1, 2, 3 and the other side's are refs 1, 2, 3,
    // 0, as far as driven has room.
    const int start = otherSide ? state->refIndex : 0;
    for (int k = 0; k < count && k + 1 < kMateDrivenRecords; ++k)
      ref->driven[size_t(k + 1)] = state->refs[size_t((start + k) % count)];
    if (ref->elementIndex >= 0 && ref->elementIndex < count) {
      Mate* at = state->refs[size_t(ref->elementIndex)];
      if (at && at != ref) ref->partner = at;
    }
  }
}

// Types 2 and 3: the mate's state and its element set are put back.
void restoreStateChange(RestoreWork& work, MateState* state, bool counts) {
  Mate* mate = state->mate;
  if (!mate) return;
  engine::EngineContext* workspace = work.workspace;
  const Scene3D* scene = sceneOf(workspace);
  const int32_t type = state->type;
  // Read before savedState is overwritten with the live state, which is kept for the way back.
  const int16_t saved = state->savedState;
  mate->elementCount = state->refCount;
  mate->elementIndex = state->refIndex;
  mate->sideId = state->sideId;
  if (!work.keepTypes) state->savedState = mate->state;

  int present = 0;
  for (int i = 0; i < std::min<int>(state->refCount, kMateStateRefs); ++i)
    if (inScene(scene, state->refs[size_t(i)])) ++present;
  // The mate stays at 0 unless its whole set is in the scene. For a pair whose partner's design is
  // gone, present is 1 against a count of 2, so t is 0 even for type 3.
  int16_t t = 0;
  if (present >= mate->elementCount) {
    t = type == kMateStateOpen ? saved : int16_t(1);
    // Replaces the live state saved above. This state becomes type 2 below, and the next restore
    // then reads 0 and opens the mate again.
    if (type == kMateStateWasMade && !work.keepTypes) state->savedState = 0;
  }

  updateBagState(work.services, workspace, mate, type);
  if (type == kMateStateWasMade && saved == 2 && !mate->partnerDesign)
    work.run(work.services.computeMateFrame, workspace, mate);

  // Runs before mate->state is written, so the step still finds the old state on the mate.
  if (t == 0 && mate->slotCount > 0) work.run(work.services.dropMateHinges, workspace, mate, work.snapshot);
  // A partner design with a model wins over t: a type 3 mate to it gets 2 even when t is 0 because
  // no partner mate was counted.
  mate->state = type == kMateStateWasMade && mate->partnerDesign && getDesignModel(mate->partnerDesign)
                    ? kMateStateShownAsSolid
                    : t;
  if (t == 1 && (hasOffset(mate) || (type == kMateStateWasMade && mate->slotCount == 0)))
    work.run(work.services.redoMatePlacement, workspace, mate);

  int16_t priority = mate->priority;
  bool foldsAside = false;
  if (priority > 0 && priority != kPriorityMergedFolds)
    for (int i = 0; i < std::min<int>(state->refCount, kMateStateRefs); ++i)
      if (Mate* ref = state->refs[size_t(i)]) ref->priority = priority;
  if (priority > 0 && work.services.fiveFoldClosureKind &&
      work.services.fiveFoldClosureKind(mate->design) == kCoupledFiveFoldClosure) {
    *work.clearRedo = true;
    // Only the local value becomes 0; the mate and its set keep their priority. A mate of priority
    // 1 or 2 thereby gets past the priority tests of the two branches below, which it would
    // otherwise fail.
    priority = 0;
    foldsAside = true;
  }
  // Follows the choice of state above and passes mate->state rather than t, so a value of 2
  // reaches the whole set too.
  spreadToElementSet(state, mate, mate->state);

  if (type == kMateStateWasMade && t == 1 && (priority == 0 || priority == kPriorityMergedFolds) &&
      partnerSide(mate) == mate->design) {
    // applyMate is handed the snapshot and could change its fold states, so in these cases their
    // values are saved first and written back after it.
    const bool aside =
        foldsAside || (state->mode != 1 && priority == kPriorityMergedFolds && !work.keepTypes);
    const std::vector<FoldValues> values = aside ? setAside(work.snapshot) : std::vector<FoldValues>{};
    work.run(work.services.applyMate, workspace, mate, kApplyRestoredMate, work.snapshot);
    if (aside) putBack(work.snapshot, values);
  }
  if (type == kMateStateWasMade && mate->kind < kFirstThreeAnchorKind &&
      (priority == 0 || priority == kPriorityKeepsLiveMate)) {
    if (isClosure(work.services, workspace, mate)) {
      work.run(work.services.reapplyClosure, workspace, mate);
    } else if (needsMateSolve(work.services, workspace, mate->design)) {
      work.run(work.services.recomputeFoldGroups, workspace, mate->design);
      *work.clearRedo = true;
    } else if (mate->slotCount == 0) {
      work.run(work.services.erectAgain, workspace, mate);
    }
    // Marked even when none of the steps above applied, which makes solveCountedMates pass over
    // this mate.
    work.solved.push_back(mate);
  }
  // Called a second time because the state, priority and element set may have changed since the
  // first call.
  updateBagState(work.services, workspace, mate, type);
  if (counts && mate->kind < kFirstThreeAnchorKind) work.counted.push_back(mate);
  // 5 - type exchanges the two: 2 becomes 3 and 3 becomes 2.
  if (!work.keepTypes) state->type = static_cast<int16_t>(5 - type);
}

// The follow-up of a restore over the mates it counted.
void solveCountedMates(RestoreWork& work) {
  engine::EngineContext* workspace = work.workspace;
  if (work.counted.empty()) {
    // No mate was counted. With one to three kept mates of priority 2, the closure mates of their
    // designs and those mates' partners are set to 0. The number counts mates, not designs, so
    // three in one design make 3.
    if (work.priority2Mates < 1 || work.priority2Mates > 3) return;
    for (SceneDesign* design : work.priority2)
      for (Mate* m = design->mates; m; m = m->nextInDesign) {
        if (!isClosure(work.services, workspace, m)) continue;
        m->state = 0;
        if (m->partner) m->partner->state = 0;
      }
    return;
  }
  int16_t highest = 0;
  for (Mate* mate : work.counted) {
    // Priorities are settled for all counted mates first, because the highest one decides below
    // how closure mates are treated.
    const Mate* live = findMateAtAnchor(mate);
    if (live && live->priority > 0) mate->priority = live->priority;
    highest = std::max(highest, mate->priority);
  }
  std::vector<SceneDesign*> solved;
  for (Mate* mate : work.counted) {
    if (std::find(work.solved.begin(), work.solved.end(), mate) != work.solved.end()) continue;
    // One priority of 2 or more affects the whole batch: with priorities 1 and 2 among the counted
    // mates, no closure mate is erected again, not even the one of priority 1.
    const bool closure = highest >= 2 && isClosure(work.services, workspace, mate);
    if (needsMateSolve(work.services, workspace, mate->design)) {
      // Several counted mates can share a design, and one recomputation serves them all.
      if (std::find(solved.begin(), solved.end(), mate->design) == solved.end()) {
        solved.push_back(mate->design);
        work.run(work.services.recomputeFoldGroups, workspace, mate->design);
      }
    } else if (!closure && mate->slotCount == 0) {
      work.run(work.services.erectAgain, workspace, mate);
    }
  }
}

}  // namespace

// ---- recording ----

void recordMateInSnapshot(engine::EngineContext* workspace, StateSnapshot* snapshot, Mate* mate, int32_t type,
                          int32_t kind) {
  if (!snapshot || !mate) return;
  if (type == kMateStateWasMade && kind != kRecordMateOnce && kind != kRecordIntoHeadState &&
      snapshot->mateStates)
    return;
  MateState* state = nullptr;
  if (kind > kRecordMateAsOpen) {
    state = snapshot->mateStates ? snapshot->mateStates : pushMateState(snapshot);
  } else {
    if (findMateState(snapshot, mate)) return;
    state = pushMateState(snapshot);
  }
  // A reused head state takes the type of the latest call while its earlier kept mates stay. A
  // restore treats the whole chain by that one type, so calls sharing a head state need the same
  // type.
  state->type = static_cast<int16_t>(type);
  if (type == kMateStateOpen || type == kMateStateWasMade) {
    keepStateChange(workspace, snapshot, state, mate, type, kind);
  } else {
    keepMateRecord(workspace, state, mate, type, kind);
  }
  mergeLikeStates(snapshot);
}

void recordMateInConfigurations(engine::EngineContext* workspace, SceneDesign* design, Mate* mate) {
  DesignConfigurations* entry = configurationsOf(sceneOf(workspace), design);
  if (!entry || !mate) return;
  for (NamedConfiguration& configuration : entry->configurations)
    if (configuration.snapshot && !configuration.snapshot->mateStates)
      recordMateInSnapshot(workspace, configuration.snapshot, mate, kMateStateWasMade, kRecordMateOnce);
}

bool mateMovesDesign(engine::EngineContext* workspace, const SceneDesign* design, Mate* mate,
                     const MateServices& services) {
  if (!mate || !design) return false;
  if (mate->partnerDesign == design || (mate->partner && mate->partner->design == design)) return true;
  if (mate->partner) return false;
  const auto search = services.findPartnerMate;
  const Mate* pick = search ? search(workspace, mate) : nullptr;
  return pick && pick->design == design;
}

Mate* findMateAtAnchor(const Mate* mate) {
  if (!mate || !mate->design) return nullptr;
  Mate* found = nullptr;
  for (Mate* m = mate->design->mates; m; m = m->nextInDesign)
    if (m->face == mate->face && engine::pointsCoincide(m->anchor, mate->anchor)) found = m;
  return found;
}

void collectMateMovedDesigns(engine::EngineContext* workspace, Mate* mate, std::vector<SceneDesign*>* out,
                             const MateServices& services) {
  out->clear();
  if (!mate) return;
  SceneDesign* start = partnerSide(mate);
  if (!start && services.findPartnerMate)
    if (const Mate* pick = services.findPartnerMate(workspace, mate)) start = pick->design;
  // A mate within one design moves nothing else, so the list stays empty.
  if (!start || start == mate->design) return;
  out->push_back(start);
  // The list is both result and queue: designs are added at the end while next walks forward. If
  // the mate joins A to B, B is mated to C and C to D, the result is B, C, D. The check for
  // designs already listed ends loops of mates.
  for (size_t next = 0; next < out->size() && out->size() < kMaxMatedGroup; ++next)
    for (const Mate* m = (*out)[next]->mates; m; m = m->nextInDesign) {
      // Besides the mate itself and its partner, mates with a state of 0 or less are passed over,
      // since an open mate does not carry a design along.
      if (m == mate || m == mate->partner || m->state <= 0) continue;
      SceneDesign* other = partnerSide(m);
      if (!other || other == mate->design || std::find(out->begin(), out->end(), other) != out->end())
        continue;
      out->push_back(other);
      if (out->size() >= kMaxMatedGroup) break;
    }
}

// ---- restoring ----

int32_t restoreMateStates(engine::EngineContext* workspace, StateSnapshot* snapshot, bool keepTypes,
                          bool* clearRedo, const MateServices& services) {
  // The restore only ever sets the flag to true, so a caller that passes one must clear it
  // beforehand.
  bool ignored = false;
  RestoreWork work(services, workspace, snapshot, keepTypes, clearRedo ? clearRedo : &ignored);
  if (!snapshot) return 0;
  // Gathered before any state is restored, because restoring frees, moves or replaces the kept
  // mates read here.
  for (const MateState* s = snapshot->mateStates; s; s = s->next)
    for (const Mate* m = s->savedMates; m; m = m->nextInDesign) {
      if (m->priority != 2 || !m->design) continue;
      ++work.priority2Mates;
      if (std::find(work.priority2.begin(), work.priority2.end(), m->design) == work.priority2.end())
        work.priority2.push_back(m->design);
    }
  for (MateState* state = snapshot->mateStates; state; state = state->next) {
    switch (state->type) {
      // A mate entry without kept mates only names the mate a step's
      // group recording was for; its pair is the step's connected pairs'.
      case kMateStateMade:
        if (state->savedMates) removeMadeMates(work, state);
        break;
      case kMateStateRemoved:
        if (state->savedMates) restoreRemovedMates(work, state, true);
        break;
      case kMateStateOpen:
      case kMateStateWasMade:
        restoreStateChange(work, state, state->type == kMateStateWasMade);
        break;
      default:
        break;
    }
  }
  // Runs once after all states, so priorities and solves see the mates of the whole snapshot in
  // place.
  solveCountedMates(work);
  return work.undone;
}

}  // namespace fold
