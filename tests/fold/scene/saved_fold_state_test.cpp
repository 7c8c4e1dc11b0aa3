// The readers of a workspace's saved fold state: fold counts (with counts that
// are not sound numbers), exact and '#'-suffixed name matches with their
// values, the search over the other saved designs, and the folds named by
// order-number and entry-number lists.
#include "fold/scene/saved_fold_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/record_lists.h"
#include "fold/scene/design_identity.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace saved_fold_state_test {

struct Entry {
  std::string name;
  float angle;
  float order = -1.0f;  // below 0: no order variable
  float f = 0.0f;
  float s = 0.0f;
  bool hasAngle = true;
};

class SavedFoldState : public testing::SceneFixture {
 protected:
  engine::VariableStore* store() { return &workspace->variables.store; }
  // Defines the variable and the groups its name lies in ("FOLDA.", "FOLDA.D2.").
  void define(const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos && dot + 1 < name.size(); dot = name.find('.', dot + 1))
      engine::defineVariable(store(), engine::engineStatus().statusCode, name.substr(0, dot + 1));
    engine::defineVariable(store(), engine::engineStatus().statusCode, name);
  }
  void setNumber(const std::string& name, float value) {
    define(name);
    engine::setNumberVariable(store(), engine::engineStatus().statusCode, name, value);
  }
  void setText(const std::string& name, const std::string& value) {
    define(name);
    engine::setStringVariable(store(), engine::engineStatus().statusCode, name, value);
  }
  void save(int design, const std::vector<Entry>& entries) {
    const std::string prefix = foldSetPrefix(design);
    setNumber(prefix + "NFOLDS", float(entries.size()));
    for (size_t k = 0; k < entries.size(); ++k) {
      const std::string i = std::to_string(k + 1);
      const Entry& e = entries[k];
      setText(prefix + "I" + i + "$", e.name);
      if (e.hasAngle) setNumber(prefix + "A" + i, e.angle);
      if (e.order >= 0.0f) setNumber(prefix + "O" + i, e.order);
      if (e.f != 0.0f) setNumber(prefix + "F" + i, e.f);
      if (e.s != 0.0f) setNumber(prefix + "S" + i, e.s);
    }
  }
  FoldListPtr fold_{newFold()};
  Fold* fold() { return fold_.get(); }
};

TEST_F(SavedFoldState, CountsAreWholeAndBounded) {
  EXPECT_EQ(countSavedFolds(ws(), 1), 0);  // missing
  const struct {
    float value;
    int32_t count;
  } cases[] = {{3.0f, 3},
               {2.95f, 3},  // whole part of value + 0.1
               {2.85f, 2},
               {-4.0f, 0},
               {1e9f, 0},
               {std::numeric_limits<float>::quiet_NaN(), 0},
               {std::numeric_limits<float>::infinity(), 0}};
  for (const auto& c : cases) {
    setNumber("FOLDA.D2.NFOLDS", c.value);
    EXPECT_EQ(countSavedFolds(ws(), 2), c.count) << c.value;
  }
}

TEST_F(SavedFoldState, ExactMatchWinsOverEarlierFallback) {
  save(1, {{"(P1:O1,3.00)#1", 1.0f, 2.0f}, {"(P1:O1,3.00)", 0.5f, -1.0f, 0.25f, -0.75f}});
  fold()->sourceNumber = 9;
  ASSERT_TRUE(findSavedFoldState(ws(), 1, 2, "(P1:O1,3.00)", fold()));
  EXPECT_FLOAT_EQ(fold()->angle, 0.5f);
  EXPECT_FLOAT_EQ(fold()->valueF, 0.25f);
  EXPECT_FLOAT_EQ(fold()->valueS, -0.75f);
  EXPECT_EQ(fold()->sourceNumber, 0);  // no order variable reads as 0
}

