// Configurations of a design: the named states a 3D file brings, the names
// the 3D view lists (for the master and its copies), and going to one as an
// undo step.
#include "fold/history/design_configurations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/copies/design_copies.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/fold_sections.h"
#include "fold/state/folded_state_restore.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/scene_writer.h"

namespace fold {
namespace {
namespace design_configurations_test {

using Names = std::vector<std::string>;

class DesignConfigurationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&workspace);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    testkit::DesignStatesSpec states;
    states.design = 1;
    states.states = {{"Flat", {{1, 1, kFlatFoldAngle}, {1, 2, kFlatFoldAngle}, {1, 3, kFlatFoldAngle}}, {}},
                     {"Name only", {}, {}},
                     {"Half open", {{1, 2, 2.25f}, {1, 9, 1.0f}}, {}}};
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(
        testkit::writeSampleFoldedCarton({testkit::designStatesSection({states}).spec()}));
    engine::RestoreOptions options;
    options.fileName = "carton.x3q";
    engine::RestoreRequest request;
    request.stream = &stream;
    request.want3D = true;
    engine::restoreDesign(fl, &workspace, options, request);
    ASSERT_EQ(fl.status.trimmed(), "");
    newScene3D(&workspace.scene3d);
    carton = restoreFoldedDesigns(&workspace, &workspace, false, view.get(), engine::engineStatus());
    ASSERT_NE(carton, nullptr);
  }
  void TearDown() override {
    view.reset();
    engine::releaseWorkspace(&workspace);
    engine::engineStatus().statusCode.clear();
  }
  std::vector<float> angles() {
    std::vector<float> out;
    for (const Fold* f = carton->foldOrder; f; f = f->nextInOrder) out.push_back(f->angle);
    return out;
  }
  engine::EngineContext workspace{engine::engineServices()};
  engine::EngineViewPtr view;
  SceneDesign* carton = nullptr;
};

TEST_F(DesignConfigurationsTest, TheFilesNamedStatesAreTheDesignsConfigurations) {
  EXPECT_EQ(getDesignConfigurationNames(&workspace, carton, false), (Names{"Flat", "Name only", "Half open"}));
  EXPECT_EQ(getDesignConfigurationNames(&workspace, carton, true), (Names{"Flat", "Half open"}));
  EXPECT_EQ(findDesignConfiguration(&workspace, carton, "flat"), nullptr);  // names compare exactly
  EXPECT_EQ(findDesignConfiguration(&workspace, carton, ""), nullptr);
  // A copy offers its master's configurations.
  SceneDesign copy;
  copy.masterDesign = carton;
  EXPECT_EQ(getDesignConfigurationNames(&workspace, &copy, true), (Names{"Flat", "Half open"}));
}

// Going to a configuration sets the folds it names (fold 9 is not there and
// is skipped) and is one undo step; a name without a state does nothing.
TEST_F(DesignConfigurationsTest, GoingToAConfigurationSetsItsFoldsAsOneUndoStep) {
  const float right = 1.5707964f;
  EXPECT_EQ(angles(), (std::vector<float>{right, right, right}));
  gotoDesConfiguration(&workspace, carton, "Name only");
  EXPECT_EQ(angles(), (std::vector<float>{right, right, right}));
  EXPECT_EQ(sceneOf(&workspace)->undoSteps, nullptr);
  gotoDesConfiguration(&workspace, carton, "Half open");
  EXPECT_EQ(angles(), (std::vector<float>{right, 2.25f, right}));
  ASSERT_NE(sceneOf(&workspace)->undoSteps, nullptr);
  gotoDesConfiguration(&workspace, carton, "Flat");
  EXPECT_EQ(angles(), (std::vector<float>{kFlatFoldAngle, kFlatFoldAngle, kFlatFoldAngle}));
}

