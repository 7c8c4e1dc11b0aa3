// ASIZE, DSIZE and TSIZE on a workspace and on a canvas part, the dimension
// style fields DSIZE derives (plain and relative to the design's extent),
// the refresh after an undo, and PASTEINIT's copy of rebuilt layers.
#include "engine/base/engine_status.h"
#include "engine/workspace_commands/drawing_size_commands.h"

#include <gtest/gtest.h>

#include "engine/context/engine_services.h"
#include "engine/parser/keywords.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace drawing_size_commands_test {

// These tests follow a size from the command line to the variable that stores it and on to the
// drawing style derived from it, then turn to the layer copies of PASTEINIT. Variables keep the
// number as typed, while the style holds it multiplied by the unit scale. With a current canvas
// part the number goes to that part's variable instead and the style stays as it was. Style fields
// come in pairs, a plain value and a scaled one, which differ when sizes are relative to the
// design's extent.
class SizeCommandsTest : public DesignFixture {
 protected:
  PdefDimension& style() { return workspace.drawingDefaults.dimension; }
  // Both settings matter: mode 1 together with STDR.IPART sends sizes to STDR.P<part>. instead of
  // the workspace variables.
  void makeCanvasPart(int part) {
    workspace.mode = 1;
    set("STDR.IPART", static_cast<float>(part));
  }
  ItemTreeNode* sub(ItemTreeNode* parent, const char* path) {
    return lookupSection(&workspace, parent, path);
  }
};

// Pins the numbers these option words resolve to, so that a shift in the keyword table shows up
// here.
TEST(SizeCommandOptions, OptionNumbersAreThoseOfTheKeywordTable) {
  EXPECT_EQ(lookupOptionText("DN"), 79);
  EXPECT_EQ(lookupOptionText("EXTGAP"), 102);
  EXPECT_EQ(lookupOptionText("EXTLEN"), 103);
}

TEST_F(SizeCommandsTest, AsizeAndTsizeSetTheWorkspaceOrThePartVariable) {
  ASSERT_EQ(run("ASIZE 5"), "");
  EXPECT_FLOAT_EQ(get("ASIZE"), 5.0f);
  ASSERT_EQ(run("TSIZE 2.5"), "");
  EXPECT_FLOAT_EQ(get("TSIZE"), 2.5f);
  EXPECT_FLOAT_EQ(workspace.drawingDefaults.text.size, 0.0f);  // TSIZE leaves the text style
  makeCanvasPart(2);
  ASSERT_EQ(run("ASIZE 7"), "");
  ASSERT_EQ(run("TSIZE 8"), "");
  EXPECT_FLOAT_EQ(get("STDR.P2.ASIZE"), 7.0f);
  EXPECT_FLOAT_EQ(get("STDR.P2.TSIZE"), 8.0f);
  // The workspace values from before the part became current are untouched by the part's sizes.
  EXPECT_FLOAT_EQ(get("ASIZE"), 5.0f);
  EXPECT_FLOAT_EQ(get("TSIZE"), 2.5f);
}

TEST_F(SizeCommandsTest, RefreshTextSizeScalesByTheUnit) {
  workspace.variables.store.unitScale = 25.4f;
  // A return of 0 means there was no variable to derive from, and the style is left as it is.
  EXPECT_EQ(refreshTextSize(&workspace), 0);  // no TSIZE yet: unchanged
  EXPECT_FLOAT_EQ(workspace.drawingDefaults.text.size, 0.0f);
  set("TSIZE", 0.125f);
  EXPECT_EQ(refreshTextSize(&workspace), 1);
  // 0.125 * 25.4 = 3.175 in the style, while the variable keeps 0.125.
  EXPECT_FLOAT_EQ(workspace.drawingDefaults.text.size, 0.125f * 25.4f);
}

TEST_F(SizeCommandsTest, DsizeOnAPartSetsOnlySizesAboveTheTolerance) {
  makeCanvasPart(3);
  ASSERT_EQ(run("DSIZE 0.004"), "");
  // 0.004 is too small for a part: the command reports no error, yet the variable is never created
  // and reads as 999.
  EXPECT_FLOAT_EQ(get("STDR.P3.DSIZE"), 999.0f);
  ASSERT_EQ(run("DSIZE 4"), "");
  EXPECT_FLOAT_EQ(get("STDR.P3.DSIZE"), 4.0f);
  // Neither the workspace variable nor the dimension style follows a part's size.
  EXPECT_FLOAT_EQ(get("DSIZE"), 999.0f);
  EXPECT_FLOAT_EQ(style().textSize, 0.0f);
}

