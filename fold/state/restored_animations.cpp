// Animation frames of a design file's 3D part restored into the scene.
#include "fold/state/restored_animations.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/context/scene3d.h"
#include "engine/context/scene_records.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/extents/scene_extents.h"
#include "fold/history/design_configurations.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"

namespace fold {

namespace {

// Stepping along the links themselves lets an empty list need no special case, and the states keep
// the order of their records.
template <class State>
void appendTo(State** head, State* state) {
  while (*head) head = &(*head)->next;
  *head = state;
}

// Numbers count from 1. Getting the first design back for a number above 1 is taken as no such
// design, so a state with a number past the list is not put on design 1.
SceneDesign* designAt(SceneDesign* first, int32_t number) {
  SceneDesign* design = number >= 1 ? getNthDesign(first, number) : nullptr;
  return design && !(number > 1 && design == first) ? design : nullptr;
}

StateSnapshot* snapshotFromRecord(SceneDesign* first, const engine::StateSnapshotRecord& record,
                                  const std::vector<Mate*>& mates) {
  StateSnapshot* snapshot = newSnapshot();
  // Frame times are whole numbers here, with halves rounded away from zero: 2.5 becomes 3. The
  // durations made by frameDurations keep the unrounded value.
  snapshot->frameTime = static_cast<int32_t>(std::lround(record.value));
  for (const engine::FoldStateRecord& f : record.foldStates) {
    SceneDesign* design = designAt(first, f.design);
    // The record counts folds from 0 and the lookup from 1, so index 0 asks for fold 1. Face
    // numbers below already count from 1.
    Fold* fold = design && f.foldIndex >= 0 ? getNthOrderedFold(design->foldOrder, f.foldIndex + 1) : nullptr;
    if (!fold) continue;
    FoldState* state = newFoldState();
    state->fold = fold;
    state->design = design;
    state->angle = f.angle;
    state->layerOffset = f.extra[0];
    state->layerDepth = f.extra[1];
    // The record's index is a place in the folding order; the state's index is asked for anew from
    // the design and is not copied from it.
    state->foldIndex = static_cast<int16_t>(getFoldIndex(design, fold));
    appendTo(&snapshot->foldStates, state);
  }
  for (const engine::FaceStateRecord& f : record.faceStates) {
    SceneDesign* design = designAt(first, f.design);
    Face* face = design && f.face >= 1 ? getNthFace(design->faces, f.face) : nullptr;
    if (!face) continue;
    FaceState* state = newFaceState();
    state->face = face;
    state->design = design;
    state->faceNumber = f.face;
    // The angle goes in the third place, between the second and third extra values.
    state->curveParams = CurveParams{f.extra[0], f.extra[1], f.angle, f.extra[2], f.extra[3]};
    appendTo(&snapshot->faceStates, state);
  }
  for (const engine::PlacementRecord& p : record.placements) {
    SceneDesign* design = designAt(first, p.design);
    if (!design) continue;
    DesignPlacement* placement = newDesignPlacement();
    placement->design = design;
    // A design without a base face gets number 0.
    placement->baseFaceNumber =
        static_cast<int16_t>(design->baseFace ? getFaceIndex(design, design->baseFace) : 0);
    placement->hidden = p.byte;
    placement->frame = p.frame;
    appendTo(&snapshot->placements, placement);
  }
  for (const engine::MateStateRecord& m : record.mateStates)
    if (MateState* state = mateStateFromRecord(m, &mates)) appendTo(&snapshot->mateStates, state);
  return snapshot;
}

// Each record yields one snapshot even when all its entries were passed over, so the frames stay
// in step with the durations counted from the same records. The tail pointer keeps file order
// without walking the list for every frame.
StateSnapshot* framesFromRecords(SceneDesign* first, const std::vector<engine::StateSnapshotRecord>& records,
                                 const std::vector<Mate*>& mates) {
  StateSnapshot* list = nullptr;
  StateSnapshot** tail = &list;
  for (const engine::StateSnapshotRecord& record : records) {
    *tail = snapshotFromRecord(first, record, mates);
    tail = &(*tail)->next;
  }
  return list;
}

// The durations of the frames from frame 1, each the time the playing
// takes to reach it: the value of the snapshot that makes it. Frame 1, the
// state the frames start from, has none (0). The played list holds the
// frames reached so far, the last first; the other list those still to come.
std::vector<float> frameDurations(const engine::AnimationRecord& record) {
  // The played list is read backwards because its last frame comes first: played values 30, 20 and
  // a coming value 40 give 0, 20, 30, 40.
  std::vector<float> durations{0.0f};
  for (auto s = record.second.rbegin(); s != record.second.rend(); ++s) durations.push_back(s->value);
  for (const engine::StateSnapshotRecord& s : record.first) durations.push_back(s.value);
  return durations;
}

}  // namespace

void restoreAnimationFrames(engine::EngineContext* workspace, SceneDesign* first,
                            const std::vector<engine::AnimationRecord>& records,
                            const std::vector<Mate*>& mates) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !first || records.empty()) return;
  // Entries are made only for a scene that has none; otherwise the records are matched against the
  // entries already there.
  if (scene->animations.empty()) {
    for (const engine::AnimationRecord& record : records) {
      engine::SceneAnimation animation;
      animation.name = record.name;
      animation.value = record.value;
      animation.frameCount = record.frameCount;
      animation.length = record.value;
      animation.frameNames = record.frameTexts;
      scene->animations.push_back(std::move(animation));
    }
    // Called after the loop, when all the entries are in place.
    engine::selectCurrentAnimation(scene);
  }
  for (size_t i = 0; i < records.size() && i < scene->animations.size(); ++i) {
    engine::SceneAnimation& entry = scene->animations[i];
    // Record and entry are paired by position and must also agree in name, so an animation that
    // has moved in the list is passed over, not given another's frames.
    if (entry.name != records[i].name) continue;
    Animation* frames = animationFrames(&entry);
    if (!frames || frames->toPlay || frames->played) continue;
    frames->frameCount = records[i].frameCount;
    frames->frameTime = records[i].value;
    frames->toPlay = framesFromRecords(first, records[i].first, mates);
    frames->played = framesFromRecords(first, records[i].second, mates);
    // Durations the entry already has are kept.
    if (entry.steps.empty()) entry.steps = frameDurations(records[i]);
  }
}

