// COLOR, CMYK and BACKCOLOR on graphic groups (sections of class 1000 +
// colour whose margin mode is the paint code).
#include "engine/workspace_commands/colour_commands.h"

#include "engine/base/colour_model.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace colour_commands_test {

// Each test builds sections straight into the workspace, runs one command line and compares the
// status text, the section classes and the variables afterwards. An empty status text means
// success. The paint codes used are 2 for stroked, 10 for filled and 0 for neither. The section
// pointers belong to the current design, so artwork() has to run again after a new SetUp().
class ColourCommands : public DesignFixture {
 protected:
  ItemTreeNode* group(ItemTreeNode* parent, const char* name, int number, int sectionClass, int mode) {
    ItemTreeNode* node = section(parent, name, number, sectionClass);
    node->record->marginMode = static_cast<int16_t>(mode);
    line(node, 1, {0, 0}, {10, 0});
    return node;
  }
  // Root: S (stroked, colour 2) holding F (filled, colour 3), and G (filled,
  // colour 4) beside it.
  void artwork() {
    stroked = group(workspace.root, "S", 1, 1002, 2);
    nested = group(stroked, "F", 2, 1003, 10);
    filled = group(workspace.root, "G", 2, 1004, 10);
  }
  // Order is S, F, G, as in the expected arrays; artwork() must have run, since the pointers start
  // null.
  std::array<int, 3> classes() const {
    return {stroked->record->sectionClass, nested->record->sectionClass, filled->record->sectionClass};
  }
  ItemTreeNode* stroked = nullptr;
  ItemTreeNode* nested = nullptr;
  ItemTreeNode* filled = nullptr;
};

TEST_F(ColourCommands, ColorChoosesTheGroupsItsOptionsName) {
  struct Case {
    const char* command;
    std::array<int, 3> classes;
  };
  // A colour may be given short or as a full class: 5 and 1005 both end as 1005. Without a filter
  // the nested F changes along with its parent S.
  const Case cases[] = {
      {"COLOR CLAss 5", {1005, 1005, 1005}},
      {"COLOR CLAss 1005 STROKE", {1005, 1003, 1004}},  // the stroked group only, not what it holds
      {"COLOR CLAss 5 FILL", {1002, 1005, 1005}},
      {"COLOR CLAss 5 COLOR 3", {1002, 1005, 1004}},  // by colour, also nested
      {"COLOR CLAss 5 COLOR 9", {1002, 1003, 1004}},  // no such colour: no second pass
  };
  for (const Case& c : cases) {
    // The previous row has already recoloured its groups, so each later row starts from a fresh
    // design. The first row uses the one gtest set up.
    if (&c != cases) {
      TearDown();
      SetUp();
    }
    artwork();
    EXPECT_EQ(run(c.command), "") << c.command;
    EXPECT_EQ(classes(), c.classes) << c.command;
  }
}

TEST_F(ColourCommands, StrokeWithoutStrokedGroupsRecoloursEveryOutermostGroup) {
  ItemTreeNode* a = group(workspace.root, "A", 1, 1003, 10);
  ItemTreeNode* b = group(a, "B", 2, 1000, 0);
  ItemTreeNode* c = group(workspace.root, "C", 2, 1000, 0);
  // With no stroked group to match, STROKE falls back to the groups directly under the root,
  // whatever their paint code. B lies inside A and keeps 1000.
  EXPECT_EQ(run("COLOR CLAss 7 STROKE"), "");
  EXPECT_EQ(a->record->sectionClass, 1007);
  EXPECT_EQ(b->record->sectionClass, 1000);
  EXPECT_EQ(c->record->sectionClass, 1007);
}

TEST_F(ColourCommands, ColorVariableReportsTheFirstColourAndChangesNothing) {
  artwork();
  EXPECT_EQ(run("COLOR VARiable V"), "");
  // S comes first with class 1002, and 1002 - 1000 = 2.
  EXPECT_EQ(get("V"), 2.0f);
  EXPECT_EQ(classes(), (std::array<int, 3>{1002, 1003, 1004}));
  TearDown();
  SetUp();
  section(workspace.root, "P", 1, 0);
  EXPECT_EQ(run("COLOR VARiable V"), "");
  // A design without graphic groups still sets V; a variable left undefined would read as 999.
  EXPECT_EQ(get("V"), 0.0f);
}