TEST_F(SizeCommandsTest, DsizeWithoutAPartSetsTheStyleInTheUnit) {
  workspace.variables.store.unitScale = 25.4f;
  ASSERT_EQ(run("DSIZE 0.004"), "");
  // The same 0.004 that a part ignores is accepted here. The variable keeps it as typed and the
  // style gets 0.004 * 25.4 = 0.1016.
  EXPECT_FLOAT_EQ(get("DSIZE"), 0.004f);
  EXPECT_FLOAT_EQ(style().textSize, 0.004f * 25.4f);
  EXPECT_FLOAT_EQ(style().metricTextSize, 0.004f * 25.4f);
}

TEST_F(SizeCommandsTest, DsizeOptionsSetPlainAndScaledPairsAndMissingOnesFollowTheScaled) {
  // The two gaps start out different so that the test can tell which one overwrites the other.
  style().metricExtensionGap = 1.5f;
  style().extensionGap = 9.0f;
  ASSERT_EQ(run("DSIZE 3 EXTLEN 2 SWIDTH 0.5"), "");
  EXPECT_FLOAT_EQ(style().extensionLength, 2.0f);
  EXPECT_FLOAT_EQ(style().metricExtensionLength, 2.0f);
  EXPECT_FLOAT_EQ(style().lineWidth, 0.5f);
  EXPECT_FLOAT_EQ(style().metricLineWidth, 0.5f);
  // No EXTGAP: the scaled gap stays and the plain one follows it (c = 1).
  EXPECT_FLOAT_EQ(style().metricExtensionGap, 1.5f);
  EXPECT_FLOAT_EQ(style().extensionGap, 1.5f);
  // An oversized option value is refused with a status even though the text size itself is fine.
  EXPECT_EQ(run("DSIZE 3 EXTLEN 2000000"), "UILSIZ");
}

TEST_F(SizeCommandsTest, RelativeScalingMeasuresAgainstTheDesignExtent) {
  // A design 200 wide and 100 high: sizes are per 1000 of 200.
  line(workspace.root, 100, {0, 0}, {200, 0});
  line(workspace.root, 200, {200, 0}, {200, 100});
  line(workspace.root, 300, {200, 100}, {0, 100});
  line(workspace.root, 400, {0, 100}, {0, 0});
  style().scaledToBoard = 1;
  // Only the scaled gap is set; with no EXTGAP in the command the plain one is worked out
  // backwards, 10 / 5 = 2.
  style().metricExtensionGap = 10.0f;
  ASSERT_EQ(run("DSIZE 2 EXTLEN 3"), "");
  EXPECT_FLOAT_EQ(style().textSize, 2.0f);
  EXPECT_NEAR(style().metricTextSize, 10.0f, testkit::kComputedTolerance);  // 2 / 200 * 1000
  EXPECT_FLOAT_EQ(style().extensionLength, 3.0f);
  EXPECT_NEAR(style().metricExtensionLength, 15.0f, testkit::kChainedTolerance);  // times d = 5
  EXPECT_NEAR(style().extensionGap, 2.0f, testkit::kRoundingTolerance);  // scaled / c, c = 1000 / 200
  // Cleared so that the value checked below must come from the refresh: 4 / 200 * 1000 = 20.
  style().metricTextSize = 0.0f;
  set("DSIZE", 4.0f);
  refreshDimensionSize(&workspace);
  EXPECT_FLOAT_EQ(style().textSize, 4.0f);
  EXPECT_NEAR(style().metricTextSize, 20.0f, testkit::kComputedTolerance);
}

// With no items there is no extent to divide by, so the factor falls back to 1: size 2 stays 2 and
// the gap of 3 is copied unchanged.
TEST_F(SizeCommandsTest, RelativeScalingOfAnEmptyDesignKeepsTheSize) {
  style().scaledToBoard = 1;
  style().metricExtensionGap = 3.0f;
  ASSERT_EQ(run("DSIZE 2"), "");
  EXPECT_FLOAT_EQ(style().metricTextSize, 2.0f);
  EXPECT_FLOAT_EQ(style().extensionGap, 3.0f);
}

TEST_F(SizeCommandsTest, UndoOfAVariableRestoresTheDerivedSizes) {
  EngineServices services = engineServices();
  // Undo reaches the size code through this hook; without it the variables would be restored but
  // the derived style sizes need not follow.
  services.sizeRestored = &restoreDerivedSizes;
  installEngineServices(services);
  set("DSIZE", 6.0f);
  set("TSIZE", 1.0f);
  // The record is built by hand with an old value of 2, unlike the current 6 and 1. Writing
  // variables through set() does not touch the style, so a style size of 2 shows that the undo
  // refreshed it.
  for (const char* name : {"DSIZE", "TSIZE"}) {
    UndoRecord record;
    record.savedVariable = 1;
    parseVariableName(engine::engineStatus().statusCode, name, 1,
                      static_cast<int>(std::string_view(name).size()), record.name);
    record.saved.kind = kNumberVariable;
    record.saved.number = 2.0f;
    bool partChanged = false;
    undoVariableRecord(&workspace, nullptr, &record, &partChanged);
  }
  EXPECT_FLOAT_EQ(get("DSIZE"), 2.0f);
  EXPECT_FLOAT_EQ(style().textSize, 2.0f);
  EXPECT_FLOAT_EQ(workspace.drawingDefaults.text.size, 2.0f);
}

