// The masks of single upright print and back-print images of a design just
// loaded into the scene.
#include "fold/designs/print_masks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/item.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace print_masks_test {

using engine::Point2D;

class PrintMasks : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    design = addDesign(1);
    if (!ws()->root) ws()->root = engine::newNamedSectionNode("");
    engine::ItemTreeNode* unfolded = nullptr;
    engine::insertItemInSection(ws(), engine::newNamedSectionItem("UNFOLDED", 1), ws()->root, &unfolded);
    engine::ItemTreeNode* d1 = nullptr;
    engine::insertItemInSection(ws(), engine::newNamedSectionItem("D1", 1), unfolded, &d1);
  }
  // A section of the type directly below the source's root (number n).
  engine::ItemTreeNode* printSection(int16_t type, int16_t n) {
    engine::ItemTreeNode* section = source.addSection("P", n);
    section->record->sectionClass = type;
    return section;
  }
  // An image 20 wide and 40 high at (10, 10), its lower edge leaning by
  // the angle (radians).
  void image(engine::ItemTreeNode* section, float lean = 0.0f, int16_t n = 1) {
    auto* im = engine::newItemOf<engine::ImageItem>();
    im->number = n;
    const Point2D across{std::cos(lean), std::sin(lean)};
    const Point2D up{-std::sin(lean), std::cos(lean)};
    const Point2D p0{10, 10};
    im->corners = {p0, Point2D{p0.x + 20 * across.x, p0.y + 20 * across.y},
                   Point2D{p0.x + 40 * up.x, p0.y + 40 * up.y},
                   Point2D{p0.x + 20 * across.x + 40 * up.x, p0.y + 20 * across.y + 40 * up.y}};
    source.add(im, section);
  }
  void run() { addPrintImageMasks(ws(), &source.workspace, nullptr, engine::identityTransform(), design); }
  engine::MaskItem* mask(int16_t number) {
    return design->section ? engine::asMask(engine::findItem(design->section, number)) : nullptr;
  }
  SceneDesign* design = nullptr;
  engine::testing::TreeWorkspace source;
};

TEST_F(PrintMasks, OneUprightImageOnEachSideGivesTwoOpposedMasks) {
  image(printSection(12, 1));
  image(printSection(17, 2));
  image(printSection(5, 3));  // not a print section: not counted
  run();
  engine::MaskItem* front = mask(kPrintMaskNumber);
  engine::MaskItem* back = mask(kBackPrintMaskNumber);
  ASSERT_NE(front, nullptr);
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR(front->position.x, 20.0f, engine::kPointTolerance);  // half-way from P0 to P3
  EXPECT_NEAR(front->position.y, 30.0f, engine::kPointTolerance);
  EXPECT_NEAR(front->direction.x, 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(front->width, 40.0f, engine::kPointTolerance);   // height first
  EXPECT_NEAR(front->length, 20.0f, engine::kPointTolerance);  // then width
  EXPECT_NEAR(back->direction.x, -1.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(front->subtype, 0);
}

TEST_F(PrintMasks, LoadedPrintSectionsCountWhenTheOthersHoldNone) {
  engine::ItemTreeNode* deep = printSection(8, 1);
  engine::ItemTreeNode* inner = source.addSection("Q", 1, deep);
  inner->record->sectionClass = 3;  // below the root's sections every section is entered
  image(inner);
  run();
  EXPECT_NE(mask(kPrintMaskNumber), nullptr);
  EXPECT_EQ(mask(kBackPrintMaskNumber), nullptr);
}

TEST_F(PrintMasks, TwoImagesOrALeaningImageGiveNoMask) {
  engine::ItemTreeNode* two = printSection(12, 1);
  image(two, 0.0f, 1);
  image(two, 0.0f, 2);
  image(printSection(17, 2), 0.05f);  // about 2.9 degrees off upright
  run();
  EXPECT_EQ(mask(kPrintMaskNumber), nullptr);
  EXPECT_EQ(mask(kBackPrintMaskNumber), nullptr);
}

}  // namespace print_masks_test
}  // namespace
}  // namespace fold
