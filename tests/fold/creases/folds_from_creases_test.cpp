// Folds made from the creases of a part: one fold per fold line, its kind,
// its identity and saved state, short creases left out, and the vote that
// gives the design its saved number.
#include "fold/creases/folds_from_creases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/files/design_restore.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/history/fold_model_undo.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "testkit/expect_geometry.h"
#include "testkit/line_type_defs.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace folds_from_creases_test {

using engine::Item;
using engine::Point2D;

class FoldsFromCreases : public testing::SceneFixture {
 protected:
  ~FoldsFromCreases() override {
    engine::freeItemList(&part_);
    engine::freeItemList(&copies_);
  }
  void line(Point2D p, Point2D q, int16_t type) {
    Item* item = engine::makeLine(p, q);
    item->typeCode = type;
    item->next = part_;
    part_ = item;
  }
  // A crease copy on p..q with its identity and saved fold.
  void record(Point2D p, Point2D q, const char* identity, int16_t design, int16_t index) {
    Item* copy = engine::makeLine(p, q);
    copy->next = copies_;
    copies_ = copy;
    recorded_.push_back({copy, {identity, design, index}});
  }
  void setNumber(const std::string& name, float v) {
    engine::defineVariable(&source->variables.store, engine::engineStatus().statusCode, name);
    engine::setNumberVariable(&source->variables.store, engine::engineStatus().statusCode, name, v);
  }
  void setText(const std::string& name, const std::string& v) {
    engine::defineVariable(&source->variables.store, engine::engineStatus().statusCode, name);
    engine::setStringVariable(&source->variables.store, engine::engineStatus().statusCode, name, v);
  }
  Item* part_ = nullptr;
  Item* copies_ = nullptr;
  std::vector<RecordedCrease> recorded_;
  engine::WorkspacePtr source = engine::makeWorkspace(engine::engineServices());
};

TEST_F(FoldsFromCreases, OneFoldPerFoldLineWithItsKindAndSavedState) {
  // A 30 x 10 panel row: cut outline, a crease at x = 10, one in two
  // collinear pieces at x = 20, a crease of line type 206 at x = 25, a
  // crease of 0.5 that makes no fold, and one at x = 28 that makes none
  // either: the sorting into parts recorded no crease for it.
  line({0, 0}, {30, 0}, 1);
  line({30, 0}, {30, 10}, 1);
  line({30, 10}, {0, 10}, 1);
  line({0, 10}, {0, 0}, 1);
  line({10, 0}, {10, 10}, 2);
  line({20, 0}, {20, 5}, 2);
  line({20, 5}, {20, 10}, 2);
  line({25, 0}, {25, 10}, 206);
  line({5, 5}, {5, 5.5f}, 2);
  line({28, 0}, {28, 10}, 2);
  record({10, 0}, {10, 10}, "(P1,1.00)", 1, 1);
  record({20, 0}, {20, 10}, "(P1,2.00)", 0, 0);
  record({25, 0}, {25, 10}, "(P1,3.00)", 0, 0);
  engine::defineVariable(&source->variables.store, engine::engineStatus().statusCode, "FOLDA.");
  setNumber("FOLDA.NFOLDS", 1);
  setText("FOLDA.I1$", "(P1,1.00)");
  setNumber("FOLDA.A1", 1.25f);
  setNumber("FOLDA.O1", 3);

  SceneDesign* design = addDesign(1);
  int32_t found = -1;
  FoldListPtr folds(buildFoldsFromCreases(source.get(), part_, recorded_, design, &found));
  struct Seen {
    float x;
    int16_t kind;
    int items;
  };
  std::vector<Seen> seen;
  const Fold* named = nullptr;
  for (const Fold* f = folds.get(); f; f = f->nextFold) {
    int n = 0;
    for (const Item* i = f->lineItems; i; i = i->next) ++n;
    seen.push_back({f->middle.x, f->kind, n});
    EXPECT_NEAR(f->middle.y, 5.0f, engine::kPointTolerance);
    if (f->name && std::string(f->name) == "(P1,1.00)") named = f;
  }
  ASSERT_EQ(seen.size(), 3u);
  std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.x < b.x; });
  EXPECT_NEAR(seen[0].x, 10.0f, engine::kPointTolerance);
  EXPECT_EQ(seen[0].kind, 0);
  EXPECT_NEAR(seen[1].x, 20.0f, engine::kPointTolerance);
  EXPECT_EQ(seen[1].kind, 1);
  EXPECT_EQ(seen[1].items, 2);
  EXPECT_NEAR(seen[2].x, 25.0f, engine::kPointTolerance);
  EXPECT_EQ(seen[2].kind, 5);

  ASSERT_NE(named, nullptr);
  EXPECT_STREQ(named->name, "(P1,1.00)");
  EXPECT_FLOAT_EQ(named->angle, 1.25f);
  EXPECT_EQ(named->sourceNumber, 3);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(design->designNumber, 1);
  for (const Fold* f = folds.get(); f; f = f->nextFold)
    if (f != named) {
      EXPECT_FLOAT_EQ(f->angle, kFlatFoldAngle);
    }
}

