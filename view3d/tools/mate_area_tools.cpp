/*
 * Joins and deletes mates picked under the pointer, and clears the bend and hardware selection. A
 * table entry for the scene holds the states of the joining and deleting tools, made when needed
 * and erased when both are gone. glueFacesHover previews a join; glueFacesApply carries it out or
 * keeps the picked mate waiting for a second pick. deleteMateAt previews or deletes the list that
 * collectMatesToDelete builds. Joins and deletions run inside an undo scope that is cancelled on
 * failure.
 */
#include "view3d/tools/mate_area_tools.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/base/transform2d.h"
#include "fold/mates/mate_connect.h"
#include "fold/mates/mate_opening.h"
#include "fold/mesh/face_display.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/outlines/chain_matching.h"
#include "fold/scene/design_selection.h"
#include "fold/undo/mate_recording.h"
#include "fold/undo/undo_steps.h"
#include "view3d/picking/scene_pick.h"

namespace render {

namespace {

constexpr int16_t kMatePreviewMode = 7;
constexpr int32_t kHighlightUnder = 1;
constexpr int32_t kHighlightConcerned = 2;
constexpr int16_t kSimpleMateKindLimit = 3;

struct SceneTools {
  std::unique_ptr<MateToolState> mate;
  std::unique_ptr<DeleteMateState> remove;
};

// Entries are keyed by the scene's address. std::map keeps an entry in place while others come and
// go, so a SceneTools pointer holds until its own entry is erased.
std::map<const fold::Scene3D*, SceneTools>& toolTable() {
  static std::map<const fold::Scene3D*, SceneTools> table;
  return table;
}

SceneTools* toolsOf(const fold::Scene3D* scene) {
  auto it = toolTable().find(scene);
  return it == toolTable().end() ? nullptr : &it->second;
}

void dropIfEmpty(const fold::Scene3D* scene) {
  auto it = toolTable().find(scene);
  if (it != toolTable().end() && !it->second.mate && !it->second.remove) toolTable().erase(it);
}

void setHighlight(fold::Mate* mate, int32_t value) {
  if (mate != nullptr) mate->pickFlag = value;
}

void clearAllHighlights(fold::Scene3D* scene) {
  for (fold::SceneDesign* d = scene->designs; d != nullptr; d = d->nextDesign)
    for (fold::Mate* m = d->mates; m != nullptr; m = m->nextInDesign) m->pickFlag = 0;
}

bool inGroup(const MateToolState& s, const fold::Mate* mate) {
  for (int32_t i = 0; i < s.groupCount; ++i)
    if (s.groupMates[static_cast<size_t>(i)] == mate) return true;
  return false;
}

// The dry run of joining the waiting mate with another: mates of several
// parts must bring as many members as the waiting group; two simple mates
// pair a kind-3 mate with one of another kind on another design.
int32_t joinTest(engine::EngineContext* workspace, const MateToolState& s, fold::Mate* mate) {
  const fold::Mate* first = s.firstMate;
  if (first->kind > kSimpleMateKindLimit || mate->kind > kSimpleMateKindLimit) {
    std::array<fold::Mate*, fold::kMateClusterRoom> members{};
    const int32_t count = fold::collectMateCluster(workspace, mate, &members);
    return count == s.groupCount ? kGlueJoined : kGlueKindsDiffer;
  }
  // Exactly one of the two has to be kind 3: 3 with 1 goes on to the design test, while 3 with 3
  // or 1 with 2 is refused.
  if ((first->kind == 3) == (mate->kind == 3)) return kGlueKindsDiffer;
  if (first->design == mate->design) return kGlueKindsDiffer;
  return kGlueJoined;
}

MateToolState& ensureMateState(fold::Scene3D* scene) {
  SceneTools& tools = toolTable()[scene];
  if (!tools.mate) tools.mate = std::make_unique<MateToolState>();
  return *tools.mate;
}

}  // namespace

MateToolState* mateToolStateOf(const fold::Scene3D* scene) {
  SceneTools* tools = toolsOf(scene);
  return tools ? tools->mate.get() : nullptr;
}

DeleteMateState* deleteMateStateOf(const fold::Scene3D* scene) {
  SceneTools* tools = toolsOf(scene);
  return tools ? tools->remove.get() : nullptr;
}

int16_t mateToolMode(const fold::Scene3D* scene) {
  return scene ? scene->mateToolMode : 0;
}

void setMateToolMode(engine::EngineContext* workspace, int16_t mode) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (scene == nullptr) return;
  scene->mateToolMode = mode;
  clearAllHighlights(scene);
  dropIfEmpty(scene);
}

