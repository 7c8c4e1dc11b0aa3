// The pieces of a long fold, broken by a cut-out, joined into one group with
// a main fold and a joined line; the pair test the grouping rests on.
#include "fold/creases/broken_fold_joining.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "fold/faces/design_base_face.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace broken_fold_joining_test {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr int16_t kCut = 1;
constexpr int16_t kCrease = 2;

Face* addFace(SceneDesign* design, Item* outline) {
  Face* face = newFace();
  face->outline = outline;
  Face** slot = &design->faces;
  while (*slot) slot = &(*slot)->nextFace;
  *slot = face;
  ++design->faceCount;
  return face;
}

Fold* addFold(SceneDesign* design, Point2D a, Point2D b, Face* f1, Face* f2, int16_t kind = 0) {
  Fold* fold = newFold();
  fold->design = design;
  LineItem* line = engine::makeLine(a, b);
  line->typeCode = kCrease;
  fold->lineItems = line;
  fold->start = a;
  fold->end = b;
  fold->middle = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  const float l = std::hypot(b.x - a.x, b.y - a.y);
  fold->direction = {(b.x - a.x) / l, (b.y - a.y) / l};
  fold->face1 = f1;
  fold->face2 = f2;
  fold->kind = kind;
  Fold** slot = &design->folds;
  while (*slot) slot = &(*slot)->nextFold;
  *slot = fold;
  return fold;
}

// A panel 100 x 50 whose top fold is broken in two by a notch between x 40
// and 60 (the flaps above it are two faces); below it a second panel, joined
// by a fold along the bottom that is a bend (kind 2) or not, or, in place of
// that fold, a bend up the panel's right side.
struct BrokenFold {
  enum Bend { kBottomBend, kBottomPlain, kSideBend };
  explicit BrokenFold(Bend bend) : design(newDesign3D()) {
    SceneDesign* d = design.get();
    panel = addFace(d, testkit::polygonOfTypes({{0, 0}, {100, 0}, {100, 50}, {60, 50}, {40, 50}, {0, 50}},
                                               {kCrease, kCut, kCrease, kCut, kCrease, kCut}));
    left = addFace(
        d, testkit::polygonOfTypes({{0, 50}, {40, 50}, {40, 100}, {0, 100}}, {kCrease, kCut, kCut, kCut}));
    right = addFace(d, testkit::polygonOfTypes({{60, 50}, {100, 50}, {100, 100}, {60, 100}},
                                               {kCrease, kCut, kCut, kCut}));
    below = addFace(
        d, testkit::polygonOfTypes({{0, -50}, {100, -50}, {100, 0}, {0, 0}}, {kCut, kCut, kCrease, kCut}));
    leftPiece = addFold(d, {0, 50}, {40, 50}, left, panel);
    rightPiece = addFold(d, {60, 50}, {100, 50}, right, panel);
    if (bend == kSideBend)
      addFold(d, {100, 0}, {100, 50}, panel, below, 2);
    else
      addFold(d, {0, 0}, {100, 0}, panel, below, bend == kBottomBend ? 2 : 0);
  }
  ~BrokenFold() {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
  }
  DesignListPtr design;
  Face* panel = nullptr;
  Face* left = nullptr;
  Face* right = nullptr;
  Face* below = nullptr;
  Fold* leftPiece = nullptr;
  Fold* rightPiece = nullptr;
};

TEST(FoldPieceJoining, PiecesAcrossANotchContinueEachOther) {
  BrokenFold f(BrokenFold::kBottomBend);
  EXPECT_TRUE(foldsContinue(f.design.get(), f.leftPiece, f.rightPiece));
  EXPECT_TRUE(foldsContinue(f.design.get(), f.rightPiece, f.leftPiece));
  // The bottom fold shares the panel but does not lie on their line.
  EXPECT_FALSE(foldsContinue(f.design.get(), f.leftPiece, f.design->folds->nextFold->nextFold));
  // Without a bend on the panel no pieces continue.
  BrokenFold plain(BrokenFold::kBottomPlain);
  EXPECT_FALSE(foldsContinue(plain.design.get(), plain.leftPiece, plain.rightPiece));
}

