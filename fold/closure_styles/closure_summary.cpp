/*
 * Reduces the selected designs' closures to one kind, two flags, a code and an open or closed
 * result. Designs with a five-fold block and no closure kind of their own go through sumFiveFold,
 * the others through their closure data or analysis, and both paths share mergeKind and the tally.
 * The result is decided only after the loop. The query can also start an analysis, and a design
 * sent there counts as unanalysed for that call, which forces the result to 0.
 */
#include "fold/closure_styles/closure_summary.h"

#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closures/closure_search.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr int32_t kGussetClosure = 9;
constexpr int32_t kGableTop = 12;
constexpr int32_t kThickBoardCode = 19;
constexpr float kThickBoard = 3.18f;
constexpr int kFoldsWorthAnalysing = 10;
constexpr int32_t kAnalysedAutoBottom = 2;

struct Tally {
  int open = 0;
  int closed = 0;
  int unanalysed = 0;
  bool conflict = false;
};

// Kind 0 means nothing merged yet. On a mismatch the earlier kind stays and only the conflict is
// noted: 9 followed by 12 keeps 9 until the caller replaces the summary.
void mergeKind(int32_t kind, ClosureSummary* out, Tally* tally) {
  if (out->kind == 0 || out->kind == kind)
    out->kind = kind;
  else
    tally->conflict = true;
}

int foldCount(const SceneDesign* design) {
  int n = 0;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) ++n;
  return n;
}

// The design must have a five-fold block, as it is dereferenced without a test; the caller checks
// this first.
void sumFiveFold(const SceneDesign* design, ClosureSummary* out, Tally* tally) {
  const FiveFoldClosureData& block = *design->fiveFoldClosure;
  const FiveFoldClosure* entry = &block.closures[0];
  if (block.qnclosure > 1 && block.closures[0].qMated && !block.closures[1].qMated) entry = &block.closures[1];
  mergeKind(static_cast<int32_t>(entry->closureType), out, tally);
  if (entry->qMated) {
    ++tally->closed;
    if (out->kind == kGableTop) out->flagA = true;
  } else {
    ++tally->open;
  }
  // Replaces a top variant recorded by an earlier design, but keeps the caliper of the first thick
  // board. Running before the variant step, it also stops this design's variant from being taken.
  if (design->caliper > kThickBoard && out->code != kThickBoardCode) {
    out->code = kThickBoardCode;
    out->value = design->caliper;
  }
  if (out->kind == kGussetClosure && entry->flapSide == 0) out->flagB = true;
  if ((out->kind == kGussetClosure || out->kind == kGableTop) && out->code == 0) {
    out->code = block.topVariant;
    out->value = block.topVariantWidth;
  }
}

}  // namespace

// Works on a local summary, so out may be null and is written once on each return path.
int32_t selectedClosureSummary(engine::EngineContext* workspace, ClosureSummary* out) {
  ClosureSummary summary;
  Scene3D* scene = sceneOf(workspace);
  if (!scene) {
    if (out) *out = summary;
    return 0;
  }
  Tally tally;
  for (FoldSelectionEntry* entry = scene->selectedDesigns; entry; entry = entry->nextGroup) {
    SceneDesign* design = entry->design;
    if (!design) continue;
    const bool ownKind = design->closureData && design->closureData->closureKind != 0;
    if (design->fiveFoldClosure && !ownKind) {
      sumFiveFold(design, &summary, &tally);
      continue;
    }
    if (!design->closureData && !design->closureAnalysis && design->closureAnalysisResult == 0 &&
        foldCount(design) >= kFoldsWorthAnalysing) {
      analyseClosures(workspace, design);
      ++tally.unanalysed;
      continue;
    }
    int32_t kind = design->closureData ? design->closureData->closureKind : 0;
    bool closed = design->closureData && design->closureData->erectFlag != 0;
    // An analysis that found a closure overrides both the kind and the erected mark read from the
    // closure data.
    if (const ClosureAnalysis* analysis = design->closureAnalysis; analysis && analysis->found) {
      kind = kAnalysedAutoBottom;
      closed = analysis->erected != 0;
    }
    // One such design is enough to make the whole selection return 0, even when others are open or
    // closed.
    if (kind == 0) {
      ++tally.unanalysed;
      continue;
    }
    // Kinds 3 and 7 both merge as 2 and so do not conflict.
    mergeKind(kind >= 2 && kind <= 8 ? 2 : kind, &summary, &tally);
    if (closed)
      ++tally.closed;
    else
      ++tally.open;
  }
  // Drops flags and code gathered so far; the tallies stay, so a conflicting selection can still
  // return 1 or 2.
  if (tally.conflict) summary = ClosureSummary{kSummaryConflict};
  int32_t result = 0;
  // Open takes precedence: one open and one closed design give 1.
  if (tally.open > 0 && tally.unanalysed == 0) {
    result = 1;
  } else if (tally.closed > 0 && tally.unanalysed == 0) {
    result = 2;
    if (summary.kind == 1) summary.flagA = true;
  } else {
    summary = ClosureSummary{};
  }
  if (out) *out = summary;
  return result;
}

}  // namespace fold