TEST_F(FoldsFromCreases, ASecondCreaseOnTheLineMayHoldTheSavedState) {
  // Two crease copies lie on the one crease: the first stands for no saved
  // fold, the second for saved fold 1. Without the second only the first's
  // identity names the fold, and it stays flat.
  for (bool second : {true, false}) {
    SCOPED_TRACE(second);
    line({10, 0}, {10, 10}, 2);
    record({10, 0}, {10, 10}, "(P1,1.00)", 0, 0);
    if (second) record({10, 2}, {10, 8}, "(P1,2.00)", 1, 1);
    engine::defineVariable(&source->variables.store, engine::engineStatus().statusCode, "FOLDA.");
    setNumber("FOLDA.NFOLDS", 1);
    setText("FOLDA.I1$", "(P1,2.00)");
    setNumber("FOLDA.A1", 1.25f);
    SceneDesign* design = addDesign(1);
    int32_t found = -1;
    FoldListPtr folds(buildFoldsFromCreases(source.get(), part_, recorded_, design, &found));
    ASSERT_NE(folds, nullptr);
    EXPECT_EQ(folds->nextFold, nullptr);
    EXPECT_STREQ(folds->name, second ? "(P1,2.00)" : "(P1,1.00)");
    EXPECT_FLOAT_EQ(folds->angle, second ? 1.25f : kFlatFoldAngle);
    EXPECT_EQ(found, second ? 1 : 0);
    // The crease that named the fold is the one it keeps a copy of.
    ASSERT_NE(folds->creaseCopy, nullptr);
    EXPECT_TRUE(testkit::pointsNear(engine::curveItemStart(*folds->creaseCopy), {10, second ? 2.0f : 0.0f},
                                    engine::kPointTolerance));
    EXPECT_TRUE(testkit::pointsNear(engine::curveItemEnd(*folds->creaseCopy), {10, second ? 8.0f : 10.0f},
                                    engine::kPointTolerance));
    engine::freeItemList(&part_);
    engine::freeItemList(&copies_);
    recorded_.clear();
  }
}

