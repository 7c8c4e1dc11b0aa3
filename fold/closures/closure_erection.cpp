// Erecting and knocking down the closures of the selected designs.
#include "fold/closures/closure_erection.h"
#include "fold/model/trace_sink.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/vectors.h"
#include "fold/closures/closure_folding.h"
#include "fold/closures/closure_mates.h"
#include "fold/closures/closure_search.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/solver/fold_angle_solver.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {

constexpr int32_t kAnalysedCount = 1;  // an analysis in state 1 erects through the styles
constexpr int32_t kMinFoldsToAnalyse = 3;

// Clears the view first, so that a design whose styles cannot describe it leaves no stale entries
// behind.
bool describe(const SceneDesign* design, ClosureDataView* view) {
  *view = ClosureDataView{};
  auto* entry = closureStylesOf(design).describeClosureData;
  return entry && entry(design, view);
}

// The styles' test, else whether the design holds a gusset record.
bool hasGusset(const SceneDesign* design) {
  auto* entry = closureStylesOf(design).hasGussetRecord;
  return entry ? entry(design) : design && design->gusset;
}

void trace(const char* format, auto... values) {
  char line[kTraceBufferSize];
  std::snprintf(line, sizeof line, format, values...);
  traceSink(line);
}

std::vector<SceneDesign*> selectedDesigns(engine::EngineContext* workspace) {
  std::vector<SceneDesign*> designs;
  Scene3D* scene = sceneOf(workspace);
  for (FoldSelectionEntry* e = scene ? scene->selectedDesigns : nullptr; e; e = e->nextGroup)
    if (e->design) designs.push_back(e->design);
  return designs;
}

// Must run before the fold is moved, since the undo step has to hold the old state. Without a
// scene, undo steps or a fold nothing is recorded.
void recordFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold) {
  Scene3D* scene = sceneOf(workspace);
  if (scene && scene->undoSteps && fold) recordFoldState(scene->undoSteps, design, fold);
}

void releaseFoldSelection(engine::EngineContext* workspace) {
  if (Scene3D* scene = sceneOf(workspace)) releaseSelectionEntries(&scene->foldSelection);
}

double degreesOf(const Fold* fold) {
  return fold ? double(fold->angle) * 180.0 / double(kFlatFoldAngle) : 0.0;
}

float foldLength(const Fold* fold) {
  return engine::hypotLength(fold->end - fold->start);
}

// A design counted by the first pass, with the closure entry it counts for
// (-1: no closure data).
struct Counted {
  SceneDesign* design;
  int32_t entry;
};

// Step 1 for one design: the erections of what it has, and the entries it
// counts for.
void erectAndCount(engine::EngineContext* workspace, SceneDesign* design, int32_t option,
                   std::vector<Counted>* counted) {
  ClosureAnalysis* r = design->closureAnalysis;
  bool counts = false;
  if (r) {
    // An analysis of state 2 or above that is not yet erected is erected here; the flag is read
    // again afterwards because the call may have set it.
    if (r->state >= 2 && !r->erected)
      (void)erectAnalysedAutoBottom(workspace, design, kErectTestOutlines, ClosureSizes{}, nullptr, false);
    counts = r->erected || r->state == kAnalysedCount;
  }
  ClosureDataView data;
  if (describe(design, &data)) {
    const bool two = data.entryCount == 2;
    const bool trays = data.kind == kTrayEntry || data.kind == kTrayEntryB;
    // The second entry is looked at only when there are two. After erecting, the view is described
    // again, because the done flags it holds date from before.
    if (trays && (!data.entries[0].done || (two && !data.entries[1].done))) {
      auto* erect = closureStylesOf(design).erectFiveFoldClosures;
      if (erect) (void)erect(workspace, design);
      (void)describe(design, &data);
    }
    // A milk carton counts even when its entry is not done. A design with two finished entries is
    // pushed twice and so goes through erectCounted once for each.
    if (data.kind == kMilkCartonClosure || data.entries[0].done) counted->push_back({design, 0});
    if (data.entryCount == 2 && data.entries[1].done) counted->push_back({design, 1});
  } else if (counts || (design->closureData && design->closureData->closureKind == 1 &&
                        design->closureData->marrickClosure)) {
    counted->push_back({design, -1});
  }
  // Gussets are erected in this first pass; erectAutoBottom leaves such designs out of the second.
  if (hasGusset(design))
    if (auto* erect = closureStylesOf(design).erectGussetStyle)
      (void)erect(workspace, design, option == kKnockDownAutoBottoms);
}

