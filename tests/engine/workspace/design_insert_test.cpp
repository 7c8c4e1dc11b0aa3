// Inserting a design file into a workspace: where the design lands and the
// paste-buffer entry that takes it.
#include "engine/workspace/design_insert.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/files/design_restore.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace design_insert_test {

// Writes small designs to a scratch folder, inserts them into a receiving workspace and checks
// where they land and what came with them. Each fixture test passes a file name to
// insertDesignFile and then fetches the result by paste entry number, which goes up by one with
// every successful insertion. Other tests work on bare tree workspaces, covering the matching of
// pasted layers, the chaining of old-format lines and the numbering of file names. The reader
// globals and the engine status outlive a single test, so the fixture clears them at both ends.
// Layout tests also read the chain of workspaces behind nextWorkspace, where order matters: new
// files join at the end.
class DesignInsert : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    folder = testkit::testScratchFolder("design-insert-");
    // A design of one line from (5, 2) to (15, 2).
    testkit::DesignWriter d("TOP");
    d.number(100);
    // The line starts away from the origin on purpose: an entry box of 0 to 10 then proves that
    // the design was moved, not copied with its own coordinates.
    d.items().moveTo(5, 2).lineTo(15, 2);
    file = (folder / "piece.xrq").string();
    ASSERT_TRUE(testkit::writeFileBytes(file, testkit::writeDesignWorkspace(d)));
    pushCurrentContext(&t.workspace, nullptr);
  }
  void TearDown() override {
    // The context pushed in SetUp points into the fixture's own workspace, so it has to come off
    // before the fixture is destroyed.
    popCurrentContext();
    resetReaderGlobals();
    engineStatus().statusCode.clear();
    std::filesystem::remove_all(folder);
  }
  BoundingBox entryBox(int16_t number) {
    ItemTreeNode* entry = getPasteEntry(&t.workspace, number);
    // A missing entry gives a default box instead of a null dereference, so a failed insertion
    // shows up in the checks rather than as a crash.
    return entry ? entry->box : BoundingBox{};
  }
  void line(ItemTreeNode* section, Point2D p, Point2D q, int16_t n) {
    LineItem* item = makeLine(p, q);
    item->number = n;
    t.add(item, section);
  }
  // box.xrq (a line from (0, 0) to (10, 0)) and with_box.xrq placing it as
  // section "X" (1.00) at (5, 3), with a line of its own at 2.00 when asked;
  // the name of with_box.xrq.
  std::string writeDesignWithBox(bool ownLine) {
    testkit::DesignWriter box("BOX");
    box.number(100);
    box.items().moveTo(0, 0).lineTo(10, 0);
    const std::string boxFile = (folder / "box.xrq").string();
    // EXPECT is used because a fatal ASSERT needs a function returning void, and this helper
    // returns the file name.
    EXPECT_TRUE(testkit::writeFileBytes(boxFile, testkit::writeDesignWorkspace(box)));
    testkit::DesignWriter d("TOP");
    d.externalNames({boxFile});
    // The placement is a move by (5, 3) with an unscaled, unrotated matrix, so the box line from 0
    // to 10 appears at x 5 to 15 and y 3 inside the outer design.
    d.openExternal("X", 100, 1, {5, 3, 1, 0, 0, 1}).close();
    if (ownLine) {
      d.number(200);
      d.items().moveTo(0, 0).lineTo(1, 1);
    }
    const std::string withBox = (folder / "with_box.xrq").string();
    EXPECT_TRUE(testkit::writeFileBytes(withBox, testkit::writeDesignWorkspace(d)));
    return withBox;
  }
  // A root for a workspace of the chain: a line through the points.
  static void giveRoot(EngineContext* workspace, std::vector<Point2D> points) {
    // A fatal failure here leaves only this helper, and the calling test goes on.
    ASSERT_NE(workspace, nullptr);
    workspace->root = newNamedSectionNode("");
    // Only the first two points are used, so the vector must hold at least two.
    LineItem* item = makeLine(points[0], points[1]);
    item->number = 100;
    ItemTreeNode* node = nullptr;
    insertItemInSection(workspace, item, workspace->root, &node);
  }
  testing::TreeWorkspace t;
  std::filesystem::path folder;
  std::string file;
};

