// Hardware models whose design has no "ALIGN" section are flagged.
#include "fold/hardware/unaligned_hardware.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/solid_model.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace unaligned_hardware_test {

class UnalignedHardware : public testing::SceneFixture {
 protected:
  // A design showing a new model of the kind, its section "D<n>" holding
  // "HARDWARE" (with "ALIGN" inside it when asked).
  SolidModel* design(int n, int kind, bool hardware, bool align) {
    if (!ws()->root) ws()->root = engine::newNamedSectionNode("");
    ItemTreeNode* section =
        engine::defineSection(engine::newNamedSectionNode(""), ("D" + std::to_string(n)).c_str(),
                              static_cast<int16_t>(100 * n), ws()->root);
    if (hardware) {
      ItemTreeNode* hw = engine::defineSection(engine::newNamedSectionNode(""), "HARDWARE", 100, section);
      if (align) engine::defineSection(engine::newNamedSectionNode(""), "ALIGN", 100, hw);
    }
    SolidModel* model = newSceneModel(ws());
    model->kind = kind;
    SceneDesign* d = addDesign(1);
    d->solidModel = model;
    d->section = section;
    return model;
  }
  using ItemTreeNode = engine::ItemTreeNode;
};

TEST_F(UnalignedHardware, OnlyHardwareKindsWhoseFirstDesignLacksAlignAreFlagged) {
  SolidModel* unaligned = design(1, 22, true, false);
  SolidModel* aligned = design(2, 23, true, true);
  SolidModel* plain = design(3, 21, true, false);
  SolidModel* noHardware = design(4, 24, false, false);
  // A second design showing the aligned model without "ALIGN" does not
  // count: the first design decides.
  SceneDesign* later = addDesign(1);
  later->solidModel = aligned;
  later->section = engine::defineSection(engine::newNamedSectionNode(""), "D5", 500, ws()->root);
  engine::defineSection(engine::newNamedSectionNode(""), "HARDWARE", 100, later->section);
  flagUnalignedHardware(ws());
  EXPECT_EQ(unaligned->modelFlag, 1);
  EXPECT_EQ(aligned->modelFlag, 0);
  EXPECT_EQ(plain->modelFlag, 0);
  EXPECT_EQ(noHardware->modelFlag, 0);
}

}  // namespace unaligned_hardware_test
}  // namespace
}  // namespace fold
