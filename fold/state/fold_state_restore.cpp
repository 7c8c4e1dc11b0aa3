// The saved base faces and flags of the designs of the latest load.
#include "fold/state/fold_state_restore.h"

#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/kernel/loops.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/designs/base_face.h"
#include "fold/designs/design_fold_vars.h"
#include "fold/faces/base_face_choice.h"
#include "fold/faces/marked_base_face.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/face_tests.h"
#include "fold/scene/design_identity.h"
#include "fold/scene/saved_fold_state.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::EngineContext;

// Succeeds only when the getter returns 1. Each call has a status word of its own, so a missing
// name cannot affect the next read.
bool readNumber(EngineContext* workspace, const std::string& name, float* value) {
  platform::StatusWord status;
  return engine::getNumberVariable(&workspace->variables.store, status, name, *value) == 1;
}

bool readText(EngineContext* workspace, const std::string& name, std::string* text) {
  platform::StatusWord status;
  return engine::getStringVariableStd(&workspace->variables.store, status, name, *text) == 1;
}

// Either mark is enough: a copy group above 0, or a master that is another design. A design that
// names itself as master is no copy on that account.
bool isCopy(const SceneDesign* design) {
  return design->state[kStateCopyGroup] > 0 || (design->masterDesign && design->masterDesign != design);
}

// Gives 3 for four or five listed folds, 2 for two, 1 for one. It is 1 for an empty list too, so a
// face that scores 0 can never be chosen.
int32_t voteThreshold(int32_t n) {
  return n >= 3 ? n / 2 + 1 : n >= 1 ? n : 1;
}

// The face most of the base folds touch (see the header); null when none
// reaches the threshold.
Face* voteBaseFace(EngineContext* source, SceneDesign* design, const std::string& prefix,
                   Fold* const* baseFolds, int32_t n) {
  // The side value is read only for a design with one fold, where both faces touch the same fold
  // and the hit count alone cannot tell them apart.
  float sideValue = 0.0f;
  const bool hasSide = design->foldCount == 1 && readNumber(source, prefix + "BASEFR", &sideValue);
  const int32_t threshold = voteThreshold(n);
  int32_t best = 0, bestOthers = 100;
  Face* candidate = nullptr;
  // Each face is scored by the listed folds it touches. The folds of the whole design are then
  // counted as well, so that the ones outside the list can settle a tie.
  for (Face* face = design->faces; face; face = face->nextFace) {
    int32_t hits = 0, firstHits = 0, touching = 0;
    for (int32_t i = 0; i < n; ++i) {
      if (baseFolds[i]->face1 == face || baseFolds[i]->face2 == face) ++hits;
      if (baseFolds[i]->face1 == face) ++firstHits;
    }
    for (const Fold* fold = design->folds; fold; fold = fold->nextFold)
      if (fold->face1 == face || fold->face2 == face) ++touching;
    const int32_t others = touching - hits;
    int32_t score = hits;
    // The extra point goes to the face that is face1 of no listed fold when the side value is
    // above 0, else to a face that is face1 of one. With one listed fold and a side value of 1,
    // both faces have one hit, face1 stays at 1 and face2 wins with 2.
    if (hasSide && (sideValue > 0.0f) == (firstHits == 0)) ++score;
    // The threshold is tested on the score with the side point included. An equal score replaces
    // the candidate only with strictly fewer other folds, which keeps the earlier face on a full
    // tie.
    if (score < best || score < threshold) continue;
    if (score == best && others >= bestOthers) continue;
    best = score;
    bestOthers = others;
    candidate = face;
  }
  return candidate;
}

}  // namespace

// Walks the scene once for the masters and searches the designs after each of them for its copies,
// so a copy that stands before its master in the list is not touched.
void settleCopyVisibility(EngineContext* workspace) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene) return;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (isCopy(design)) continue;
    std::vector<SceneDesign*> copies;
    for (SceneDesign* later = design->nextDesign; later; later = later->nextDesign)
      if (later->masterDesign == design && later->state[kStateCopyGroup] > 0) copies.push_back(later);
    if (copies.empty()) continue;
    bool copyShows = false;
    for (const SceneDesign* copy : copies) copyShows = copyShows || copy->state[kStateHidden] == 0;
    // A hidden master with a visible copy is a valid saved state and is kept. In the other cases
    // the master is shown and its copies hidden: a visible master with one visible and one hidden
    // copy ends with both copies hidden.
    if (design->state[kStateHidden] != 0 && copyShows) continue;
    design->state[kStateHidden] = 0;
    for (SceneDesign* copy : copies) copy->state[kStateHidden] = 1;
  }
}

