// The fold-stack walk: which fold places which face, the classification of
// folds that reach a face already reached, the order of the stack, and the
// moves and turns of single folds.
#include "fold/creases/fold_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/item.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace fold_stack_test {

// Copies the pointers in nextFold order so that a list can be compared as a whole. The folds stay
// with their list, and a null head gives an empty vector.
std::vector<Fold*> listOf(Fold* first) {
  std::vector<Fold*> out;
  for (; first; first = first->nextFold) out.push_back(first);
  return out;
}

// Holds one design whose faces and folds the helpers build up. A walk moves folds from
// design->folds by way of a local stack to design->foldStack, and teardown joins the two lists
// again. Tests with several rounds call SetUp and TearDown themselves, so both have to work when
// repeated.
class FoldStack : public ::testing::Test {
 protected:
  void SetUp() override { services = {}; }
  void TearDown() override {
    // The fold list owns the folds: give it back the walked ones.
    Fold** tail = &design->folds;
    while (*tail) tail = &(*tail)->nextFold;
    *tail = design->foldStack;
    // Cleared so that the walked folds do not hang from two lists at once.
    design->foldStack = nullptr;
  }
  Face* face() { return testing::appendNewFace(&design->faces); }
  // A fold from near to far along (x0, y) -> (x0 + length, y), appended to
  // the fold list.
  Fold* fold(Face* nearFace, Face* farFace, float length = 10, float y = 0) {
    Fold* f = newFold();
    f->nearFace = nearFace;
    f->farFace = farFace;
    f->start = {0, y};
    f->end = {length, y};
    f->middle = {length / 2, y};
    f->direction = {1, 0};
    // Not zero, so that a change of sign when a fold is turned can be seen.
    f->angle = 1.0f;
    Fold** tail = &design->folds;
    while (*tail) tail = &(*tail)->nextFold;
    *tail = f;
    return f;
  }
  // The face finder's walk: mark the base face, push its folds, walk.
  void walk(Face* base, int mode, int check, engine::EngineContext* workspace = nullptr) {
    // The placed marks decide whether a fold reaches a new face. They are cleared first, and the
    // base is marked before its folds are pushed, since a fold back to it must count as reaching a
    // placed face.
    for (Face* f = design->faces; f; f = f->nextFace) f->placed = 0;
    base->placed = 1;
    Fold* stack = nullptr;
    pushFaceFolds(design.get(), 0, base, &design->folds, &stack, services);
    procfoldstack(workspace, design.get(), mode, check, &stack, services);
    // The walk has to use up the whole stack, as the folds left on it would belong to no list of
    // the design.
    EXPECT_EQ(stack, nullptr);
  }
  DesignListPtr design{newDesign3D()};
  // The walk's closure steps (none unless a test gives them).
  FoldStackServices services;
};

// The fold ab was made from a to b, but the walk starts at b and meets it from the far side. It is
// turned so that nearFace is the side already reached: faces, links and ends change places and the
// direction flips, while middle and angle stay.
TEST_F(FoldStack, AStripWalkedFromItsMiddleFollowsBothFoldsInListOrder) {
  Face* a = face();
  Face* b = face();
  Face* c = face();
  Fold* ab = fold(a, b);
  Fold* bc = fold(b, c, 10, 5);
  ab->link1 = 11;
  ab->link2 = 22;
  walk(b, 0, 1);
  EXPECT_EQ(listOf(design->foldStack), (std::vector<Fold*>{ab, bc}));
  EXPECT_EQ(design->folds, nullptr);
  EXPECT_EQ(ab->broken, kTreeFold);
  EXPECT_EQ(bc->broken, kTreeFold);
  EXPECT_TRUE(a->placed && c->placed);
  // The fold that reached the middle from outside was turned round.
  EXPECT_EQ(ab->nearFace, b);
  EXPECT_EQ(ab->farFace, a);
  EXPECT_EQ(ab->link1, 22);
  EXPECT_EQ(ab->start.x, 10);
  EXPECT_EQ(ab->end.x, 0);
  EXPECT_EQ(ab->direction.x, -1);
  EXPECT_EQ(ab->middle.x, 5);
  EXPECT_EQ(ab->angle, 1.0f);
  EXPECT_EQ(bc->nearFace, b);
}

