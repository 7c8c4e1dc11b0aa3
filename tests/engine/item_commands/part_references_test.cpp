// Which part item references, chains of items and command lines point into.
#include "engine/item_commands/part_references.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace part_references_test {

// Checks how a part number is worked out from the text of a reference, from the geometry of a
// loose chain of items and from a whole command line, and then how parts are counted, searched and
// flipped. The text cases need no workspace; the other tests build a Canvas, whose parts 2 to 4
// hold one line apiece and whose part 1 has no section. In the lookups by chain and by command
// line, -1 means that no single usable part was found, while 0 stands for a reference that lies
// outside any part.
TEST(PartReferences, TheSectionPathOfAReferenceNamesItsPart) {
  struct Case {
    const char* text;
    int part;
  } cases[] = {
      {"", -1},
      {"(:S:D:U1,1)", 0},
      {"(:S:U:P12:U1,2)", 12},
      {"(:O3:P2,1)", 2},
      {"(:S:U:U4,1)", 0},
      {"(:S:U:P12345:U1,1)", 12345},
      {"(:S:U:P123456:U1,1)", 0},  // a part field of seven characters
      {"(S:U:P7,1)", 7},           // the leading ":" is supplied
      {"(1", 0},
      {"(:O2:P5:U1,3..4)", 5},
  };
  for (const Case& c : cases) EXPECT_EQ(parseSectionPath(c.text), c.part) << c.text;
}

// A canvas of parts 1..4 with straight lines in ":S:U:P2" (0,0)-(10,0),
// ":S:U:P3" (20,0)-(30,0) and ":S:U:P4" (40,0)-(50,0) of line type 99.
struct Canvas : testing::LayerWorkspace {
  // The base class is built before this member and destroyed after it, so the workspace exists for
  // as long as the scope points to it.
  CurrentContextScope scope{&workspace, nullptr};
  Canvas() {
    workspace.mode = 1;
    // The part count is held both in the workspace and in STDR.NPARTS, and the two are set alike.
    workspace.partCount = 4;
    setNumber("STDR.NPARTS", 4);
    ItemTreeNode* user = addSection("U", 100, addSection("S", 100));
    line(addSection("P2", 200, user), 0, 10, 1);
    line(addSection("P3", 300, user), 20, 30, 1);
    line(addSection("P4", 400, user), 40, 50, 99);
    for (int n = 1; n <= 4; ++n) setPartType(&workspace, n, kPartTypeOrdinary);
  }
  // Each section gets a single line, so the shared number 100 cannot clash.
  void line(ItemTreeNode* into, float x0, float x1, int16_t type) {
    LineItem* l = makeLine({x0, 0}, {x1, 0});
    l->typeCode = type;
    l->number = 100;
    add(l, into);
  }
  // The chain is never put into the tree. It is built for this one question and freed here once
  // the part is known.
  int chainPart(float x0, float y0, float x1, float y1) {
    Item* chain = makeLine({x0, y0}, {x1, y1});
    const int part = partOfItemChain(&workspace, chain);
    freeItemList(&chain);
    return part;
  }
};

TEST(PartReferences, AChainBelongsToThePartWhoseLinesItTouches) {
  Canvas c;
  EXPECT_EQ(c.chainPart(10, 0, 10, 5), 2);    // from the end of part 2's line
  EXPECT_EQ(c.chainPart(5, -1, 5, 1), 2);     // crossing it
  // The chain touches the line of part 2 at x = 10 and that of part 3 at x = 20, and two
  // candidates give no answer instead of the first one.
  EXPECT_EQ(c.chainPart(10, 0, 20, 0), -1);   // parts 2 and 3
  EXPECT_EQ(c.chainPart(45, -1, 45, 5), -1);  // only a line of type 99
  EXPECT_EQ(c.chainPart(60, 0, 70, 0), -1);   // nothing
  setPartType(&c.workspace, 3, kPartTypeLayout);
  EXPECT_EQ(c.chainPart(30, 0, 30, 5), -1);
  // The type goes back to ordinary first, so that the lock alone explains the next -1.
  setPartType(&c.workspace, 3, kPartTypeOrdinary);
  setPartReadOnly(&c.workspace, 3, true);  // locked on every layer
  EXPECT_EQ(c.chainPart(30, 0, 30, 5), -1);
  EXPECT_EQ(partOfItemChain(&c.workspace, nullptr), -1);
  c.workspace.partCount = 0;
  EXPECT_EQ(c.chainPart(10, 0, 10, 5), -1);
}