TEST_F(SavedFoldState, FallbacksNeedAnOrderNumberAndTheLastOneCounts) {
  save(1, {{"(A,1.00)#1", 1.0f, 3.0f}, {"(A,1.00)#2", 2.0f, 4.0f}, {"(B,1.00)#1", 1.5f, 0.0f},
           {"(C,1.00)#1", 1.5f}, {"(D,1.00)", 0.0f, 5.0f, 0.0f, 0.0f, false}, {"#E", 1.0f, 2.0f}});
  ASSERT_TRUE(findSavedFoldState(ws(), 1, 6, "(A,1.00)", fold()));
  EXPECT_FLOAT_EQ(fold()->angle, 2.0f);
  EXPECT_EQ(fold()->sourceNumber, 4);
  fold()->angle = kFlatFoldAngle;
  // Order 0, no order variable, no angle, a '#' at the very start: no match,
  // and the fold keeps its values.
  for (const char* name : {"(B,1.00)", "(C,1.00)", "(D,1.00)", ""}) {
    EXPECT_FALSE(findSavedFoldState(ws(), 1, 6, name, fold())) << name;
    EXPECT_FLOAT_EQ(fold()->angle, kFlatFoldAngle);
  }
  // Entries beyond the given count are not scanned.
  EXPECT_FALSE(findSavedFoldState(ws(), 1, 1, "(A,1.00)#2", fold()));
}

TEST_F(SavedFoldState, SearchOverTheOtherDesigns) {
  save(1, {{"(X,1.00)", 1.0f}});
  save(2, {{"(Y,1.00)", 2.0f}});
  save(3, {{"(Z,1.00)", 3.0f}});
  int32_t matched = -1;
  ASSERT_TRUE(findSavedFoldStateAnyDesign(ws(), 1, 1, "(Z,1.00)", fold(), &matched));
  EXPECT_EQ(matched, 3);
  EXPECT_FLOAT_EQ(fold()->angle, 3.0f);
  ASSERT_TRUE(findSavedFoldStateAnyDesign(ws(), 2, 1, "(Y,1.00)", fold(), &matched));
  EXPECT_EQ(matched, 2);
  // Design 5 has no fold count: the scan stops there (designs 1-3 are
  // visited, then 4 is missing), and a name only design 5 could hold is not
  // found.
  EXPECT_FALSE(findSavedFoldStateAnyDesign(ws(), 5, 0, "(Q,1.00)", fold(), &matched));
  EXPECT_EQ(matched, 0);
  EXPECT_EQ(countSavedDesigns(ws()), 3);
}

TEST_F(SavedFoldState, StopsAtTheDesignItselfWhenItHasNoCount) {
  save(1, {{"(X,1.00)", 1.0f}});
  setNumber("FOLDA.D3.NFOLDS", 1.0f);
  setText("FOLDA.D3.I1$", "(W,1.00)");
  setNumber("FOLDA.D3.A1", 0.3f);
  int32_t matched = -1;
  // Design 2 is the design asked for and has no count: design 3 is never seen.
  EXPECT_FALSE(findSavedFoldStateAnyDesign(ws(), 2, 0, "(W,1.00)", fold(), &matched));
  EXPECT_EQ(matched, 0);
}

TEST_F(SavedFoldState, HugeOrUnsoundCountsDoNotLoop) {
  setNumber("FOLDA.NFOLDS", std::numeric_limits<float>::quiet_NaN());
  setNumber("FOLDA.D2.NFOLDS", 1e9f);
  int32_t matched = -1;
  EXPECT_FALSE(findSavedFoldStateAnyDesign(ws(), 1, countSavedFolds(ws(), 1), "(X,1.00)", fold(), &matched));
  EXPECT_FALSE(findSavedFoldState(ws(), 1, 1000000000, "(X,1.00)", fold()));
}

TEST_F(SavedFoldState, FoldsByOrderNumbers) {
  SceneDesign* design = addDesign(4);  // three folds
  Fold* a = foldAt(design, 1);
  Fold* b = foldAt(design, 2);
  Fold* c = foldAt(design, 3);
  a->sourceNumber = 4;
  b->sourceNumber = 7;
  c->sourceNumber = 4;  // the last fold of the list with a number counts
  Fold* out[kMaxFoldNumberList] = {};
  ASSERT_EQ(foldsByOrderNumbers(design, "  4 \t x  9   7  ", out), 2);
  EXPECT_EQ(out[0], c);
  EXPECT_EQ(out[1], b);

  std::string many;
  for (int i = 0; i < kMaxFoldNumberList; ++i) many += "1 ";
  EXPECT_EQ(foldsByOrderNumbers(design, many, out), 0);
  EXPECT_THROW(foldsByOrderNumbers(design, many + "1", out), FoldFault);
}

