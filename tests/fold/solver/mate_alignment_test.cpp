// Designs moved so that their mates meet.
#include "fold/solver/mate_alignment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/fold_refresh.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_alignment_test {

using engine::Frame3D;

Frame3D placedAt(float x, float y, float z) {
  Frame3D f;
  engine::setIdentity3D(&f);
  f.translation = {x, y, z};
  return f;
}

void expectPlacement(const Frame3D& f, const engine::Rotation3D& rotation, engine::Point3D t) {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(f.rotation[r][c], rotation[r][c], testkit::kRoundingTolerance) << r << "," << c;
  EXPECT_NEAR(f.translation.x, t.x, engine::kPointToleranceD);
  EXPECT_NEAR(f.translation.y, t.y, engine::kPointToleranceD);
  EXPECT_NEAR(f.translation.z, t.z, engine::kPointToleranceD);
}

class MateAlignment : public testing::SceneFixture {
 protected:
  Mate* mateOn(SceneDesign* design) {
    Mate* m = newMate();
    m->design = design;
    m->face = design->faces;
    m->state = kMateToPartner;
    m->kind = 1;
    m->mateFrame = placedAt(0, 0, 0);
    m->nextInDesign = design->mates;
    design->mates = m;
    return m;
  }
  const engine::Rotation3D identity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
};

TEST_F(MateAlignment, WithoutPartnerTheFirstFaceTakesTheMateFrame) {
  SceneDesign *a = addDesign(), *b = addDesign();
  a->faces->frame = placedAt(10, 0, 0);
  b->faces->frame = placedAt(5, 5, 5);
  b->faces->nextFace->frame = placedAt(6, 5, 5);
  Mate* m = mateOn(a);
  m->partnerDesign = b;
  m->mateFrame = placedAt(1, 2, 3);
  m->mateFrame.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};  // a quarter turn about z
  alignMatedDesign(ws(), m);
  // p·R + (1, 2, 3), then + (10, 0, 0)
  expectPlacement(b->faces->frame, m->mateFrame.rotation, {11, 2, 3});
  // the second face keeps its place relative to the first: (1, 0, 0) turned
  expectPlacement(b->faces->nextFace->frame, m->mateFrame.rotation, {11, 3, 3});

  SceneDesign* bare = newDesign3D();  // no faces: only its placement changes
  m->partnerDesign = bare;
  alignMatedDesign(ws(), m);
  expectPlacement(bare->frame, m->mateFrame.rotation, {11, 2, 3});
  freeDesign3D(&bare);

  m->partnerDesign = a;  // onto its own design: nothing moves
  const Frame3D before = a->faces->frame;
  alignMatedDesign(ws(), m);
  expectPlacement(a->faces->frame, before.rotation, {10, 0, 0});
  alignMatedDesign(ws(), nullptr);
}

TEST_F(MateAlignment, PartnerDesignMovesOntoTheMateAtHalfTheCalipers) {
  SceneDesign *a = addDesign(), *b = addDesign();
  a->caliper = 1.0f;
  b->caliper = 3.0f;
  b->faces->frame = placedAt(0, 0, 7);
  b->faces->nextFace->frame = placedAt(1, 0, 7);
  Mate* m = mateOn(a);
  Mate* p = mateOn(b);
  m->partner = p;
  p->partner = m;
  m->partnerDesign = b;
  alignMatedDesign(ws(), m);
  expectPlacement(b->faces->frame, identity, {0, 0, 2});
  expectPlacement(b->faces->nextFace->frame, identity, {1, 0, 2});
  expectPlacement(a->faces->frame, identity, {0, 0, 0});  // the mate's own design stays

  p->design = a;  // a partner on the mate's own design moves nothing
  b->faces->frame = placedAt(0, 0, 7);
  alignMatedDesign(ws(), m);
  expectPlacement(b->faces->frame, identity, {0, 0, 7});
}