// Layer 0 is named S and other layers O plus their number. The lookup gives null until such a
// section exists.
TEST_F(SizeCommandsTest, RebuildLayerNames) {
  EXPECT_EQ(rebuildLayerName(0), "S");
  EXPECT_EQ(rebuildLayerName(12), "O12");
  EXPECT_EQ(findRebuildLayerSection(&workspace, 0), nullptr);
  ItemTreeNode* s = section(workspace.root, "S", 200);
  EXPECT_EQ(findRebuildLayerSection(&workspace, 0), s);
}

TEST_F(SizeCommandsTest, PasteInitWithoutRebuildCopiesNothing) {
  ItemTreeNode* s = section(workspace.root, "S", 200);
  line(s, 100, {0, 0}, {1, 0});
  ASSERT_EQ(run("PASTEINIT"), "");
  // A missing REBUILD section is no error, and the existing layer must not be emptied for want of
  // a source.
  EXPECT_NE(findItem(s, 100), nullptr);
}

TEST_F(SizeCommandsTest, PasteInitReplacesLayersAndDimensionsFromRebuild) {
  ItemTreeNode* s = section(workspace.root, "S", 200);
  line(s, 100, {0, 0}, {1, 0});
  // PASTEINIT finds its source by this section; the layers below it carry the same names as those
  // at the root.
  ItemTreeNode* rebuild = section(workspace.root, "REBUILD", 29000, 99);
  ItemTreeNode* source = section(rebuild, "S", 100);
  line(source, 500, {2, 2}, {3, 3});
  ItemTreeNode* dims = section(source, "D", 50);
  line(dims, 100, {5, 5}, {6, 6});
  ASSERT_EQ(run("PASTEINIT"), "");
  // Looked up afresh because the command replaces the layer's contents and the earlier pointer may
  // no longer be the layer.
  s = findRebuildLayerSection(&workspace, 0);
  EXPECT_EQ(findItem(s, 100), nullptr);
  ASSERT_NE(findItem(s, 500), nullptr);
  ItemTreeNode* d = sub(s, "D");
  ASSERT_NE(d, nullptr);
  testkit::expectNear(at(d, 100).start, {5, 5}, testkit::kComputedTolerance);
}

TEST_F(SizeCommandsTest, PasteInitCopiesAnEmptySourceLayer) {
  ItemTreeNode* s = section(workspace.root, "S", 200);
  line(s, 100, {0, 0}, {1, 0});
  ItemTreeNode* rebuild = section(workspace.root, "REBUILD", 29000, 99);
  section(rebuild, "S", 100);
  ASSERT_EQ(run("PASTEINIT"), "");
  // An existing but empty source differs from a missing one: it does replace the layer, so the old
  // line disappears.
  EXPECT_EQ(findItem(findRebuildLayerSection(&workspace, 0), 100), nullptr);
}

TEST_F(SizeCommandsTest, PasteInitByPartFillsThePartSection) {
  // Unlike the plain form, the DN form fails when there is no PASTE section to copy from.
  EXPECT_EQ(run("PASTEINIT DN 2,3"), "USNNOT");
  ItemTreeNode* s = section(workspace.root, "S", 200);
  ItemTreeNode* u = section(s, "U", 100);
  ItemTreeNode* paste = section(workspace.root, "PASTE", 29100);
  ItemTreeNode* p2 = section(paste, "P2", 100);
  ItemTreeNode* ps = section(p2, "S", 100);
  ItemTreeNode* pu = section(ps, "U", 100);
  line(pu, 700, {1, 1}, {2, 1});
  // The pair is source part, then target part: the contents of PASTE's P2.S.U arrive in S.U.P3,
  // which the command creates.
  ASSERT_EQ(run("PASTEINIT DN 2,3"), "");
  ItemTreeNode* part = sub(u, "P3");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->firstNumber, 15000);
  testkit::expectNear(at(part, 700).end, {2, 1}, testkit::kComputedTolerance);
  // Part numbers must be whole; 2.5 is refused, not rounded.
  EXPECT_EQ(run("PASTEINIT DN 2.5,3"), "UIDINT");
}

}  // namespace drawing_size_commands_test
}  // namespace
}  // namespace engine
