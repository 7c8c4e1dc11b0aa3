// Closures a mate pair within one design closes or opens.
#include "fold/mates/mate_closures.h"

#include <algorithm>
#include <cmath>

#include "engine/base/transform2d.h"
#include "fold/closures/closure_erection.h"
#include "fold/closures/closure_folding.h"
#include "fold/closures/closure_mates.h"
#include "fold/closures/closure_services.h"
#include "fold/mates/mate_connect.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/gusset_record.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/undo_steps.h"

namespace fold {
namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kQuarterTurnDegrees = 90.0f;
constexpr float kFlatDegrees = 180.0f;
constexpr int32_t kBaseMateGroupKind = 2;

// The describer of the design's style is asked first. In the fallback only the kind is known and
// nothing is written to the view here, and a design without closure data answers 0.
int32_t closureDataKind(const SceneDesign* design, ClosureDataView* view) {
  if (auto* describe = closureStylesOf(design).describeClosureData; describe && describe(design, view))
    return view->kind;
  return design->closureData ? design->closureData->closureKind : 0;
}

bool foldTouches(const Fold* fold, const Face* face) {
  return fold && face && (fold->face1 == face || fold->face2 == face);
}

// Both sides change state together, while their partner pointers stay set. A mate already at 0
// returns at once, so opening the same pair twice does no harm.
void openMate(Mate* mate) {
  if (!mate || mate->state == 0) return;
  mate->state = 0;
  if (mate->partner) mate->partner->state = 0;
}

}  // namespace

int32_t closeTrayFlapPair(engine::EngineContext* workspace, Mate* mate, Mate* partner) {
  auto* entry = closureStylesOf(mate ? mate->design : nullptr).closeTrayFlapPair;
  // A style without this entry gives 0, the same answer as for a pair that is no tray flap pair,
  // so applyMate simply goes on to its next test.
  return entry && mate && partner ? entry(workspace, mate, partner) : 0;
}

bool closureUsesFacePair(const Mate* mate, const Mate* partner) {
  const SceneDesign* design = mate ? mate->design : nullptr;
  if (!design || !partner || !mate->face || !partner->face || !design->closureData) return false;
  ClosureDataView view;
  if (closureDataKind(design, &view) != kGableClosureData) return false;
  // The count comes from the described data, so it is held to the size of the entry array before
  // it is used as a loop bound.
  const int32_t entries = std::clamp(view.entryCount, 0, static_cast<int32_t>(view.entries.size()));
  for (int32_t i = 0; i < entries; ++i) {
    const ClosureEntryView& entry = view.entries[static_cast<size_t>(i)];
    const Fold* folds[] = {entry.mainFolds[0], entry.mainFolds[1], entry.endFolds[0], entry.endFolds[1]};
    int ofMate = 0, ofPartner = 0;
    for (const Fold* f : folds) {
      if (foldTouches(f, mate->face)) ++ofMate;
      if (foldTouches(f, partner->face)) ++ofPartner;
    }
    // A single fold can be enough: with face1 the mate's face and face2 the partner's, it adds one
    // to each count, 1 + 1 = 2. Two folds on the mate's face alone give 2 + 0 and fail.
    if (ofMate > 0 && ofPartner > 0 && ofMate + ofPartner >= 2) return true;
  }
  return false;
}

int32_t redoKind4Closure(engine::EngineContext* workspace, Mate* mate, Mate* partner, int32_t mode) {
  SceneDesign* design = mate ? mate->design : nullptr;
  if (mode != 0 || !design || !partner || partner->design != design) return 0;
  ClosureAnalysis* r = design->closureAnalysis;
  if (!r || r->state != 1) return 0;
  const int32_t applied = serviceApplyClosureKind4(workspace, design);
  // The recorded count is replaced only after a successful application; on failure the analysis
  // keeps its old value and the lock values are not computed.
  if (applied <= 0) return 0;
  r->kind4Count = applied;
  (void)computeClosureLockValues(design);
  return 1;
}