TEST_F(DesignInsert, AnEmptyReceiverTakesTheDesignAtTheOriginThenRightOfEverything) {
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, file, {}, false), 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // The design's own box is x 5 to 15 at y 2; taking its lower left corner to the origin gives x 0
  // to 10 at y 0.
  BoundingBox box = entryBox(1);
  EXPECT_FLOAT_EQ(box.xmin, 0);
  EXPECT_FLOAT_EQ(box.xmax, 10);
  EXPECT_FLOAT_EQ(box.ymin, 0);
  // The receiver's main layer reaches x 100 from y -7: the next design lands
  // 40 to the right of it, level with its bottom.
  line(t.addSection("S", 100), {0, -7}, {100, 30}, 100);
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, file, {}, false), 1);
  box = entryBox(2);
  // 100 + 40. Measured from the first pasted entry, whose right edge is at 10, the result would be
  // 50, so this also shows that the receiver's own layer sets the distance.
  EXPECT_FLOAT_EQ(box.xmin, 140);
  EXPECT_FLOAT_EQ(box.ymin, -7);
  EXPECT_NE(getPasteEntry(&t.workspace, 1), nullptr);  // the first entry stays
}

TEST_F(DesignInsert, BesideTheCurrentPartOrCentredOnThePoint) {
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, file, {50, 50}, true), 1);
  BoundingBox box = entryBox(1);
  // The design is 10 wide, so centring on x 50 puts its left edge at 50 - 5 = 45. It has no
  // height, which leaves y at 50 itself.
  EXPECT_FLOAT_EQ(box.xmin, 45);
  EXPECT_FLOAT_EQ(box.ymin, 50);
  // A current part with geometry: its left edge, 20 above its top.
  VariableWorkspace* store = &t.workspace.variables.store;
  defineVariable(store, engine::engineStatus().statusCode, "STDR.");
  defineVariable(store, engine::engineStatus().statusCode, "STDR.NPARTS");
  defineVariable(store, engine::engineStatus().statusCode, "STDR.IPART");
  setNumberVariable(store, engine::engineStatus().statusCode, "STDR.NPARTS", 1);
  setNumberVariable(store, engine::engineStatus().statusCode, "STDR.IPART", 1);
  // The part count and current part are set twice, as STDR variables above and as workspace fields
  // here; keep both in step when changing the numbers.
  t.workspace.partCount = 1;
  t.workspace.currentPartNumber = 1;
  t.workspace.mode = 1;  // a canvas
  // The inner call runs first, so the tree becomes S, then U inside it, then P1 inside U. All
  // three can carry the number 100 because each has a different parent.
  ItemTreeNode* user = t.addSection("U", 100, t.addSection("S", 100));
  line(t.addSection("P1", 100, user), {-20, 0}, {30, 60}, 100);
  // The same point and flag as in the first insertion are passed, yet the current part wins: left
  // edge -20 and 60 + 20 = 80, not 45 and 50.
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, file, {50, 50}, true), 1);
  box = entryBox(2);
  EXPECT_FLOAT_EQ(box.xmin, -20);
  EXPECT_FLOAT_EQ(box.ymin, 80);
}

TEST_F(DesignInsert, AKeepFilterLeavesOnlyTheRootElementsInItsRanges) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  // Five lines, numbered from 100 in steps of 100, so the range 100 to 300 keeps the first three
  // and drops 400 and 500.
  d.items().moveTo(0, 0).lineTo(10, 0).lineTo(10, 10).lineTo(0, 10).lineTo(0, 0).lineTo(20, 20);
  const std::string five = (folder / "five.xrq").string();
  ASSERT_TRUE(testkit::writeFileBytes(five, testkit::writeDesignWorkspace(d)));
  ItemFilter keep;
  keep.categories = newCategoryRange(kCatItems, 100, 300);
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, five, {}, false, &keep), 1);
  EXPECT_EQ(testing::directNumbers(getPasteEntry(&t.workspace, 1)), (std::vector<int>{100, 200, 300}));
  // Nothing in range: nothing inserted.
  resetItemFilter(&keep);
  // The filter stays with the caller after an insertion, so the test resets it before giving it a
  // new range and once more at the end. The highest element is 500, which leaves nothing between
  // 2000 and 3000.
  keep.categories = newCategoryRange(kCatItems, 2000, 3000);
  EXPECT_EQ(insertDesignFile(&t.workspace, nullptr, five, {}, false, &keep), 0);
  EXPECT_EQ(getPasteEntry(&t.workspace, 2), nullptr);
  resetItemFilter(&keep);
}

