/*
 * Runs one click or cursor move of the tool that joins two candidates. Each call picks the design
 * under the cursor, gathers candidates from its side into the scene's snap state, and takes the
 * best-scoring one as pick or hover. Two picks on opposite sides, or one pick and a hover
 * opposite, make a pair that is checked for conflicts and passed on to find placements. The snap
 * state carries the picks from call to call, while picking, collecting, scoring and fitting come
 * in through the service table.
 */
#include "fold/mating/snap_tool.h"

#include <cmath>

#include "engine/context/workspace.h"
#include "fold/designs/scene_clearing.h"
#include "fold/mating/snap_selection.h"
#include "fold/mating/snap_state.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/design_selection.h"

namespace fold {

namespace {

constexpr int kStateTearLines = 15;

bool onSelectedSide(const SceneDesign* design) {
  return design != nullptr && design->state[kStateSelection] > 0;
}

// Codes that report a difference or a layer or mate problem count as fitted too: a placement
// exists, and the code only qualifies it.
bool isFitted(int32_t code) {
  return code == kSnapFits || code == kSnapWidthDiffers || code == kSnapThicknessDiffers ||
         code == kSnapNoFreeLayer || code == kSnapLayerLocked || code == kSnapKindNotMated ||
         code == kSnapMatesFailed;
}

bool anyManyPlies(const SnapState* s) {
  return s->chosenOnSelected.manyPlies || s->chosenOnUnselected.manyPlies || s->hover.manyPlies;
}

// A cleared candidate has no face, so the face test keeps an empty slot's kind from being read as
// a real one.
bool anyUnmatedKind(const SnapState* s) {
  for (const SnapCandidate* c : {&s->chosenOnSelected, &s->chosenOnUnselected, &s->hover}) {
    if (c->face != nullptr && (c->kind == kSnapFoldTab || c->kind == kSnapFlapSlot)) return true;
  }
  return false;
}

// Copies only the designs, in order, into entries the caller must release; an empty list gives
// null. A separate copy is needed because the scene's own list is cleared and refilled while the
// tool runs.
FoldSelectionEntry* copyDesignEntries(const FoldSelectionEntry* list) {
  FoldSelectionEntry* first = nullptr;
  FoldSelectionEntry** tail = &first;
  for (const FoldSelectionEntry* e = list; e != nullptr; e = e->nextGroup) {
    FoldSelectionEntry* copy = newSelectionEntry();
    copy->design = e->design;
    *tail = copy;
    tail = &copy->nextGroup;
  }
  return first;
}

// The caller removes everything from first to last, so one design's candidates have to stand next
// to each other in the table.
bool holdsCandidatesOf(const SnapState* s, const SceneDesign* design, int32_t* first, int32_t* last) {
  *first = -1;
  *last = -1;
  for (int32_t i = 0; i < s->candidateCount; ++i) {
    if (s->candidates[static_cast<size_t>(i)].design != design) continue;
    if (*first < 0) *first = i;
    *last = i;
  }
  return *first >= 0;
}

// Leaves the chosen copies and the pick flags alone, so a caller undoing a pick must clear the
// flags itself.
void emptyTable(SnapState* s) {
  s->candidateCount = 0;
  s->countOnSelected = 0;
  s->countOnUnselected = 0;
  s->chosenOnSelectedIndex = -1;
  s->chosenOnUnselectedIndex = -1;
  s->hoverState = kSnapNoHover;
  s->hoverIndex = -1;
}

}  // namespace

int32_t snapTabToSlot(const SnapToolServices& svc, engine::EngineContext* workspace,
                      engine::EngineView* view, void* display, const void* documents, int32_t mode,
                      float tolerance, int32_t x, int32_t y, uint8_t* hoverChanged, uint8_t* manyPlies,
                      uint8_t createMates) {
  uint8_t ignoredHover = 0;
  uint8_t ignoredPlies = 0;
  if (hoverChanged == nullptr) hoverChanged = &ignoredHover;
  if (manyPlies == nullptr) manyPlies = &ignoredPlies;
  *manyPlies = 0;
  Scene3D* scene = sceneOf(workspace);
  // These five services are required. computeAlternatives, checkLayers and createMates may be null
  // and are tested where they are used.
  if (scene == nullptr || svc.pickDesign == nullptr || svc.pickCandidate == nullptr ||
      svc.collectCandidates == nullptr || svc.screenDistance == nullptr || svc.designNearCursor == nullptr)
    return kSnapNothingNear;
  // Drops any preview left by the last move; only a move that fits sets it again further down.
  scene->copyMode = 0;
  const bool move = mode == kSnapMove;

  SnapState* s = snapStateOf(scene);
  if (s == nullptr) {
    s = ensureSnapState(workspace);
    s->hadSelection = scene->selectedDesigns != nullptr ? 1 : 0;
    // Taken before anything clears the highlighting, since selectSnapDesigns later restores the
    // user's selection from this copy.
    s->savedSelection = copyDesignEntries(scene->selectedDesigns);
    releaseSelectionEntries(&scene->foldSelection);
    if (s->hadSelection) syncSelectionMarks(workspace);
  } else if (s->secondPickDone && s->alternativeCount > 0) {
    // The last pair is finished. A move only drops the pick flags, while a click also clears the
    // selection, the saved designs and the rest of the state to start a new pair.
    s->firstPickDone = 0;
    s->secondPickDone = 0;
    s->alternativesReady = 0;
    if (!move) {
      clearFoldSelection(workspace);
      setDesignSelection(workspace, nullptr);
      releaseSelectionEntries(&s->savedSelection);
      resetSnapState(s);
    }
  } else if (!move && !s->firstPickDone && !s->hadSelection) {
    clearFoldSelection(workspace);
    setDesignSelection(workspace, nullptr);
  }

  const int32_t hoverBefore = s->hoverIndex;
  // The early ends: nothing to snap under the cursor.
  auto endEarly = [&](int32_t code) {
    // Losing a hover is itself a change to report. These ends come before the pick flags are set,
    // so a click on empty space is not counted as a pick.
    if (move && s->hoverIndex != -1) *hoverChanged = 1;
    s->hoverState = kSnapNoHover;
    s->hoverIndex = -1;
    return code;
  };

  Face* pickedFace = nullptr;
  SceneDesign* picked = svc.pickDesign(workspace, view, display, x, y, tolerance, &pickedFace);
  if (picked != nullptr && picked->state[kStateTearLines] > 0) return endEarly(kSnapTearLines);
  SnapCandidate under;
  if (picked == nullptr ||
      svc.pickCandidate(workspace, view, display, x, y, tolerance, picked, pickedFace, &under) != 1)
    return endEarly(kSnapNothingNear);
  SceneDesign* d = under.design;
  // While moves stay on one design its gathered candidates can be reused instead of collected
  // again.
  const bool sameAsLast = move && d == s->lastDesign;
  *hoverChanged = 0;

  // This has to come before side is read, because selecting the design can change the mark that
  // decides its side.
  if (!move && !s->firstPickDone && scene->selectedDesigns == nullptr)
    selectSnapDesigns(workspace, view, d, -1);
  const bool side = onSelectedSide(d);
  const bool overCompletePair = move && s->secondPickDone && s->alternativeCount > 0;
  // The second pick must come from the opposite side. Returning here leaves the table and the
  // first pick as they were.
  if (s->firstPickDone && !overCompletePair && side == (s->firstPickOnSelected != 0)) return kSnapOtherSide;

  // Gather the candidates of the designs on D's side near the cursor.
  for (SceneDesign* o = scene->designs; o != nullptr; o = o->nextDesign) {
    if (onSelectedSide(o) != side) continue;
    // Besides the picked design itself, a design needs both to be near the cursor and to have a
    // face sphere overlapping one of the picked design's.
    bool qualifies =
        o == d || (svc.designNearCursor(workspace, view, display, x, y, 2.0f * tolerance, 1, o) == 1 &&
                   designsMayTouch(s, o, d) == 1);
    int32_t first = -1;
    int32_t last = -1;
    if (sameAsLast && holdsCandidatesOf(s, o, &first, &last)) {
      if (qualifies) continue;
      // A design that no longer qualifies keeps its candidates while this second nearness test
      // still holds; they are removed only when it fails too.
      if (svc.designNearCursor(workspace, view, display, x, y, 2.0f * tolerance, 8, o) == 1) continue;
      // With first 4, last 6 and 10 candidates, 3 are removed: entries 7 to 9 move down to 4 to 6
      // and the count becomes 7.
      int32_t removed = last - first + 1;
      for (int32_t i = last + 1; i < s->candidateCount; ++i) {
        s->candidates[static_cast<size_t>(i - removed)] = s->candidates[static_cast<size_t>(i)];
      }
      s->candidateCount -= removed;
      recountSnapSides(s);
      continue;
    }
    if (!qualifies) continue;
    svc.collectCandidates(workspace, o, s->candidates.data(), &s->candidateCount);
    if (s->candidateCount > kMaxSnapCandidates) s->candidateCount = kMaxSnapCandidates;
    orderSnapCandidates(workspace, s->candidates.data(), &s->candidateCount);
  }
  groupSnapCandidates(workspace, s->candidates.data(), &s->candidateCount);
  // Done after grouping, which receives the count by pointer and may change it.
  recountSnapSides(s);
  s->lastDesign = d;

  // The candidate nearest the cursor on the screen.
  int32_t best = -1;
  float bestScore = 0.0f;
  for (int32_t i = 0; i < s->candidateCount; ++i) {
    float score = svc.screenDistance(view, display, x, y, tolerance, s->candidates[static_cast<size_t>(i)]);
    if (score > tolerance) continue;
    // The strict comparison keeps the earlier candidate on a tie: with tolerance 5, scores 6, 3
    // and 3 choose index 1.
    if (best < 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  const SnapCandidate* bestCandidate = best >= 0 ? &s->candidates[static_cast<size_t>(best)] : nullptr;

  bool madeFirstPick = false;
  // Read before the flags below change, so the result code can tell whether a pick existed when
  // the call began.
  const bool hadPick = s->firstPickDone != 0;
  if (!move) {
    if (!s->firstPickDone) {
      s->firstPickOnSelected = side ? 1 : 0;
      s->firstPickDone = 1;
      madeFirstPick = true;
    } else {
      s->secondPickDone = 1;
    }
    if (side) {
      s->chosenOnSelectedIndex = best;
      // The copy outlives the table, which is gathered anew and emptied between picks; the index
      // is valid only for the present table.
      s->chosenOnSelected = bestCandidate != nullptr ? *bestCandidate : SnapCandidate{};
    } else {
      s->chosenOnUnselectedIndex = best;
      s->chosenOnUnselected = bestCandidate != nullptr ? *bestCandidate : SnapCandidate{};
    }
    s->hover = SnapCandidate{};
  } else {
    if (bestCandidate == nullptr) {
      s->hoverState = kSnapNoHover;
      s->hover = SnapCandidate{};
    } else {
      s->hoverState = side ? kSnapHoverSelected : kSnapHoverUnselected;
      s->hover = *bestCandidate;
    }
    s->hoverIndex = best;
  }

  int32_t code = kSnapNothingNear;
  bool fitted = false;
  if (!move) {
    *hoverChanged = 0;
    // The earlier selection knew only the design. Now that the candidate is known, its plies and
    // their groups are highlighted as well.
    if (madeFirstPick && bestCandidate != nullptr) selectSnapDesigns(workspace, view, d, best);
  } else {
    *hoverChanged = s->hoverIndex != hoverBefore ? 1 : 0;
  }
  // A click that finds no candidate still counts as a pick, with none chosen.
  if (bestCandidate == nullptr) return kSnapNothingNear;
  {
    s->createMates = createMates;
    // Must follow the pick flags set above: on a second click secondPickDone makes the check use
    // the opposite pick as partner.
    int32_t conflict = checkSnapConflict(workspace, best, mode);
    if (conflict != 0) {
      code = conflict;
    } else {
      bool chosenSelected = s->chosenOnSelectedIndex >= 0;
      // A second click completes the pair, and so does a move that hovers opposite the first pick:
      // pick on the selected side, hover on the unselected one, or the reverse.
      bool complete = s->secondPickDone || (move && s->firstPickDone &&
                                            ((chosenSelected && s->hoverState == kSnapHoverUnselected) ||
                                             (!chosenSelected && s->hoverState == kSnapHoverSelected)));
      if (complete && (!move || !s->secondPickDone)) {
        // Without this service no pair can fit, and each complete one is reported as
        // kSnapKindsDiffer.
        code = svc.computeAlternatives != nullptr ? svc.computeAlternatives(workspace, view, move)
                                                  : kSnapKindsDiffer;
        if (isFitted(code)) {
          fitted = true;
          s->alternativesReady = 1;
          if (move) scene->copyMode = kSnapPreviewMode;
        } else {
          s->alternativesReady = 0;
        }
      } else if (complete) {
        code = kSnapFits;
        fitted = true;
        s->alternativesReady = 1;
      } else {
        code = madeFirstPick || !hadPick ? kSnapCandidate : kSnapNothingNear;
      }
      if (code == kSnapCandidate || code == kSnapFits) {
        if (anyManyPlies(s)) *manyPlies = 1;
        // Only the code changes; fitted stays true, so the placement still stands although mates
        // can't be made for this kind.
        if (code == kSnapFits && createMates && anyUnmatedKind(s)) code = kSnapKindNotMated;
      }
    }
  }

  if (!move) {
    s->hoverState = kSnapNoHover;
    s->hoverIndex = -1;
    if (fitted) {
      // The pair is done, so nothing is pending, and the indexes go because the table is emptied
      // below.
      setSnapPending(scene, 0);
      s->chosenOnSelectedIndex = -1;
      s->chosenOnUnselectedIndex = -1;
    } else {
      setSnapPending(scene, 1);
      if (madeFirstPick && code >= kSnapOccupied) {
        s->firstPickDone = 0;
        s->secondPickDone = 0;
        emptyTable(s);
        setSnapPending(scene, 0);
      } else if (!madeFirstPick) {
        // A second click that did not fit is withdrawn with its index, while the first pick stays,
        // so the user can try another candidate.
        s->secondPickDone = 0;
        if (side) {
          s->chosenOnSelectedIndex = -1;
        } else {
          s->chosenOnUnselectedIndex = -1;
        }
      }
    }
  }
  int32_t layers = svc.checkLayers != nullptr ? svc.checkLayers(workspace, documents) : 0;
  if (!move && fitted) {
    if (createMates && svc.createMates != nullptr) {
      int32_t made = svc.createMates(workspace, documents);
      // kSnapKindNotMated was settled before and is kept over whatever making the mates reports.
      if (made != 0 && code != kSnapKindNotMated) code = made;
    } else if (createMates) {
      if (code != kSnapKindNotMated) code = kSnapMatesFailed;
    }
    // The chosen copies and secondPickDone remain, and the next call uses that flag, together with
    // the alternative count, to see that a finished pair lies behind it.
    emptyTable(s);
  }
  if (!createMates) return code;
  // A layer problem replaces only the codes listed here: kSnapFits with a non-zero layers returns
  // layers, while kSnapKindNotMated or a conflict is returned unchanged.
  switch (code) {
    case kSnapNothingNear:
    case kSnapCandidate:
    case kSnapFits:
    case kSnapWidthDiffers:
    case kSnapThicknessDiffers:
    case kSnapNoFreeLayer:
    case kSnapLayerLocked:
    case kSnapMatesFailed:
      return layers != 0 ? layers : code;
    default:
      return code;
  }
}

}  // namespace fold