bool mateGussetFaces(engine::EngineContext* workspace, Mate* mate, bool erect) {
  SceneDesign* design = mate ? mate->design : nullptr;
  GussetRecord* record = design ? design->gusset : nullptr;
  if (!record || !isGussetClosureFace(mate)) return false;
  engine::Transform2D placement = engine::identityTransform();
  int32_t status = 0;
  // Only the partner itself is used from this search; its placement and status are dropped, since
  // the gusset pair is folded and not aligned.
  Mate* partner = findPartnerMate(workspace, mate, kMateModeClick, false, nullptr, &placement, &status);
  if (!partner || partner->design != design || partner->face == mate->face || !isGussetClosureFace(partner))
    return false;
  record->mates = {mate, partner};
  if (Fold* main = record->mainFold) {
    // The limits work on the size of the angle and the sign is put back afterwards. When erecting,
    // an angle of -2.0 radians becomes 114.6, is cut to 90 and turns to -90; a reversed fold then
    // asks for +90.
    float degrees = std::fabs(main->angle) * kRadiansToDegrees;
    if (erect) degrees = std::min(degrees, kQuarterTurnDegrees);
    if (degrees > kFlatDegrees) degrees = kFlatDegrees;
    // The solver negates a reversed fold's request; a fold turned the other
    // way keeps its side.
    if (main->angle < 0.0f) degrees = -degrees;
    if (main->reversed) degrees = -degrees;
    (void)foldClosureFolds(workspace, design, main, nullptr, degrees);
  }
  // The design is placed again even when the record has no main fold and nothing was folded.
  refreshDesignPlacement(workspace, design);
  return true;
}

void updateClosureFlatFlag(engine::EngineContext* workspace, SceneDesign* design) {
  (void)workspace;
  if (!design || !design->closureData) return;
  ClosureDataView view;
  if (closureDataKind(design, &view) != kGableClosureData) return;
  // The search ends at the first group with an angle other than exactly zero. A design with no
  // kind-2 group leaves this true, so its flag is set.
  bool flat = true;
  for (const FoldGroup* g = design->foldGroups; g && flat; g = g->next)
    if (g->kind == kBaseMateGroupKind)
      flat = std::all_of(g->angles.begin(), g->angles.begin() + 4, [](float a) { return a == 0.0f; });
  design->closureData->flatFlag = flat ? 1 : 0;
}

void recordSavedFoldStates(engine::EngineContext* workspace, StateSnapshot* step, const FoldState* saved,
                           Mate* mate) {
  (void)workspace;
  if (!step) return;
  for (const FoldState* s = saved; s; s = s->next) {
    // A fold the step already holds keeps its first recorded state, so a second entry for it in
    // the list is skipped. The step gets copies because applyMate frees its own list on the way
    // out.
    if (!s->fold || findFoldState(step, s->fold)) continue;
    FoldState* copy = copyFoldState(*s);
    copy->next = step->foldStates;
    step->foldStates = copy;
  }
  const FoldGroup* group = mate ? mate->foldGroupLinks[0] : nullptr;
  if (!group) return;
  // The fold count is held to the slots that exist, and empty slots are passed over.
  for (int32_t k = 0; k < std::clamp(group->foldCount, 0, kFoldGroupSlots); ++k)
    if (Fold* f = group->folds[static_cast<size_t>(k)])
      recordFoldState(step, f->design ? f->design : mate->design, f);
}

bool openClosureOfMate(engine::EngineContext* workspace, SceneDesign* design, Mate* mate, bool reopen) {
  ClosureData* data = design ? design->closureData : nullptr;
  if (!data) return false;
  if (auto* entry = closureStylesOf(design).openClosureMates) {
    entry(workspace, design, mate, reopen);
  } else if (reopen) {
    ClosureDataView view;
    const bool gable = closureDataKind(design, &view) == kGableClosureData;
    // The given mate may also be one of the glue mates; the repeat is harmless because openMate
    // ignores a mate already at 0. With a null mate there is no closure state to compare, so both
    // glue mates of the design are opened.
    for (Mate* m : {data->qgluemate, data->oppositeGlueMate, mate})
      if (m && m->design == design && (gable || !mate || m->closureState == mate->closureState)) openMate(m);
  }
  data->erectFlag = 0;
  return true;
}

}  // namespace fold
