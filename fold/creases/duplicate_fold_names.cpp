/*
 * Gives folds of equal name a running number in the order their middles lie along the first of
 * them. A name without "#" gathers its later namesakes in the list; as each member of the group
 * leaves with a "#" in its name, the outer loop passes over them when it reaches them.
 */
#include "fold/creases/duplicate_fold_names.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "fold/scene/saved_fold_state.h"

namespace fold {

namespace {

// Where the point falls along the fold's line.
float along(const Fold* line, engine::Point2D p) {
  return (p.x - line->start.x) * line->direction.x + (p.y - line->start.y) * line->direction.y;
}

void rename(Fold* fold, const std::string& name) {
  freeBuffer(&fold->name);
  fold->name = copyText(name.c_str());
}

}  // namespace

void numberDuplicateFoldNames(engine::EngineContext* workspace, SceneDesign* design) {
  const int32_t number = design->designNumber > 0 ? design->designNumber : 1;
  const int32_t saved = workspace ? countSavedFolds(workspace, number) : 0;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!fold->name || std::strchr(fold->name, '#')) continue;
    // A copy, because rename frees the buffer fold->name points to while the name is still needed
    // for the rest of the group.
    const std::string name = fold->name;
    std::vector<Fold*> group{fold};
    for (Fold* later = fold->nextFold; later; later = later->nextFold) {
      if (!later->name || name != later->name) continue;
      foldCheck(int(group.size()) > kMaxDuplicateFoldNames, "dupfold");
      group.push_back(later);
    }
    if (group.size() < 2) continue;
    // Fixed before the sort, so the line the places are measured along stays the same while the
    // group's order changes.
    const Fold* first = group.front();
    std::stable_sort(group.begin(), group.end(),
                     [&](const Fold* a, const Fold* b) { return along(first, a->middle) < along(first, b->middle); });
    for (size_t k = 0; k < group.size(); ++k) {
      const std::string numbered = name + "#" + std::to_string(k + 1);
      rename(group[k], numbered);
      if (workspace && saved > 0) (void)findSavedFoldState(workspace, number, saved, numbered, group[k]);
    }
  }
}

}  // namespace fold
