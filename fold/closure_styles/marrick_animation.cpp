// The folds of active Marrick bottoms kept out of an animation's playback:
// their states are taken from the frames when playback starts and put back
// when it ends, so that the coupling rule, not the frames, moves them.
#include <cstdint>

#include "engine/context/scene3d.h"
#include "fold/closure_styles/marrick_closure.h"
#include "fold/model/animation.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"

namespace fold {

namespace {

bool isActiveClosureFold(const SceneDesign* design, const Fold* fold) {
  const MarrickClosure* r = marrickClosureOf(design);
  // The null test on fold must come before the loop, or a null fold would equal a panel that has
  // none.
  if (!r || !r->active || !fold) return false;
  for (int32_t panel = 0; panel < 4; ++panel)
    if (marrickPanelFold(design, panel) == fold) return true;
  return false;
}

bool namesClosureFold(const FoldState* state) {
  // A state without a design of its own falls back on its fold's design; with neither, the design
  // passed on is null.
  const SceneDesign* design = state->design ? state->design : (state->fold ? state->fold->design : nullptr);
  return isActiveClosureFold(design, state->fold);
}

// The new state is not linked to anything: next is not copied, and the caller places it in a list.
FoldState* copyState(const FoldState* from) {
  FoldState* s = newFoldState();
  s->fold = from->fold;
  s->design = from->design;
  s->angle = from->angle;
  s->layerOffset = from->layerOffset;
  s->layerDepth = from->layerDepth;
  return s;
}

// A snapshot holding copies of the frame's states of closure folds, in
// their order.
StateSnapshot* closureCopy(const StateSnapshot* frame) {
  // A frame without closure folds still yields a snapshot, just an empty one. The restore finds
  // copies by position, so leaving one out would shift all those after it.
  StateSnapshot* copy = newSnapshot();
  // tail points at the link to fill next, which keeps the frame's order and needs no special case
  // for the first state.
  FoldState** tail = &copy->foldStates;
  for (const FoldState* s = frame->foldStates; s; s = s->next)
    if (namesClosureFold(s)) {
      *tail = copyState(s);
      tail = &(*tail)->next;
    }
  return copy;
}

void putValues(const StateSnapshot* copy, StateSnapshot* frame) {
  for (const FoldState* s = copy->foldStates; s; s = s->next) {
    FoldState* last = nullptr;
    // The search does not stop at the first match: when a frame lists a fold more than once, the
    // last state receives the values. A fold the frame no longer lists is skipped, and no state is
    // added for it.
    for (FoldState* t = frame->foldStates; t; t = t->next)
      if (t->fold == s->fold) last = t;
    if (!last) continue;
    last->angle = s->angle;
    last->layerOffset = s->layerOffset;
    last->layerDepth = s->layerDepth;
  }
}

Animation* currentFrames(engine::EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  engine::SceneAnimation* animation = scene ? engine::currentSceneAnimation(scene) : nullptr;
  return animation ? animation->frames.get() : nullptr;
}

}  // namespace

StateSnapshot* extractMarrickStates(SceneDesign* designs, const StateSnapshot* first,
                                    const StateSnapshot* second) {
  // A first pass only looks for a closure fold in either list. If there is none, null is returned
  // before anything is allocated.
  bool named = false;
  for (const StateSnapshot* list : {first, second})
    for (const StateSnapshot* f = list; f && !named; f = f->next)
      for (const FoldState* s = f->foldStates; s && !named; s = s->next) named = namesClosureFold(s);
  if (!named) return nullptr;

  // This snapshot holds the folds' live values and takes in all active closure folds of the
  // designs, including those that no frame mentions.
  StateSnapshot* current = newSnapshot();
  FoldState** tail = &current->foldStates;
  for (SceneDesign* d = designs; d; d = d->nextDesign)
    for (Fold* fold = d->folds; fold; fold = fold->nextFold)
      if (isActiveClosureFold(d, fold)) {
        FoldState* s = newFoldState();
        s->fold = fold;
        s->design = d;
        s->angle = fold->angle;
        s->layerOffset = fold->layerOffset;
        s->layerDepth = fold->layerDepth;
        *tail = s;
        tail = &s->next;
      }
  // Copies of the first list are put in front one by one and so end up reversed, while those of
  // the second are appended. Frames F1, F2 and G1 give the chain F2, F1, current, G1. The caller
  // owns the chain.
  StateSnapshot* head = current;
  for (const StateSnapshot* f = first; f; f = f->next) {
    StateSnapshot* copy = closureCopy(f);
    copy->next = head;
    head = copy;
  }
  StateSnapshot* last = current;
  for (const StateSnapshot* f = second; f; f = f->next) {
    last->next = closureCopy(f);
    last = last->next;
  }
  return head;
}

void restoreMarrickStates(StateSnapshot** saved, StateSnapshot* first, StateSnapshot* second) {
  if (!saved || !*saved) return;
  // The length of the first list is what locates the live snapshot in the chain, so both lists
  // must hold the same frames in the same order as at extraction.
  int32_t i = 0;
  for (const StateSnapshot* f = first; f; f = f->next) ++i;
  // The chain by position: copies of the first list (last one first), the
  // state at the start, copies of the second list.
  StateSnapshot* current = *saved;
  for (int32_t n = 0; n < i && current; ++n) current = current->next;
  if (current)
    for (const FoldState* s = current->foldStates; s; s = s->next)
      if (s->fold) {
        s->fold->angle = s->angle;
        s->fold->layerOffset = s->layerOffset;
        s->fold->layerDepth = s->layerDepth;
      }
  // Undoes the reversal: with two frames in the first list, F1 finds its copy at position 1 and F2
  // at position 0.
  int32_t position = i - 1;
  for (StateSnapshot* f = first; f && position >= 0; f = f->next, --position) {
    const StateSnapshot* copy = *saved;
    for (int32_t n = 0; n < position && copy; ++n) copy = copy->next;
    if (copy) putValues(copy, f);
  }
  // The second list was copied in order, so frames and copies advance together, and the shorter of
  // the two ends the loop.
  const StateSnapshot* copy = current ? current->next : nullptr;
  for (StateSnapshot* f = second; f && copy; f = f->next, copy = copy->next) putValues(copy, f);
  // The chain is spent once its values are written back, so a saved chain serves for one restore
  // only.
  freeSnapshotList(saved);
}

StateSnapshot* extractMarrickAnimation(engine::EngineContext* workspace) {
  const Animation* frames = currentFrames(workspace);
  Scene3D* scene = sceneOf(workspace);
  if (!frames || !scene) return nullptr;
  // The played frames go in as the first list and those still to play as the second;
  // restoreMarrickAnimation must pass them the same way round.
  return extractMarrickStates(scene->designs, frames->played, frames->toPlay);
}

void restoreMarrickAnimation(engine::EngineContext* workspace, StateSnapshot** saved) {
  Animation* frames = currentFrames(workspace);
  // With the animation gone there are no frames to write into. The chain is still freed, but the
  // folds do not get their saved values back.
  if (!frames) {
    if (saved) freeSnapshotList(saved);
    return;
  }
  restoreMarrickStates(saved, frames->played, frames->toPlay);
}

}  // namespace fold