// Four faces in a ring: the last fold reaches a face already reached.
TEST_F(FoldStack, TheFoldClosingARingIsBrokenOrClosingAsTheLoopSearchSays) {
  // Static, so that the lambda given to the services can count without capturing anything.
  static int postProcessed;
  for (int closes : {-1, 0, 1}) {  // -1: no loop search
    SetUp();
    postProcessed = 0;
    if (closes >= 0) {
      // The first search says yes only when it is handed a processed fold, the second never does.
      // Without a search at all the result is the same as with a no.
      services.findClosingLoop =
          closes ? [](SceneDesign*, const Fold*, const Fold* processed) { return processed ? 1 : 0; }
                 : [](SceneDesign*, const Fold*, const Fold*) { return 0; };
    }
    services.classifyFoldLoops = [](engine::EngineContext*, SceneDesign*) { ++postProcessed; };
    Face* f[4] = {face(), face(), face(), face()};
    Fold* ring[4] = {fold(f[0], f[1], 10, 0), fold(f[1], f[2], 10, 1), fold(f[2], f[3], 10, 2),
                     fold(f[3], f[0], 10, 3)};
    walk(f[0], 2, 1);
    EXPECT_EQ(listOf(design->foldStack).size(), 4u);
    int tree = 0;
    for (Fold* r : ring) tree += r->broken == kTreeFold;
    EXPECT_EQ(tree, 3) << closes;
    // Three folds are enough to place four faces, so the fourth one on the stack is the fold that
    // found its far face already placed. Only a closing fold leads to the later classification
    // step, which runs once.
    EXPECT_EQ(design->foldStack->nextFold->nextFold->nextFold->broken,
              closes == 1 ? kClosingFold : kBrokenFold)
        << closes;
    EXPECT_EQ(postProcessed, closes == 1 ? 1 : 0) << closes;
    TearDown();
    // The next round uses the same design, so its faces and folds are freed here, after TearDown
    // has brought the walked folds back into the fold list.
    freeFaceList(&design->faces);
    freeFoldList(&design->folds);
  }
}

// The length limit and the preset matter only while the check is on: a fold of 1.4 is broken with
// it and a tree fold without it.
TEST_F(FoldStack, ClassificationOfFoldsTakenOffTheStack) {
  struct Case {
    const char* name;
    float length;
    int16_t preset;
    bool selfFold;
    int check;
    int16_t state;
  };
  const Case cases[] = {
      {"short fold, check on", 1.4f, 0, false, 1, kBrokenFold},
      {"short fold, check off", 1.4f, 0, false, 0, kTreeFold},
      {"preset broken", 10, kBrokenFold, false, 1, kBrokenFold},
      {"preset broken, check off", 10, kBrokenFold, false, 0, kTreeFold},
      {"both sides one face", 10, 0, true, 1, kBrokenFold},
      {"plain", 10, 0, false, 1, kTreeFold},
  };
  for (const Case& c : cases) {
    // Each row works on a design of its own, swapped into the fixture because the helpers use that
    // member.
    DesignListPtr own(newDesign3D());
    std::swap(own, design);
    Face* a = face();
    Face* b = face();
    Fold* f = fold(a, c.selfFold ? a : b, c.length);
    // The preset goes into locked, while the walk writes its verdict to broken.
    f->locked = c.preset;
    walk(a, 0, c.check);
    EXPECT_EQ(f->broken, c.state) << c.name;
    // A broken fold does not carry the walk on, so the face behind it stays unplaced.
    if (!c.selfFold) EXPECT_EQ(b->placed != 0, c.state == kTreeFold) << c.name;
    // TearDown works on the fixture's design, so it must come before the swap back. After the swap
    // the row's design is freed as own goes out of scope.
    TearDown();
    std::swap(own, design);
  }
}