TEST_F(ColourCommands, ColorWithoutClassIsMissingData) {
  artwork();
  EXPECT_EQ(run("COLOR STROKE"), "UIDMIS");
  EXPECT_EQ(classes(), (std::array<int, 3>{1002, 1003, 1004}));
}

TEST_F(ColourCommands, ExternalAndClipSectionsCountAsUnpainted) {
  ItemTreeNode* clip = group(workspace.root, "C", 1, 992, 0);
  ItemTreeNode* inside = group(clip, "I", 2, 1002, 2);
  // The command succeeds but does not reach into C: a stroked group of class 1002 directly under
  // the root would have become 1005.
  EXPECT_EQ(run("COLOR CLAss 5"), "");
  EXPECT_EQ(inside->record->sectionClass, 1002);
}

TEST_F(ColourCommands, CmykFindsOrAddsTheColourOrGivesItsChannels) {
  EXPECT_EQ(run("CMYK 0 0 0 100 VARiable N"), "");
  const float black = get("N");
  EXPECT_GE(black, 1.0f);
  EXPECT_EQ(run("CMYK 0 0 0 100 VARiable M"), "");
  EXPECT_EQ(get("M"), black);  // found, not added again
  EXPECT_EQ(run("CMYK 0 100 100 0 VARiable M"), "");
  EXPECT_EQ(get("M"), black + 1.0f);
  // Three variable names ask for channels instead of an index, on a scale of 0 to 100: full black
  // gives 0, no ink gives 100.
  EXPECT_EQ(run("CMYK 0 0 0 100 VARiable R G B"), "");
  EXPECT_EQ(get("R"), 0.0f);
  EXPECT_EQ(get("G"), 0.0f);
  EXPECT_EQ(get("B"), 0.0f);
  EXPECT_EQ(run("CMYK 0 0 0 0 VARiable R G B"), "");
  EXPECT_EQ(get("R"), 100.0f);
  EXPECT_EQ(get("B"), 100.0f);
}

TEST_F(ColourCommands, BackcolorSetsUpToEightSlotsAndRefusesUnknownColours) {
  // Values are rounded to the nearest index, so 3.6 selects 4; 0 and 26 are both accepted.
  EXPECT_EQ(run("BACKCOLOR 3.6 0 26"), "");
  EXPECT_EQ(penSubsetIndex(0), 4);
  EXPECT_EQ(penSubsetIndex(1), 0);
  EXPECT_EQ(penSubsetIndex(2), 26);
  // Ten values are given without an error, but the two 5s after the eighth are ignored.
  EXPECT_EQ(run("BACKCOLOR 1 1 1 1 1 1 1 1 5 5"), "");
  EXPECT_EQ(penSubsetIndex(7), 1);
  EXPECT_NE(penSubsetIndex(8), 5);
  EXPECT_EQ(run("BACKCOLOR 2 27"), "UIDVAL");
  EXPECT_EQ(run("BACKCOLOR -1"), "UIDVAL");
  // Slot 0 still holds 1, so the valid 2 ahead of the refused 27 was not stored either.
  EXPECT_EQ(penSubsetIndex(0), 1);
  // The slots are read without naming a workspace, so the palette is set up again for whatever
  // test runs next.
  initPenPalette(false);
}

TEST_F(ColourCommands, ColorAppendOfAMissingFileChangesNothing) {
  artwork();
  // The missing file is what gets reported, not the absent CLAss.
  EXPECT_EQ(run("COLOR APPend 'no/such/file.xrq'"), "UFANEX");
  EXPECT_EQ(classes(), (std::array<int, 3>{1002, 1003, 1004}));
}

}  // namespace colour_commands_test
}  // namespace
}  // namespace engine
