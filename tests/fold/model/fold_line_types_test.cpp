// Line-type tests of the folding engine, the fold-line filter, user line
// types by identifier, the line type of a fold's edge and curved folds.
#include "fold/model/fold_line_types.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/variables/variable_access.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_line_types_test {

using engine::Item;
using engine::Point2D;

using testkit::line;

TEST(FoldLineTypes, TestsByLineType) {
  struct Case {
    int16_t type;
    bool fold, foldOrBend, foldOrSlit;
  };
  // Types 101 and 103 count only as bends, while 108 and 109 pass as slits too. Types 261 and 268
  // fail although 269 passes, so the numbers between two fold types cannot be taken as folds.
  const Case cases[] = {
      {1, false, false, false},  {2, true, true, true},     {7, false, false, false}, {15, true, true, true},
      {101, false, true, false}, {103, false, true, false}, {108, false, true, true},  {109, false, true, true},
      {206, true, true, true},   {261, false, false, false}, {268, false, false, false}, {269, true, true, true},
  };
  for (const Case& c : cases) {
    Item* item = line({0, 0}, {1, 0}, c.type);
    EXPECT_EQ(isFoldElement(item), c.fold) << c.type;
    EXPECT_EQ(isFoldOrBendType(c.type), c.foldOrBend) << c.type;
    EXPECT_EQ(isFoldOrBendItem(item), c.foldOrBend) << c.type;
    EXPECT_EQ(isFoldOrSlitType(item), c.foldOrSlit) << c.type;
    engine::freeItem(&item);
  }
  EXPECT_FALSE(isFoldElement(nullptr));
}

TEST(FoldLineTypes, FilterHoldsTheClassesAndTypesOfItsKind) {
  // The 0 stands for a kind that is neither folds nor cuts, which takes the filter's remaining
  // branch.
  for (int kind : {kFoldFilterFolds, kFoldFilterCuts, 0}) {
    engine::ItemFilter filter;
    foldLineFilter(kind, &filter);
    EXPECT_EQ(filter.classMode, 2);
    int categories = 0;
    bool typeRange = false;
    // The filter is a list of lists: nextCategory leads from one category to the next, and
    // nextRange runs through the ranges within a category.
    for (engine::RangeNode* node = filter.categories; node; node = node->nextCategory) {
      ++categories;
      if (node->category != engine::kCatGenTypes) continue;
      typeRange = true;
      int16_t high = 0;
      // The loop leaves the upper end of the last range in high: 1 for cuts, 269 for folds and 270
      // for the remaining kind.
      for (engine::RangeNode* r = node; r; r = r->nextRange) high = r->high;
      EXPECT_EQ(high, kind == kFoldFilterCuts ? 1 : kind == kFoldFilterFolds ? 269 : 270) << kind;
    }
    EXPECT_GE(categories, 2);
    EXPECT_TRUE(typeRange);
    engine::resetItemFilter(&filter);
  }
}

class FoldLineTypeScene : public testing::SceneFixture {};

TEST_F(FoldLineTypeScene, TypeIndexByIdentifierStopsAtTheFirstMissingType) {
  EXPECT_EQ(typeIndexById(ws(), 7), 0);  // no "TYPES.I1.ID": 0 at once
  engine::VariableWorkspace* store = &ws()->variables.store;
  // Each parent name is defined before the names below it, and the numbers can be set only once
  // their variables exist.
  for (const char* name : {"TYPES.", "TYPES.I1.", "TYPES.I1.ID", "TYPES.I2.", "TYPES.I2.ID", "TYPES.I3.",
                           "TYPES.I3.ID"})
    engine::defineVariable(store, engine::engineStatus().statusCode, name);
  engine::setNumberVariable(store, engine::engineStatus().statusCode, "TYPES.I1.ID", 5);
  engine::setNumberVariable(store, engine::engineStatus().statusCode, "TYPES.I2.ID", 6);
  engine::setNumberVariable(store, engine::engineStatus().statusCode, "TYPES.I3.ID", 7);
  // The result is the position in the numbered list, counted from 1, so identifier 7 gives 3.
  // Identifier 8 runs past the third type, finds no fourth and gives 0, the answer for not found.
  EXPECT_EQ(typeIndexById(ws(), 7), 3);
  EXPECT_EQ(typeIndexById(ws(), 5), 1);
  EXPECT_EQ(typeIndexById(ws(), 8), 0);
}

