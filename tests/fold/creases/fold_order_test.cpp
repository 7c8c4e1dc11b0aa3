// A design's two fold orders, the order numbers of a scene's folds, designs
// left with a single face or a single fold, a fold's kind from its items and
// the reverse flag from its crease.
#include "fold/creases/fold_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace fold_order_test {

struct FoldSpec {
  int16_t state;
  int16_t number;
};

// A design whose fold list and fold order hold the folds in the given order.
DesignListPtr designWithFolds(const std::vector<FoldSpec>& specs, std::vector<Fold*>* folds) {
  DesignListPtr design(newDesign3D());
  Fold** slot = &design->folds;
  for (const FoldSpec& spec : specs) {
    Fold* fold = newFold();
    fold->broken = spec.state;
    fold->sourceNumber = spec.number;
    *slot = fold;
    slot = &fold->nextFold;
    folds->push_back(fold);
  }
  resetFoldOrder(design.get());
  return design;
}

using testkit::line;

// A fold holding the items.
FoldListPtr foldOf(std::initializer_list<engine::Item*> items) {
  FoldListPtr fold(newFold());
  engine::Item** slot = &fold->lineItems;
  for (engine::Item* item : items) {
    *slot = item;
    slot = &item->next;
  }
  return fold;
}

TEST(FoldOrder, TheTwoOrdersAreRebuiltFromEachOther) {
  std::vector<Fold*> f;
  DesignListPtr design = designWithFolds({{0, 0}, {0, 0}, {0, 0}}, &f);
  EXPECT_EQ(design->foldOrder, f[0]);
  EXPECT_EQ(f[0]->nextInOrder, f[1]);
  EXPECT_EQ(f[2]->nextInOrder, nullptr);
  EXPECT_EQ(design->foldCount, 3);
  // Folding order: the third, then the first; the second drops out.
  design->foldOrder = f[2];
  f[2]->nextInOrder = f[0];
  f[0]->nextInOrder = nullptr;
  applyFoldOrder(design.get());
  EXPECT_EQ(design->folds, f[2]);
  EXPECT_EQ(f[2]->nextFold, f[0]);
  EXPECT_EQ(f[0]->nextFold, nullptr);
  EXPECT_EQ(design->foldCount, 2);
  freeFold(&f[1]);
}

