// A fit of the 3D scene handed back when the 3D document gives its state
// back: the hardware lying flat on its host face becomes a HWMATE group on
// the host design's "3D Assist" layer, once, and on a canvas a type-5 part.
#include "fold/state/hardware_writeback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/item_commands/item_commands.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/hardware/hardware_mates.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "tests/engine/workspace_commands/design_fixture.h"
#include "tests/fold/scene_fixture.h"
#include "engine/layers/parts_table.h"
#include "testkit/command_services.h"
#include "testkit/hardware_writer.h"
#include "testkit/icode_writer.h"
#include "testkit/scratch_folder.h"

namespace fold {
namespace {
namespace hardware_writeback_test {

using engine::ItemTreeNode;

// The scene of the 3D document, beside the 2D design's workspace.
struct SceneHolder : testing::SceneFixture {
  void TestBody() override {}
  using SceneFixture::addDesign;
  using SceneFixture::scene;
  using SceneFixture::SetUp;
  using SceneFixture::ws;
};

class HardwareWriteback : public engine::DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    testkit::addCommandHandlers(engine::addItemCommandHandlers);
    ItemTreeNode* s = section(workspace.root, "S", 100);
    section(s, "U", 100);
    scene_.SetUp();
    ASSERT_TRUE(initFoldSectionTree(scene_.ws(), false));
    host_ = scene_.addDesign(1);
    host_->sourceWorkspace = &workspace;
    hook_ = scene_.addDesign(1);
    ASSERT_NE(addDesignSection(scene_.ws(), hook_), nullptr);
    model_ = newSceneModel(scene_.ws());
    model_->kind = kDisplayHookKind;
    hook_->solidModel = model_;
    ItemTreeNode* hardware = named(hook_->section, "HARDWARE", 600);
    ItemTreeNode* names = named(hardware, "HWFNAME", 100);
    text(names, "Hook", 100);
    text(names, fileName_.c_str(), 200);
    text(names, "HK-20", 300);
    ItemTreeNode* grip = named(hardware, "GRIPSIZE", 200);
    engine::LineItem* box = engine::makeLineXY(-2, -1, 2, 1);
    box->number = 100;
    engine::insertItemInSection(scene_.ws(), box, grip, nullptr);
    // Fitted on the host's face at (50, 30), turned a quarter.
    hook_->hostDesign = host_;
    hook_->hostFaceNumber = 1;
    hook_->frame.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    hook_->frame.translation = {50, 30, 0};
    list_.push_back(std::make_unique<WorkspaceViewEntry>(WorkspaceViewEntry{&workspace, view.get(), false}));
  }
  void TearDown() override {
    host_->sourceWorkspace = nullptr;
    DesignFixture::TearDown();
  }
  ItemTreeNode* named(ItemTreeNode* parent, const char* name, int16_t number) {
    return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
  }
  void text(ItemTreeNode* node, const char* value, int16_t number) {
    auto* item = engine::newItemOf<engine::TextItem>();
    engine::packStdString(value, &item->text);
    item->number = number;
    engine::insertItemInSection(scene_.ws(), item, node, nullptr);
  }
  int mates() {
    int n = 0;
    forEachHardwareMate(&workspace, 0, true, [&](const HardwareMateVisit&) { ++n; });
    return n;
  }
  std::string fileName_ = "hook20.x3q";
  SceneHolder scene_;
  SceneDesign* host_ = nullptr;
  SceneDesign* hook_ = nullptr;
  SolidModel* model_ = nullptr;
  WorkspaceViewList list_;
};

TEST_F(HardwareWriteback, TheFitOnTheFaceIsItsPlaceInTheDesign) {
  engine::Transform2D fit;
  bool mirrored = true;
  ASSERT_TRUE(hardwareFitOnFace(hook_, &fit, &mirrored));
  EXPECT_FALSE(mirrored);
  engine::Point2D p;
  engine::transformPoint({1, 0}, fit, p);  // the hook's x axis runs along the face's y
  EXPECT_NEAR(p.x, 50, 1e-5);
  EXPECT_NEAR(p.y, 31, 1e-5);
  // Standing up from the face it is not flat on it.
  hook_->frame.rotation = {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}};
  EXPECT_FALSE(hardwareFitOnFace(hook_, &fit, &mirrored));
  hook_->hostDesign = nullptr;
  EXPECT_FALSE(hardwareFitOnFace(hook_, &fit, &mirrored));
}

TEST_F(HardwareWriteback, HandingBackPastesEachFitOnce) {
  EXPECT_EQ(syncHardwareParts(scene_.ws(), &list_), 1);
  EXPECT_TRUE(list_[0]->changed);
  EXPECT_EQ(engine::layerName(&workspace, 1), "3D Assist");
  ASSERT_EQ(mates(), 1);
  std::string file;
  forEachHardwareMate(&workspace, 0, true, [&](const HardwareMateVisit& mate) { file = mate.fileName; });
  EXPECT_EQ(file, "hook20.x3q");
  // Handing back again finds the group in place and pastes nothing.
  list_[0]->changed = false;
  EXPECT_EQ(syncHardwareParts(scene_.ws(), &list_), 0);
  EXPECT_FALSE(list_[0]->changed);
  EXPECT_EQ(mates(), 1);
  // A document that is not open gets nothing.
  list_[0]->view = nullptr;
  hook_->frame.translation = {80, 30, 0};
  EXPECT_EQ(syncHardwareParts(scene_.ws(), &list_), 0);
}

// On a canvas the hardware also becomes a part of its own.
class CanvasWriteback : public HardwareWriteback {
 protected:
  void SetUp() override {
    folder_ = testkit::testScratchFolder("zoreza-writeback-");
    fileName_ = (folder_ / "hook.x3q").string();
    ASSERT_TRUE(testkit::writeFileBytes(fileName_, testkit::writeHardwareFile(testkit::HardwareFileSpec{})));
    HardwareWriteback::SetUp();
    workspace.mode = 1;
    set("STDR.NPARTS", 1);
    set("STDR.P1.TYPE", 1);
    workspace.parts[1].box = {0, 100, 0, 50};
    workspace.parts[1].boxStale = 0;
    workspace.partCount = 1;
    (void)engine::setCurrentPartNumber(&workspace, 1);
    host_->partNumber = 1;
  }
  std::filesystem::path folder_;
};

TEST_F(CanvasWriteback, TheHardwareBecomesATypeFivePart) {
  EXPECT_EQ(syncHardwareParts(scene_.ws(), &list_), 1);
  EXPECT_EQ(mates(), 1);
  ASSERT_EQ(workspace.partCount, 2);
  EXPECT_EQ(engine::getPartType(&workspace, 2), engine::kPartTypeHardware);
  std::string name;
  EXPECT_TRUE(engine::getPartName(&workspace, 2, name));
  EXPECT_EQ(name, "Hook");
  EXPECT_EQ(engine::getPartCopyCount(&workspace, 2), 1);  // every copy of part 1, which has one
}

}  // namespace hardware_writeback_test
}  // namespace
}  // namespace fold