// Step 3c: the two folds that drive the closure, and the option a kind-9
// entry may swap.
void drivingFolds(const SceneDesign* design, const ClosureDataView* data, const ClosureEntryView* entry,
                  int32_t* option, Fold** first, Fold** second) {
  *first = *second = nullptr;
  // Either fold may come back null, and erectCounted stops at a null first fold before solving. A
  // milk carton being knocked down is driven by folds 1 and 3 of its first base mate's group, when
  // there is one.
  const ClosureAnalysis* r = design->closureAnalysis;
  if (data && data->kind == kMilkCartonClosure && *option == kKnockDownAutoBottoms && r && r->baseMates[0] &&
      r->baseMates[0]->foldGroupLinks[0]) {
    const FoldGroup* g = r->baseMates[0]->foldGroupLinks[0];
    *first = g->folds[1];
    *second = g->folds[3];
  } else if (!entry) {
    if (r) {
      *first = r->flaps[0].fold;
      *second = r->flaps[1].fold;
    }
  } else if (entry->kind == kGableEntry) {
    *first = entry->endFolds[0];
    *second = entry->endFolds[1];
    // When the end fold is longer than the main fold, options 1 and 2 change places. erectCounted
    // passes the address of its own by-value parameter, so the swap holds for this entry and does
    // not reach the next.
    if (entry->mode == 2 && entry->endFolds[0] && entry->mainFolds[0] &&
        foldLength(entry->endFolds[0]) > foldLength(entry->mainFolds[0]) && entry->group &&
        entry->group->secondCode == 0 && (*option == 1 || *option == 2))
      *option = *option == 1 ? 2 : 1;
  } else {
    *first = entry->mainFolds[0];
    *second = entry->mainFolds[1];
  }
}

// Solves the folds to the angle, and once more on success.
int32_t foldTwice(engine::EngineContext* workspace, SceneDesign* design, Fold* first, Fold* second,
                  float degrees, int32_t option) {
  // The second solve starts from the position the first one reached, and its status is the one
  // returned. A first solve that does not complete is not repeated.
  int32_t status = foldClosureFolds(workspace, design, first, second, degrees);
  trace("erectAutoBottom option %d foldangle %4.2f status1 %d", option, double(degrees), status);
  if (status == kSolveDone) {
    status = foldClosureFolds(workspace, design, first, second, degrees);
    trace("erectAutoBottomb foldangle %4.2f status1 %d", double(degrees), status);
  }
  return status;
}

