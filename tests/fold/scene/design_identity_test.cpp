// Who a design of the scene is: masters of copy groups, the workspaces the
// designs come from, the design sets of another workspace's saved fold state
// that stand for a design (by fold names, node names and their section
// paths), the class level of a workspace's top sections, and the folds that
// tie the faces of a closure together.
#include "fold/scene/design_identity.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/variables/variable_access.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace design_identity_test {

using testing::SceneFixture;

class DesignIdentity : public SceneFixture {
 protected:
  // Design set n of the other workspace with these fold and node names.
  void saveSet(int n, const std::vector<std::string>& folds, const std::vector<std::string>& nodes = {}) {
    engine::VariableStore* store = &other->variables.store;
    const std::string prefix = foldSetPrefix(n);
    engine::defineVariable(store, engine::engineStatus().statusCode, prefix);
    engine::defineVariable(store, engine::engineStatus().statusCode, prefix + "NFOLDS");
    engine::setNumberVariable(store, engine::engineStatus().statusCode, prefix + "NFOLDS",
                              float(folds.size()));
    auto put = [&](const char* kind, size_t k, const std::string& text) {
      const std::string name = prefix + kind + std::to_string(k + 1) + "$";
      engine::defineVariable(store, engine::engineStatus().statusCode, name);
      engine::setStringVariable(store, engine::engineStatus().statusCode, name, text);
    };
    for (size_t k = 0; k < folds.size(); ++k) put("I", k, folds[k]);
    for (size_t k = 0; k < nodes.size(); ++k) put("LI", k, nodes[k]);
  }
  static void nameFold(Fold* fold, const char* name) {
    freeBuffer(&fold->name);
    fold->name = copyText(name);
  }
  engine::WorkspacePtr other = engine::makeWorkspace(engine::engineServices());
};

TEST_F(DesignIdentity, MastersByGroupAndCopy) {
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  SceneDesign* c = addDesign(1);
  b->masterDesign = a;
  EXPECT_EQ(getMasterDesign(ws(), b), a);
  EXPECT_EQ(getMasterDesign(ws(), a), a);
  // A group: its first own master stands for all.
  b->groupNumber = c->groupNumber = 3;
  c->masterDesign = b;  // c is a copy: b's group member list starts with a copy
  EXPECT_EQ(getMasterDesign(ws(), c), b);  // b is a copy too: c's own master
  a->groupNumber = 3;
  EXPECT_EQ(getMasterDesign(ws(), c), a);
  EXPECT_EQ(getMasterDesign(ws(), nullptr), nullptr);
}

TEST_F(DesignIdentity, SourceWorkspacesInOrderOfFirstAppearance) {
  std::vector<std::pair<engine::EngineContext*, SceneDesign*>> list;
  EXPECT_EQ(listSceneWorkspaces(ws(), &list), 0);
  SceneDesign* a = addDesign(1);
  SceneDesign* b = addDesign(1);
  SceneDesign* c = addDesign(1);
  addDesign(1);  // none
  engine::WorkspacePtr third = engine::makeWorkspace(engine::engineServices());
  a->sourceWorkspace = other.get();
  b->sourceWorkspace = third.get();
  c->sourceWorkspace = other.get();
  ASSERT_EQ(listSceneWorkspaces(ws(), &list), 2);
  EXPECT_EQ(list[0].first, other.get());
  EXPECT_EQ(list[0].second, a);
  EXPECT_EQ(list[1].first, third.get());
  EXPECT_EQ(list[1].second, b);
}

TEST_F(DesignIdentity, DesignSetsFoundByFoldNames) {
  saveSet(1, {"(D1,1.00)", "(D1,2.00)#1"});
  saveSet(2, {"(D2,1.00)", "(D1,2.00)#2"});
  int32_t first = 0, second = 0;
  findFoldSetByFoldName(other.get(), "(D1,2.00)", &first, &second);  // '#' parts cut
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  findFoldSetByFoldName(other.get(), "(D1,2.00)#2", &first, &second);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);

  SceneDesign* design = addDesign(3);
  nameFold(foldAt(design, 1), "(D9,9.00)");
  nameFold(foldAt(design, 2), "(D2,1.00)");
  EXPECT_EQ(matchDesignInWorkspace(ws(), other.get(), design), 2);
  nameFold(foldAt(design, 2), "(D8,1.00)");
  EXPECT_EQ(matchDesignInWorkspace(ws(), other.get(), design), 0);

  // A copy-group member takes the set of its own folds that is not its
  // master's: the second match first.
  SceneDesign* copy = addDesign(3);
  copy->masterDesign = design;
  copy->state[kStateCopyGroup] = 1;
  nameFold(foldAt(design, 1), "(D1,1.00)");
  nameFold(foldAt(copy, 1), "(D1,2.00)");
  EXPECT_EQ(matchDesignInWorkspace(ws(), other.get(), copy), 2);
  nameFold(foldAt(copy, 1), "(D1,1.00)");
  EXPECT_EQ(matchDesignInWorkspace(ws(), other.get(), copy), 0);
}

