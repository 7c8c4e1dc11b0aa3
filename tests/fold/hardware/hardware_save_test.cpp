// Bent hardware taken into its model for a store and given back after: the
// file sees the bent shape, the live model never stays bent, so a bend after
// a store bends the model once.
#include "fold/hardware/hardware_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/hardware/hardware_bending.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace hardware_save_test {

using engine::ItemTreeNode;

class HardwareSave : public testing::SceneFixture {
 protected:
  // A bend handle from -30 to 30 meeting its plate at -20 and 20, its model
  // five points along y, two of them off its middle line.
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(initFoldSectionTree(ws(), false));
    handle = addDesign(1);
    ASSERT_NE(addDesignSection(ws(), handle), nullptr);
    ItemTreeNode* hw = section(handle->section, "HARDWARE", 600);
    lines(hw, "ALIGN", {{0, 0, 0, 1}, {1, 0, 1, 1}});
    lines(hw, "BENDHANDLE", {{-30, 0, 30, 0}});
    lines(hw, "BACK", {{-30, 1, 30, 1}});
    lines(hw, "INTPT", {{-20, 0, -20, 1}, {20, 0, 20, 1}, {25, 0, 25, 1}});
    lines(hw, "THICK", {{0, 0, 0, 2}, {0, 0, 0, 2}});
    model = newSceneModel(ws());
    model->kind = kBendHandleHardwareKind;
    Mesh* mesh = newMesh();
    mesh->vertexCount = kPoints;
    mesh->vertices = newArray<float>(3 * kPoints);
    std::copy(std::begin(kFlat), std::end(kFlat), mesh->vertices);
    model->meshes = mesh;
    handle->solidModel = model;
  }
  struct Line {
    float x1, y1, x2, y2;
  };
  ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number) {
    return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
  }
  void lines(ItemTreeNode* hw, const char* name, std::vector<Line> items) {
    ItemTreeNode* node = section(hw, name, next_++ * 100);
    int16_t number = 100;
    for (const Line& l : items) {
      engine::LineItem* line = engine::makeLineXY(l.x1, l.y1, l.x2, l.y2);
      line->number = number;
      number += 100;
      engine::insertItemInSection(ws(), line, node, nullptr);
    }
  }
  void bend(float angle) { bendHardwareDesign(ws(), nullptr, handle, 1, angle, 0.0f, 0.0f); }
  static std::vector<float> points(const SolidModel* m) {
    return std::vector<float>(m->meshes->vertices, m->meshes->vertices + 3 * kPoints);
  }
  static void expectPoints(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], engine::kPointTolerance) << i;
  }
  static constexpr int kPoints = 5;
  static constexpr float kFlat[3 * kPoints] = {0, -30,   0,  0.5f, -15, 0.2f, 0, 0,
                                               0, -0.5f, 15, 0.2f, 0,   30,   0};
  SceneDesign* handle = nullptr;
  SolidModel* model = nullptr;
  int16_t next_ = 1;
};

TEST_F(HardwareSave, AStoreSeesTheBentShapeAndTheModelComesBackUnbent) {
  bend(60.0f);
  ASSERT_NE(handle->overrideModel, nullptr);
  const std::vector<float> bent = points(handle->overrideModel);
  const std::vector<float> flat(std::begin(kFlat), std::end(kFlat));
  float moved = 0.0f;
  for (size_t i = 0; i < flat.size(); ++i) moved += std::abs(bent[i] - flat[i]);
  ASSERT_GT(moved, 1.0f);  // it did bend

  restoreHardwareMeshes(ws());  // no store under way: nothing baked
  expectPoints(points(model), flat);

  SceneSaveRecord* record = beginSceneSave(ws());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(beginSceneSave(ws()), nullptr);  // one store at a time
  restoreHardwareMeshes(ws());
  restoreHardwareMeshes(ws());  // a second save within the store bakes nothing again
  EXPECT_EQ(savedHardwareModels(record), 1);
  expectPoints(points(model), bent);
  EXPECT_FLOAT_EQ(model->bendAngles[0], handle->overrideModel->bendAngles[0]);
  endSceneSave(ws(), record);
  expectPoints(points(model), flat);
  EXPECT_FLOAT_EQ(model->bendAngles[0], 0.0f);
  EXPECT_EQ(scene().openSave, nullptr);
}

TEST_F(HardwareSave, ABendAfterAStoreBendsOnce) {
  bend(90.0f);
  const std::vector<float> once = points(handle->overrideModel);
  bend(60.0f);
  SceneSaveRecord* record = beginSceneSave(ws());
  restoreHardwareMeshes(ws());
  endSceneSave(ws(), record);
  bend(90.0f);
  expectPoints(points(handle->overrideModel), once);
  // The bend started from the unbent model, which stays as it was.
  expectPoints(points(model), std::vector<float>(std::begin(kFlat), std::end(kFlat)));
  EXPECT_FLOAT_EQ(model->bendAngles[0], 0.0f);
  EXPECT_FLOAT_EQ(handle->overrideModel->bendAngles[0], 90.0f);
}

TEST_F(HardwareSave, AModelTwoDesignsShowIsNotBaked) {
  bend(60.0f);
  SceneDesign* other = addDesign(1);
  other->solidModel = model;
  SceneSaveRecord* record = beginSceneSave(ws());
  restoreHardwareMeshes(ws());
  EXPECT_EQ(savedHardwareModels(record), 0);
  expectPoints(points(model), std::vector<float>(std::begin(kFlat), std::end(kFlat)));
  endSceneSave(ws(), record);
  endSceneSave(ws(), nullptr);  // nothing to put back
}

}  // namespace hardware_save_test
}  // namespace
}  // namespace fold