TEST_F(SavedFoldState, FoldsBySavedEntries) {
  SceneDesign* design = addDesign(3);
  Fold* a = foldAt(design, 1);
  Fold* b = foldAt(design, 2);
  a->name = copyText("(P,1.00)#2");
  b->name = copyText("(P,2.00)");
  save(2, {{"(P,2.00)", 1.0f}, {"(P,1.00)", 1.0f}, {"(P,9.00)", 1.0f}});
  Fold* out[kMaxFoldNumberList] = {};
  ASSERT_EQ(foldsBySavedEntries(ws(), design, 2, " 2 1 3 8 ", out), 2);
  EXPECT_EQ(out[0], a);  // matched through its name cut at '#'
  EXPECT_EQ(out[1], b);
}

}  // namespace saved_fold_state_test
}  // namespace
}  // namespace fold

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/sections/tree_fixture.h"

namespace fold {
namespace {
namespace saved_fold_state_test {

// Saved designs given to the outline pieces of a 2D design by the votes of
// the items their saved names refer to.
TEST(SavedDesignsOfPieces, EachDesignGoesToThePieceWithTheHighestVote) {
  engine::testing::TreeWorkspace tree;
  engine::ItemTreeNode* part = tree.addSection("P1", 100);
  auto line = [&](int16_t number, engine::Point2D p, engine::Point2D q) {
    engine::Item* item = engine::makeLine(p, q);
    item->number = number;
    tree.add(item, part);
  };
  line(200, {0.2f, 0.1f}, {0.8f, 0.1f});  // near the outline of piece A
  line(300, {5.2f, 0.1f}, {5.8f, 0.1f});  // near the outline of piece B
  engine::VariableStore* store = &tree.workspace.variables.store;
  auto set = [&](const std::string& name, float v) {
    engine::defineVariable(store, engine::engineStatus().statusCode, name);
    engine::setNumberVariable(store, engine::engineStatus().statusCode, name, v);
  };
  auto text = [&](const std::string& name, const std::string& v) {
    engine::defineVariable(store, engine::engineStatus().statusCode, name);
    engine::setStringVariable(store, engine::engineStatus().statusCode, name, v);
  };
  engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.");
  set("FOLDA.NFOLDS", 1);
  text("FOLDA.I1$", "(P1,2.00)");  // design 1: 3 votes on A
  engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.D2.");
  set("FOLDA.D2.NFOLDS", 2);
  text("FOLDA.D2.I1$", "(P1,3.00)");  // design 2: 3 votes on B
  text("FOLDA.D2.I2$", "(P1,9.00)");  // no such item
  set("FOLDA.D2.NLONG", 1);
  text("FOLDA.D2.LI1$", "(P1,2.00)");  // and 1 on A

  Face* pieces = nullptr;
  Face* a = testing::appendNewFace(&pieces);
  Face* b = testing::appendNewFace(&pieces);
  a->outline = testkit::square(0.0f, 0, 1, false, testkit::kMadeLineType);
  b->outline = testkit::square(5.0f, 0, 1, false, testkit::kMadeLineType);
  EXPECT_EQ(assignSavedDesignsToFaces(&tree.workspace, pieces, engine::identityTransform()), 2);
  EXPECT_EQ(a->kind, 1);
  EXPECT_EQ(b->kind, 2);

  // Moved away by the transform, the items vote for nothing.
  a->kind = b->kind = 0;
  engine::Transform2D far = engine::identityTransform();
  far.ox = 100.0f;
  EXPECT_EQ(assignSavedDesignsToFaces(&tree.workspace, pieces, far), 2);
  EXPECT_EQ(a->kind, 0);
  EXPECT_EQ(b->kind, 0);
  engine::freeItemList(&a->outline);
  engine::freeItemList(&b->outline);
  freeFaceList(&pieces);
}

}  // namespace saved_fold_state_test
}  // namespace
}  // namespace fold