TEST_F(DesignInsert, AFileThatDoesNotLoadInsertsNothing) {
  // A file that cannot be loaded is reported by the return value alone; the status stays blank. A
  // refusal for lack of a free name, tested further down, does set a status code.
  EXPECT_EQ(insertDesignFile(&t.workspace, nullptr, (folder / "missing.xrq").string(), {}, false), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // Not even an empty paste section is left behind by the failed attempt.
  EXPECT_EQ(pasteSection(&t.workspace), nullptr);
  EXPECT_EQ(insertDesignFile(nullptr, nullptr, file, {}, false), 0);
}

TEST(PastedLayers, MatchedByClassAndNameOrAddedAfterTheReceiversLast) {
  testing::TreeWorkspace receiver, scratch;
  receiver.workspace.mode = 1;
  auto text = [](testing::TreeWorkspace& t, const std::string& name, const std::string& value) {
    defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setStringVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
  };
  defineVariable(&receiver.workspace.variables.store, engine::engineStatus().statusCode, "ZNOL");
  setNumberVariable(&receiver.workspace.variables.store, engine::engineStatus().statusCode, "ZNOL", 1);
  // The receiver's single layer: O1 of class 2, with its name held in the variable O1N$. ZNOL is
  // set to 1 to agree with it.
  receiver.addSection("O1", 200)->record->sectionClass = 2;
  text(receiver, "O1N$", "cut");
  // The section name carries both parts of the match: layer 4, whose name is in O4N$, and class 2.
  // Since "CUT" equals "cut" apart from case and the class agrees, layer 4 maps to the receiver's
  // layer 1.
  ItemTreeNode* cut = scratch.addSection("LYR4C2", 200);
  ItemTreeNode* overlay = scratch.addSection("O7", 300);
  overlay->record->sectionClass = 23;
  text(scratch, "O4N$", "CUT");
  text(scratch, "O7N$", "notes");
  // False means that every layer found a place; true, as checked at the end, means that the limit
  // was reached.
  EXPECT_FALSE(mergePastedLayers(&receiver.workspace, &scratch.workspace));
  // Stored names are padded with blanks to ten characters, so the expected strings must be too.
  EXPECT_EQ(testing::nameOf(cut), "LYR1C2    ");
  EXPECT_EQ(testing::nameOf(overlay), "LYR2C23   ");
  // No receiver layer has class 23 and the name "notes", so one is added after O1. It becomes O2,
  // with the class, number and name of the pasted O7.
  ItemTreeNode* added = lookupSection(&receiver.workspace, receiver.root(), "O2");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->record->sectionClass, 23);
  EXPECT_EQ(added->firstNumber, 300);
  std::string name;
  getStringVariableStd(&receiver.workspace.variables.store, engine::engineStatus().statusCode, "O2N$", name);
  EXPECT_EQ(name, "notes");
  float count = 0;
  getNumberVariable(&receiver.workspace.variables.store, engine::engineStatus().statusCode, "ZNOL", count);
  EXPECT_EQ(count, 2);
  // A receiver at the layer limit takes nothing and renames nothing.
  setNumberVariable(&receiver.workspace.variables.store, engine::engineStatus().statusCode, "ZNOL", 250);
  // Class 5 has no counterpart in the receiver, so this section would need a new layer, and none
  // can be added at 250.
  ItemTreeNode* more = scratch.addSection("LYR9C5", 400);
  EXPECT_TRUE(mergePastedLayers(&receiver.workspace, &scratch.workspace));
  EXPECT_EQ(testing::nameOf(more), "LYR9C5    ");
  // This test has no fixture to clear the shared status, so it does so itself for the tests that
  // follow.
  engineStatus().statusCode.clear();
}