TEST(PartReferences, ACommandLinePointsIntoThePartOfAllItsReferences) {
  Canvas c;
  struct Case {
    const char* line;
    int part;
  } cases[] = {
      {"DELete (:S:U:P3:U1,1)", 3},
      {"COPy (:S:U:P3:U1,1) BY 10,0", 3},
      {"DELete (:S:U:C1:U1,1)", -1},  // the common area counts for nothing
      {"DELete (:O2:C1,1)", -1},
      {"DELete (:S:U:U1,1)", 0},
      {"FROM 1,2 TO 3,4", -1},
      {"DELete (:S:U:P3:U1,1) (:S:U:P2:U1,1)", -1},
      {"DELete (:S:U:P3:U1,1) (:S:U:C2,1)", 3},
      {"PRInt '(:S:U:P2:U1,1)' (:S:U:P3:U1,1)", 3},  // a quoted text is no reference
  };
  for (const Case& k : cases) {
    EXPECT_EQ(partOfCommandLine(&c.workspace, k.line), k.part) << k.line;
    // A line that names no usable part may leave a status behind; clearing it keeps the cases
    // independent.
    engineStatus().statusCode.clear();
  }
  setPartReadOnly(&c.workspace, 3, true);
  // The same text gave 3 above, so the lock on part 3 is what turns the answer into -1.
  EXPECT_EQ(partOfCommandLine(&c.workspace, "DELete (:S:U:P3:U1,1)"), -1);
  // Lock 0 covers the design layer outside the parts: ":S:U:U1" gave 0 before and gives -1 now.
  c.workspace.overlayLocks[0] = 1;
  EXPECT_EQ(partOfCommandLine(&c.workspace, "DELete (:S:U:U1,1)"), -1);
}

TEST(PartReferences, OrdinalsOfTheActiveAndSelectedParts) {
  Canvas c;
  setPartDeleted(&c.workspace, 1, true);  // live indexes: 2 -> 1, 3 -> 2, 4 -> 3
  c.workspace.selectedPart = 3;
  // Part 1 is deleted, so part 3 is second among the live parts. A selection of 0 or -1 is passed
  // through without counting.
  EXPECT_EQ(activePartOrdinal(&c.workspace), 2);
  EXPECT_EQ(selectedPartOrdinal(&c.workspace), 2);
  c.workspace.selectedPart = 0;
  EXPECT_EQ(selectedPartOrdinal(&c.workspace), 0);
  c.workspace.selectedPart = -1;
  EXPECT_EQ(selectedPartOrdinal(&c.workspace), -1);
  setCurrentPartNumber(&c.workspace, 4);
  // Part 4 is third among the live parts once part 1 is left out.
  EXPECT_EQ(activePartOrdinal(&c.workspace), 3);
  EXPECT_EQ(activePartOrdinal(nullptr), 0);
  c.workspace.partCount = 0;
  EXPECT_EQ(activePartOrdinal(&c.workspace), 0);
  EXPECT_EQ(selectedPartOrdinal(&c.workspace), 0);
}

TEST(PartReferences, PartsAreFoundByTheirPlotKindFromATable) {
  Canvas c;
  // Part 1 keeps the ordinary type from Canvas, so the search meets four parts of four different
  // types.
  setPartType(&c.workspace, 2, kPartTypeRemainder);
  setPartType(&c.workspace, 3, kPartTypeOutput);
  setPartType(&c.workspace, 4, kPartTypeDocPlot);
  const int kinds[] = {0, 0, 1, 2, 2};
  EXPECT_EQ(findPartByPlotKind(&c.workspace, 4, kinds, 2), 3);  // a table starts from 1
  EXPECT_EQ(findPartByPlotKind(&c.workspace, 1, kinds, 0), 0);  // part 1 is of type 1
  EXPECT_EQ(findPartByPlotKind(&c.workspace, 1, kinds, 1), 2);
}

TEST(PartReferences, FlippingTheDieSideLeavesDeletedParts) {
  Canvas c;
  for (int n = 0; n <= 3; ++n) setDieSide(&c.workspace, n, true);
  // The side of part 2 is set before the part is deleted, so its code of 1 below shows that the
  // flip passed it by. Number 0 is flipped along with the live parts.
  setPartDeleted(&c.workspace, 2, true);
  flipDieSideOfAllParts(&c.workspace);
  EXPECT_EQ(boardSideCode(&c.workspace, 0), 0);
  EXPECT_EQ(boardSideCode(&c.workspace, 1), 0);
  EXPECT_EQ(boardSideCode(&c.workspace, 2), 1);
  EXPECT_EQ(boardSideCode(&c.workspace, 3), 0);
  flipDieSideOfAllParts(&c.workspace);
  EXPECT_EQ(boardSideCode(&c.workspace, 1), 1);
}

}  // namespace part_references_test
}  // namespace
}  // namespace engine
