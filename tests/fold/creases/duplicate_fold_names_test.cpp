// Folds that carry one name are numbered along the first one's line and
// take the saved state of their numbered names.
#include "fold/creases/duplicate_fold_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"

namespace fold {
namespace {
namespace duplicate_fold_names_test {

// Owns a design for the length of a test. Copying is deleted because two owners would free the
// same list twice.
struct Named {
  Named() : design(newDesign3D()) {}
  Named(const Named&) = delete;
  Named& operator=(const Named&) = delete;
  ~Named() { freeDesignList(design, kFreeDesignsOnly); }
  Fold* add(const char* name, float middle) {
    Fold* f = newFold();
    f->name = copyText(name);
    // The folds share one line from (0, 0) to (30, 0) and differ in their middle alone, so the
    // middle decides the numbering.
    f->start = {0, 0};
    f->end = {30, 0};
    f->direction = {1, 0};
    f->middle = {middle, 0};
    f->angle = 3.14159265f;
    // Walks to the null link at the end, so list order is the order of the add calls, and an empty
    // list needs no special case.
    Fold** slot = &design->folds;
    while (*slot) slot = &(*slot)->nextFold;
    *slot = f;
    return f;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Fold* f = design->folds; f; f = f->nextFold) out.push_back(f->name);
    return out;
  }
  SceneDesign* design;
};

TEST(DuplicateFoldNames, PiecesOfOneCreaseAreNumberedAlongItAndTakeTheirSavedState) {
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  engine::VariableWorkspace* store = &workspace->variables.store;
  for (const char* name : {"FOLDA.", "FOLDA.NFOLDS", "FOLDA.I1$", "FOLDA.A1"})
    engine::defineVariable(store, engine::engineStatus().statusCode, name);
  // One saved entry: name 1 is A#2 and angle 1 is 1.25, so the state belongs to a numbered name
  // and not to plain A.
  engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.NFOLDS", 1.0f);
  engine::setStringVariable(store, engine::engineStatus().statusCode, "FOLDA.I1$", "A#2");
  engine::setNumberVariable(store, engine::engineStatus().statusCode, "FOLDA.A1", 1.25f);

  Named n;
  n.add("A", 20);
  n.add("B#2", 3);
  Fold* second = n.add("A", 10);
  n.add("A", 5);
  n.add("C", 1);
  numberDuplicateFoldNames(workspace.get(), n.design);
  // The middles of A are 20, 10 and 5, giving #3, #2 and #1 by distance along the line. List order
  // stays, and names that occur once are untouched.
  EXPECT_EQ(n.names(), (std::vector<std::string>{"A#3", "B#2", "A#2", "A#1", "C"}));
  // add set the angle to about 3.14, so 1.25 can come only from the saved entry for A#2.
  EXPECT_FLOAT_EQ(second->angle, 1.25f);
}

TEST(DuplicateFoldNames, AHundredthDuplicateIsAFault) {
  Named n;
  // One hundred folds are a first and 99 duplicates; the last has the largest middle, 99, and so
  // becomes A#100.
  for (int k = 0; k < 100; ++k) n.add("A", float(k));
  numberDuplicateFoldNames(nullptr, n.design);  // 99 duplicates pass
  EXPECT_EQ(n.names().back(), "A#100");
  n.add("B", 0);
  // With the B added before, this makes 101 equal names, which is 100 duplicates and one too many.
  for (int k = 0; k < 100; ++k) n.add("B", float(k));
  EXPECT_THROW(numberDuplicateFoldNames(nullptr, n.design), FoldFault);
}

}  // namespace duplicate_fold_names_test
}  // namespace
}  // namespace fold
