// The fold selection pruned to the driving folds of closure fold groups, the
// folding order completed from reached faces, and fold reference texts.
#include "fold/closure_styles/selection_pruning.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/model_lists.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

constexpr size_t kMaxPrunedGroups = 1000;

// Turns the fold round: its faces, ends and links exchanged, its direction
// negated.
void turnFoldRound(Fold* fold) {
  std::swap(fold->face1, fold->face2);
  std::swap(fold->start, fold->end);
  std::swap(fold->link1, fold->link2);
  fold->direction = {-fold->direction.x, -fold->direction.y};
}

bool prunedKind(int32_t kind) {
  return kind == 2 || kind == 8 || kind == 9 || kind >= 11;
}

struct Kept {
  const Fold* first = nullptr;
  const Fold* second = nullptr;
};

const Fold* foldAtSlot(const FoldGroup* g, int32_t slot) {
  return slot >= 0 && slot < std::min(g->foldCount, kFoldGroupSlots) ? g->folds[static_cast<size_t>(slot)]
                                                                     : nullptr;
}

// The folds of the group to keep; false when the group is passed over.
bool chooseKeptFolds(const FoldGroup* g, const FoldSelectionEntry* selection, const SceneDesign* lastDesign,
                     Kept* kept) {
  const auto selectedAt = [&](int32_t slot) -> const Fold* {
    const Fold* f = foldAtSlot(g, slot);
    return f && isFoldSelected(selection, f) ? f : nullptr;
  };
  const auto leadOfKind8 = [&]() -> const Fold* {
    if (const Fold* f = selectedAt(g->roleIndexA)) return f;
    return selectedAt(g->roleIndexB);
  };
  switch (g->kind) {
    case 2:
      // Driven through the hinge folds that refer to its folds; hinge
      // records are not kept on folds, so no hinge fold refers to it.
      return false;
    case 11: {
      if (g->infoldIndex < 1) return false;
      const Fold* lead = lastDesign && lastDesign->closureData ? lastDesign->closureData->leadFold : nullptr;
      if (lead && isFoldSelected(selection, lead))
        kept->first = lead;
      else if (const Fold* a = selectedAt(g->roleIndexA))
        kept->first = a;
      else if (const Fold* b = selectedAt(g->roleIndexB))
        kept->first = b;
      else if (const Fold* h = selectedAt(g->infoldIndex))
        kept->first = h;
      else
        kept->first = foldAtSlot(g, g->roleIndexC);
      return true;
    }
    case 12:
      kept->first = selectedAt(g->roleIndexA);
      kept->second = selectedAt(g->roleIndexB);
      return true;
    case 13:
      kept->first = selectedAt(0);
      if (!kept->first) kept->first = leadOfKind8();
      return true;
    case 8:
      kept->first = leadOfKind8();
      return true;
    case 15:
      // Driven through its Marrick closure record, which this build does
      // not keep on the closure data.
      return false;
    default:
      return true;
  }
}

bool groupHolds(const FoldGroup* g, const Fold* f) {
  for (int32_t k = 0; k < std::min(g->foldCount, kFoldGroupSlots); ++k)
    if (g->folds[static_cast<size_t>(k)] == f) return true;
  return false;
}

// Frees every entry the test picks; groups whose first entry goes take their
// next member as first entry, or leave the list.
template <typename Pick>
int32_t freeEntries(FoldSelectionEntry** selection, Pick pick) {
  int32_t freed = 0;
  for (FoldSelectionEntry** group = selection; *group;) {
    FoldSelectionEntry* first = *group;
    FoldSelectionEntry* nextGroup = first->nextGroup;
    // The members after the first.
    for (FoldSelectionEntry** member = &first->nextMember; *member;) {
      if (pick(*member)) {
        FoldSelectionEntry* gone = *member;
        *member = gone->nextMember;
        freeSelectionEntry(&gone);
        ++freed;
      } else {
        member = &(*member)->nextMember;
      }
    }
    if (pick(first)) {
      FoldSelectionEntry* next = first->nextMember;
      if (next && !next->design) next->design = first->design;
      freeSelectionEntry(&first);
      ++freed;
      if (next) {
        next->nextGroup = nextGroup;
        *group = next;
        continue;  // the new first entry is tested again
      }
      *group = nextGroup;
      continue;
    }
    group = &first->nextGroup;
  }
  return freed;
}

}  // namespace