TEST_F(DesignIdentity, DesignSetsFoundByNodeNamePaths) {
  saveSet(1, {"(D1,1.00)"}, {"(:S:A,1.00)"});  // has folds: never matched by node names
  saveSet(2, {}, {"(:S:B,1.00)", "(:S:C,2.00)"});
  saveSet(3, {}, {"[:S:A,7.00)", "x,1.00)", "(:S:B,9.00)", "(:S:C,1.00)", "(:S:D,1.00)"});
  SceneDesign* design = addDesign(1);
  design->nodeNames = {"(:S:A,3.00)", "(:S:B,3.00)", "(:S:C,3.00)"};
  // Set 3: the first character and the number after the last comma do not
  // count (A, B, C match); "x,1.00)" has no path and counts for nothing.
  EXPECT_EQ(matchDesignByNodeNames(ws(), other.get(), design), 3);
  design->nodeNames = {"(:S:B,3.00)"};
  EXPECT_EQ(matchDesignByNodeNames(ws(), other.get(), design), 2);  // the earlier set on a tie
  design->nodeNames = {"(:S:Z,3.00)"};
  EXPECT_EQ(matchDesignByNodeNames(ws(), other.get(), design), 0);

  // A set another design already stands for is passed over.
  SceneDesign* placed = addDesign(1);
  placed->nodeNames = {"(:S:B,1.00)"};
  design->nodeNames = {"(:S:B,3.00)"};
  EXPECT_EQ(matchDesignByNodeNames(ws(), other.get(), design), 3);

  // A design without folds but with a design number falls back on them.
  SceneDesign* bare = newDesign3D();
  bare->designNumber = 4;
  bare->nodeNames = {"(:S:D,3.00)"};
  appendSceneDesign(ws(), bare);
  EXPECT_EQ(matchDesignInWorkspace(ws(), other.get(), bare), 3);
  bare->designNumber = 0;
  EXPECT_EQ(matchDesignInWorkspace(ws(), other.get(), bare), 0);
}

TEST(SectionClassLevel, TopSectionsUpTo251) {
  struct Case {
    std::vector<std::pair<int16_t, int16_t>> sections;  // number, class
    int32_t level;
  };
  for (const Case& c : {Case{{}, 0}, Case{{{100, 19}}, 1}, Case{{{100, 20}, {200, 21}}, 2},
                        Case{{{100, 5}, {25100, 21}}, 2}, Case{{{25200, 21}}, 0}, Case{{{100, 18}}, 0}}) {
    engine::testing::TreeWorkspace tree;
    for (auto [number, cls] : c.sections)
      tree.addSection(("S" + std::to_string(number)).c_str(), number)->record->sectionClass = cls;
    EXPECT_EQ(sectionClassLevel(&tree.workspace), c.level) << c.sections.size();
  }
  EXPECT_EQ(sectionClassLevel(nullptr), 0);
}

TEST_F(DesignIdentity, ClosureFacesTiedByAnotherPanelsFold) {
  // Faces 1..5 in a row joined by folds 1..4: panels 2 and 4, paired with
  // faces 1 and 5, with their own folds 1 and 4.
  SceneDesign* design = addDesign(5);
  auto face = [&](int n) { return getNthFace(design->faces, n); };
  ClosureData closure;
  closure.elements[11] = face(2);
  closure.elements[21] = foldAt(design, 1);
  closure.elements[5] = face(1);
  closure.elements[12] = face(4);
  closure.elements[22] = foldAt(design, 4);
  closure.elements[6] = face(5);
  EXPECT_FALSE(closureFacesLinked(design, &closure));  // fold 2 leads to face 3, not the closure's
  closure.elements[7] = face(3);  // now face 3 is one of the closure's faces
  EXPECT_TRUE(closureFacesLinked(design, &closure));
  closure.elements[7] = nullptr;
  closure.elements[6] = face(3);  // a panel's own paired face does not count
  closure.elements[12] = face(3);
  closure.elements[22] = foldAt(design, 2);
  EXPECT_TRUE(closureFacesLinked(design, &closure));  // fold 2 joins panel 2 to panel face 3
  EXPECT_FALSE(closureFacesLinked(design, nullptr));
}

}  // namespace design_identity_test
}  // namespace
}  // namespace fold
