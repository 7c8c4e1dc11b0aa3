// Designs gathered through mates: connected sets, groups led by their
// largest design, the collection's bounds.
#include "fold/scene/mated_groups.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

#include "engine/sections/section_tree.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/mate.h"
#include "fold/scene/hardware_links.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mated_groups_test {

class MatedGroups : public testing::SceneFixture {
 protected:
  // A mate of `from` to `to` with the given connection, at the end of its list.
  Mate* mate(SceneDesign* from, SceneDesign* to, int16_t connection = kMateToPartner, int16_t kind = 2) {
    Mate* m = newMate();
    m->kind = kind;
    m->state = connection;
    m->design = from;
    m->partnerDesign = to;
    Mate** slot = &from->mates;
    while (*slot) slot = &(*slot)->nextInDesign;
    *slot = m;
    return m;
  }
  // Two mates, one on each design, partners of each other.
  void glue(SceneDesign* a, SceneDesign* b) {
    Mate* ma = mate(a, b);
    Mate* mb = mate(b, a);
    ma->partner = mb;
    mb->partner = ma;
  }
  // Gives the design a source and its first face an outline box w x h.
  void size(SceneDesign* d, float w, float h) {
    boxes_.emplace_back();
    boxes_.back().box = {0.0f, w, 0.0f, h};
    d->faces->outlineSection = &boxes_.back();
    d->sourceDesign = d;
  }
  std::deque<engine::ItemTreeNode> boxes_;
};

TEST_F(MatedGroups, HardwareLinksAreFollowedOnlyWhenAsked) {
  // a glued to b; a clip h is fitted to b, a handle g to a, and a solid
  // model s hangs on a by a mate; x is fitted to a but excluded.
  SceneDesign *a = addDesign(), *b = addDesign(), *h = addDesign(), *g = addDesign(), *s = addDesign(),
              *x = addDesign();
  glue(a, b);
  h->hostDesign = b;
  g->hostDesign = a;
  x->hostDesign = a;
  s->solidModel = reinterpret_cast<SolidModel*>(&boxes_);  // only tested for presence
  mate(a, s);
  std::array<SceneDesign*, 8> designs{};
  std::array<Mate*, 8> mates{};
  int32_t n = 0, m = 0;
  collectConnectedDesigns(ws(), a, {}, false, false, designs, &n, mates, &m);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(m, 1);

  n = m = 0;
  std::array<SceneDesign*, 1> excluded{x};
  collectConnectedDesigns(ws(), a, excluded, true, false, designs, &n, mates, &m);
  // a's hardware first (g), then its mates (b, then the solid s), then b's
  // hardware (h); b's host link back to a adds nothing.
  ASSERT_EQ(n, 5);
  EXPECT_EQ(designs[0], a);
  EXPECT_EQ(designs[1], g);
  EXPECT_EQ(designs[2], b);
  EXPECT_EQ(designs[3], s);
  EXPECT_EQ(designs[4], h);
  ASSERT_EQ(m, 4);
  EXPECT_EQ(mates[0]->kind, kTemporaryMateKind);
  EXPECT_EQ(mates[0]->design, a);
  EXPECT_EQ(mates[0]->partnerDesign, g);
  EXPECT_EQ(mates[0]->state, 2);
  EXPECT_EQ(mates[1]->design, a);  // a's glue mate to b
  EXPECT_EQ(mates[3]->partnerDesign, h);
  for (Mate*& link : mates)
    if (link && link->kind == kTemporaryMateKind) freeMate(&link);
  s->solidModel = nullptr;

  // Without a mates array no link record is made.
  n = 0;
  collectConnectedDesigns(ws(), h, {}, true, false, designs, &n, {}, nullptr);
  // h, its host b, then a through the glue, a's hardware g and x, and s,
  // now a plain design, through a's mate.
  ASSERT_EQ(n, 6);
  EXPECT_EQ(designs[1], b);
  EXPECT_EQ(designs[2], a);
  EXPECT_EQ(designs[3], g);
  EXPECT_EQ(designs[4], x);
  EXPECT_EQ(designs[5], s);
}

TEST_F(MatedGroups, BreadthFirstGroupFollowsActiveMatesOnce) {
  SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign(), *d = addDesign();
  std::array<SceneDesign*, 8> out{};
  EXPECT_EQ(collectMatedGroup(a, out, false), 1);  // no mates: the design alone

  glue(a, b);  // a ring a-b-c-a
  glue(b, c);
  glue(c, a);
  mate(c, d, kMateAttached);
  mate(a, d, 0);  // inactive
  EXPECT_EQ(collectMatedGroup(a, out, false), 3);
  EXPECT_EQ(out[0], a);
  EXPECT_EQ(out[1], b);
  EXPECT_EQ(out[2], c);
  EXPECT_EQ(collectMatedGroup(a, out, true), 4);  // attached mates only on request
  EXPECT_EQ(out[3], d);
  EXPECT_EQ(expandMatedDesigns(out, 1, true, 2), 2);  // bounded by the maximum
}

