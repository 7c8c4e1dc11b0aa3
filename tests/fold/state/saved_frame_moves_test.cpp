// The saved base frames of a canvas part's 3D designs follow the part.
#include "fold/state/saved_frame_moves.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/frame3d.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/designs/design_fold_vars.h"
#include "fold/scene/fold_sections.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace saved_frame_moves_test {

class SavedFrameMoves : public testing::SceneFixture {
 protected:
  void SetUp() override {
    testing::SceneFixture::SetUp();
    ASSERT_TRUE(initFoldSectionTree(ws(), false));
    engine::ItemTreeNode* sheet = engine::defineSection(engine::newNamedSectionNode(""), "S1", 10, ws()->root);
    for (int part : {3, 4}) {
      engine::ItemTreeNode* section = engine::defineSection(engine::newNamedSectionNode(""),
                                                            ("P" + std::to_string(part)).c_str(), int16_t(part * 10), sheet);
      engine::Item* line = engine::makeLine({0, 0}, {1, 0});
      line->number = 101;
      engine::insertItemInSection(ws(), line, section, nullptr);
    }
    // Design 1 and its copy on part 3, design 2 on part 4.
    for (const char* group : {"FOLDA.", "FOLDA.D2."})
      ASSERT_NE(engine::defineVariable(store(), engine::engineStatus().statusCode, group), 0) << group;
    number("FOLDA.NFOLDS", 1);
    text("FOLDA.I1$", "(S1:P3,1.01)");
    number("FOLDA.D2.NFOLDS", 1);
    text("FOLDA.D2.I1$", "(S1:P4,1.01)");
    saved.rotation = {{{0.0f, 0.0f, 1.0f}, {0.6f, 0.8f, 0.0f}, {-0.8f, 0.6f, 0.0f}}};
    saved.translation = engine::Point3D{1.0f, 2.0f, 3.0f};
    writeBaseFrame(ws(), "FOLDA.", saved, 0);
    ASSERT_NE(engine::defineVariable(store(), engine::engineStatus().statusCode, "FOLDA.C1."), 0);
    copyFrame = saved;
    copyFrame.translation = engine::Point3D{-4.0f, 5.0f, 6.0f};
    writeBaseFrame(ws(), "FOLDA.C1.", copyFrame, 0);
    writeBaseFrame(ws(), "FOLDA.D2.", saved, 0);
  }
  engine::VariableWorkspace* store() { return &ws()->variables.store; }
  void number(const std::string& name, float value) {
    ASSERT_NE(engine::defineVariable(store(), engine::engineStatus().statusCode, name), 0) << name;
    ASSERT_EQ(engine::setNumberVariable(store(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  void text(const std::string& name, const char* value) {
    ASSERT_NE(engine::defineVariable(store(), engine::engineStatus().statusCode, name), 0) << name;
    ASSERT_EQ(engine::setStringVariable(store(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  engine::Frame3D read(const char* prefix) {
    engine::Frame3D frame;
    EXPECT_NE(readBaseFrame(ws(), prefix, &frame), kNoBaseFrame) << prefix;
    return frame;
  }
  static void expectTranslation(const engine::Frame3D& frame, float x, float y, float z) {
    EXPECT_NEAR(frame.translation.x, x, testkit::kRoundingTolerance);
    EXPECT_NEAR(frame.translation.y, y, testkit::kRoundingTolerance);
    EXPECT_NEAR(frame.translation.z, z, testkit::kRoundingTolerance);
  }
  static void expectRotation(const engine::Frame3D& got, const engine::Frame3D& want) {
    for (size_t r = 0; r < 3; ++r)
      for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(got.rotation[r][c], want.rotation[r][c], testkit::kRoundingTolerance) << r << c;
  }
  engine::Frame3D saved;
  engine::Frame3D copyFrame;
};

// A shift by (10, 0): a flat point p of the moved part sits where p - (10, 0)
// sat, so the translation loses 10 times the image of the x axis (row 0 of
// the rotation, (0, 0, 1)). The copy moves alike; part 4's design stays.
TEST_F(SavedFrameMoves, AShiftMovesTheDesignsOfThePartAndTheirCopiesOnly) {
  const engine::Transform2D shift{10.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
  EXPECT_EQ(transformSavedFoldFrames(ws(), 3, shift), 0);
  const engine::Frame3D design = read("FOLDA.");
  expectRotation(design, saved);
  expectTranslation(design, 1.0f, 2.0f, 3.0f - 10.0f);
  expectTranslation(read("FOLDA.C1."), -4.0f, 5.0f, 6.0f - 10.0f);
  expectTranslation(read("FOLDA.D2."), 1.0f, 2.0f, 3.0f);
  EXPECT_FALSE(engine::isVariableDefined(store(), engine::engineStatus().statusCode, "FOLDA.C2.BS1."));
}

// A quarter turn about the origin then a shift by (5, 0) takes the flat
// point (1, 0) to (5, 1): afterwards (5, 1) maps where (1, 0) mapped before,
// to row 0 + translation = (1, 2, 4); the point (0, 1) went to (4, 0) and
// keeps its place (row 1 + translation = (1.6, 2.8, 3)).
TEST_F(SavedFrameMoves, ATurnKeepsEveryFlatPointsPlaceIn3D) {
  const engine::Transform2D turn{5.0f, 0.0f, 0.0f, -1.0f, 1.0f, 0.0f};
  (void)transformSavedFoldFrames(ws(), 3, turn);
  const engine::Frame3D design = read("FOLDA.");
  const struct {
    engine::Point2D flat;
    engine::Point3D want;
  } cases[] = {{{5.0f, 1.0f}, {1.0f, 2.0f, 4.0f}}, {{4.0f, 0.0f}, {1.6f, 2.8f, 3.0f}}};
  for (const auto& c : cases) {
    engine::Point3D got;
    engine::transformPoint2DTo3D(c.flat, design, &got);
    EXPECT_NEAR(got.x, c.want.x, testkit::kRoundingTolerance) << c.flat.x;
    EXPECT_NEAR(got.y, c.want.y, testkit::kRoundingTolerance) << c.flat.x;
    EXPECT_NEAR(got.z, c.want.z, testkit::kRoundingTolerance) << c.flat.x;
  }
}

// Drawn from the negative side the inverse's x origin changes sign; a saved
// design with a base-fold list but no frame takes the move's frame itself.
TEST_F(SavedFrameMoves, TheNegativeSideAndADesignWithoutAFrame) {
  number("SIDE", -1.0f);
  ASSERT_EQ(engine::deleteVariable(store(), engine::engineStatus().statusCode, "FOLDA.BS1."), 1);
  text("FOLDA.BASEF$", "1");
  (void)transformSavedFoldFrames(ws(), 3, engine::Transform2D{10.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f});
  const engine::Frame3D design = read("FOLDA.");
  expectRotation(design, engine::Frame3D{});
  expectTranslation(design, 10.0f, 0.0f, 0.0f);
  expectTranslation(read("FOLDA.C1."), -4.0f, 5.0f, 6.0f + 10.0f);
}

}  // namespace saved_frame_moves_test
}  // namespace
}  // namespace fold