int32_t countPieceDesignSteps(engine::EngineContext* workspace, engine::EngineContext* source) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !source) return 0;
  engine::VariableWorkspace* store = &source->variables.store;
  int32_t result = 0;
  for (const char* series : {"ANIM.U", "ANIM.R"}) {
    for (int n = 1;; ++n) {
      const std::string step = series + std::to_string(n) + ".";
      platform::StatusWord status;
      float time = 0.0f;
      // A gap ends the series: with steps 1, 2 and 4 stored, step 4 is not reached, and the next
      // series starts at 1.
      if (engine::getNumberVariable(store, status, step + "TIME", time) != 1) break;
      std::string text;
      platform::StatusWord textStatus;
      // A step with a time but no text is only skipped, and the steps after it are still read.
      if (engine::getStringVariableStd(store, textStatus, step + "T1$", text) != 1) continue;
      // Raised before the number is read, so a text that does not start with a number still counts
      // as 1.
      result = std::max(result, int32_t{1});
      int number = 0;
      if (std::sscanf(text.c_str(), "%d", &number) != 1 || number < 1) continue;
      int index = 1;
      const SceneDesign* design = scene->designs;
      // Number 3 moves two designs along; a number past the end of the list leaves a null design,
      // and the search goes on with the next step.
      for (; design && index < number; design = design->nextDesign) ++index;
      // 2 is the highest answer, so no later step could change it.
      if (design && design->pieceIndex > 0) return 2;
    }
  }
  return result;
}

}  // namespace fold