TEST(OldFormatChains, TouchingLinesOfOneTypeBecomeSectionsAndTheRestIsDropped) {
  testing::TreeWorkspace t;
  int16_t n = 100;
  // The number is captured by reference, so lines, the text and the section all draw on one
  // ascending sequence: 100 to 400 for the rectangle, 500 for the text, 600 and 700 after that.
  auto line = [&](Point2D p, Point2D q, int16_t type, ItemTreeNode* section = nullptr) {
    LineItem* item = makeLine(p, q);
    item->number = n;
    item->typeCode = type;
    n = static_cast<int16_t>(n + 100);
    t.add(item, section);
  };
  // A rectangle of four touching lines of type 1, a text, then a line of
  // type 2 that starts where the rectangle ends, and one line in a section.
  line({0, 0}, {10, 0}, 1);
  line({10, 0}, {10, 10}, 1);
  line({10, 10}, {0, 10}, 1);
  line({0, 10}, {0, 0}, 1);
  TextItem* text = newItemOf<TextItem>();
  text->number = n;
  n = static_cast<int16_t>(n + 100);
  t.add(text);
  line({0, 0}, {5, 5}, 2);
  ItemTreeNode* inner = t.addSection("S", n);
  n = static_cast<int16_t>(n + 100);
  // This line touches the previous one at (5, 5) and has the same type, so only its place inside
  // the section can keep the two from joining.
  line({5, 5}, {9, 9}, 2, inner);

  chainOldFormatLines(&t.workspace);
  // The chains are numbered 1, 2, 3 in order of appearance and replace everything the root held,
  // the text and section S included.
  EXPECT_EQ(testing::directNumbers(t.root()), (std::vector<int>{1, 2, 3}));
  ItemTreeNode* l1 = lookupSection(&t.workspace, t.root(), "L1");
  ASSERT_NE(l1, nullptr);
  EXPECT_EQ(testing::directNumbers(l1).size(), 4u);
  EXPECT_FLOAT_EQ(l1->box.xmax, 10);
  ItemTreeNode* l2 = lookupSection(&t.workspace, t.root(), "L2");
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(testing::directNumbers(l2).size(), 1u);  // the text broke nothing, but the section did
  EXPECT_NE(lookupSection(&t.workspace, t.root(), "L3"), nullptr);
  EXPECT_EQ(lookupSection(&t.workspace, t.root(), "S"), nullptr);
  engineStatus().statusCode.clear();
}

TEST(OldFormatChains, ChainsAreSmoothedUnlessOfLineTypeTwo) {
  // Ten collinear pieces of type 1 become one line; the same of type 2 stay.
  testing::TreeWorkspace t;
  int16_t n = 100;
  for (int16_t type : {1, 2}) {
    const float y = type == 1 ? 0.0f : 20.0f;
    // The empty section between the two runs uses up no chain name: the type 2 run is still L2.
    if (type == 2) t.addSection("S", n++);
    for (int i = 0; i < 10; ++i) {
      LineItem* item = makeLine({static_cast<float>(i), y}, {static_cast<float>(i + 1), y});
      item->number = n++;
      item->typeCode = type;
      t.add(item);
    }
  }
  chainOldFormatLines(&t.workspace);
  ItemTreeNode* l1 = lookupSection(&t.workspace, t.root(), "L1");
  ItemTreeNode* l2 = lookupSection(&t.workspace, t.root(), "L2");
  ASSERT_NE(l1, nullptr);
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(testing::directNumbers(l1).size(), 1u);
  // The one remaining line must still span all ten pieces, from 0 to 10, and not be just the first
  // of them.
  EXPECT_FLOAT_EQ(l1->box.xmax, 10);
  EXPECT_EQ(testing::directNumbers(l2).size(), 10u);
  engineStatus().statusCode.clear();
}