TEST_F(FoldLineTypeScene, FoldLineTypeIsThatOfTheOutlineElementOnTheFold) {
  SceneDesign* design = addDesign(2);
  Fold* fold = design->foldOrder;
  // The fold runs down while the outline element runs up, so the match must not depend on
  // direction.
  fold->start = {1, 1};  // the right side of the first face, drawn upwards
  fold->end = {1, 0};
  Item* right = design->faces->outline->next;
  // Type 5 differs from the answer 2 given below, so a lookup that missed the element could not
  // pass by chance.
  right->typeCode = 5;
  EXPECT_EQ(getFoldLineType(fold), 5);
  // Without a first face there is no outline to search, and the answer falls back to 2.
  fold->face1 = nullptr;
  EXPECT_EQ(getFoldLineType(fold), 2);
}

TEST(FoldLineTypes, CurvedFoldThresholds) {
  // Two straight pieces of the fold L long over a chord C = 10 with a kink.
  auto kinked = [](float extra) {
    // For a chord of 10 the length limit is 1.0001 * 10 + 0.02 = 10.021. An extra of -0.001 gives
    // 10.020 and stays straight; 0.03 gives 10.051 and counts as curved. Half the length and half
    // the chord then give the height of the kink by Pythagoras.
    const float half = (1.0001f * 10.0f + 0.02f + extra) / 2.0f;
    const float rise = std::sqrt(half * half - 25.0f);
    Item* first = line({0, 0}, {5, rise}, 2);
    first->next = line({5, rise}, {10, 0}, 2);
    return first;
  };
  struct Case {
    float extra;
    bool curved;
  };
  for (const Case& c : {Case{-0.001f, false}, Case{0.03f, true}}) {
    Fold fold;
    fold.start = {0, 0};
    fold.end = {10, 0};
    fold.lineItems = kinked(c.extra);
    EXPECT_EQ(isCurvedFold(&fold), c.curved) << c.extra;
    fold.bendType = 1;  // a bend fold never counts
    EXPECT_FALSE(isCurvedFold(&fold));
    engine::freeItemList(&fold.lineItems);
  }
  // Single arcs over the chord from (-5, 0) to (5, 0) by their sagitta.
  for (const Case& c : {Case{0.02f, false}, Case{0.05f, true}}) {
    const float sagitta = c.extra;
    // Radius from sagitta s and half chord 5: s = 0.02 gives about 625 and s = 0.05 about 250.
    // Even the second arc is less than 0.001 longer than its chord, far below the length limit
    // above, so an arc has to be judged by its height.
    const float radius = (25.0f + sagitta * sagitta) / (2.0f * sagitta);
    const float sweep = 2.0f * std::asin(5.0f / radius);
    engine::LineItem* arc = engine::makeLine({5, 0}, {-5, 0});
    engine::segmentFromSweep({5, 0}, {-5, 0}, sweep, &arc->geometry);
    arc->typeCode = 2;
    Fold fold;
    fold.start = {5, 0};
    fold.end = {-5, 0};
    fold.lineItems = arc;
    EXPECT_EQ(isCurvedFold(&fold), c.curved) << sagitta;
    engine::freeItemList(&fold.lineItems);
  }
}

TEST(FoldLineTypes, CurvedFoldWithStraightCutsCountsAsStraight) {
  Fold fold;
  fold.start = {0, 0};
  fold.end = {10, 0};
  Item* cut = line({0, 0}, {4, 0}, 1);
  Item* up = line({4, 0}, {5, 1}, 2);
  Item* down = line({5, 1}, {6, 0}, 2);
  Item* rest = line({6, 0}, {10, 0}, 1);
  cut->next = up;
  up->next = down;
  down->next = rest;
  fold.lineItems = cut;
  // The length is 4 + 1.41 + 1.41 + 4, about 10.83 over a chord of 10, and the fold pieces
  // themselves leave the chord, so the cuts beside them do not make it straight.
  EXPECT_TRUE(isCurvedFold(&fold));  // a bump 1 high off the chord
  engine::freeItemList(&fold.lineItems);
  // Cuts that run back along the chord make the length; the fold piece lies
  // on the chord: straight after all.
  Item* out = line({0, 0}, {6, 0}, 1);
  out->next = line({6, 0}, {4, 0}, 1);
  out->next->next = line({4, 0}, {10, 0}, 2);
  fold.lineItems = out;
  // The pieces add up to 6 + 2 + 6 = 14 over a chord of 10, so length alone would call this
  // curved. Where the fold pieces lie decides against it.
  EXPECT_FALSE(isCurvedFold(&fold));
  out->next->next->typeCode = 1;  // cuts alone are straight as well
  EXPECT_FALSE(isCurvedFold(&fold));
  engine::freeItemList(&fold.lineItems);
}

}  // namespace fold_line_types_test
}  // namespace
}  // namespace fold