TEST(FoldPieceJoining, PiecesOffTheLineOrWithoutSharedFaceDoNotContinue) {
  BrokenFold f(BrokenFold::kBottomBend);
  // Moved 30 off the line (the line between the middles at cos 0.894), they
  // no longer run along the folds.
  f.rightPiece->middle.y = 20;
  EXPECT_FALSE(foldsContinue(f.design.get(), f.leftPiece, f.rightPiece));
  f.rightPiece->middle.y = 50;
  f.rightPiece->face2 = f.below;
  EXPECT_FALSE(foldsContinue(f.design.get(), f.leftPiece, f.rightPiece));
  Item* kept = f.leftPiece->lineItems;
  f.leftPiece->lineItems = nullptr;
  f.rightPiece->face2 = f.panel;
  EXPECT_FALSE(foldsContinue(f.design.get(), f.leftPiece, f.rightPiece));
  f.leftPiece->lineItems = kept;
}

TEST(FoldPieceJoining, PiecesJoinIntoOneGroupWithABridgedLine) {
  BrokenFold f(BrokenFold::kBottomBend);
  joinFoldPieces(f.design.get());
  EXPECT_EQ(f.leftPiece->groupRole, 1);  // the first of two equal pieces leads
  EXPECT_EQ(f.rightPiece->groupRole, 2);
  EXPECT_EQ(f.design->folds->nextFold->nextFold->groupRole, 0);
  for (Fold* piece : {f.leftPiece, f.rightPiece}) EXPECT_EQ(piece->groupFace, f.panel);
  EXPECT_EQ(f.leftPiece->otherFace, f.left);
  EXPECT_EQ(f.rightPiece->otherFace, f.right);
  EXPECT_EQ(f.left->kind, 1);
  EXPECT_EQ(f.right->kind, 2);
  // The joined line: the left piece, a bridge over the notch, the right piece.
  ASSERT_NE(f.leftPiece->joinedLine, nullptr);
  std::vector<std::vector<float>> parts;
  for (const Item* item = f.leftPiece->joinedLine; item; item = item->next) {
    const LineItem* l = engine::asLine(item);
    ASSERT_NE(l, nullptr);
    parts.push_back({l->geometry.start.x, l->geometry.end.x, float(l->typeCode), float(l->pen)});
    EXPECT_NEAR(l->geometry.start.y, 50.0f, engine::kPointTolerance);
    EXPECT_NEAR(l->geometry.end.y, 50.0f, engine::kPointTolerance);
  }
  ASSERT_EQ(parts.size(), 3u);
  const std::vector<std::vector<float>> expected = {{0, 40, kCrease}, {40, 60, 0, 1}, {60, 100, kCrease}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(parts[i][0], expected[i][0], engine::kPointTolerance) << i;
    EXPECT_NEAR(parts[i][1], expected[i][1], engine::kPointTolerance) << i;
    EXPECT_EQ(parts[i][2], expected[i][2]) << i;
  }
  EXPECT_EQ(parts[1][3], 1.0f);     // the bridge on layer 1
  EXPECT_EQ(f.leftPiece->kind, 0);  // a straight joined line
  EXPECT_EQ(f.rightPiece->joinedLine, nullptr);
}

TEST(FoldPieceJoining, SettingTheBaseFaceAfterAChangeJoinsThePieces) {
  for (int32_t mode : {kRerootOnly, kRerootAfterChange}) {
    BrokenFold f(BrokenFold::kBottomBend);
    setBaseFace(nullptr, f.design.get(), f.panel, mode);
    EXPECT_EQ(f.leftPiece->groupRole, mode == kRerootOnly ? 0 : 1) << mode;
    EXPECT_EQ(f.leftPiece->joinedLine != nullptr, mode != kRerootOnly) << mode;
  }
}