// The walk is started in mode 1 with the check off, yet the preset is obeyed. In mode 0 the same
// preset without the check gives a tree fold.
TEST_F(FoldStack, ARerunSwitchesTheCheckOnAndPreparesClosures) {
  static int analysed;
  analysed = 0;
  services.analyseClosures = [](engine::EngineContext*, SceneDesign*) { ++analysed; };
  Face* a = face();
  Face* b = face();
  Fold* f = fold(a, b);
  f->locked = kBrokenFold;
  // The fixture's address merely serves as a pointer that is not null; nothing may read through
  // it.
  engine::EngineContext* workspace = reinterpret_cast<engine::EngineContext*>(this);  // only handed on
  walk(a, 1, 0, workspace);
  EXPECT_EQ(f->broken, kBrokenFold);
  EXPECT_EQ(analysed, 1);
  EXPECT_FALSE(b->placed);
}

TEST_F(FoldStack, IgnoringConnectionsBreaksFoldsToReachedFacesWithoutClosureWork) {
  static int calls;
  calls = 0;
  services.analyseClosures = [](engine::EngineContext*, SceneDesign*) { ++calls; };
  // Counts the call and would then answer yes, so a search made by mistake would show in the
  // count.
  services.findClosingLoop = [](SceneDesign*, const Fold*, const Fold*) { return ++calls, 1; };
  design->ignoreConnections = 1;
  Face* a = face();
  Face* b = face();
  Face* c = face();
  Fold* ab = fold(a, b, 10, 0);
  // Both ab and ca start from a and place b and c. That leaves bc between two placed faces, and
  // with connections ignored it is broken without asking for a loop.
  Fold* bc = fold(b, c, 10, 1);
  Fold* ca = fold(c, a, 10, 2);
  walk(a, 1, 1, reinterpret_cast<engine::EngineContext*>(this));
  EXPECT_EQ(ab->broken, kTreeFold);
  EXPECT_EQ(ca->broken, kTreeFold);  // reached c from a before c was marked
  EXPECT_EQ(bc->broken, kBrokenFold);
  EXPECT_EQ(calls, 0);
}

// The short fold is first in the list and ends up last. A length of exactly 4 is not short, and
// the others keep their list order.
TEST_F(FoldStack, ShortFoldsGoBehindTheOthersOnEveryPush) {
  design->caliper = 0.5f;  // folds under 4 are short
  Face* a = face();
  Fold* shortFold = fold(a, face(), 3.9f, 0);
  Fold* edge = fold(a, face(), 4.0f, 1);
  Fold* longFold = fold(a, face(), 20, 2);
  Fold* stack = nullptr;
  pushFaceFolds(design.get(), 0, a, &design->folds, &stack, services);
  EXPECT_EQ(listOf(stack), (std::vector<Fold*>{edge, longFold, shortFold}));
  // Gives the pushed folds back to the design, which owns them; the local pointer is the only hold
  // on them.
  design->folds = stack;
}

// The priorities are 1, 3, 1, 3. With a fold group in mode 2 the higher ones come first and equals
// keep their order: f[1], f[3], f[0], f[2]. Without groups in mode 0 the list order stands.
TEST_F(FoldStack, WithFoldGroupsTheClosurePriorityOrdersThePushStably) {
  services.closurePriority = [](const SceneDesign*, const Fold* f) { return static_cast<int>(f->kind); };
  Face* a = face();
  Fold* f[4] = {fold(a, face(), 10, 0), fold(a, face(), 10, 1), fold(a, face(), 10, 2),
                fold(a, face(), 10, 3)};
  f[0]->kind = 1;
  f[1]->kind = 3;
  f[2]->kind = 1;
  f[3]->kind = 3;
  for (int mode : {0, 2}) {
    Fold* stack = nullptr;
    design->foldGroups = mode == 2 ? newFoldGroup() : nullptr;
    pushFaceFolds(design.get(), mode, a, &design->folds, &stack, services);
    const std::vector<Fold*> expected =
        mode == 2 ? std::vector<Fold*>{f[1], f[3], f[0], f[2]} : std::vector<Fold*>{f[0], f[1], f[2], f[3]};
    EXPECT_EQ(listOf(stack), expected) << mode;
    freeFoldGroupList(&design->foldGroups);
    design->folds = nullptr;
    for (Fold* x : {f[0], f[1], f[2], f[3]}) {
      // The push left the links in stack order, so each is cut before the list is built up again
      // as f[0] to f[3] for the next round.
      x->nextFold = nullptr;
      Fold** tail = &design->folds;
      while (*tail) tail = &(*tail)->nextFold;
      *tail = x;
    }
  }
}