// Writes the variables straight into the given workspace's store. A null workspace or design
// leaves everything as it was.
void resetDesignFoldVariables(int16_t designNumber, EngineContext* workspace, const SceneDesign* design) {
  platform::StatusWord status;
  if (!workspace || !design) return;
  engine::VariableWorkspace* store = &workspace->variables.store;
  const std::string prefix = foldSetPrefix(designNumber);
  // Defines the enclosing groups from the outside in: a prefix of the form "A.B." defines "A."
  // first and then "A.B.", so the names below have their groups before they are set.
  for (size_t dot = prefix.find('.'); dot != std::string::npos; dot = prefix.find('.', dot + 1))
    (void)engine::defineVariable(store, status, prefix.substr(0, dot + 1));
  const auto put = [&](const std::string& name, float value) {
    (void)engine::defineVariable(store, status, name);
    (void)engine::setNumberVariable(store, status, name, value);
  };
  put(prefix + "NFOLDS", 0.0f);
  int count = 0;
  // Only text items are counted, so the LI numbers run without gaps even when items of other kinds
  // stand between them.
  for (const engine::Item* i = design->longItems; i; i = i->next) {
    if (i->kind != engine::ItemKind::Text) continue;
    const std::string name = prefix + "LI" + std::to_string(++count) + "$";
    (void)engine::defineVariable(store, status, name);
    (void)engine::setStringVariable(store, status, name,
                                    engine::stringToStd(static_cast<const engine::TextItem*>(i)->text));
  }
  put(prefix + "NLONG", static_cast<float>(count));
}

// Runs in three passes over the pending designs: flags, base face and frame for each one, then the
// choice among the base faces, then the visibility. The visibility has to come last because it
// compares the hidden flags of several designs, which the first pass has to have set.
int32_t restoreDesignFoldState(EngineContext* workspace, int32_t mode, Face** baseFace) {
  *baseFace = nullptr;
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !scene->designs) return kNothingRestored;
  // Only the last design of the scene is tested for a solid model. If it has one, the function
  // returns before any design is changed.
  SceneDesign* last = scene->designs;
  while (last->nextDesign) last = last->nextDesign;
  if (getDesignModel(last)) return kSolidDesignLast;
  // Nothing to restore before face finding has given the load its faces.
  if (scene->foldStatePending == 0) return kNothingRestored;
  SceneDesign* pending = pendingDesigns();
  if (!pending) return kNothingRestored;
  EngineContext* source = pending->sourceWorkspace ? pending->sourceWorkspace : scene->foldVariableWorkspace;
  if (!source) return kNothingRestored;

  // One pending design with a saved number is enough to clear this. From then on the designs
  // without a saved number take part only as copies.
  bool eligibleAll = true;
  for (const SceneDesign* d = pending; d; d = d->nextDesign)
    if (d->savedDesignNumber > 0) eligibleAll = false;

  // Counts the designs that have a base fold list or a fold count. It decides the result at the
  // end, not whether flags and faces are set on the way.
  int32_t savedCount = 0;
  int frameCount = 0;
  for (SceneDesign* design = pending; design; design = design->nextDesign) {
    const std::string prefix = foldSetPrefix(design->designNumber);
    const bool eligible = design->savedDesignNumber > 0 || isCopy(design) || eligibleAll;
    Fold* baseFolds[kMaxFoldNumberList] = {};
    int32_t n = 0;
    if (eligible) {
      std::string baseText;
      float value = 0.0f;
      const bool hasBase = readText(source, prefix + "BASEF$", &baseText);
      if (hasBase || readNumber(source, prefix + "NFOLDS", &value)) ++savedCount;
      // The edge-crush flag is only ever switched on here, while the hidden flag below is written
      // both ways.
      if (readNumber(source, prefix + "ECRUSH", &value) && value > 0.0f) design->state[kStateEdgeCrush] = 1;
      // The variable may still hold the fold count or the edge-crush value, so it is cleared
      // first. A missing INVIS then reads as 0 and the design shows.
      value = 0.0f;
      (void)readNumber(source, prefix + "INVIS", &value);
      design->state[kStateHidden] = value > 0.0f ? 1 : 0;
      if (hasBase) n = foldsBySavedEntries(source, design, design->designNumber, baseText, baseFolds);
    }
    // Without saved base folds the first design may mark its base face in
    // its drawing; the mark stands in for the vote and its overrides.
    Face* candidate = n == 0 && design->designNumber == 1 ? findMarkedBaseFace(source, design) : nullptr;
    if (candidate) {
      *baseFace = candidate;
    } else {
      // The vote can set the caller's face, but the lines below may still give the design itself
      // another one. The two results are therefore kept apart.
      candidate = voteBaseFace(source, design, prefix, baseFolds, n);
      // In the modes other than 0 and 3 only design 1 may set the caller's face. In modes 0 and 3
      // a later design with a voted face replaces the one set before.
      if (candidate && (design->designNumber == 1 || mode == 0 || mode == 3)) *baseFace = candidate;
      std::string first;
      if (isCopy(design) && design->baseFace && readText(source, prefix + "I1$", &first) && !first.empty() &&
          first[0] == 'T')
        candidate = design->baseFace;
      else if (design->foldCount == 1) {
        // The swap test is true only when a second face exists, so taking nextFace here cannot
        // give null. For a one-fold design this choice replaces the vote.
        bool offOutline = false;
        candidate =
            baseFaceNeedsSwap(source, design, prefix, &offOutline) ? design->faces->nextFace : design->faces;
      }
      if (!candidate && design->faces && !design->faces->nextFace) candidate = design->faces;
    }
    if (candidate) {
      // A saved base frame places the base face; a NEW-marked one is kept
      // on the design after the load.
      engine::Frame3D frame;
      // A design that takes no part reads no frame, so the frame on its face and its frame state
      // stay unchanged.
      const int state = eligible ? readBaseFrame(source, prefix, &frame) : kNoBaseFrame;
      // A design that lost its folds keeps its saved state only as the items
      // it was made of.
      if (eligible && design->foldCount == 0 && state == kBaseFrameRead && design->longItems)
        resetDesignFoldVariables(design->designNumber, source, design);
      design->baseFace = candidate;
      if (state != kNoBaseFrame) {
        candidate->frame = frame;
        design->baseFrameState = static_cast<int16_t>(state);
        ++frameCount;
      }
    }
    // The saved closure description comes with every pending design.
    std::string closure;
    if (readText(source, prefix + "CLOS$", &closure)) design->closureText = closure;
  }

  // Only a load into an empty scene keeps the source of design 1's state.
  if (pending != scene->designs) scene->foldVariableWorkspace = nullptr;
  (void)chooseBaseFaces(frameCount, pending);
  // States of 2 and above survive the load and the lower ones are cleared. This is done after the
  // base faces are chosen, as the last step on the frame states.
  for (SceneDesign* d = pending; d; d = d->nextDesign)
    if (d->baseFrameState < 2) d->baseFrameState = 0;
  // Every pending design hidden: they all show.
  bool allHidden = true;
  for (const SceneDesign* d = pending; d; d = d->nextDesign)
    if (d->state[kStateHidden] == 0) allHidden = false;
  if (allHidden)
    for (SceneDesign* d = pending; d; d = d->nextDesign) d->state[kStateHidden] = 0;
  else
    settleCopyVisibility(workspace);

  if (savedCount == 0) return kNothingRestored;
  // Fallback for the caller when neither a mark nor a vote gave a face. It looks at the first
  // pending design only and leaves that design's own base face alone.
  if (!*baseFace && pending->faceCount <= 2) *baseFace = pending->faces;
  int32_t designs = 0, withBase = 0;
  for (const SceneDesign* d = pending; d; d = d->nextDesign) {
    ++designs;
    if (d->baseFace) ++withBase;
  }
  // Base faces on all designs or on none count as restored. With three designs, one or two base
  // faces give the partial result.
  return withBase > 0 && withBase < designs ? kSomeBaseFacesMissing : kFoldStateRestored;
}