// Of "Flat", "Name only" and "Half open" only the first and the last have a
// state: they take the first two items of "THUMB:D1" in number order, an
// image making a thumbnail and any other item none.
TEST_F(DesignConfigurationsTest, ConfigurationsWithAStateTakeTheThumbnailsInOrder) {
  engine::ItemTreeNode* thumbs = engine::defineSection(engine::newNamedSectionNode(""), "THUMB", 29300, workspace.root);
  engine::ItemTreeNode* d1 = engine::defineSection(engine::newNamedSectionNode(""), "D1", 100, thumbs);
  const auto add = [&](engine::Item* item, int16_t number) {
    item->number = number;
    engine::addItemToSection(item, d1, nullptr);
    return item;
  };
  engine::Item* first = add(engine::newItemOf<engine::ImageItem>(), 100);
  add(engine::newItemOf<engine::ImageItem>(), 300);
  loadConfigurationThumbnails(&workspace);
  EXPECT_EQ(findDesignConfiguration(&workspace, carton, "Flat")->thumbnail, first);
  EXPECT_EQ(findDesignConfiguration(&workspace, carton, "Name only")->thumbnail, nullptr);
  EXPECT_NE(findDesignConfiguration(&workspace, carton, "Half open")->thumbnail, nullptr);

  for (NamedConfiguration& c : sceneOf(&workspace)->configurations[0].configurations) c.thumbnail = nullptr;
  add(engine::makeLine({0, 0}, {1, 0}), 200);
  loadConfigurationThumbnails(&workspace);
  EXPECT_EQ(findDesignConfiguration(&workspace, carton, "Flat")->thumbnail, first);
  EXPECT_EQ(findDesignConfiguration(&workspace, carton, "Half open")->thumbnail, nullptr);
}


// Re-targeting moves every entry of the old record to the new one. Onto a
// copy of the carton the snapshots with fold states are converted (new
// records naming the copy's folds, the old ones freed); a configuration
// without a state stays without one. Onto a record without folds nothing
// needs converting: the very snapshots stay.
TEST_F(DesignConfigurationsTest, RetargetingMovesEveryEntryAndConvertsItsSnapshots) {
  Scene3D* scene = sceneOf(&workspace);
  ASSERT_EQ(scene->configurations.size(), 1u);
  scene->configurations.push_back(DesignConfigurations{carton, {}});
  SceneDesign* other = copySceneDesign(&workspace, carton, 0);
  ASSERT_NE(other, nullptr);
  ASSERT_NE(other, carton);
  ASSERT_NE(other->folds, nullptr);
  const size_t entries = scene->configurations.size();
  const auto snapshotOf = [&](size_t entry, size_t k) { return scene->configurations[entry].configurations[k].snapshot; };
  StateSnapshot* flat = snapshotOf(0, 0);
  ASSERT_NE(flat, nullptr);

  retargetDesignConfigurations(&workspace, carton, other);
  EXPECT_EQ(scene->configurations[0].design, other);
  EXPECT_EQ(scene->configurations[1].design, other);
  EXPECT_EQ(scene->configurations.size(), entries);
  EXPECT_EQ(scene->configurations[0].configurations[1].name, "Name only");
  EXPECT_EQ(snapshotOf(0, 1), nullptr);
  StateSnapshot* converted = snapshotOf(0, 0);
  ASSERT_NE(converted, nullptr);
  ASSERT_NE(converted->foldStates, nullptr);
  for (const FoldState* f = converted->foldStates; f; f = f->next) {
    bool own = false;
    for (const Fold* fold = other->folds; fold; fold = fold->nextFold) own = own || fold == f->fold;
    EXPECT_TRUE(own);
  }

  // Already the record's own: kept as it is.
  retargetDesignConfigurations(&workspace, other, other);
  EXPECT_EQ(snapshotOf(0, 0), converted);
  SceneDesign* bare = newDesign3D();
  retargetDesignConfigurations(&workspace, other, bare);
  EXPECT_EQ(snapshotOf(0, 0), converted);
  EXPECT_EQ(scene->configurations[1].design, bare);
  // Null records and a workspace without a scene change nothing.
  retargetDesignConfigurations(&workspace, bare, nullptr);
  retargetDesignConfigurations(&workspace, nullptr, carton);
  EXPECT_EQ(scene->configurations[0].design, bare);
  engine::EngineContext flatOnly{engine::engineServices()};
  retargetDesignConfigurations(&flatOnly, bare, carton);
  for (DesignConfigurations& entry : scene->configurations)
    if (entry.design == bare) entry.design = carton;
  freeDesign3D(&bare);
}

}  // namespace design_configurations_test
}  // namespace
}  // namespace fold
