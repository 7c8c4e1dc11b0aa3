/*
 * Renames like-named folds among the pieces of a torn design, then gives the pieces their saved
 * visibility and fold states back. Both passes walk the design list onward from the torn design
 * and pick out the designs of its piece group; the torn design itself only supplies names and fold
 * lines to measure along. The renaming has to come first, because the saved states are looked up
 * by fold name.
 */
#include "fold/strips/torn_fold_names.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/kernel/loops.h"
#include "engine/variables/variable_access.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/scene/saved_fold_state.h"

namespace fold {

namespace {

constexpr int kNameLength = 256;

bool readSavedNumber(engine::EngineContext* workspace, const std::string& name, float* value) {
  platform::StatusWord status;
  if (!workspace) return false;
  return engine::getNumberVariable(&workspace->variables.store, status, name, *value) == 1;
}

bool sameGroup(const SceneDesign* a, const SceneDesign* b) {
  return a->pieceGroup == b->pieceGroup;
}

void nameSharedFolds(SceneDesign* design) {
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    if (!f->name) continue;
    std::vector<std::pair<float, Fold*>> same;
    for (SceneDesign* p = design->nextDesign; p; p = p->nextDesign) {
      if (!sameGroup(p, design)) continue;
      for (Fold* g = p->folds; g; g = g->nextFold) {
        if (!g->name || std::strcmp(g->name, f->name) != 0) continue;
        // All candidates are measured along the source fold's line, not their own, so their
        // positions share one scale and can be ranked against each other.
        float along = 0.0f;
        (void)engine::nearestPointOnList(f->lineItems, g->middle, nullptr, &along, nullptr);
        same.emplace_back(along, g);
      }
    }
    // A single match keeps its name unchanged; numbers are given out only where two or more folds
    // would collide.
    if (same.size() < 2) continue;
    std::string base = f->name;
    // Cutting the old number keeps suffixes from piling up: pieces named "A#3" become "A#1" and
    // "A#2", while "#3" has only a leading mark and gives "#3#1" and "#3#2".
    const size_t hash = base.rfind('#');
    if (hash != std::string::npos && hash > 0) base.resize(hash);
    for (size_t i = 0; i + 1 < same.size(); ++i)  // repeated passes keep equal keys in order
      for (size_t j = 0; j + 1 < same.size() - i; ++j)
        if (same[j + 1].first < same[j].first) std::swap(same[j], same[j + 1]);
    for (size_t k = 0; k < same.size(); ++k) {
      char name[kNameLength];
      std::snprintf(name, sizeof name, "%s#%d", base.c_str(), static_cast<int>(k + 1));
      freeBuffer(&same[k].second->name);
      same[k].second->name = copyText(name);
    }
  }
}

}  // namespace

void nameAndShowPieceFolds(engine::EngineContext* workspace, engine::EngineContext* source,
                           SceneDesign* design) {
  platform::StatusWord status;
  (void)workspace;
  if (!design) return;
  nameSharedFolds(design);
  const bool animated = source && engine::isVariableDefined(&source->variables.store, status, "ANIM.");
  // Counts every design passed, also those of other groups, so the fallback number reflects the
  // place in the whole list.
  int32_t place = 1;
  for (SceneDesign* r = design->nextDesign; r; r = r->nextDesign) {
    ++place;
    if (!sameGroup(r, design)) continue;
    const int32_t n = r->designNumber > 0 ? r->designNumber : place;
    const std::string prefix = makeFoldVarPrefix(n);
    float value = 0.0f;
    if (animated && readSavedNumber(source, prefix + "NFOLDS", &value)) {
      float hidden = 0.0f;
      // Once "NFOLDS" is found, a missing "INVIS" means visible; without "NFOLDS" the hidden state
      // stays as it was.
      r->state[kStateHidden] = readSavedNumber(source, prefix + "INVIS", &hidden) && hidden > 0.0f ? 1 : 0;
    }
    const int32_t count = source ? countSavedFolds(source, n) : 0;
    if (count == 0 || r->state[kStateHidden] != 0) continue;
    for (Fold* f = r->folds; f; f = f->nextFold)
      if (f->name) (void)findSavedFoldState(source, n, count, f->name, f);
  }
}

}  // namespace fold