TEST_F(FoldsFromCreases, TheFoldOwnsItsCreaseCopyPastTheLoadAndEachCopyOfTheFoldItsOwn) {
  line({10, 0}, {10, 10}, 2);
  line({20, 0}, {20, 10}, 2);
  record({10, 0}, {10, 10}, "(P1,1.00)", 0, 0);
  record({20, 0}, {20, 10}, "(P1,2.00)", 0, 0);
  engine::asLine(copies_)->marker = 5;  // tells the recorded copy from the part's line
  int32_t found = -1;
  FoldListPtr folds(buildFoldsFromCreases(source.get(), part_, recorded_, addDesign(1), &found));
  // The load's records go before the folds do.
  engine::freeItemList(&copies_);
  recorded_.clear();
  engine::freeItemList(&part_);
  int count = 0;
  for (const Fold* f = folds.get(); f; f = f->nextFold, ++count) {
    SCOPED_TRACE(f->name);
    ASSERT_NE(f->creaseCopy, nullptr);
    EXPECT_EQ(f->creaseCopy->next, nullptr);
    const bool second = std::string(f->name) == "(P1,2.00)";
    EXPECT_EQ(engine::asLine(f->creaseCopy.get())->marker, second ? 5 : 0);
    EXPECT_TRUE(testkit::pointsNear(engine::curveItemStart(*f->creaseCopy), {second ? 20.0f : 10.0f, 0},
                                    engine::kPointTolerance));
  }
  EXPECT_EQ(count, 2);
  // A copy of the fold model holds copies of its own: they outlive the
  // folds they were copied from.
  Face* faces = nullptr;
  Fold* copies = nullptr;
  copyFoldModelLists(nullptr, folds.get(), &faces, &copies);
  FoldListPtr copied(copies);
  std::vector<const Item*> held;
  for (const Fold* f = folds.get(); f; f = f->nextFold) held.push_back(f->creaseCopy.get());
  folds.reset();
  size_t n = 0;
  for (const Fold* f = copied.get(); f; f = f->nextFold, ++n) {
    ASSERT_NE(f->creaseCopy, nullptr);
    EXPECT_EQ(std::count(held.begin(), held.end(), f->creaseCopy.get()), 0);
    EXPECT_NEAR(engine::itemLength(f->creaseCopy.get()), 10.0f, engine::kPointTolerance);
  }
  EXPECT_EQ(n, 2u);
}