// The output flag is cleared before the arguments are checked, so it is valid after an early
// return too.
bool baseFaceNeedsSwap(engine::EngineContext* workspace, const SceneDesign* design, const std::string& prefix,
                       bool* offOutline) {
  platform::StatusWord status;
  bool off = false;
  if (offOutline) *offOutline = false;
  if (!workspace || !design) return false;
  float number = 0.0f;
  if (engine::getNumberVariable(&workspace->variables.store, status, prefix + "BASEFN", number) != 1)
    return false;
  // Without this name, or without its section or an outline to compare with, the item counts as
  // lying on the outline and the base face number alone decides.
  std::string key;
  if (engine::getStringVariableStd(&workspace->variables.store, status, prefix + "LI1$", key) == 1 &&
      !key.empty()) {
    const engine::Item* first = getNamedSectionElements(workspace, key);
    if (first && design->faces && design->faces->outline) {
      engine::Point2D middle;
      engine::itemMidpoint(*first, middle);
      float side = 0.0f;
      if (engine::getNumberVariable(&workspace->variables.store, status, "SIDE", side) == 1 && side < 0.0f)
        middle.x = -middle.x;
      off = engine::nearestPointOnList(design->faces->outline, middle, nullptr, nullptr, nullptr) > 0.1f;
    }
  }
  if (offOutline) *offOutline = off;
  // The two conditions cancel out: number 2 with the item on the outline swaps, number 2 with the
  // item off it does not, and number 1 with the item off it does.
  return (number == 2.0f) != off && design->faces && design->faces->nextFace;
}

}  // namespace fold