int32_t groupSelectionByDesign(int32_t skip, int32_t choiceFlag, FoldSelectionEntry** selection) {
  (void)skip;
  (void)choiceFlag;
  // Bag closures come first in the full rule (one bottom fold drives a mated
  // bag); this build keeps no bag closure records, so no design has one.
  std::vector<FoldGroup*> groups;
  const SceneDesign* lastDesign = nullptr;
  for (FoldSelectionEntry* g = *selection; g; g = g->nextGroup) {
    lastDesign = g->design;
    if (!g->design) continue;
    for (FoldSelectionEntry* e = g; e; e = e->nextMember) {
      if (!e->fold) continue;
      for (FoldGroup* fg = g->design->foldGroups; fg; fg = fg->next)
        if (prunedKind(fg->kind) && groupHolds(fg, e->fold) &&
            std::find(groups.begin(), groups.end(), fg) == groups.end() && groups.size() < kMaxPrunedGroups)
          groups.push_back(fg);
    }
  }
  int32_t freed = 0;
  for (const FoldGroup* g : groups) {
    Kept kept;
    if (!chooseKeptFolds(g, *selection, lastDesign, &kept)) continue;
    freed += freeEntries(selection, [&](const FoldSelectionEntry* e) {
      const Fold* f = e->fold;
      if (!f || f == kept.first || f == kept.second) return false;
      return groupHolds(g, f) || f->kind == 5;
    });
  }
  return freed;
}

void completeFoldTree(SceneDesign* design, Fold** output, Face** reached, int32_t* reachedCount,
                      int32_t capacity) {
  const auto isReached = [&](const Face* face) {
    return face && std::find(reached, reached + *reachedCount, face) != reached + *reachedCount;
  };
  for (int pass = 0; pass < 7 && design->folds; ++pass) {
    // The folds touching a reached face, turned so that the first reached
    // face they touch is their first face.
    std::vector<Fold*> passList;
    for (Fold** link = &design->folds; *link;) {
      Fold* f = *link;
      const Face* first = nullptr;
      for (int32_t i = 0; i < *reachedCount && !first; ++i)
        if (reached[i] && (reached[i] == f->face1 || reached[i] == f->face2)) first = reached[i];
      if (!first) {
        link = &f->nextFold;
        continue;
      }
      *link = f->nextFold;
      f->nextFold = nullptr;
      if (first == f->face2) turnFoldRound(f);
      passList.push_back(f);
    }
    if (passList.empty()) break;
    std::vector<Fold*> strays;
    for (Fold* f : passList) {
      if (!getFoldIndex(design, f) || !getFaceIndex(design, f->face1) || !getFaceIndex(design, f->face2)) {
        strays.push_back(f);
        continue;
      }
      if (isReached(f->face2)) {
        if (isReached(f->face1)) {
          f->broken = 1;
          appendFold(f, output);
          continue;
        }
        turnFoldRound(f);
      }
      f->broken = 0;
      if (*reachedCount < capacity) reached[(*reachedCount)++] = f->face2;
      appendFold(f, output);
    }
    // A fold outside the folding order or between faces of another design
    // joins no pass; it is kept at the end rather than lost.
    for (Fold* f : strays) appendFold(f, output);
  }
  while (Fold* f = design->folds) {
    design->folds = f->nextFold;
    f->nextFold = nullptr;
    appendFold(f, output);
  }
}

bool foldReferenceName(const Fold* fold, std::string* text) {
  text->clear();
  if (!fold || !fold->name) return false;
  *text = fold->name;
  if (text->size() < 2 || (*text)[1] != ':') *text = "(:" + (text->empty() ? std::string() : text->substr(1));
  const size_t mark = text->find('#');
  if (mark == std::string::npos || mark == 0) return false;
  text->resize(mark);
  return true;
}

}  // namespace fold
