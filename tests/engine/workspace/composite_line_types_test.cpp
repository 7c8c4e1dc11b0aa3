// A composite line type's pieces copied from a design of one repeat: gaps
// and pieces left to right with their lengths and types (a piece drawn right
// to left counts from its left end), the repeat's width and the land a
// marker inside the repeat gives. Lengths worked out by hand.
#include "engine/workspace/composite_line_types.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/drawing/user_line_types.h"
#include "engine/files/design_restore.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_services.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace composite_line_types_test {

class CompositeTypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    folder = testkit::testScratchFolder("composite-type-");
    // One repeat 12 wide: a cut 0..4, a crease 9..6 (drawn backward), a cut
    // 10..12; markers (type 5) at x = 0 (an end: no land) and x = 7.
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().shortAttr(209, 1).moveTo(0, 0).lineTo(4, 0);
    d.items().shortAttr(209, 2).moveTo(9, 0).lineTo(6, 0);
    d.items().shortAttr(209, 1).moveTo(10, 0).lineTo(12, 0);
    d.items().shortAttr(209, 5).moveTo(0, -1).lineTo(0, 1);
    d.items().shortAttr(209, 5).moveTo(7, -1).lineTo(7, 1);
    path = (folder / "repeat.xrq").string();
    ASSERT_TRUE(testkit::writeFileBytes(path, testkit::writeDesignWorkspace(d)));
  }
  void TearDown() override {
    testkit::editServices([](EngineServices& s) { s.compositeLineType = nullptr; });
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    std::filesystem::remove_all(folder);
  }
  float number(const std::string& name) {
    float value = 0.0f;
    if (getNumberVariable(&ws->variables.store, engineStatus().statusCode, name, value) != 1) {
      engineStatus().statusCode.clear();
      return -999.0f;
    }
    return value;
  }
  std::filesystem::path folder;
  std::string path;
  WorkspacePtr owned = makeWorkspace(engineServices());
  EngineContext* ws = owned.get();
};

TEST_F(CompositeTypeTest, PiecesAndGapsLeftToRight) {
  testkit::editServices([](EngineServices& s) { s.compositeLineType = &defineCompositeFromDesign; });
  ASSERT_EQ(defineUserLineType(ws, "Comp", "", -11, "0.5 0 0 0", "", "", "", path, -1), 41);
  const struct {
    const char* member;
    float value;
  } expected[] = {{"LEN1", 4}, {"TYP1", 1}, {"LEN2", 2}, {"TYP2", 0}, {"LEN3", 3}, {"TYP3", 2},
                  {"LEN4", 1}, {"TYP4", 0}, {"LEN5", 2}, {"TYP5", 1}, {"LEN6", -999},
                  {"MPERF", 12}, {"LANDL", 7}, {"GENTP", 3}};
  for (const auto& e : expected)
    EXPECT_NEAR(number(std::string("TYPES.TP1.") + e.member), e.value, 0.005f) << e.member;
  LineTypeDefinition back;
  (void)readLineTypeDefinition(ws, 1, back);
  EXPECT_EQ(back.kind, -11);
  EXPECT_EQ(back.design, path);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(CompositeTypeTest, AMissingDesignKeepsOnlyItsName) {
  ASSERT_EQ(defineUserLineType(ws, "Comp", "", -11, "0.5 0 0 0", "", "", "", "", -1), 41);
  defineCompositeFromDesign(ws, 1, (folder / "none.xrq").string());
  EXPECT_EQ(number("TYPES.TP1.MPERF"), -999.0f);
  EXPECT_EQ(number("TYPES.TP1.LEN1"), -999.0f);
  std::string name;
  (void)getStringVariableStd(&ws->variables.store, engineStatus().statusCode, "TYPES.TP1.WNAME$", name);
  EXPECT_EQ(name, (folder / "none.xrq").string());
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace composite_line_types_test
}  // namespace
}  // namespace engine