TEST_F(DesignInsert, AnOldDesignIsChainedAndItsFoldAnglesWaitForThePaste) {
  // The old format is given both to the writer here and to writeWorkspace below.
  testkit::DesignWriter d("TOP", kOldFoldFormat);
  d.number(100);
  d.items().moveTo(0, 0).lineTo(10, 0).lineTo(10, 10).lineTo(0, 10).lineTo(0, 0).text(2, 2, 6, "old");
  std::vector<testkit::SectionSpec> sections = d.sections();
  // A2 is left out although NFOLDS is 3, to see how a gap in the angles is carried over.
  sections.push_back(testkit::variablesSection({testkit::groupVariable(
      "FOLDC.", {testkit::numberVariable("NFOLDS", 3), testkit::numberVariable("A1", 90),
                 testkit::numberVariable("A3", 45)})}));
  const std::string old = (folder / "old.xrq").string();
  ASSERT_TRUE(testkit::writeFileBytes(old, testkit::writeWorkspace(sections, kOldFoldFormat)));

  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, old, {}, false), 1);
  ItemTreeNode* entry = getPasteEntry(&t.workspace, 1);
  ASSERT_NE(entry, nullptr);
  ItemTreeNode* chain = lookupSection(&t.workspace, entry, "L1");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(testing::directNumbers(chain).size(), 4u);
  EXPECT_EQ(testing::directNumbers(entry).size(), 1u);  // the text is gone
  float value = 0;
  VariableWorkspace* store = &t.workspace.variables.store;
  ASSERT_EQ(getNumberVariable(store, engine::engineStatus().statusCode, "FOLDC.NFOLDS", value), 1);
  EXPECT_EQ(value, 3);
  ASSERT_EQ(getNumberVariable(store, engine::engineStatus().statusCode, "FOLDC.A1", value), 1);
  EXPECT_EQ(value, 90);
  ASSERT_EQ(getNumberVariable(store, engine::engineStatus().statusCode, "FOLDC.A3", value), 1);
  EXPECT_EQ(value, 45);
  // The gap stays a gap: A2 is not filled in with a zero.
  EXPECT_NE(getNumberVariable(store, engine::engineStatus().statusCode, "FOLDC.A2", value), 1);
  engineStatus().statusCode.clear();
  ASSERT_EQ(getNumberVariable(store, engine::engineStatus().statusCode, "FOLDC.PASTEN", value), 1);
  EXPECT_EQ(value, 1);

  // A current design carries nothing.
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, file, {}, false), 1);
  ASSERT_EQ(getNumberVariable(store, engine::engineStatus().statusCode, "FOLDC.PASTEN", value), 1);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(DesignInsert, ExternalDesignsAreTakenInOrLinkedToTheLayoutsOwn) {
  const std::string withBox = writeDesignWithBox(true);

  // The search path belongs to the whole process, so it is saved here and put back at the end of
  // the test.
  const std::vector<platform::SearchPathEntry> saved = platform::getSearchPath();
  platform::setSearchPath({{folder.string() + "\\", "", platform::kSearchWorkspace, 0}});
  // A design receiver takes the external design's items into the section.
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, withBox, {}, false), 1);
  ItemTreeNode* entry = getPasteEntry(&t.workspace, 1);
  ASSERT_NE(entry, nullptr);
  ItemTreeNode* x = lookupSection(&t.workspace, entry, "X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->kind, kSectionNode);
  EXPECT_EQ(x->record->ref, nullptr);
  EXPECT_EQ(testing::directNumbers(x).size(), 1u);
  // The design's own line starts at (0, 0), so the lower left corner is already at the origin and
  // the paste moves nothing. The section's box is therefore the plain placement: 0 + 5, 10 + 5 and
  // y 3.
  EXPECT_FLOAT_EQ(x->box.xmin, 5);
  EXPECT_FLOAT_EQ(x->box.xmax, 15);
  EXPECT_FLOAT_EQ(x->box.ymin, 3);
  // The external design's items were copied, so no workspace for box.xrq remains in the receiver's
  // chain.
  EXPECT_EQ(t.workspace.nextWorkspace, nullptr);

  // A layout with its own copy of box.xrq, of the same shape, links the
  // section to it (the names differ in case only).
  t.workspace.mode = 3;
  EngineContext* own = getWorkspaceForFile(&t.workspace, "BOX.XRQ");
  ASSERT_NE(own, nullptr);
  // The count starts at one user so that the link made by the paste can be seen as a rise to 2.
  own->useCount = 1;
  giveRoot(own, {{0, 0}, {10, 0}});
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, withBox, {}, false), 1);
  entry = getPasteEntry(&t.workspace, 2);
  ASSERT_NE(entry, nullptr);
  x = findSectionNode(entry, 100);
  ASSERT_NE(x, nullptr);
  ASSERT_EQ(x->kind, kExternalNode);
  ASSERT_NE(x->record->ref, nullptr);
  EXPECT_EQ(x->record->ref->workspace, own);
  EXPECT_EQ(own->useCount, 2);
  EXPECT_EQ(own->nextWorkspace, nullptr);  // nothing else joined the chain
  float files = -1;
  EXPECT_NE(
      getNumberVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, "LAY.N1UPS", files),
      1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  platform::setSearchPath(saved);
}