TEST_F(FoldStack, MovingAndReversingSingleFolds) {
  Face* a = face();
  Face* b = face();
  Fold* kept = fold(a, b, 10, 0);
  Fold* moved = fold(a, b, 10, 1);
  Fold* elsewhere = newFold();
  Fold* target = nullptr;
  // A fold that is not in the list is refused, and both lists stay as they were.
  EXPECT_FALSE(removeFold(elsewhere, &design->folds, &target));
  EXPECT_EQ(listOf(design->folds), (std::vector<Fold*>{kept, moved}));
  EXPECT_EQ(target, nullptr);
  EXPECT_TRUE(removeFold(kept, &design->folds, &target));
  EXPECT_EQ(listOf(design->folds), (std::vector<Fold*>{moved}));
  EXPECT_EQ(listOf(target), (std::vector<Fold*>{kept}));
  // The moved fold hangs only from target, so it is parked where TearDown picks it up. The
  // unlisted fold is freed by itself.
  design->foldStack = target;
  freeFold(&elsewhere);

  moved->lineItems = testing::lines(3);
  engine::Item* first = moved->lineItems;
  engine::Item* last = first->next->next;
  // Turns the line and not the faces: the ends, the direction, the order of the items and the sign
  // of the angle change, but nearFace stays. The turn made during a walk swaps the faces and keeps
  // the angle.
  reverseFold(moved);
  EXPECT_EQ(moved->lineItems, last);
  EXPECT_EQ(last->next->next, first);
  EXPECT_EQ(first->next, nullptr);
  EXPECT_EQ(moved->angle, -1.0f);
  EXPECT_EQ(moved->nearFace, a);
  EXPECT_EQ(moved->start.x, 10);
  EXPECT_EQ(moved->direction.x, -1);
}

}  // namespace fold_stack_test
}  // namespace
}  // namespace fold

namespace fold {
namespace {
namespace fold_stack_test {

// The fold library's group search: the fold closing a ring of four faces
// round parallel folds closes it as a tube group, and the corner sorting
// after the walk keeps that group.
TEST_F(FoldStack, TheLibrarysGroupSearchClosesARingOfParallelFoldsIntoATube) {
  services = foldStackServices();
  Face* a = face();
  Face* b = face();
  Face* c = face();
  Face* d = face();
  Fold* ab = fold(a, b, 10, 0);
  Fold* bc = fold(b, c, 10, 40);
  Fold* cd = fold(c, d, 10, 0);
  Fold* da = fold(d, a, 10, 40);
  for (Fold* f : {ab, bc, cd, da}) {
    // The fold helper fills only nearFace and farFace. The second pair is copied before the walk,
    // which may turn a fold and swap the first pair.
    f->face1 = f->nearFace;
    f->face2 = f->farFace;
  }
  walk(a, 1, 1);
  EXPECT_EQ(ab->broken, kTreeFold);
  EXPECT_EQ(da->broken, kTreeFold);
  EXPECT_EQ(bc->broken, kTreeFold);
  EXPECT_EQ(cd->broken, kClosingFold);
  ASSERT_NE(design->foldGroups, nullptr);
  const FoldGroup* g = design->foldGroups;
  EXPECT_EQ(g->kind, 1);
  ASSERT_EQ(g->foldCount, 4);
  std::vector<Fold*> held(g->folds.begin(), g->folds.begin() + 4);
  // The order of the folds within the group is not part of the check, so both lists are sorted by
  // address before they are compared.
  std::sort(held.begin(), held.end());
  std::vector<Fold*> all{ab, bc, cd, da};
  std::sort(all.begin(), all.end());
  EXPECT_EQ(held, all);
  EXPECT_EQ(g->next, nullptr);
}

}  // namespace fold_stack_test
}  // namespace
}  // namespace fold