int32_t glueFacesHover(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y,
                       float tolerance, uint8_t* changed) {
  if (changed != nullptr) *changed = 0;
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (scene == nullptr || view == nullptr || mateToolMode(scene) != 1) return kGlueNothing;
  fold::Mate* picked = pickMateInView(workspace, view, x, y, tolerance);
  MateToolState* state = mateToolStateOf(scene);
  if (state == nullptr && picked == nullptr) return kGlueNothing;
  MateToolState& s = state ? *state : ensureMateState(scene);
  if (changed != nullptr) *changed = picked != s.hoverMate ? 1 : 0;
  const bool same = picked == s.hoverMate;
  s.hoverMate = picked;
  if (picked == nullptr || picked->state > 0) {
    s.hoverResult = kGlueNothing;
    scene->copyMode = 0;
    scene->matePreviewOn = 0;
    if (picked != nullptr) return kGlueAlreadyMated;
    setHighlight(s.shownMate, 0);
    setHighlight(s.partnerMate, 0);
    s.shownMate = nullptr;
    s.partnerMate = nullptr;
    return kGlueNothing;
  }
  // While the pointer stays on the same unmade mate the stored answer is returned, so the join
  // test and partner search do not run again for each pointer move.
  if (same) return s.hoverResult;

  int32_t result = kGlueNothing;
  if (s.firstMate != nullptr && !inGroup(s, picked)) result = joinTest(workspace, s, picked);
  engine::Transform2D placement{};
  int32_t status = 0;
  fold::Mate* partner =
      fold::findPartnerMate(workspace, picked, fold::kMateModePreview, false, nullptr, &placement, &status);
  if (status == fold::kMatePartnerFar) result = kGlueJoined;
  if (partner != s.partnerMate) {
    setHighlight(s.partnerMate, 0);
    setHighlight(partner, kHighlightConcerned);
    s.partnerMate = partner;
  }
  // A joinable pick or any partner found turns the preview on. 7 has its lowest bit set, so
  // matePreviewOn becomes 1 with the preview mode and 0 without it.
  scene->copyMode = result == kGlueJoined || partner != nullptr ? kMatePreviewMode : 0;
  scene->matePreviewOn = static_cast<int16_t>(scene->copyMode & 1);
  s.hoverResult = result;
  if (s.shownMate != picked) {
    setHighlight(s.shownMate, 0);
    s.shownMate = picked;
  }
  // Written last because the picked mate may be the former partner, whose mark was set to 0 just
  // above.
  setHighlight(picked, kHighlightUnder);
  return result;
}

int32_t glueFacesApply(engine::EngineContext* workspace, engine::EngineView* view, void* documents, int32_t x,
                       int32_t y, float tolerance) {
  (void)documents;
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (scene == nullptr) return kGlueFailed;
  fold::Mate* mate = pickMateInView(workspace, view, x, y, tolerance);
  MateToolState* state = mateToolStateOf(scene);
  fold::Mate* pending = state != nullptr && state->groupCount > 0 ? state->firstMate : nullptr;
  if (mate == nullptr) return kGlueNothing;
  if (mate->state > 0) return kGlueAlreadyMated;
  if (mate == pending) return kGlueKindsDiffer;

  int32_t result = kGlueNothing;
  {
    // The block ends the scope before the tool states are freed or the selection changes. When the
    // scope opened no step, the work is recorded in the one already current, if there is one.
    fold::UndoStepScope scope(workspace, fold::kUndoRecording);
    fold::StateSnapshot* step = scope.step() ? scope.step() : fold::currentUndoStep(workspace);
    if (pending != nullptr && pending->kind > kSimpleMateKindLimit) {
      // A group waiting for its target: the picked cluster must match it,
      // then the group is connected across the two stacks.
      result = joinTest(workspace, *state, mate);
      if (result == kGlueJoined) {
        // The pick lives on the stack, so the scene may point to it only during applyMate; the
        // pointer has to be cleared right after the call.
        fold::PendingMatePick pick;
        pick.firstMate = pending;
        pick.inProgress = 1;
        pick.mateCount = state->groupCount;
        std::copy(state->groupMates.begin(), state->groupMates.end(), pick.mates.begin());
        scene->pendingMatePick = &pick;
        result = fold::applyMate(workspace, pending, fold::kMateModeClick, step, nullptr);
        scene->pendingMatePick = nullptr;
      }
    } else {
      result = fold::applyMate(workspace, mate, fold::kMateModeClick, step, nullptr);
      if (result == fold::kMateNotConnected) result = kGlueNoTarget;
    }
    if (result == kGlueJoined) {
      (void)scope.end();
    } else {
      scope.cancel();
    }
  }
  if (result == kGlueJoined) {
    fold::freeSceneShadow(workspace);
    freeMateToolState(workspace);
    freeDeleteMateState(workspace);
    return kGlueJoined;
  }
  // Refused pairings become 7 so that they pass the next test: results of 7 and up, and
  // kGlueNoTarget, go on to the waiting state, while the others return without touching it.
  if (result == kGlueKindsDiffer) result = 7;
  if (result < 7 && result != kGlueNoTarget) return result;

  MateToolState& s = ensureMateState(scene);
  s.chosen = 1;
  // A group already waiting is kept, so a failed second pick does not replace it and another
  // target can be tried.
  if (s.groupCount > 0) return result;
  s.firstMate = mate;
  s.firstResult = result;
  if (mate->kind <= kSimpleMateKindLimit) {
    s.groupCount = 1;
    s.groupMates[0] = mate;
  } else {
    std::array<fold::Mate*, fold::kMateClusterRoom> members{};
    // Clamping keeps the copy inside groupMates. A count of 0 leaves nothing waiting, since a
    // later press takes firstMate as pending only with a count above 0.
    s.groupCount = std::clamp(fold::collectMateCluster(workspace, mate, &members), 0, kMateToolGroupRoom);
    std::copy(members.begin(), members.begin() + s.groupCount, s.groupMates.begin());
    std::sort(s.groupMates.begin(), s.groupMates.begin() + s.groupCount,
              [](const fold::Mate* a, const fold::Mate* b) { return a->stackPosition < b->stackPosition; });
  }
  // The designs of the waiting mates are shown selected.
  fold::setDesignSelection(workspace, nullptr);
  for (int32_t i = 0; i < s.groupCount; ++i) {
    fold::SceneDesign* d = s.groupMates[static_cast<size_t>(i)]->design;
    // Several mates of the group can lie on one design; a second toggle would deselect it again,
    // so a selected design is skipped.
    if (d != nullptr && d->state[fold::kStateSelection] == 0)
      (void)fold::toggleFoldSelection(workspace, view, d, nullptr, false, false);
  }
  fold::syncSelectionMarks(workspace);
  return result;
}