TEST_F(MateAlignment, RealignFollowsTheSelectionsGroup) {
  SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign();
  for (SceneDesign* d : {b, c}) d->faces->frame = placedAt(0, 0, 9);
  Mate* ab = mateOn(a);
  Mate* ba = mateOn(b);
  ab->partner = ba, ba->partner = ab, ab->partnerDesign = b, ba->partnerDesign = a;
  Mate* bc = mateOn(b);
  Mate* cb = mateOn(c);
  bc->partner = cb, cb->partner = bc, bc->partnerDesign = c, cb->partnerDesign = b;
  FoldSelectionEntry selection;
  selection.design = a;
  realignSelectionMates(ws(), &selection, nullptr, true);
  EXPECT_NEAR(b->faces->frame.translation.z, 0.0f, engine::kPointToleranceD);
  EXPECT_NEAR(c->faces->frame.translation.z, 0.0f, engine::kPointToleranceD);

  Mate* temporary = newMate();  // freed by the list's realignment (the sanitizers watch)
  temporary->kind = kTemporaryMateKind;
  Mate* list[] = {ab, temporary};
  realignMateList(ws(), list);
  EXPECT_EQ(list[1], nullptr);
  EXPECT_EQ(list[0], ab);
}

TEST_F(MateAlignment, RealignToFoldsStartsFromTheFoldsDesigns) {
  SceneDesign *a = addDesign(), *b = addDesign();
  b->faces->frame = placedAt(0, 0, 9);
  Mate* ab = mateOn(a);
  Mate* ba = mateOn(b);
  ab->partner = ba, ba->partner = ab, ab->partnerDesign = b, ba->partnerDesign = a;
  Fold* loose = newFold();  // a fold without a design is passed over
  Fold* const none[] = {loose};
  realignMatedToFolds(ws(), none);
  EXPECT_NEAR(b->faces->frame.translation.z, 9.0f, engine::kPointToleranceD);
  Fold* const folds[] = {loose, a->folds};
  realignMatedToFolds(ws(), folds);
  EXPECT_NEAR(b->faces->frame.translation.z, 0.0f, engine::kPointToleranceD);
  freeFold(&loose);
}