TEST_F(FoldsFromCreases, TheBendReferencesDecideWhichCreasesFold) {
  struct Case {
    const char* what;
    float length;
    int16_t type;
    bool recorded;
    uint8_t marker;
    float referenceX;
    bool references;
    bool folds;
  };
  // The crease runs up x = 10; the reference (a line of its own) up x =
  // referenceX.
  const Case cases[] = {
      {"a crease under a reference gives way to it", 10, 2, true, 0, 10.2f, true, false},
      {"a reference of marker 8 does not take its place", 10, 2, true, 8, 10.2f, true, true},
      {"a recorded crease away from the references folds", 10, 2, true, 0, 30, true, true},
      {"an unrecorded crease away from the references does not", 10, 2, false, 8, 30, true, false},
      {"nor along a reference farther than 0.1", 10, 2, false, 8, 10.15f, true, false},
      {"it does along one within 0.1", 10, 2, false, 8, 10.05f, true, true},
      {"and without references at all", 10, 2, false, 0, 30, false, true},
      {"a short bevel line along a reference counts", 0.5f, 267, false, 8, 10.05f, true, true},
      {"a short crease does not", 0.5f, 2, false, 8, 10.05f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    line({10, 0}, {10, c.length}, c.type);
    if (c.recorded) record({10, 0}, {10, c.length}, "(P1,1.00)", 0, 0);
    engine::LineItem* reference = engine::makeLine({c.referenceX, 0}, {c.referenceX, 10});
    reference->marker = c.marker;
    int32_t found = -1;
    FoldListPtr folds(buildFoldsFromCreases(source.get(), part_, recorded_, addDesign(1), &found, nullptr,
                                            nullptr, c.references ? reference : nullptr));
    EXPECT_EQ(folds != nullptr, c.folds);
    Item* gone = reference;
    engine::freeItemList(&gone);
    engine::freeItemList(&part_);
    engine::freeItemList(&copies_);
    recorded_.clear();
  }
}

TEST_F(FoldsFromCreases, ACreaseSetAsideOnLayer257MakesNoFold) {
  line({0, 0}, {10, 0}, 2);
  line({0, 5}, {10, 5}, 2);
  part_->pen = 257;  // the crease at y = 5
  SceneDesign* design = addDesign(1);
  int32_t found = -1;
  FoldListPtr folds(buildFoldsFromCreases(source.get(), part_, recorded_, design, &found));
  ASSERT_NE(folds, nullptr);
  EXPECT_EQ(folds->nextFold, nullptr);
  EXPECT_NEAR(folds->middle.y, 0.0f, engine::kPointTolerance);
}

TEST_F(FoldsFromCreases, AFoldRunsTheWayItsSectionItemDoes) {
  // The section holds the crease from (0, 0) to (10, 0); the lines handed
  // over hold it the other way round.
  engine::ItemTreeNode* root = engine::newNamedSectionNode("");
  engine::ItemTreeNode* part = engine::newNamedSectionNode("P");
  engine::defineSection(part, "P", 100, root);
  Item* own = engine::makeLine({0, 0}, {10, 0});
  own->typeCode = 2;
  engine::addItemToSection(own, part, nullptr);
  line({10, 0}, {0, 0}, 2);
  SceneDesign* design = addDesign(1);
  int32_t found = -1;
  for (engine::ItemTreeNode* section : {static_cast<engine::ItemTreeNode*>(nullptr), root}) {
    FoldListPtr folds(
        buildFoldsFromCreases(source.get(), part_, recorded_, design, &found, nullptr, section));
    ASSERT_NE(folds, nullptr);
    EXPECT_NEAR(folds->start.x, section ? 0.0f : 10.0f, engine::kPointTolerance);
    EXPECT_NEAR(folds->end.x, section ? 10.0f : 0.0f, engine::kPointTolerance);
  }
  engine::freeItemTree(&root);
}

TEST_F(FoldsFromCreases, ACreaseChainThatMakesNoFoldCutsTheSectionWhereItCrossesIt) {
  // A half circle of radius 5 (longer than three radii, no cut ending on
  // it) makes no fold; the cut line crossing it at (0, 5) is split there in
  // the section, and only when the section is given.
  for (bool given : {false, true}) {
    SCOPED_TRACE(given);
    engine::ItemTreeNode* root = engine::newNamedSectionNode("");
    engine::ItemTreeNode* part = engine::newNamedSectionNode("P");
    engine::defineSection(part, "P", 100, root);
    Item* cut = engine::makeLine({0, -2}, {0, 10});
    cut->typeCode = 1;
    engine::addItemToSection(cut, part, nullptr);
    line({0, -2}, {0, 10}, 1);
    line({5, 0}, {-5, 0}, 2);
    engine::segmentFromSweep({5, 0}, {-5, 0}, 3.14159265f, &engine::asLine(part_)->geometry);
    SceneDesign* design = addDesign(1);
    int32_t found = -1;
    FoldListPtr folds(buildFoldsFromCreases(source.get(), part_, recorded_, design, &found, nullptr,
                                            given ? root : nullptr));
    EXPECT_EQ(folds, nullptr);
    std::vector<std::pair<float, float>> cuts;
    engine::walkSectionTree(root, [&](const engine::SectionEntry& entry, int) {
      if (const engine::LineItem* l = entry.item ? engine::asLine(entry.item) : nullptr;
          l && l->typeCode == 1)
        cuts.push_back({std::min(l->geometry.start.y, l->geometry.end.y),
                        std::max(l->geometry.start.y, l->geometry.end.y)});
    });
    std::sort(cuts.begin(), cuts.end());
    ASSERT_EQ(cuts.size(), given ? 2u : 1u);
    EXPECT_NEAR(cuts.front().first, -2.0f, engine::kPointTolerance);
    EXPECT_NEAR(cuts.front().second, given ? 5.0f : 10.0f, engine::kPointTolerance);
    EXPECT_NEAR(cuts.back().second, 10.0f, engine::kPointTolerance);
    engine::freeItemTree(&root);
    engine::freeItemList(&part_);
  }
}

TEST_F(FoldsFromCreases, WithoutSavedStateTheFoldKeepsItsIdentityFlat) {
  line({0, 0}, {10, 0}, 3);
  record({0, 0}, {10, 0}, "(P1,2.00)", 0, 0);
  SceneDesign* design = addDesign(1);
  int32_t found = -1;
  FoldListPtr folds(buildFoldsFromCreases(source.get(), part_, recorded_, design, &found));
  ASSERT_NE(folds, nullptr);
  EXPECT_EQ(folds->nextFold, nullptr);
  EXPECT_STREQ(folds->name, "(P1,2.00)");
  EXPECT_FLOAT_EQ(folds->angle, kFlatFoldAngle);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(design->designNumber, 0);
}

// A perforated line of the workspace's own code 41: source numbers it as a
// cut, the table the items belong to as a crease. The folds follow the table
// they are given, and source's without one.
TEST_F(FoldsFromCreases, OwnLineTypesAreReadInTheTableTheItemsBelongTo) {
  auto define = [](engine::EngineContext* ws, float generic, const char* name) {
    testkit::setLineTypeCount(ws, 1);
    testkit::setLineTypeMember(ws, 1, "TCODE", 41);
    testkit::setLineTypeMember(ws, 1, "GENTP", generic);
    testkit::setLineTypeText(ws, 1, "NAME$", name);
    testkit::setLineTypeMember(ws, 1, "CUT", 6);
    testkit::setLineTypeMember(ws, 1, "GAP", 2);
  };
  engine::WorkspacePtr types = engine::makeWorkspace(engine::engineServices());
  define(source.get(), 1, "PERFCUT");
  define(types.get(), 2, "PERFCREASE");
  line({10, 0}, {10, 10}, 41);
  SceneDesign* design = addDesign(1);
  int32_t found = -1;
  FoldListPtr folds(buildFoldsFromCreases(source.get(), part_, recorded_, design, &found, types.get()));
  ASSERT_NE(folds, nullptr);
  EXPECT_EQ(folds->nextFold, nullptr);
  EXPECT_NEAR(folds->middle.x, 10.0f, engine::kPointTolerance);
  EXPECT_EQ(FoldListPtr(buildFoldsFromCreases(source.get(), part_, recorded_, design, &found)), nullptr);
}

// A curved Bezier crease from (10, 0) to (10, 10) with its handles at
// (13, 3) and (13, 7) stays curved: its fold is of arcs, of kind 2, and
// passes through the curve's middle B(1/2) = (P0 + 3 P1 + 3 P2 + P3) / 8 =
// (12.25, 5) within the arcs' tolerance. Two pieces of one crease with a
// gap of 1.5 between them, on one line, make one fold, the second piece
// drawn back to meet the first.
TEST_F(FoldsFromCreases, CurvedBeziersFoldAsArcsAndGapsOnALineAreJoined) {
  auto* curve = engine::newItemOf<engine::BezierItem>();
  curve->typeCode = 2;
  curve->start = {10, 0};
  curve->control1 = {13, 3};
  curve->control2 = {13, 7};
  curve->end = {10, 10};
  curve->next = part_;
  part_ = curve;
  line({30, 0}, {30, 4}, 2);
  line({30, 5.5f}, {30, 10}, 2);
  SceneDesign* design = addDesign(1);
  int32_t found = -1;
  FoldListPtr folds(buildFoldsFromCreases(source.get(), part_, recorded_, design, &found));
  std::vector<const Fold*> byX;
  for (const Fold* f = folds.get(); f; f = f->nextFold) byX.push_back(f);
  std::sort(byX.begin(), byX.end(), [](const Fold* a, const Fold* b) { return a->middle.x < b->middle.x; });
  ASSERT_EQ(byX.size(), 2u);
  const Fold* curved = byX[0];
  EXPECT_EQ(curved->kind, 2);
  for (const Item* i = curved->lineItems; i; i = i->next) EXPECT_EQ(i->kind, engine::ItemKind::Line);
  EXPECT_LE(engine::distanceToList({12.25f, 5.0f}, curved->lineItems), engine::kBezierArcTolerance);
  const Fold* joined = byX[1];
  EXPECT_EQ(joined->kind, 1);
  EXPECT_NEAR(engine::itemListLength(joined->lineItems), 10.0f, engine::kPointTolerance);
}

}  // namespace folds_from_creases_test
}  // namespace
}  // namespace fold