TEST_F(MatedGroups, WalkCollectsEachDesignAndMateOnceAndSkipsSolidsAndKinds) {
  SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign(), *s = addDesign(), *k = addDesign();
  glue(a, b);
  glue(b, c);
  SolidModel* solid = reinterpret_cast<SolidModel*>(&boxes_);  // only tested for presence
  s->solidModel = solid;
  mate(a, s);
  mate(a, k, kMateToPartner, 9);  // a kind the walk leaves unless all kinds are asked for
  std::array<SceneDesign*, 8> designs{};
  std::array<Mate*, 8> mates{};
  int32_t n = 0, m = 0;
  collectConnectedDesigns(a, {}, false, designs, &n, mates, &m);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(designs[2], c);
  EXPECT_EQ(m, 2);  // a->b and b->c; the mates back to a design held are not crossed
  EXPECT_EQ(mates[0]->design, a);
  EXPECT_EQ(mates[1]->design, b);
  n = m = 0;
  collectConnectedDesigns(a, {}, true, designs, &n, mates, &m);
  EXPECT_EQ(n, 4);
  n = m = 0;
  std::array<SceneDesign*, 1> excluded{b};
  collectConnectedDesigns(a, excluded, false, designs, &n, mates, &m);
  EXPECT_EQ(n, 1);
  s->solidModel = nullptr;

  std::array<SceneDesign*, 2> small{};  // an array without room faults, never overruns
  n = 0;
  EXPECT_THROW(collectConnectedDesigns(a, {}, true, small, &n, {}, nullptr), FoldFault);
  EXPECT_EQ(n, 2);
}

// The designs a mate connects to: its partner's in the plain form, the
// distinct designs of its layers in a stack of more than two boards.
TEST_F(MatedGroups, MateCandidatesFromPartnerOrStackedLayers) {
  SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign();
  Mate* m = mate(a, b);
  Mate* onB = mate(b, a);
  Mate* alsoOnB = mate(b, a);
  Mate* onC = mate(c, a);
  struct Case {
    const char* what;
    int16_t kind;
    int16_t stackCount;
    Mate* partner;
    SceneDesign* partnerDesign;
    std::vector<SceneDesign*> designs;
    std::vector<Mate*> mates;
  };
  const Case cases[] = {
      {"partner mate", 1, 0, onB, c, {b}, {onB}},
      {"no partner mate", 1, 0, nullptr, b, {b}, {m}},
      {"partner on the own design", 1, 0, nullptr, a, {}, {}},
      {"no partner at all", 1, 0, nullptr, nullptr, {}, {}},
      {"five layers with a gap", 4, 5, onB, b, {b, c}, {onB, onC}},
      {"two layers take the plain form", 4, 2, onB, b, {b}, {onB}},
      {"a plain kind ignores its layers", 3, 5, onB, b, {b}, {onB}},
  };
  // The layers: the mate itself, two on b (the first one names it), a gap,
  // one on c.
  m->stackMates = {m, onB, alsoOnB, nullptr, onC};
  m->stackSplit = 1;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    m->kind = k.kind;
    m->stackCount = k.stackCount;
    m->partner = k.partner;
    m->partnerDesign = k.partnerDesign;
    std::array<SceneDesign*, kMateStackLayers> designs{};
    std::array<Mate*, kMateStackLayers> mates{};
    const int32_t n = mateDesignCandidates(m, designs, mates);
    ASSERT_EQ(n, static_cast<int32_t>(k.designs.size()));
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(designs[static_cast<size_t>(i)], k.designs[static_cast<size_t>(i)]);
      EXPECT_EQ(mates[static_cast<size_t>(i)], k.mates[static_cast<size_t>(i)]);
    }
  }
  // Arrays without room get no more than they hold.
  m->kind = 4;
  m->stackCount = 5;
  std::array<SceneDesign*, 1> one{};
  std::array<Mate*, 1> oneMate{};
  EXPECT_EQ(mateDesignCandidates(m, one, oneMate), 1);
  EXPECT_EQ(mateDesignCandidates(nullptr, one, oneMate), 0);
}

// A stacked mate brings every board of its stack into the walk, and a layer
// of a mate already crossed is not listed again.
TEST_F(MatedGroups, WalkFollowsStackedLayersAndListsAStackOnce) {
  SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign(), *d = addDesign();
  Mate* stack = mate(a, b, kMateToPartner, 4);
  Mate* onB = mate(b, d);  // its partner design is reached only through b
  Mate* onC = mate(c, a, 0);
  stack->stackMates = {stack, onB, onC};
  stack->stackSplit = 1;
  stack->stackCount = 3;
  std::array<SceneDesign*, 8> designs{};
  std::array<Mate*, 8> mates{};
  int32_t n = 0, m = 0;
  collectConnectedDesigns(a, {}, false, designs, &n, mates, &m);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(designs[1], b);
  EXPECT_EQ(designs[2], c);
  EXPECT_EQ(designs[3], d);
  ASSERT_EQ(m, 1);  // onB led to d, but the stack holding it is listed
  EXPECT_EQ(mates[0], stack);
  // An excluded layer's design stays out; the others still come in.
  n = m = 0;
  std::array<SceneDesign*, 1> excluded{b};
  collectConnectedDesigns(a, excluded, false, designs, &n, mates, &m);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(designs[1], c);
  EXPECT_EQ(m, 1);
}