// Boards stacked on the mate's side lie half their two calipers apart,
// counted from the mate's own board; the partner meets the mate at the
// depth the mate's kind gives. Hand values from the layer offsets.
TEST_F(MateAlignment, StackedBoardsLieHalfTheirCalipersApart) {
  struct Case {
    const char* what;
    std::vector<float> ownCalipers;  // the own side's boards in stack order
    int mateIndex;                   // which of them carries the mate
    int16_t mateKind, mateSide, partnerKind, partnerSide;
    float partnerZ;
    std::vector<float> layerZ;  // the own side's boards after the move
  };
  const Case cases[] = {
      // offsets 0, 1.5, 4; depth (2 + 3) / 2
      {"three boards under the mate", {1, 2, 3}, 0, 4, 1, 4, 1, -2.5f, {0, -1.5f, -4}},
      // offsets -1.5, 0, 2; depth (2 + 3) / 2 - 1.5
      {"the mate's board in the middle", {2, 1, 3}, 1, 4, 1, 4, 1, -0.5f, {1.5f, 0, -2}},
      // the stack ends at the mate's board: -(-1/2); the partner's half
      // caliper below its own face
      {"stack ends on both mates", {1, 2, 3}, 0, 6, 1, 6, 2, 1.0f, {0, -1.5f, -4}},
      // the stack ends at its far board: 3/2 + 5
      {"stack ends at its far board", {1, 2, 3}, 0, 6, 2, 4, 1, -6.5f, {0, -1.5f, -4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<SceneDesign*> boards;
    std::vector<Mate*> layers;
    for (size_t k = 0; k < c.ownCalipers.size(); ++k) {
      SceneDesign* d = addDesign();
      d->caliper = c.ownCalipers[k];
      d->faces->frame = placedAt(0, 0, 7.0f + float(k));
      boards.push_back(d);
      layers.push_back(mateOn(d));
    }
    SceneDesign* far = addDesign();
    far->caliper = 1.0f;
    far->faces->frame = placedAt(3, 4, 20);
    Mate* mate = layers[size_t(c.mateIndex)];
    Mate* partner = mateOn(far);
    mate->kind = c.mateKind, mate->sideFlag = c.mateSide;
    partner->kind = c.partnerKind, partner->sideFlag = c.partnerSide;
    mate->partner = partner, partner->partner = mate;
    const Frame3D mateFace = mate->design->faces->frame;
    for (Mate* l : layers) l->secondDirection = {1, 0};
    partner->secondDirection = {1, 0};
    for (size_t k = 0; k < layers.size(); ++k) mate->stackMates[k] = layers[k];
    mate->stackSplit = int16_t(layers.size());
    mate->stackMates[layers.size()] = partner;
    mate->stackCount = int16_t(layers.size() + 1);
    alignStackedMate(ws(), mate);
    const float base = mateFace.translation.z;
    expectPlacement(far->faces->frame, identity, {0, 0, base + c.partnerZ});
    for (size_t k = 0; k < boards.size(); ++k)
      expectPlacement(boards[k]->faces->frame, identity, {0, 0, base + c.layerZ[k]});
  }
}

// A board lying the other way up is turned over onto the mate's anchor and
// direction, read from its line; a board whose design was placed in the
// pass stays.
TEST_F(MateAlignment, AFlippedBoardIsTurnedOverOntoTheMatesAnchor) {
  SceneDesign *a = addDesign(), *b = addDesign(), *e = addDesign();
  a->caliper = 1.0f, b->caliper = 2.0f, e->caliper = 1.0f;
  b->faces->frame = placedAt(5, 5, 5);
  Mate* m = mateOn(a);
  Mate* layer = mateOn(b);
  Mate* again = mateOn(b);  // a second layer on b: b is placed once
  again->anchor1 = {9, 9};
  Mate* p = mateOn(e);
  m->kind = p->kind = 4;
  m->partner = p, p->partner = m;
  layer->flipped = 1;
  layer->items = engine::makeLine({2, 0}, {2, 5});  // taken at (2, 0) along (0, 1)
  m->secondDirection = p->secondDirection = again->secondDirection = {1, 0};
  m->stackMates = {m, layer, again, p};
  m->stackSplit = 3;
  m->stackCount = 4;
  alignStackedMate(ws(), m);
  // c = 0, sn = -1, sigma = -1: (2, 0) -> (0, -2), shifted by (0, 2); at
  // -(1 + 2) / 2
  expectPlacement(b->faces->frame, {{{0, -1, 0}, {-1, 0, 0}, {0, 0, -1}}}, {0, 2, -1.5f});
}

// After a mate is made the larger design stays where it is, whichever of
// the pair's mates is given; partner side 1 always moves the partner's side.
TEST_F(MateAlignment, AfterAMateTheLargerDesignStays) {
  SceneDesign *big = addDesign(), *small = addDesign();
  engine::ItemTreeNode* bigBox = engine::newNamedSectionNode("OUTSIDE");
  engine::ItemTreeNode* smallBox = engine::newNamedSectionNode("OUTSIDE");
  bigBox->box = {0, 30, 0, 40};  // x 0..30, y 0..40: diagonal 50
  smallBox->box = {0, 3, 0, 4};  // diagonal 5
  for (Face* f = big->faces; f; f = f->nextFace) f->outlineSection = bigBox;
  for (Face* f = small->faces; f; f = f->nextFace) f->outlineSection = smallBox;
  big->sourceDesign = big;
  small->sourceDesign = small;
  Mate* onBig = mateOn(big);
  Mate* onSmall = mateOn(small);
  onBig->partner = onSmall, onSmall->partner = onBig, onBig->partnerDesign = small,
  onSmall->partnerDesign = big;

  for (Mate* given : {onBig, onSmall}) {
    SCOPED_TRACE(given == onBig ? "mate on the larger design" : "mate on the smaller design");
    big->faces->frame = placedAt(0, 0, 0);
    small->faces->frame = placedAt(0, 0, 9);
    realignAfterMate(ws(), given, 0);
    EXPECT_NEAR(big->faces->frame.translation.z, 0.0f, engine::kPointToleranceD);
    EXPECT_NEAR(small->faces->frame.translation.z, 0.0f, engine::kPointToleranceD);
  }
  // Partner side 1: the partner's side moves onto the given mate.
  small->faces->frame = placedAt(0, 0, 0);
  big->faces->frame = placedAt(0, 0, 9);
  realignAfterMate(ws(), onSmall, 1);
  EXPECT_NEAR(small->faces->frame.translation.z, 0.0f, engine::kPointToleranceD);
  EXPECT_NEAR(big->faces->frame.translation.z, 0.0f, engine::kPointToleranceD);

  // Without a partner nothing moves.
  Mate* alone = mateOn(small);
  small->faces->frame = placedAt(0, 0, 7);
  realignAfterMate(ws(), alone, 0);
  realignAfterMate(ws(), nullptr, 0);
  EXPECT_NEAR(small->faces->frame.translation.z, 7.0f, engine::kPointToleranceD);

  for (Face* f = big->faces; f; f = f->nextFace) f->outlineSection = nullptr;
  for (Face* f = small->faces; f; f = f->nextFace) f->outlineSection = nullptr;
  engine::freeItemTree(&bigBox);
  engine::freeItemTree(&smallBox);
}

// A stack of three boards: the candidate whose group's largest design is
// the own group's largest stays; the mate's own design moves onto it
// through that candidate's layer, then the own group follows.
TEST_F(MateAlignment, AfterAStackedMateTheLargestBoardOfTheStackStays) {
  SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign();
  engine::ItemTreeNode* bigBox = engine::newNamedSectionNode("OUTSIDE");
  engine::ItemTreeNode* smallBox = engine::newNamedSectionNode("OUTSIDE");
  bigBox->box = {0, 30, 0, 40};
  smallBox->box = {0, 3, 0, 4};
  for (SceneDesign* d : {a, b, c}) {
    for (Face* f = d->faces; f; f = f->nextFace) f->outlineSection = d == c ? bigBox : smallBox;
    d->sourceDesign = d;
  }
  a->faces->frame = placedAt(0, 0, 9);
  b->faces->frame = placedAt(0, 0, 20);
  c->faces->frame = placedAt(0, 0, 0);
  Mate* stack = mateOn(a);  // on a, its partner b, boards b and c stacked on it
  stack->kind = 4;
  stack->partnerDesign = b;
  stack->mateFrame = placedAt(0, 0, 1);
  Mate* onB = mateOn(b);
  onB->state = 0;
  Mate* onC = mateOn(c);
  onC->partnerDesign = a;
  onC->mateFrame = placedAt(0, 0, 1);
  stack->stackMates = {stack, onB, onC};
  stack->stackSplit = 1;
  stack->stackCount = 3;
  realignAfterMate(ws(), stack, 0);
  EXPECT_NEAR(c->faces->frame.translation.z, 0.0f, engine::kPointToleranceD);  // the largest stays
  EXPECT_NEAR(a->faces->frame.translation.z, 1.0f, engine::kPointToleranceD);  // onto c through c's layer
  EXPECT_NEAR(b->faces->frame.translation.z, 2.0f, engine::kPointToleranceD);  // then the own group's mate
  for (SceneDesign* d : {a, b, c})
    for (Face* f = d->faces; f; f = f->nextFace) f->outlineSection = nullptr;
  engine::freeItemTree(&bigBox);
  engine::freeItemTree(&smallBox);
}

// The mated-design cache is filled once: a later call with another start
// leaves it as it was made.
TEST_F(MateAlignment, TheMatedDesignCacheIsMadeOnce) {
  SceneDesign *a = addDesign(), *b = addDesign(), *c = addDesign();
  Mate* ab = mateOn(a);
  Mate* ba = mateOn(b);
  ab->partner = ba, ba->partner = ab, ab->partnerDesign = b, ba->partnerDesign = a;
  Scene3D* scene = sceneOf(ws());
  ASSERT_EQ(scene->matedGroupCache, nullptr);
  FoldSelectionEntry onA;
  onA.design = a;
  cacheMatedDesigns(ws(), &onA, nullptr, nullptr);
  MatedGroupCache* made = scene->matedGroupCache;
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->designs.size(), 2u);
  EXPECT_EQ(made->mates.size(), 1u);
  FoldSelectionEntry onC;
  onC.design = c;
  cacheMatedDesigns(ws(), &onC, nullptr, nullptr);
  EXPECT_EQ(scene->matedGroupCache, made);
  EXPECT_EQ(made->designs.size(), 2u);
  releaseMatedGroupCache(scene);
  ASSERT_EQ(scene->matedGroupCache, nullptr);
  // A fold alone starts from its design.
  cacheMatedDesigns(ws(), nullptr, c->folds, nullptr);
  ASSERT_NE(scene->matedGroupCache, nullptr);
  ASSERT_EQ(scene->matedGroupCache->designs.size(), 1u);
  EXPECT_EQ(scene->matedGroupCache->designs[0], c);
  releaseMatedGroupCache(scene);
}

}  // namespace mate_alignment_test
}  // namespace
}  // namespace fold