TEST(FoldOrder, TreeFoldsGetUniqueOrderNumbers) {
  struct Case {
    std::vector<FoldSpec> folds;
    std::vector<int16_t> numbers;
  };
  const Case cases[] = {
      // Two tree folds numbered 3 and one without: 4 for it, then 5 for the
      // second 3.
      {{{0, 3}, {0, 3}, {0, 0}}, {3, 5, 4}},
      // A broken fold keeps its missing number; duplicates among broken folds stay.
      {{{1, 0}, {0, 0}, {0, 0}, {1, 7}, {1, 7}}, {0, 1, 2, 7, 7}},
      // Tree folds repeating a broken fold's number are not renumbered.
      {{{1, 2}, {0, 2}, {0, 1}}, {2, 2, 1}},
      {{{0, 2}, {2, 2}, {0, 2}, {0, 2}}, {2, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
    newScene3D(&workspace->scene3d);
    std::vector<Fold*> f;
    DesignListPtr design = designWithFolds(c.folds, &f);
    appendSceneDesign(workspace.get(), design.release());
    numberSceneFolds(workspace.get());
    for (size_t i = 0; i < f.size(); ++i) EXPECT_EQ(f[i]->sourceNumber, c.numbers[i]) << i;
  }
  numberSceneFolds(nullptr);
}

TEST(FoldOrder, ADesignWithOneFaceLosesItsFolds) {
  std::vector<Fold*> f;
  DesignListPtr design = designWithFolds({{0, 1}, {0, 2}}, &f);
  Face* face = testing::appendNewFace(&design->faces);
  design->curvedFolds = 1;
  resetSingleFaceDesign(design.get());  // curved folds: only the base face
  EXPECT_EQ(design->baseFace, face);
  EXPECT_EQ(design->folds, f[0]);
  design->curvedFolds = 0;
  resetSingleFaceDesign(design.get());
  EXPECT_EQ(design->folds, nullptr);
  EXPECT_EQ(design->foldOrder, nullptr);
  EXPECT_EQ(design->foldCount, 0);
  EXPECT_EQ(design->firstFaces, 1);
  // Two faces: left alone.
  std::vector<Fold*> g;
  DesignListPtr two = designWithFolds({{0, 1}}, &g);
  testing::appendNewFace(&two->faces);
  testing::appendNewFace(&two->faces);
  resetSingleFaceDesign(two.get());
  EXPECT_EQ(two->folds, g[0]);
  EXPECT_EQ(two->baseFace, nullptr);
}

TEST(FoldOrder, ASingleFoldRunsAlongTheLongestLine) {
  engine::Item* items = line({0, 0}, {10, 0}, 2);
  items->next = line({0, 5}, {0, 35}, 3);
  items->next->next = line({5, 5}, {6, 6}, 2);
  engine::ItemTreeNode* section = nullptr;
  engine::buildItemTree(&items, 0, &section);
  std::vector<Fold*> old;
  DesignListPtr design = designWithFolds({{0, 1}}, &old);  // freed by the call
  Fold* fold = makeSingleFold(section, design.get());
  ASSERT_NE(fold, nullptr);
  EXPECT_EQ(design->folds, fold);
  EXPECT_EQ(design->foldOrder, fold);
  EXPECT_EQ(fold->nextFold, nullptr);
  EXPECT_FLOAT_EQ(fold->angle, kFlatFoldAngle);
  EXPECT_EQ(fold->broken, 1);
  EXPECT_FLOAT_EQ(fold->start.y, 5.0f);
  EXPECT_FLOAT_EQ(fold->end.y, 35.0f);
  EXPECT_FLOAT_EQ(fold->middle.x, 0.0f);
  EXPECT_FLOAT_EQ(fold->middle.y, 20.0f);
  ASSERT_NE(fold->lineItems, nullptr);
  EXPECT_EQ(fold->lineItems->typeCode, 1);
  EXPECT_EQ(fold->lineItems->next, nullptr);
  EXPECT_EQ(fold->kind, 0);
  engine::freeItemTree(&section);
  // An empty section makes no fold.
  EXPECT_EQ(makeSingleFold(nullptr, design.get()), nullptr);
  EXPECT_EQ(design->folds, fold);
}

TEST(FoldOrder, AFoldsKindFollowsItsItems) {
  struct Case {
    const char* what;
    FoldListPtr fold;
    int16_t kind;
    int items;
  };
  // Two straight pieces meeting at a small kink, 100 apart end to end.
  const auto kinked = [](float total) {
    const float y = std::sqrt((total / 2) * (total / 2) - 2500.0f);
    return foldOf({line({0, 0}, {50, y}, 2), line({50, y}, {100, 0}, 2)});
  };
  Case cases[] = {
      {"100.01 long: straight", kinked(100.01f), 1, 2},
      {"100.05 long: curved", kinked(100.05f), 2, 2},
      {"one special crease", foldOf({line({0, 0}, {5, 0}, 206)}), 5, 1},
      {"one line", foldOf({line({0, 0}, {5, 0}, 2)}), 0, 1},
      // A stub turning back along the line at the end is dropped.
      {"stray end item", foldOf({line({0, 0}, {50, 0}, 2), line({50, 0}, {49.8f, 0}, 2)}), 0, 1},
      // Cut pieces off the chord do not make the fold curved.
      {"straight in effect",
       foldOf({line({0, 0}, {0, 1}, 1), line({0, 1}, {0, 0}, 1), line({0, 0}, {100, 0}, 2)}), 1, 3},
  };
  for (Case& c : cases) {
    refreshFoldData(c.fold.get());
    EXPECT_EQ(c.fold->kind, c.kind) << c.what;
    EXPECT_EQ(engine::countItems(c.fold->lineItems), c.items) << c.what;
  }
  // The line data follows the items that are left.
  Fold* stray = cases[4].fold.get();
  EXPECT_FLOAT_EQ(stray->end.x, 50.0f);
  EXPECT_FLOAT_EQ(stray->middle.x, 25.0f);
  EXPECT_FLOAT_EQ(stray->direction.x, 1.0f);
  // The override makes any fold straight.
  Fold* curved = cases[1].fold.get();
  curved->straightOverride = 1;
  refreshFoldData(curved);
  EXPECT_EQ(curved->kind, 0);
}

TEST(FoldOrder, TheReverseFlagFollowsTheCreaseTheAngleAndTheBoardSide) {
  struct Case {
    int16_t type;
    uint8_t boardSide;
    float preset;
    uint8_t reversed;
  };
  const Case cases[] = {
      {9, 0, 0, 1},    {9, 1, 0, 0},   {256, 0, 0, 1}, {4, 0, 0, 0},     {4, 1, 0, 1},  {15, 1, 0, 1},
      {206, 1, -1, 0}, {101, 0, 2, 0}, {8, 0, 0, 1},   {2, 0, 0, 0},     {2, 0, -1, 0}, {8, 0, -1, 1},
      {2, 1, -1, 1},   {8, 1, -1, 0},  {2, 0, 1, 1},   {2, 0, 1e-6f, 0},
  };
  DesignListPtr design(newDesign3D());
  FoldListPtr fold(newFold());
  for (const Case& c : cases) {
    design->boardSide = c.boardSide;
    fold->presetAngle = c.preset;
    fold->reversed = 7;
    setFoldReverseFlag(design.get(), fold.get(), c.type);
    EXPECT_EQ(fold->reversed, c.reversed) << c.type << " side " << int(c.boardSide) << " preset " << c.preset;
  }
}

}  // namespace fold_order_test
}  // namespace
}  // namespace fold