TEST(FoldPieceJoining, AJoinedLineTakesEveryElementOfAPiece) {
  BrokenFold f(BrokenFold::kBottomBend);
  // The right piece in two elements, meeting at x 80.
  engine::freeItemList(&f.rightPiece->lineItems);
  for (float x : {60.0f, 80.0f}) {
    LineItem* part = engine::makeLine({x, 50}, {x + 20, 50});
    part->typeCode = kCrease;
    engine::appendItem(&f.rightPiece->lineItems, part);
  }
  joinFoldPieces(f.design.get());
  ASSERT_EQ(f.leftPiece->groupRole, 1);
  std::vector<float> ends;
  for (const Item* item = f.leftPiece->joinedLine; item; item = item->next)
    ends.push_back(engine::asLine(item)->geometry.end.x);
  ASSERT_EQ(ends.size(), 4u);
  EXPECT_NEAR(ends[2], 80.0f, engine::kPointTolerance);
  EXPECT_NEAR(ends[3], 100.0f, engine::kPointTolerance);
}

TEST(FoldPieceJoining, GroupsWithoutABendOrAnOppositeFoldAreNotJoined) {
  for (BrokenFold::Bend bend : {BrokenFold::kBottomPlain, BrokenFold::kSideBend}) {
    BrokenFold f(bend);
    joinFoldPieces(f.design.get());
    for (Fold* fold = f.design->folds; fold; fold = fold->nextFold) {
      EXPECT_EQ(fold->groupRole, 0) << bend;
      EXPECT_EQ(fold->joinedLine, nullptr) << bend;
    }
    EXPECT_EQ(f.left->kind, 0) << bend;
  }
}

TEST(FoldPieceJoining, AnItemStandsForAPresetFoldNearItOrAsACreaseOnLayerThree) {
  BrokenFold f(BrokenFold::kBottomBend);
  f.rightPiece->presetAngle = 0.5f;
  struct Case {
    Point2D a, b;
    int16_t type, layer;
    bool preset;
  };
  const Case cases[] = {
      {{70, 51}, {90, 51}, 1, 0, true},         // 1 from the preset piece
      {{70, 51.5f}, {90, 51.5f}, 1, 0, false},  // 1.5 away: too far
      {{10, 51}, {30, 51}, 1, 0, false},        // by the left piece, without a preset angle
      {{10, 51}, {30, 51}, 2, 3, true},         // a crease on layer 3
      {{10, 51}, {30, 51}, 2, 1, false},
  };
  for (const Case& c : cases) {
    LineItem* item = engine::makeLine(c.a, c.b);
    item->typeCode = c.type;
    item->pen = c.layer;
    EXPECT_EQ(foldNearItemIsPreset(f.design.get(), item), c.preset) << c.a.x << "," << c.a.y << " " << c.type;
    Item* gone = item;
    engine::freeItem(&gone);
  }
}

TEST(FoldPieceJoining, DistanceToHoleLoops) {
  EXPECT_EQ(distanceToHoleLoops(nullptr, {0, 0}, nullptr), kNoHoleLoop);
  engine::Loop* near = engine::newLoop();
  engine::Loop* far = engine::newLoop();
  far->items = testkit::polygonOfTypes({{50, 50}, {60, 50}, {60, 60}, {50, 60}}, {kCut, kCut, kCut, kCut});
  near->items = testkit::polygonOfTypes({{10, 10}, {20, 10}, {20, 20}, {10, 20}}, {kCut, kCut, kCut, kCut});
  far->next = near;
  Point2D nearest{};
  EXPECT_NEAR(distanceToHoleLoops(far, {15, 5}, &nearest), 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(nearest.x, 15.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(nearest.y, 10.0f, testkit::kComputedTolerance);
  engine::freeItemList(&far->items);
  engine::freeItemList(&near->items);
  engine::freeLoop(&near);
  engine::freeLoop(&far);
}

}  // namespace broken_fold_joining_test
}  // namespace
}  // namespace fold