// Step 3 for one counted design and entry.
void erectCounted(engine::EngineContext* workspace, const Counted& c, int32_t option) {
  SceneDesign* design = c.design;
  ClosureDataView data;
  // Described again rather than carried over from the first pass, which may have erected closures
  // since this one was counted.
  const bool hasData = describe(design, &data);
  const ClosureEntryView* entry =
      hasData && c.entry >= 0 ? &data.entries[static_cast<size_t>(c.entry)] : nullptr;
  const bool milk = hasData && data.kind == kMilkCartonClosure;
  const bool gable = entry && entry->kind == kGableEntry;
  const bool tray = entry && (entry->kind == kTrayEntry || entry->kind == kTrayEntryB);
  const ClosureAnalysis* r = design->closureAnalysis;
  // Other closures have their whole fold order recorded before anything moves; for gables and
  // trays the driving folds are recorded further down.
  if (!milk && !gable && !tray)
    for (Fold* f = design->foldOrder; f; f = f->nextInOrder) recordFold(workspace, design, f);
  Fold* first = nullptr;
  Fold* second = nullptr;
  drivingFolds(design, hasData ? &data : nullptr, entry, &option, &first, &second);
  // A Marrick bottom erects through its own record.
  if (design->closureData && design->closureData->closureKind == 1 && design->closureData->marrickClosure &&
      closureStylesOf(design).erectMarrickClosure) {
    (void)closureStylesOf(design).erectMarrickClosure(workspace, design, option);
    return;
  }
  // Returns even when the styles offer no function, so an analysis in this state does not reach
  // the fold solving below.
  if (r && r->state == kAnalysedCount) {
    if (auto* erect = closureStylesOf(design).erectAnalysedClosure) (void)erect(workspace, design, option);
    return;
  }
  // Knocking a milk carton down is not handed over; it goes on to the folds picked by
  // drivingFolds.
  if (milk && option != kKnockDownAutoBottoms) {
    if (auto* erect = closureStylesOf(design).erectMilkCarton) (void)erect(workspace, design, option);
    return;
  }
  if (!first) return;
  // A tray is driven by its first main fold alone, and a fold that appears twice is passed once.
  Fold* other = (!tray && second != first) ? second : nullptr;
  recordFold(workspace, design, first);
  recordFold(workspace, design, other);
  bool reversedInTray = false;
  // Looks at both entries, not just the one being erected; kTrayEntryB does not count here.
  if (first->reversed && hasData)
    for (int32_t i = 0; i < data.entryCount && i < 2; ++i)
      if (data.entries[static_cast<size_t>(i)].kind == kTrayEntry) reversedInTray = true;
  const ErectionAngles angles = erectionAngles(entry, design, option, reversedInTray);
  const int32_t status = foldTwice(workspace, design, first, other, angles.f, angles.option);
  if (status == kSolveDone && entry)
    if (auto* set = closureStylesOf(design).setClosureEndFold) set(design, c.entry);
  releaseFoldSelection(workspace);
  // A gable is folded in two stages, the end folds above and then the main folds. The main folds
  // are recorded here, before the second solve moves them.
  if (gable && entry->mainFolds[0]) {
    recordFold(workspace, design, entry->mainFolds[0]);
    recordFold(workspace, design, entry->mainFolds[1]);
    // Tests angles.option, not the option asked for, because erectionAngles may have turned it
    // into kErectGussetsLong.
    const bool erecting = angles.option == kErectAutoBottoms || angles.option == kErectGussetsLong;
    const float degrees = erecting ? angles.g : angles.f;
    (void)foldClosureFolds(workspace, design, entry->mainFolds[0], entry->mainFolds[1], degrees);
    trace("endangles %4.2f %4.2f main %4.2f %4.2f", degreesOf(entry->endFolds[0]),
          degreesOf(entry->endFolds[1]), degreesOf(entry->mainFolds[0]), degreesOf(entry->mainFolds[1]));
    releaseFoldSelection(workspace);
  }
}

}  // namespace

// A design's own style table takes precedence; a null design or one without such a table gets the
// shared one.
const ClosureStyles& closureStylesOf(const SceneDesign* design) {
  const ClosureTables* own = design ? design->closureTables : nullptr;
  return own && own->styles ? *own->styles : closureStyles();
}

// f is the angle for the driving folds and g the one for a gable's main folds; g stays 0 for other
// closures.
ErectionAngles erectionAngles(const ClosureEntryView* entry, const SceneDesign* design, int32_t option,
                              bool reversedInTray) {
  ErectionAngles a{0.0f, 0.0f, option};
  const ClosureAnalysis* r = design ? design->closureAnalysis : nullptr;
  const bool gable = entry && entry->kind == kGableEntry;
  // A gable goes to a full 180 degrees, while the others stop just short of an end. Without an
  // analysis, firstCode 3 with zero flags, or another code with non-zero flags, gives 179.5; the
  // remaining cases give 1.
  if (option == kKnockDownAutoBottoms || option == kErectFourPanels) {
    if (gable) {
      a.f = a.g = 180.0f;
    } else if (r) {
      a.f = 0.5f;
    } else if (entry && entry->group &&
               ((entry->group->firstCode == 3 && entry->flags == 0) ||
                (entry->group->firstCode != 3 && entry->flags != 0))) {
      a.f = 179.5f;
    } else {
      a.f = 1.0f;
    }
    return a;
  }
  if (gable && entry->group) {
    a.f = entry->group->angles[1];
    a.g = entry->group->angles[0];
    // The extra angle is smaller near a right angle. Group angles of {90, 120} with secondCode 0
    // and kErectAutoBottoms give g = 90, s = 0.2 and f = 120.2; with {100, 120} s is 1 and f
    // becomes 121.
    const float s = std::fabs(a.g - 90.0f) > 5.0f ? 1.0f : 0.2f;
    const int16_t code = entry->group->secondCode;
    if (code == 1) {
      a.option = kErectGussetsLong;
      a.g += s;
    } else if (code < 3) {
      (option == kErectAutoBottoms ? a.f : a.g) += s;
    } else if (code == 3) {
      a.g -= s;
    } else {
      a.f -= s;
    }
    return a;
  }
  // An erectionAngle of 5 gives 95 degrees, or -95 for a reversed fold in a tray.
  a.f = r ? r->erectionAngle + 90.0f : 90.0f;
  if (reversedInTray && entry) a.f = -a.f;
  // A gable entry without a group of angles stands its main folds as its
  // end folds.
  if (gable) a.g = a.f;
  return a;
}