TEST_F(DesignInsert, AnExternalDesignOfAnotherShapeBecomesANewNumberedLayoutFile) {
  const std::string withBox = writeDesignWithBox(false);
  const std::vector<platform::SearchPathEntry> saved = platform::getSearchPath();
  platform::setSearchPath({{folder.string() + "\\", "", platform::kSearchWorkspace, 0}});

  // The layout's box.xrq is a longer line and box_2.xrq is taken.
  t.workspace.mode = 3;
  EngineContext* other = getWorkspaceForFile(&t.workspace, "box.xrq");
  giveRoot(other, {{0, 0}, {20, 0}});
  giveRoot(getWorkspaceForFile(&t.workspace, "BOX_2.XRQ"), {{0, 0}, {0, 20}});
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, withBox, {}, false), 1);
  // Chain order is box.xrq, BOX_2.XRQ, then the new file, so two steps from the first reach it.
  EngineContext* added = other->nextWorkspace->nextWorkspace;
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->fileTitle, "box_3.xrq");
  EXPECT_EQ(added->parentWorkspace, &t.workspace);
  EXPECT_EQ(added->nextWorkspace, nullptr);
  ASSERT_NE(added->root, nullptr);
  EXPECT_FLOAT_EQ(added->root->box.xmax, 10);
  VariableWorkspace* store = &t.workspace.variables.store;
  float value = 0;
  EXPECT_EQ(getNumberVariable(store, engine::engineStatus().statusCode, "LAY.N1UPS", value), 1);
  EXPECT_EQ(value, 1);
  // The new file gets index 1 although two files precede it in the chain: those were made directly
  // by the test and have no LAY variables.
  EXPECT_EQ(getNumberVariable(store, engine::engineStatus().statusCode, "LAY.FIL1.NG1", value), 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(getNumberVariable(store, engine::engineStatus().statusCode, "LAY.FIL1.NS1", value), 1);
  EXPECT_EQ(value, 1);
  std::string name;
  EXPECT_EQ(getStringVariableStd(store, engine::engineStatus().statusCode, "LAY.FIL1.NAME$", name), 1);
  EXPECT_EQ(name, "box_3.xrq");
  EXPECT_EQ(getStringVariableStd(store, engine::engineStatus().statusCode, "LAY.FIL1.ONAME$", name), 1);
  EXPECT_EQ(name, "box_3.xrq");
  // The pasted section shows the new file.
  ItemTreeNode* entry = getPasteEntry(&t.workspace, 1);
  ASSERT_NE(entry, nullptr);
  ItemTreeNode* x = findSectionNode(entry, 100);
  ASSERT_NE(x, nullptr);
  ASSERT_EQ(x->kind, kExternalNode);
  EXPECT_EQ(x->record->ref->workspace, added);

  // Inserted again, the design now matches box_3.xrq and adds no file.
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, withBox, {}, false), 1);
  EXPECT_EQ(added->nextWorkspace, nullptr);
  EXPECT_EQ(getNumberVariable(store, engine::engineStatus().statusCode, "LAY.N1UPS", value), 1);
  EXPECT_EQ(value, 1);
  x = findSectionNode(getPasteEntry(&t.workspace, 2), 100);
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->record->ref->workspace, added);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  platform::setSearchPath(saved);
}