// The marks are cleared while the state still names the mates, and dropIfEmpty comes last because
// it may erase the entry tools points to. Without a joining state the design selection is left
// alone.
void freeMateToolState(engine::EngineContext* workspace) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (scene == nullptr) return;
  SceneTools* tools = toolsOf(scene);
  if (tools == nullptr || !tools->mate) return;
  setHighlight(tools->mate->shownMate, 0);
  setHighlight(tools->mate->partnerMate, 0);
  tools->mate.reset();
  scene->copyMode = 0;
  scene->matePreviewOn = 0;
  fold::setDesignSelection(workspace, nullptr);
  dropIfEmpty(scene);
}

// Gathers the picked mate, its matches on other designs of the same master and then, link by link,
// the made partners of made mates with their matches. If A links to B and B to C, all of them
// made, picking A lists all three. Returns 0 with just the mate when it has no design or there is
// no scene, else 1.
int32_t collectMatesToDelete(engine::EngineContext* workspace, fold::Mate* mate,
                             std::vector<fold::Mate*>* list) {
  list->clear();
  list->push_back(mate);
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (mate->design == nullptr || scene == nullptr) return 0;
  auto addWithCopies = [&](fold::Mate* m) {
    if (std::find(list->begin(), list->end(), m) != list->end()) return;
    list->push_back(m);
    for (fold::SceneDesign* d = scene->designs; d != nullptr; d = d->nextDesign) {
      if (d == m->design || m->design == nullptr || d->masterDesign != m->design->masterDesign) continue;
      fold::Mate* match = fold::findMatchingMate(d, m);
      if (match != nullptr && std::find(list->begin(), list->end(), match) == list->end())
        list->push_back(match);
    }
  };
  const fold::SceneDesign* master = mate->design->masterDesign;
  for (fold::SceneDesign* d = scene->designs; d != nullptr; d = d->nextDesign) {
    if (d == mate->design || master == nullptr || d->masterDesign != master) continue;
    fold::Mate* match = fold::findMatchingMate(d, mate);
    if (match != nullptr && std::find(list->begin(), list->end(), match) == list->end())
      list->push_back(match);
  }
  // The list grows while it is walked: each made mate brings its made slot
  // partners.
  for (size_t i = 0; i < list->size(); ++i) {
    // Read by index, since addWithCopies may make the vector reallocate. The walk ends because a
    // mate enters the list only once, even when partners point back at each other.
    fold::Mate* m = (*list)[i];
    if (m->state <= 0) continue;
    for (fold::Mate* linked : m->partnerSlots)
      if (linked != nullptr && linked != m && linked->state > 0) addWithCopies(linked);
  }
  return 1;
}

