// The board of a folded design written back into its source workspace.
#include "fold/board/board_vars.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace board_vars_test {

using engine::EngineContext;

class BoardVars : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&scene);
    engine::constructWorkspace(&target);
    newScene3D(&scene.scene3d);
  }
  void TearDown() override {
    engine::releaseWorkspace(&target);
    engine::releaseWorkspace(&scene);
  }
  SceneDesign* design(int16_t part, float caliper, const char* grade, const char* name) {
    SceneDesign* d = newDesign3D();
    d->partNumber = part;
    d->caliper = caliper;
    d->linerThickness = 0.1f;
    d->fluteName = "B";
    d->boardDatabaseName = grade;
    d->boardName = name;
    d->sourceWorkspace = &target;
    appendSceneDesign(&scene, d);
    return d;
  }
  engine::VariableWorkspace* store() { return &target.variables.store; }
  float number(const std::string& name) {
    float value = -999.0f;
    (void)engine::getNumberVariable(store(), engine::engineStatus().statusCode, name, value);
    return value;
  }
  std::string text(const std::string& name) {
    std::string value = "(none)";
    if (engine::getStringVariableStd(store(), engine::engineStatus().statusCode, name, value) != 1)
      value = "(none)";
    return value;
  }
  void canvasOf(int parts) {
    ASSERT_EQ(engine::defineVariable(store(), engine::engineStatus().statusCode, "STDR."), 1);
    ASSERT_EQ(
        engine::setNumberVariable(store(), engine::engineStatus().statusCode, "STDR.NPARTS", float(parts)),
        1);
  }
  EngineContext scene{engine::engineServices()};
  EngineContext target{engine::engineServices()};
};

// The board goes under the plain names of a design, in the workspace's
// units, once; a second write of the same board changes nothing.
TEST_F(BoardVars, ADesignsBoardIsWrittenInItsUnitsWhenItChanged) {
  const struct {
    const char* units;  // "UNI$", null: none
    float caliper;      // mm
    float saved;        // "CAL" written
  } cases[] = {{nullptr, 0.5f, 0.5f}, {"MM", 0.5f, 0.5f}, {"INCH", 12.7f, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units ? c.units : "no units");
    TearDown();
    SetUp();
    if (c.units)
      ASSERT_EQ(engine::setStringVariable(store(), engine::engineStatus().statusCode, "UNI$", c.units), 1);
    SceneDesign* d = design(3, c.caliper, "K200", "KRAFT");
    EXPECT_EQ(writeBoardVars(&scene, &target, d, 3), 1);
    EXPECT_EQ(d->partNumber, 0);  // no canvas: the whole design
    EXPECT_NEAR(number("CAL"), c.saved, testkit::kRoundingTolerance);
    EXPECT_NEAR(number("IL"), 0.1f / (c.caliper / c.saved), testkit::kRoundingTolerance);
    EXPECT_NEAR(number("OG"), number("CAL") - number("IL"), testkit::kRoundingTolerance);
    EXPECT_EQ(text("FLU$"), "B");
    EXPECT_EQ(text("BDD$"), "K200");
    EXPECT_EQ(text("BRD$"), "KRAFT");
    EXPECT_EQ(number("CHG3D"), 1.0f);
    ASSERT_EQ(engine::setNumberVariable(store(), engine::engineStatus().statusCode, "CHG3D", 0.0f), 1);
    d->caliper += 0.004f * (c.caliper / c.saved);  // within the length tolerance
    EXPECT_EQ(writeBoardVars(&scene, &target, d, 0), 0);
    EXPECT_NEAR(number("CAL"), c.saved, testkit::kRoundingTolerance);
    EXPECT_EQ(number("CHG3D"), 0.0f);
  }
}

// A change of the flute or the grade alone writes the texts, not the numbers.
TEST_F(BoardVars, ANewGradeIsAChangeOfBoard) {
  SceneDesign* d = design(0, 0.5f, "K200", "KRAFT");
  ASSERT_EQ(writeBoardVars(&scene, &target, d, 0), 1);
  ASSERT_EQ(engine::setNumberVariable(store(), engine::engineStatus().statusCode, "CAL", 0.502f), 1);
  d->boardDatabaseName = "K250";
  EXPECT_EQ(writeBoardVars(&scene, &target, d, 0), 1);
  EXPECT_EQ(text("BDD$"), "K250");
  EXPECT_NEAR(number("CAL"), 0.502f, 1e-6f);
}

// On a canvas the board of the design's part is written under
// "DB<n>.BOARD.", its other values kept; a design of no part, a read-only
// part, and copies of one part that disagree on their board write nothing.
TEST_F(BoardVars, ACanvasPartsBoardIsWrittenUnlessItsCopiesDisagree) {
  canvasOf(3);
  ASSERT_EQ(engine::defineVariable(store(), engine::engineStatus().statusCode, "DB2."), 1);
  ASSERT_EQ(engine::defineVariable(store(), engine::engineStatus().statusCode, "DB2.BOARD."), 1);
  ASSERT_EQ(engine::setNumberVariable(store(), engine::engineStatus().statusCode, "DB2.BOARD.TEST", 32.0f),
            1);
  SceneDesign* a = design(2, 0.5f, "K200", "KRAFT");
  EXPECT_EQ(writeBoardVars(&scene, &target, a, 0), 0);
  EXPECT_EQ(writeBoardVars(&scene, &target, a, 2), 1);
  EXPECT_NEAR(number("DB2.BOARD.CAL"), 0.5f, 1e-6f);
  EXPECT_EQ(text("DB2.BOARD.BRD$"), "KRAFT");
  EXPECT_EQ(number("DB2.BOARD.TEST"), 32.0f);
  EXPECT_EQ(text("BRD$"), "(none)");

  const struct {
    const char* grade;
    const char* name;
    float caliper;
    bool written;
  } copies[] = {{"K250", "KRAFT", 0.5f, true},   // one of the two texts agrees
                {"K250", "WHITE", 0.5f, false},  // both differ
                {"K200", "KRAFT", 0.51f, false}};
  std::string saved = "B";
  for (const auto& c : copies) {
    SCOPED_TRACE(std::string(c.grade) + " " + c.name);
    SceneDesign* b = design(2, c.caliper, c.grade, c.name);
    a->fluteName = saved == "B" ? "C" : "B";  // something to write
    EXPECT_EQ(writeBoardVars(&scene, &target, a, 2), c.written ? 1 : 0);
    if (c.written) saved = a->fluteName;
    EXPECT_EQ(text("DB2.BOARD.FLU$"), saved);
    b->partNumber = 9;  // out of the way of the next case
  }

  ASSERT_TRUE(engine::setPartReadOnly(&target, 2, true));
  a->fluteName = "E";
  EXPECT_EQ(writeBoardVars(&scene, &target, a, 2), 0);
  EXPECT_NE(text("DB2.BOARD.FLU$"), "E");
}

}  // namespace board_vars_test
}  // namespace
}  // namespace fold