TEST_F(DesignInsert, WhenEveryNumberedNameIsTakenTheInsertionIsRefused) {
  const std::string withBox = writeDesignWithBox(false);
  const std::vector<platform::SearchPathEntry> saved = platform::getSearchPath();
  platform::setSearchPath({{folder.string() + "\\", "", platform::kSearchWorkspace, 0}});
  t.workspace.mode = 3;
  giveRoot(getWorkspaceForFile(&t.workspace, "box.xrq"), {{0, 0}, {20, 0}});
  // Every taken name gets a line of 20 + n, such as 22 for box_2.xrq, so none has the shape of the
  // 10 long design and no link can be made instead.
  for (int n = kFirstNumberedName; n <= kLastNumberedName; ++n)
    giveRoot(getWorkspaceForFile(&t.workspace, numberedDesignName("box.xrq", n).c_str()), {{0, 0}, {0, 20.0f + n}});
  int files = 0;
  for (EngineContext* w = t.workspace.nextWorkspace; w; w = w->nextWorkspace) ++files;
  // box.xrq itself plus the 48 names from 2 to 49.
  ASSERT_EQ(files, 49);

  EXPECT_EQ(insertDesignFile(&t.workspace, nullptr, withBox, {}, false), 0);
  EXPECT_EQ(engineStatus().statusCode, status::UFANAM);
  int after = 0, last49 = 0;
  for (EngineContext* w = t.workspace.nextWorkspace; w; w = w->nextWorkspace) {
    ++after;
    if (w->fileTitle == "box_49.xrq") ++last49;
  }
  EXPECT_EQ(after, 49) << "no layout file added";
  EXPECT_EQ(last49, 1) << "no second file of one name";
  EXPECT_EQ(getPasteEntry(&t.workspace, 1), nullptr);
  engineStatus().statusCode.clear();

  // With box_49.xrq free again the design takes that name.
  EngineContext* last = t.workspace.nextWorkspace;
  while (last->nextWorkspace) last = last->nextWorkspace;
  ASSERT_EQ(last->fileTitle, "box_49.xrq");
  last->fileTitle = "other.xrq";
  EXPECT_EQ(insertDesignFile(&t.workspace, nullptr, withBox, {}, false), 1);
  // With no new file the expression gives an empty string, which fails the comparison without
  // dereferencing null.
  EXPECT_EQ(last->nextWorkspace ? last->nextWorkspace->fileTitle : std::string(), "box_49.xrq");
  platform::setSearchPath(saved);
}

TEST_F(DesignInsert, AFolderIsJoinedToTheNameAndTheProcessFolderStays) {
  const std::filesystem::path before = std::filesystem::current_path();
  EXPECT_EQ(insertDesignFile(&t.workspace, nullptr, "piece.xrq", {}, false, nullptr, folder.string()), 1);
  // The working folder is shared by the whole process, so the join must be done on the path and
  // not by changing into the folder.
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_NE(getPasteEntry(&t.workspace, 1), nullptr);
  // An absolute name is read as it is; a missing folder inserts nothing.
  EXPECT_EQ(insertDesignFile(&t.workspace, nullptr, file, {}, false, nullptr, "/nonexistent/folder"), 0);
  EXPECT_EQ(insertDesignFile(&t.workspace, nullptr, "piece.xrq", {}, false, nullptr, (folder / "none").string()), 0);
  EXPECT_EQ(getPasteEntry(&t.workspace, 2), nullptr);
  EXPECT_EQ(std::filesystem::current_path(), before);

  // An empty result stands for a folder that does not exist. That check comes before the name is
  // looked at: the insertion above fails for a missing folder even with an absolute name.
  const struct {
    const char* folder;
    const char* name;
    std::string joined;
  } cases[] = {
      {"", "a.xrq", "a.xrq"},
      {"/tmp", "a.xrq", "/tmp/a.xrq"},
      {"/tmp", "/x/a.xrq", "/x/a.xrq"},
      {"/tmp", "sub/a.xrq", "/tmp/sub/a.xrq"},
      {"/nonexistent/folder", "a.xrq", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(insertedFilePath(c.folder, c.name), c.joined) << c.folder << " " << c.name;
}

TEST(NumberedDesignNames, TakeTheNameWithoutItsExtension) {
  EXPECT_EQ(numberedDesignName("box.xrq", 2), "box_2.xrq");
  // The extension is recognised in either case but written back in lower case, while the stem
  // keeps its capitals. A name without an extension gains one.
  EXPECT_EQ(numberedDesignName("Box.XRQ", 49), "Box_49.xrq");
  EXPECT_EQ(numberedDesignName("plain", 3), "plain_3.xrq");
}

TEST_F(DesignInsert, ADesignWithATextAmongItsOwnItemsIsInserted) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(10, 0).text(2, 2, 6, "new");
  const std::string withText = (folder / "text.xrq").string();
  ASSERT_TRUE(testkit::writeFileBytes(withText, testkit::writeDesignWorkspace(d)));
  ASSERT_EQ(insertDesignFile(&t.workspace, nullptr, withText, {}, false), 1);
  const BoundingBox box = entryBox(1);
  EXPECT_FLOAT_EQ(box.xmin, 0);
  // Only a lower bound: the line reaches 10, and the text starting at x 2 may extend further,
  // depending on its width.
  EXPECT_GE(box.xmax, 10);
}

}  // namespace design_insert_test
}  // namespace
}  // namespace engine