// The first pass covers the whole selection before erectCounted folds anything. The fold selection
// is released in between, so the second pass starts with none left over.
void erectAutoBottom(engine::EngineContext* workspace, int32_t option) {
  const std::vector<SceneDesign*> designs = selectedDesigns(workspace);
  if (designs.empty()) return;
  std::vector<Counted> counted;
  for (SceneDesign* design : designs) erectAndCount(workspace, design, option, &counted);
  if (counted.empty()) return;
  releaseFoldSelection(workspace);
  for (const Counted& c : counted)
    if (!hasGusset(c.design)) erectCounted(workspace, c, option);
}

int32_t erectDesignClosure(engine::EngineContext* workspace, SceneDesign* design) {
  if (!design) return 0;
  if (!design->closureData) {
    int32_t folds = 0;
    for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) ++folds;
    // Three folds are not enough; the analysis needs at least four.
    if (folds > kMinFoldsToAnalyse) analyseClosures(workspace, design);
  }
  // Read after the analysis above, which may have changed it.
  ClosureAnalysis* r = design->closureAnalysis;
  if (!r || r->state == 0) return 0;
  if (r->baseMates[0] && r->baseMates[0]->state == 1) return 0;
  // Folds outside the closure are recorded before makeClosureMates runs; flap and hinge folds are
  // left out here.
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    bool closureFold = false;
    for (const ClosureFlap& flap : r->flaps)
      closureFold = closureFold || f == flap.fold || f == flap.hingeFold;
    if (!closureFold) recordFold(workspace, design, f);
  }
  return makeClosureMates(workspace, design, 1, kErectRecordGroup, ClosureSizes{}, nullptr);
}

// A code of 0 does not overwrite an earlier result, so the last non-zero code is returned, and no
// code stops the loop.
int32_t erectSelectedClosures(engine::EngineContext* workspace) {
  int32_t result = 0;
  for (SceneDesign* design : selectedDesigns(workspace))
    if (const int32_t code = erectDesignClosure(workspace, design); code != 0) result = code;
  return result;
}

int32_t erectTrayClosures(engine::EngineContext* workspace) {
  int32_t result = 0;
  for (SceneDesign* design : selectedDesigns(workspace)) {
    int32_t code = 0;
    if (design->foldGroups) {
      ClosureDataView data;
      if (describe(design, &data) && data.kind == kMilkCartonClosure)
        code = erectDesignClosure(workspace, design);
      // A milk carton code of 9 or more skips the five-fold erection; a lower one is replaced by
      // that erection's result.
      if (code < 9)
        if (auto* erect = closureStylesOf(design).erectFiveFoldClosures) code = erect(workspace, design);
    } else {
      code = erectAnalysedAutoBottom(workspace, design, kErectTestOutlines, ClosureSizes{}, nullptr, false);
    }
    // A code of 9 or more ends the run and leaves the remaining designs untouched; lower non-zero
    // codes are reported as 1.
    if (code >= 9) return code;
    if (code != 0) result = 1;
  }
  return result;
}

}  // namespace fold