int32_t deleteMateAt(engine::EngineContext* workspace, engine::EngineView* view, void* documents, int32_t x,
                     int32_t y, float tolerance, bool apply, uint8_t* changed) {
  (void)documents;
  if (changed != nullptr) *changed = 0;
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (scene == nullptr || view == nullptr) return kDeleteNothing;
  SceneTools& tools = toolTable()[scene];
  if (!tools.remove) tools.remove = std::make_unique<DeleteMateState>();
  DeleteMateState& s = *tools.remove;
  fold::Mate* mate = pickMateInView(workspace, view, x, y, tolerance);
  if (mate != s.currentMate) {
    if (changed != nullptr) *changed = 1;
    // The state keeps the number of affected mates but not which they were, so moving to another
    // mate clears the marks of the whole scene.
    clearAllHighlights(scene);
    s.currentMate = mate;
  }
  if (mate == nullptr) {
    s.affectedCount = 0;
    return kDeleteNothing;
  }
  std::vector<fold::Mate*> affected;
  int32_t f = collectMatesToDelete(workspace, mate, &affected);
  s.affectedCount = static_cast<int32_t>(affected.size());
  if (!apply) {
    for (fold::Mate* m : affected) {
      // The answer changes to kDeleteConnected once the list holds a mate with nonzero state
      // outside the picked mate's own slots. With A linked to B alone it stays; if B is linked on
      // to C, C changes it.
      if (f == kDeleteOne && m != mate && m->state != 0 &&
          std::find(mate->partnerSlots.begin(), mate->partnerSlots.end(), m) == mate->partnerSlots.end())
        f = kDeleteConnected;
      setHighlight(m, kHighlightConcerned);
    }
    setHighlight(mate, kHighlightUnder);
    return f;
  }
  fold::UndoStepScope scope(workspace, fold::kUndoRecording);
  fold::StateSnapshot* step = scope.step() ? scope.step() : fold::currentUndoStep(workspace);
  // All ungluing is done before the first removal, because a refusal has to cancel the step while
  // the listed mates are still in their designs' lists.
  for (fold::Mate* m : affected) {
    if (m->state > 0 && fold::unglueMate(workspace, m, step) == fold::kUnglueNeedsClosureCode) {
      // A closure mate its closure code does not let go: nothing is deleted.
      scope.cancel();
      clearAllHighlights(scene);
      return kDeleteNothing;
    }
  }
  for (fold::Mate* m : affected) {
    setHighlight(m, 0);
    // Cuts the link back to m, which may be freed below; a partner later in the list would
    // otherwise read freed memory through its own partner pointer.
    if (m->partner != nullptr && m->partner->partner == m) m->partner->partner = nullptr;
    // Taken out of its design's and face's lists into the step, which puts
    // it back on Undo.
    if (step != nullptr) {
      fold::recordMateInSnapshot(workspace, step, m, fold::kMateStateRemoved, fold::kRecordMateOnce);
    } else {
      (void)fold::removeMateFromDesign(m->design, m);
      (void)fold::removeMateFromFace(m->face, m);
      fold::freeMate(&m);
    }
  }
  s.currentMate = nullptr;
  s.affectedCount = 0;
  fold::freeSceneShadow(workspace);
  (void)scope.end();
  return f;
}

void freeDeleteMateState(engine::EngineContext* workspace) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  SceneTools* tools = toolsOf(scene);
  if (tools == nullptr) return;
  tools->remove.reset();
  dropIfEmpty(scene);
}

int32_t releaseBendPanelSelection(engine::EngineContext* workspace) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || (!scene->bendSelection && scene->hardwareSelection.empty())) return 0;
  const fold::DisplayReleaseServices& display = fold::displayServicesOf(scene);
  // The list is detached from the scene first, so that the display made below no longer finds a
  // selection there, and it is freed only after the loop that reads its faces.
  fold::BendSelectionEntry* list = scene->bendSelection;
  scene->bendSelection = nullptr;
  scene->hardwareSelection.clear();
  // Hardware shown lifted keeps its list, made again without the selection.
  if (scene->raisedHardware != 0) fold::refreshBendDisplay(workspace, false, true);
  // A chosen face with display data (its node, or nodes built for it) gets
  // its node made again, without the selection's colouring.
  fold::FaceNodeOptions options;
  options.showThickness = scene->thickMode != 0;
  options.display = &display;
  for (fold::BendSelectionEntry* e = list; e; e = e->next) {
    if (!e->face || !e->design || (!e->face->displayNode && !e->face->displayNodes)) continue;
    (void)fold::releaseFaceDisplayNode(workspace, e->design, e->face);
    (void)fold::getFaceDisplayNode(scene->designs, e->design, e->face, options);
  }
  fold::freeBendSelection(display, &list);
  scene->redrawRequested = 1;
  return 1;
}

}  // namespace render
