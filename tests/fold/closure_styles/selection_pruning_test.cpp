// The fold selection kept to the driving folds of closure fold groups, the
// folding order completed from reached faces (worked by hand on a loop of
// three faces and a fourth beyond it), and fold reference texts.
#include "fold/closure_styles/selection_pruning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fold/model/face.h"
#include "fold/model/fold_group.h"
#include "tests/fold/corner_fixture.h"

namespace fold {
namespace {
namespace selection_pruning_test {

using testing::CornerDesign;

// A corner group of the given kind over five folds of a design.
struct GroupDesign {
  CornerDesign d;
  Fold* f[5];
  FoldGroup* group = newFoldGroup();
  explicit GroupDesign(int32_t kind) {
    for (int i = 0; i < 5; ++i) f[i] = d.ray({0, 0}, 72.0f * float(i), 30);
    group->kind = kind;
    group->foldCount = 5;
    for (size_t i = 0; i < 5; ++i) group->folds[i] = f[i];
    d.design->foldGroups = group;
  }
};

// One selection group for the design naming the folds, first one first.
FoldSelectionEntry* selectionOf(SceneDesign* design, std::vector<Fold*> folds) {
  FoldSelectionEntry* first = nullptr;
  FoldSelectionEntry** slot = &first;
  for (Fold* f : folds) {
    FoldSelectionEntry* e = newSelectionEntry();
    e->design = design;
    e->fold = f;
    *slot = e;
    slot = &e->nextMember;
  }
  return first;
}

std::vector<Fold*> selectedFolds(const FoldSelectionEntry* selection) {
  std::vector<Fold*> out;
  for (const FoldSelectionEntry* g = selection; g; g = g->nextGroup)
    for (const FoldSelectionEntry* e = g; e; e = e->nextMember) out.push_back(e->fold);
  return out;
}

TEST(SelectionPruning, OneDriverPerCornerGroup) {
  {
    SCOPED_TRACE("kind 12: the folds at both role indexes stay");
    GroupDesign g(12);
    g.group->roleIndexA = 1;
    g.group->roleIndexB = 3;
    FoldSelectionEntry* s = selectionOf(g.d.design, {g.f[0], g.f[1], g.f[2], g.f[3]});
    EXPECT_EQ(groupSelectionByDesign(0, 0, &s), 2);
    EXPECT_EQ(selectedFolds(s), (std::vector<Fold*>{g.f[1], g.f[3]}));
    EXPECT_EQ(s->design, g.d.design);  // the new first entry names the design
    releaseSelectionEntries(&s);
  }
  {
    SCOPED_TRACE("kind 8: the fold at role B when role A is not selected");
    GroupDesign g(8);
    g.group->roleIndexA = 0;
    g.group->roleIndexB = 2;
    FoldSelectionEntry* s = selectionOf(g.d.design, {g.f[4], g.f[2], g.f[3]});
    EXPECT_EQ(groupSelectionByDesign(0, 0, &s), 2);
    EXPECT_EQ(selectedFolds(s), (std::vector<Fold*>{g.f[2]}));
    releaseSelectionEntries(&s);
  }
  {
    SCOPED_TRACE("kind 8 without its role folds: every fold of it goes");
    GroupDesign g(8);
    g.group->roleIndexA = 0;
    g.group->roleIndexB = 1;
    Fold* outside = g.d.ray({50, 50}, 0, 30);
    FoldSelectionEntry* s = selectionOf(g.d.design, {g.f[2], g.f[3]});
    s->nextGroup = selectionOf(g.d.design, {outside});
    EXPECT_EQ(groupSelectionByDesign(0, 0, &s), 2);
    EXPECT_EQ(selectedFolds(s), (std::vector<Fold*>{outside}));
    releaseSelectionEntries(&s);
  }
  {
    SCOPED_TRACE("kind 13: fold 0 first; face-finder folds go with the others");
    GroupDesign g(13);
    g.group->roleIndexA = 2;
    Fold* found = g.d.ray({50, 50}, 0, 30);
    found->kind = 5;
    FoldSelectionEntry* s = selectionOf(g.d.design, {g.f[2], found, g.f[0]});
    EXPECT_EQ(groupSelectionByDesign(0, 0, &s), 2);
    EXPECT_EQ(selectedFolds(s), (std::vector<Fold*>{g.f[0]}));
    releaseSelectionEntries(&s);
  }
  {
    SCOPED_TRACE("kind 11 without an in-fold and other kinds below 8 are passed over");
    GroupDesign g(11);
    FoldSelectionEntry* s = selectionOf(g.d.design, {g.f[0], g.f[1]});
    EXPECT_EQ(groupSelectionByDesign(0, 0, &s), 0);
    g.group->kind = 6;
    EXPECT_EQ(groupSelectionByDesign(0, 0, &s), 0);
    EXPECT_EQ(selectedFolds(s).size(), 2u);
    releaseSelectionEntries(&s);
  }
  {
    SCOPED_TRACE("kind 11: role A, then B, then the in-fold, else role C");
    GroupDesign g(11);
    g.group->infoldIndex = 1;
    g.group->roleIndexA = 3;
    g.group->roleIndexB = 0;
    g.group->roleIndexC = 2;
    FoldSelectionEntry* s = selectionOf(g.d.design, {g.f[1], g.f[0]});
    EXPECT_EQ(groupSelectionByDesign(0, 0, &s), 1);
    EXPECT_EQ(selectedFolds(s), (std::vector<Fold*>{g.f[0]}));
    releaseSelectionEntries(&s);
    s = selectionOf(g.d.design, {g.f[4]});
    EXPECT_EQ(groupSelectionByDesign(0, 0, &s), 1);  // role C is kept though not selected
    EXPECT_EQ(s, nullptr);
  }
}

TEST(FoldTree, CompletedFromTheReachedFaces) {
  // Faces 1-2-3 in a loop (folds a: 1-2, b: 2-3, c: 3-1), face 4 beyond
  // face 3 (d: 4-3), and a fold e (1-4) outside the folding order.
  CornerDesign d;
  Face* f[4];
  for (Face*& face : f) face = d.face();
  const auto between = [&](Face* one, Face* two, float x) {
    Fold* fold = d.add({x, 0}, {x, 10});
    fold->face1 = one;
    fold->face2 = two;
    return fold;
  };
  Fold* a = between(f[0], f[1], 1);
  Fold* b = between(f[1], f[2], 2);
  Fold* c = between(f[2], f[0], 3);
  Fold* dd = between(f[3], f[2], 4);
  Fold* e = between(f[0], f[3], 5);
  dd->nextInOrder = nullptr;  // e leaves the folding order
  b->broken = 2;
  Face* reached[8] = {f[0]};
  int32_t count = 1;
  Fold* output = nullptr;
  completeFoldTree(d.design, &output, reached, &count, 8);
  // Pass 1 takes a and c (turned to start from face 1) and e; pass 2 b and d
  // (turned to start from face 3).
  std::vector<Fold*> order;
  for (Fold* fold = output; fold; fold = fold->nextFold) order.push_back(fold);
  EXPECT_EQ(order, (std::vector<Fold*>{a, c, e, b, dd}));
  EXPECT_EQ(d.design->folds, nullptr);
  EXPECT_EQ(c->face1, f[0]);
  EXPECT_EQ(c->start.x, 3);
  EXPECT_EQ(c->start.y, 10);
  EXPECT_EQ(dd->face1, f[2]);
  EXPECT_EQ(b->broken, 1);  // closes the loop: both its faces were reached
  EXPECT_EQ(a->broken, 0);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(reached[1], f[1]);
  EXPECT_EQ(reached[2], f[2]);
  EXPECT_EQ(reached[3], f[3]);
  d.design->folds = output;
}

TEST(FoldTree, ReferenceNames) {
  const struct {
    const char* name;
    const char* text;
    bool cut;
  } cases[] = {
      {"X12#3", "(:12", true}, {"(:A", "(:A", false}, {"AB", "(:B", false},
      {"(:#1", "(:", true},    {"#A", "(:A", false},
  };
  CornerDesign d;
  Fold* fold = d.add({0, 0}, {1, 0});
  std::string text = "left over";
  EXPECT_FALSE(foldReferenceName(fold, &text));
  EXPECT_EQ(text, "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fold->name = const_cast<char*>(c.name);
    EXPECT_EQ(foldReferenceName(fold, &text), c.cut);
    EXPECT_EQ(text, c.text);
  }
  fold->name = nullptr;
}

}  // namespace selection_pruning_test
}  // namespace
}  // namespace fold
