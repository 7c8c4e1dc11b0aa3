// The per-design fold settings of a scene written into fold variables.
#include "fold/scene/fold_state_writers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/context/camera.h"
#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/session/number_format.h"
#include "engine/variables/variable_access.h"
#include "fold/faces/fold_line_types.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/scene/copy_links.h"
#include "fold/scene/design_fold_vars.h"
#include "fold/scene/fold_variable_readers.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/variable_groups.h"

namespace fold {

namespace {

using engine::EngineContext;

// Compared with a strict greater-than, so a value of exactly this size is deleted as well.
constexpr float kValueThreshold = 1e-4f;
constexpr float kCopyAngleTolerance = 0.001f;
constexpr float kCopyValueTolerance = 0.01f;
constexpr size_t kMostBaseFoldListLength = 4095;
constexpr int16_t kFinderFoldKind = 5;
constexpr int16_t kSpecialStyleLineType = 101;
constexpr float kSmallestFieldOfView = 1e-5f;
// Starting distance of the search in nearestFold; a fold this far away or farther is not chosen.
constexpr double kFarAway = 1e10;

engine::VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

void setNumber(EngineContext* workspace, const std::string& name, float value) {
  (void)engine::setNumberVariable(storeOf(workspace), name, value);
}

// True only when the deletion reports success. The loop over old copies in writeCopies ends at the
// first false.
bool removeVariable(EngineContext* workspace, const std::string& name) {
  return engine::deleteVariable(storeOf(workspace), name) == 1;
}

// A flag is kept by presence: 1 when set, no variable when clear. Clearing therefore also removes
// what an earlier write left behind.
void setOrDelete(EngineContext* workspace, const std::string& name, bool set) {
  if (set)
    setNumber(workspace, name, 1.0f);
  else
    (void)removeVariable(workspace, name);
}

// saveDesignFoldVars and writeCopy both filter through this test, so a fold refused here gets no
// values and does not advance the index of the folds after it. A null name and an empty one count
// alike.
bool qualifies(const Fold* fold) {
  if (!fold->name || !*fold->name) return false;
  return !(fold->kind == kFinderFoldKind && getFoldLineType(fold) == kSpecialStyleLineType);
}

// Appends an entry to a base-fold list unless the list would reach its
// limit.
void appendBaseFold(std::string* list, int entry) {
  const std::string text = (list->empty() ? "" : " ") + std::to_string(entry);
  // An entry that does not fit is dropped whole rather than cut, which keeps the list at 4094
  // characters or fewer. Adding 12 to "3 7" gives "3 7 12".
  if (list->size() + text.size() < kMostBaseFoldListLength) *list += text;
}

// Pairs a master's fold with a copy's fold by the distance of their middle points, not by name or
// number. At equal distances the fold earlier in the design's list wins. The result is null for a
// design without folds, which the caller has to test.
Fold* nearestFold(const SceneDesign* design, const Fold* to) {
  Fold* best = nullptr;
  double bestDistance = kFarAway;
  for (Fold* f = design->folds; f; f = f->nextFold) {
    const double dx = double(f->middle.x) - to->middle.x;
    const double dy = double(f->middle.y) - to->middle.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = f;
    }
  }
  return best;
}

// One value beyond its tolerance is enough. An angle off by 0.0005 still counts as equal to the
// master's, one off by 0.002 does not.
bool differsFromMaster(const Fold* copy, const Fold* master) {
  return std::fabs(copy->angle - master->angle) > kCopyAngleTolerance ||
         std::fabs(copy->valueF - master->valueF) > kCopyValueTolerance ||
         std::fabs(copy->valueS - master->valueS) > kCopyValueTolerance;
}

// A copy's second base face goes before its first whenever it is set. For the master,
// saveDesignFoldVars decides through usesAlternateBaseFace instead.
Face* copyBaseFace(const SceneDesign* copy) {
  if (copy->secondBaseFace && copy->secondBaseFace != copy->baseFace) return copy->secondBaseFace;
  return copy->baseFace;
}

// Copy f of the design under "<P>C<f>.": its visibility and the folds that
// differ from the master's.
void writeCopy(EngineContext* sceneWorkspace, EngineContext* target, SceneDesign* design, SceneDesign* copy,
               const std::string& prefix, int n, int f) {
  const std::string q = prefix + "C" + std::to_string(f) + ".";
  (void)engine::defineVariable(storeOf(target), q);
  setOrDelete(target, q + "INVIS", copy->state[kStateHidden] != 0);
  const Face* base = copyBaseFace(copy);
  std::string baseFolds;
  int k = 0;
  for (const Fold* master = design->folds; master; master = master->nextFold) {
    if (!qualifies(master)) continue;
    // Counted before the search for a counterpart, so a master fold without one still uses up its
    // position.
    ++k;
    const Fold* c = nearestFold(copy, master);
    if (!c) continue;
    // The caller has numbered the folds of the folding order before the copies are written and
    // takes the numbers back only afterwards, so this normally finds a positive number. The
    // position k stands in for a fold that still has none.
    const int index = master->sourceNumber > 0 ? master->sourceNumber : k;
    if (c->nearFace && c->nearFace == base) appendBaseFold(&baseFolds, k);
    // The difference test governs the angle alone. For a fold that agrees with its master the
    // angle is deleted, while the two further values are still written when they exceed the
    // threshold.
    writeFoldValues(target, q, index, c, differsFromMaster(c, master));
  }
  writeBaseFaceVars(sceneWorkspace, target, copy, n, f, k, baseFolds);
  writeDesignMateVars(sceneWorkspace, target, copy, n, f);
}

// Writes the copies in scene order; the next copy number.
int writeCopies(EngineContext* sceneWorkspace, EngineContext* target, SceneDesign* design, const std::string& prefix,
                int n) {
  // Not tested for null here: saveDesignFoldVars has already returned when there is no scene.
  Scene3D* scene = sceneOf(sceneWorkspace);
  int f = 1;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (d == design || d->masterDesign != design) continue;
    writeCopy(sceneWorkspace, target, design, d, prefix, n, f);
    ++f;
  }
  // Removes copies left from an earlier write with more of them. With two copies now and four
  // before, C3 and C4 go, C5 fails and ends the loop, and the function returns 3. This relies on
  // copy numbers having no gaps.
  for (int stale = f;; ++stale)
    if (!removeVariable(target, prefix + "C" + std::to_string(stale) + ".")) break;
  return f;
}

}  // namespace