TEST_F(MatedGroups, DiagonalAndLeader) {
  SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign();
  EXPECT_EQ(designDiagonal(a), 0.0f);  // no source design
  size(a, 3, 4);
  size(b, 6, 8);
  size(c, 6, 8);
  EXPECT_FLOAT_EQ(designDiagonal(a), 5.0f);
  std::array<SceneDesign*, 3> all{a, b, c};
  int32_t index = -1;
  float best = 0;
  EXPECT_EQ(pickLargestDesign(all, &index, &best), b);  // the first of two equals
  EXPECT_EQ(index, 1);
  EXPECT_FLOAT_EQ(best, 10.0f);
  SceneDesign* noSource[] = {addDesign(), addDesign()};
  EXPECT_EQ(pickLargestDesign(noSource, &index, &best), noSource[0]);
  EXPECT_EQ(index, 0);
}

TEST_F(MatedGroups, CollectionSplitsGroupsLeaderFirstAndStopsAtCapacity) {
  SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign(), *d = addDesign();
  glue(a, b);
  glue(c, d);
  size(a, 1, 1);
  size(b, 5, 5);
  size(c, 1, 1);
  size(d, 7, 7);
  FoldSelectionEntry second;
  second.design = c;
  FoldSelectionEntry first;
  first.design = a;
  first.nextGroup = &second;
  std::array<SceneDesign*, 8> out{};
  std::array<Mate*, 8> mates{};
  int32_t m = 0;
  ASSERT_EQ(collectMatedDesigns(scene(), &first, nullptr, {}, nullptr, false, false, out.data(), mates.data(),
                                8, &m),
            4);
  EXPECT_EQ(out[0], b);
  EXPECT_EQ(out[1], a);
  EXPECT_EQ(out[2], d);
  EXPECT_EQ(out[3], c);
  EXPECT_EQ(m, 2);
  EXPECT_EQ(mates[0]->design, b);
  EXPECT_EQ(scene().designCount, 4);

  EXPECT_EQ(collectMatedDesigns(scene(), &first, nullptr, {}, nullptr, false, false, out.data(), mates.data(),
                                3, &m),
            3);  // stops at the capacity; the loop still ends

  std::array<SceneDesign*, 1> excluded{a};  // never a seed; the extra design is not tested
  EXPECT_EQ(collectMatedDesigns(scene(), nullptr, &first, excluded, nullptr, false, false, out.data(),
                                nullptr, 8, &m),
            2);
  EXPECT_EQ(out[0], d);
  EXPECT_EQ(m, 0);

  DesignMateSet set;
  collectDesignMateSet(scene(), c, &set);
  EXPECT_EQ(set.designCount, 2);
  EXPECT_EQ(set.mateCount, 1);
  EXPECT_EQ(set.designs[0], d);
  EXPECT_EQ(set.designs.size(), 4u + kMatedWorkMargin);
  EXPECT_EQ(scene().foldSelection, nullptr);
}

// Each fold is found in the last design of the mated group whose folding
// order holds it; a design mated only by an attachment is not looked at.
TEST_F(MatedGroups, EachFoldIsFoundInTheMatedDesignThatFoldsIt) {
  SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign(), *d = addDesign();
  glue(a, b);
  glue(b, c);
  mate(a, d, kMateAttached);
  auto fold = [&](SceneDesign* design) {
    Fold* f = newFold();
    f->nextFold = design->folds;
    design->folds = f;
    f->nextInOrder = design->foldOrder;
    design->foldOrder = f;
    return f;
  };
  Fold* inA = fold(a);
  Fold* inC = fold(c);
  Fold* inD = fold(d);
  // b's fold is c's whole folding order too (c comes later in the group);
  // c's own fold is left out of it.
  Fold* shared = fold(b);
  c->foldOrder = shared;
  std::array<FoldDesignEntry, 4> entries{{{inA, nullptr}, {inC, nullptr}, {inD, nullptr}, {shared, nullptr}}};
  findDesignsOfFolds(a, entries);
  EXPECT_EQ(entries[0].design, a);
  EXPECT_EQ(entries[1].design, nullptr);  // no longer in c's folding order
  EXPECT_EQ(entries[2].design, nullptr);
  EXPECT_EQ(entries[3].design, c);
}

}  // namespace mated_groups_test
}  // namespace
}  // namespace fold