std::string formatShortNumber(double value) { return engine::formattedNumber(value, 'D', 1, 4); }

// Each variable is either set or deleted, so writing again over an older state leaves no outdated
// value under the index.
void writeFoldValues(EngineContext* target, std::string_view prefix, int index, const Fold* fold, bool withAngle) {
  if (!target || !fold) return;
  const std::string p(prefix);
  const std::string number = std::to_string(index);
  if (withAngle)
    setNumber(target, p + "A" + number, fold->angle);
  else
    (void)removeVariable(target, p + "A" + number);
  if (std::fabs(fold->valueF) > kValueThreshold)
    setNumber(target, p + "F" + number, fold->valueF);
  else
    (void)removeVariable(target, p + "F" + number);
  if (std::fabs(fold->valueS) > kValueThreshold)
    setNumber(target, p + "S" + number, fold->valueS);
  else
    (void)removeVariable(target, p + "S" + number);
}

int saveDesignFoldVars(EngineContext* sceneWorkspace, engine::EngineView* view, SceneDesign* design,
                       EngineContext* target, int n, bool copies, bool workspaceWide, bool partCopies) {
  (void)partCopies;  // canvas part copy counts are kept by the canvas services
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene || !design || !target || !design->baseFace) return 0;
  engine::VariableWorkspace* store = storeOf(target);
  // A negative resolution is not written, and an existing FOLDA.TRES then stays as it is.
  if (workspaceWide && scene->tessellationResolution >= 0.0f) {
    (void)engine::defineVariable(store, "FOLDA.");
    setNumber(target, "FOLDA.TRES", scene->tessellationResolution);
  }
  const std::string prefix = makeFoldVarPrefix(n);
  const bool hasFaces = design->faces != nullptr;
  if (hasFaces) {
    // For design 1 the prefix is "FOLDA." itself, which the next definition covers.
    if (n != 1) (void)engine::defineVariable(store, "FOLDA.");
    (void)engine::defineVariable(store, prefix);
  }
  // The order numbers as they were, to be given back unless an animation
  // or a configuration keeps the new ones.
  std::vector<int16_t> kept;
  for (const Fold* f = design->folds; f; f = f->nextFold) kept.push_back(f->sourceNumber);
  int highest = 0;
  // The highest number has to be known before the writing loop starts, or a new number could
  // repeat one held by a fold later in the order.
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder) highest = std::max<int>(highest, f->sourceNumber);

  const Face* base = usesAlternateBaseFace(sceneWorkspace, design) ? design->secondBaseFace : design->baseFace;
  std::string baseFolds;
  int j = 0;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) {
    if (!qualifies(f)) continue;
    ++j;
    // With 7 as the highest number in use, the first unnumbered folds get 8 and 9. The fold itself
    // is changed, because writeCopies reads the number from it.
    if (f->sourceNumber <= 0) f->sourceNumber = static_cast<int16_t>(++highest);
    writeFoldValues(target, prefix, j, f, true);
    (void)engine::setStringVariable(store, prefix + "I" + std::to_string(j) + "$", f->name);
    setNumber(target, prefix + "O" + std::to_string(j), f->sourceNumber);
    // A fold belongs to the base list when the base face lies on either side of it; writeCopy
    // looks at the near face only.
    if (base && (f->nearFace == base || f->farFace == base)) appendBaseFold(&baseFolds, j);
  }
  // Deletes identifier texts beyond the last written fold, left from a write with more folds. The
  // first undefined one ends the loop.
  for (int e = j + 1;; ++e) {
    const std::string name = prefix + "I" + std::to_string(e) + "$";
    if (!engine::isVariableDefined(store, name)) break;
    (void)removeVariable(target, name);
  }

  int next = 1;
  if (hasFaces) {
    setNumber(target, prefix + "NFOLDS", static_cast<float>(j));
    writeBaseFaceVars(sceneWorkspace, target, design, n, 0, j, baseFolds);
    const int16_t foldCount = design->foldCount;
    // With no fold written, the mate writer is shown a fold count of zero. The real count is put
    // back right after the call, so nothing may return between the two steps.
    if (j == 0) design->foldCount = 0;
    writeDesignMateVars(sceneWorkspace, target, design, n, 0);
    design->foldCount = foldCount;
    setOrDelete(target, prefix + "ECRUSH", design->state[kStateEdgeCrush] != 0);
    setOrDelete(target, prefix + "INVIS", design->state[kStateHidden] != 0);
    // Without copies, the groups of an earlier write are removed, so readers do not find copies
    // that were not saved this time.
    if (copies)
      next = writeCopies(sceneWorkspace, target, design, prefix, n);
    else
      (void)deleteCopyGroups(target, prefix);
  }

  const bool keepNumbers = engine::findAnimation(scene, false) != nullptr || !scene->configurations.empty();
  // Has to come after writeCopies, which names the copies' variables by these numbers.
  if (!keepNumbers) {
    size_t i = 0;
    // Walks the same nextFold chain that filled the saved list, so each number returns to its own
    // fold. The list must not be reordered in between.
    for (Fold* f = design->folds; f && i < kept.size(); f = f->nextFold) f->sourceNumber = kept[i++];
  }
  if (workspaceWide) {
    setNumber(target, "FOLDA.IGNCON", design->ignoreConnections);
    // Without a view, or with a field of view of practically zero, the two values below are left
    // untouched in the target.
    if (view && view->view3d.camera.fieldOfView > kSmallestFieldOfView) {
      setNumber(target, "FOLDA.FIXGAP", scene->fixGapValue);
      setNumber(target, "FOLDA.EXTCR", scene->extCrValue);
    }
  }
  return next;
}

}  // namespace fold
