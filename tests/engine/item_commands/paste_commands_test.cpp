// "COPYC", "COPYD", "PASTE" and "PASTED" through the command runner: copies
// kept in the workspace's paste entries and brought back as new sections.
#include "engine/base/engine_status.h"
#include "engine/item_commands/paste_commands.h"

#include "engine/command_params/command_filter.h"
#include "engine/item_commands/item_commands.h"
#include "engine/layers/part_sizes.h"
#include "engine/sections/boxes.h"
#include "engine/sections/paste_section.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/workspace_commands/design_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace paste_commands_test {

// Exercises copying into the workspace's numbered paste entries and pasting from them as new
// sections, as replacement images or as links in a layout. SetUp makes a group G1 to copy from, a
// line on layer O1 and an empty section T to paste into, and puts the view's cursor on T. A test
// copies a selection or builds an entry by hand, pastes it, and then looks for a section named
// after the ITEMREF number, such as C7 for 7. The last test skips the commands and hands whole
// trees to the paste buffer.
class PasteCommands : public DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    testkit::addCommandHandlers(engine::addItemCommandHandlers);
    initItemFilter(&view->filter);  // the selection filter of a started view: everything
    ItemTreeNode* s = section(workspace.root, "S", 100);
    user = section(s, "U", 100);
    layer1 = section(workspace.root, "O1", 200);
    group = section(user, "G1", 100);
    line(group, 100, {0, 0}, {10, 0});
    line(group, 200, {10, 0}, {10, 5});
    line(group, 300, {10, 5}, {0, 5});
    line(layer1, 700, {0, 1}, {10, 1});
    target = section(user, "T", 200);
    // The cursor on T and the number 900 are the state that expectViewUnchanged compares with, so
    // the two must be changed together.
    setSectionCursor(&workspace, target, &view->targetCursor);
    view->viewItemNumber = 900;
  }
  // Looks up a path relative to the given section and clears the status, so that a lookup expected
  // to find nothing does not disturb the next command.
  ItemTreeNode* at(ItemTreeNode* from, const char* path) {
    ItemTreeNode* node = lookupSection(&workspace, from, path);
    engineStatus().statusCode.clear();
    return node;
  }
  static int entries(ItemTreeNode* section) {
    int n = 0;
    for (int k = itemNumberAtOrAfter(section, 1); k < kNoItemNumber; k = nextItemNumber(section, k)) ++n;
    return n;
  }
  void expectViewUnchanged() {
    EXPECT_EQ(view->targetCursor.section, target);
    EXPECT_EQ(view->viewItemNumber, 900);
  }
  ItemTreeNode* user = nullptr;
  ItemTreeNode* layer1 = nullptr;
  ItemTreeNode* group = nullptr;
  ItemTreeNode* target = nullptr;
};

TEST_F(PasteCommands, AViewSectionPathPast255CharactersIsRefused) {
  // 25 levels of ten-character names: a path of more than 255 characters.
  ItemTreeNode* deep = target;
  // Each level adds a colon and ten letters, so 25 levels make 275 characters on top of ":S:U:T",
  // well past the limit of 255.
  for (int i = 0; i < 25; ++i) deep = section(deep, "ABCDEFGHIJ", 100);
  setSectionCursor(&workspace, deep, &view->targetCursor);
  for (const char* command : {"COPYC (:S:U:G1,1) ITEM 2", "COPYD (:S:U:G1,1) ITEM 2", "PASTE 2 ITEMREF (:S:U:T,5)"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(run(command), "UITBUF");
    // The path is checked before an entry is made, so a refused copy leaves no empty entry 2
    // behind.
    EXPECT_EQ(getPasteEntry(&workspace, 2), nullptr);
    EXPECT_EQ(view->targetCursor.section, deep);
  }
}

TEST_F(PasteCommands, CopyCKeepsTheListsInTheEntryAndTheViewWhereItWas) {
  ASSERT_EQ(run("COPYC (:S:U:G1,1) ITEM 2"), "");
  ASSERT_EQ(run("COPYC (:S:U:G1,2)..(:S:U:G1,3) ITEM 2"), "");  // the same entry again: only this copy stays
  ItemTreeNode* entry = getPasteEntry(&workspace, 2);
  ASSERT_NE(entry, nullptr);
  // An entry carries its plain number, 2 and not 200, unlike the items inside it.
  EXPECT_EQ(entry->firstNumber, 2);
  EXPECT_EQ(entries(entry), 2);
  // The copies are numbered afresh from 100: items 200 and 300 of the group become 100 and 200 in
  // the entry.
  testkit::expectNear(DesignFixture::at(entry, 100).start, {10, 0}, testkit::kComputedTolerance);
  testkit::expectNear(DesignFixture::at(entry, 200).start, {10, 5}, testkit::kComputedTolerance);
  EXPECT_EQ(entries(group), 3);  // the selection stays
  expectViewUnchanged();
  ItemTreeNode* paste = pasteSection(&workspace);
  ASSERT_NE(paste, nullptr);
  // The entries live in a section of their own, with the fixed number 29100 and class 99.
  EXPECT_EQ(paste->firstNumber, 29100);
  EXPECT_EQ(paste->record->sectionClass, 99);
}

TEST_F(PasteCommands, CopyCOfSeveralListsWrapsEach) {
  // Two separate references make two lists, so the copies go into I1 and I2 instead of straight
  // into the entry. The second list holds item 3, which becomes number 100 inside I2.
  ASSERT_EQ(run("COPYC (:S:U:G1,1) (:S:U:G1,3) ITEM 3"), "");
  ItemTreeNode* entry = getPasteEntry(&workspace, 3);
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(at(entry, "I1"), nullptr);
  ASSERT_NE(at(entry, "I2"), nullptr);
  testkit::expectNear(DesignFixture::at(at(entry, "I2"), 100).start, {10, 5}, testkit::kComputedTolerance);
}

TEST_F(PasteCommands, CopyDSplitsByLayer) {
  // Layer O1 is named first, yet the design layer's section is numbered 100 and the layer's 200:
  // the order follows the layers and not the command.
  ASSERT_EQ(run("COPYD (:O1,7) (:S:U:G1,1)..(:S:U:G1,2) ITEM 4"), "");
  ItemTreeNode* entry = getPasteEntry(&workspace, 4);
  ASSERT_NE(entry, nullptr);
  ItemTreeNode* design = at(entry, "LYR0C0");
  ItemTreeNode* layer = at(entry, "LYR1C0");
  ASSERT_NE(design, nullptr);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(design->firstNumber, 100);
  EXPECT_EQ(layer->firstNumber, 200);
  EXPECT_EQ(entries(design), 2);
  // The layer's line is still number 700, so COPYD keeps item numbers where COPYC counts anew.
  testkit::expectNear(DesignFixture::at(layer, 700).start, {0, 1}, testkit::kComputedTolerance);
  expectViewUnchanged();
}

TEST_F(PasteCommands, PasteBringsTheHighestEntryBackAsANewSection) {
  ASSERT_EQ(run("COPYC (:S:U:G1,1) ITEM 1"), "");
  ASSERT_EQ(run("COPYC (:S:U:G1,2)..(:S:U:G1,3) ITEM 5"), "");
  // Entry number 0 asks for the highest entry, here 5, although entry 1 exists too.
  ASSERT_EQ(run("PASTE 0 ITEMREF (:S:U:T,7) BY 100,0"), "");
  ItemTreeNode* made = at(target, "C7");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->firstNumber, 700);
  EXPECT_EQ(entries(made), 2);  // entry 5, the highest
  // The first line of entry 5 starts at (10, 0), and BY 100,0 takes it to (110, 0).
  testkit::expectNear(DesignFixture::at(made, 100).start, {110, 0}, testkit::kComputedTolerance);
  EXPECT_EQ(view->targetCursor.section, target);
}

TEST_F(PasteCommands, StatusesOfThePasteCommands) {
  ASSERT_EQ(run("COPYC (:S:U:G1,1) ITEM 1"), "");
  struct Case {
    const char* command;
    const char* status;
  };
  // An entry or section that does not exist still comes back as "", while a missing option or an
  // item number of 0 is an error. The ENDPT form is refused here, where both the entry and the
  // selection are lines and not images.
  for (const Case& c : {Case{"PASTE 1", "UIDMIS"}, Case{"PASTE 9 ITEMREF (:S:U:T,7)", ""},
                        Case{"PASTED 1 ITEMREF (:S:U:T,7)", "UIDMIS"},
                        Case{"PASTED 1 SECTION NOSUCH ITEMREF (:S:U:T,7)", ""},
                        Case{"PASTE 1 ENDPT (:S:U:G1,1)", "UILDAT"}, Case{"COPYC (:S:U:G1,1) ITEM 0", "UIDVAL"},
                        Case{"COPYC (:S:U:G1,1)", "UIDMIS"}}) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(run(c.command), c.status);
  }
  EXPECT_EQ(at(target, "C7"), nullptr);
  // The warnings the runner passes as success.
  const int itemref = optionKeywordNumber("ITEMREF");
  EXPECT_EQ(runParsed("PASTE", {{kLeadingArgument, {9}, {}}, {itemref, {7}, {":S:U:T"}}}), "WILNON");
  EXPECT_EQ(runParsed("PASTED", {{kLeadingArgument, {1}, {}}, {optionKeywordNumber("SECtion"), {}, {"NOSUCH"}},
                                 {itemref, {7}, {":S:U:T"}}}),
            "WILNON");
  EXPECT_EQ(at(target, "C7"), nullptr);
}

TEST_F(PasteCommands, PasteDTakesOneSectionWithItsClassFrom901) {
  ASSERT_EQ(run("COPYD (:O1,7) (:S:U:G1,1)..(:S:U:G1,2) ITEM 4"), "");
  ItemTreeNode* entry = getPasteEntry(&workspace, 4);
  ASSERT_NE(entry, nullptr);
  // Classes 950 and 900 lie on either side of the limit: a pasted section keeps its class from 901
  // upwards, so C8 has 950 and C9 must not have 900.
  at(entry, "LYR1C0")->record->sectionClass = 950;
  at(entry, "LYR0C0")->record->sectionClass = 900;
  ASSERT_EQ(run("PASTED 4 SECTION LYR1C0 ITEMREF (:S:U:T,8)"), "");
  ItemTreeNode* made = at(target, "C8");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->record->sectionClass, 950);
  testkit::expectNear(DesignFixture::at(made, 700).start, {0, 1}, testkit::kComputedTolerance);
  ASSERT_EQ(run("PASTEH 4 SECTION LYR0C0 ITEMREF (:S:U:T,9)"), "");
  ASSERT_NE(at(target, "C9"), nullptr);
  EXPECT_NE(at(target, "C9")->record->sectionClass, 900);
  EXPECT_EQ(entries(at(target, "C9")), 2);
}

// The image form: the entry's first item is a 20 x 20 picture; the selected
// image is 10 wide and 20 high at (100, 100).
class PasteImages : public PasteCommands {
 protected:
  void SetUp() override {
    PasteCommands::SetUp();
    insertItemInSection(&workspace, image(0, 0, 20, 20), newPasteEntry(&workspace, 1), nullptr);
    insertItemInSection(&workspace, image(100, 100, 10, 20), group, nullptr);
    line(group, 600, {0, 0}, {1, 0});
  }
  static ImageItem* image(float x, float y, float w, float h, int16_t number = 500) {
    ImageItem* item = newItemOf<ImageItem>();
    item->number = number;
    item->cornerSwitch = 1;
    // The corners run lower left, lower right, upper left, upper right, with y pointing up.
    item->corners = {Point2D{x, y}, Point2D{x + w, y}, Point2D{x, y + h}, Point2D{x + w, y + h}};
    return item;
  }
  BoundingBox placedBox() {
    BoundingBox box;
    const Item* item = findItem(group, 500);
    // A function that returns a value cannot use ASSERT, so a missing image is reported here and
    // the null check below keeps it from being read.
    EXPECT_TRUE(item && item->kind == ItemKind::Image);
    if (item) itemBox(item, &box);
    return box;
  }
};

TEST_F(PasteImages, TheNewImageTakesTheOldSidesAndItsCornerByTheJustification) {
  const int endpt = optionKeywordNumber("ENDPT");
  // Top left (code 0): the 15 x 15 copy keeps the old top and left sides.
  ASSERT_EQ(runParsed("PASTE", {{kLeadingArgument, {1}, {}}, {endpt, {5, 5}, {":S:U:G1"}}}), "");
  BoundingBox box = placedBox();
  EXPECT_NEAR(box.xmin, 100.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.xmax, 115.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymax, 120.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.ymin, 105.0f, testkit::kChainedTolerance);
  EXPECT_EQ(entries(group), 5);  // nothing added or taken away
}

TEST_F(PasteImages, CentredTheNewImageSharesTheOldCentre) {
  ASSERT_EQ(run("PASTE 1 ENDPT (:S:U:G1,5)..(:S:U:G1,6) CENTER"), "");
  const BoundingBox box = placedBox();
  EXPECT_NEAR((box.xmin + box.xmax) / 2, 105.0f, testkit::kChainedTolerance);
  EXPECT_NEAR((box.ymin + box.ymax) / 2, 110.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(box.xmax - box.xmin, 15.0f, testkit::kChainedTolerance);
}

// Hardware copies start without their settings only when the entry holds
// a plain sub-section too.
TEST_F(PasteCommands, PastedHardwareIsResetOnlyBesideAPlainSection) {
  // Builds an entry with a section of class 907 whose settings are a text in PARAM. The flag adds
  // the plain section G, the one difference between the two entries.
  auto hardwareEntry = [&](int16_t n, bool plain) {
    ItemTreeNode* entry = newPasteEntry(&workspace, n);
    ItemTreeNode* hardware = section(entry, "HW", 100, 907);
    TextItem* text = newItemOf<TextItem>();
    text->number = 100;
    replaceStringStd(&text->text, "HINGE 12 34");
    insertItemInSection(&workspace, text, section(hardware, "PARAM", 600), nullptr);
    if (plain) line(section(entry, "G", 200), 100, {0, 0}, {1, 0});
  };
  hardwareEntry(1, false);
  hardwareEntry(2, true);
  ASSERT_EQ(run("PASTE 1 ITEMREF (:S:U:T,7)"), "");
  ASSERT_EQ(run("PASTE 2 ITEMREF (:S:U:T,8)"), "");
  // A missing section or item gives an empty string, so a failed paste shows as a wrong text and
  // not as a crash.
  auto parameter = [&](const char* path) {
    ItemTreeNode* params = at(target, path);
    const Item* item = params ? findItem(params, 100) : nullptr;
    return item && item->kind == ItemKind::Text ? stringToStd(static_cast<const TextItem*>(item)->text) : std::string();
  };
  EXPECT_EQ(parameter("C7:HW:PARAM"), "HINGE 12 34");
  // The name survives the reset and the values "12 34" are replaced by 0.
  EXPECT_EQ(parameter("C8:HW:PARAM"), "HINGE 0");
}

TEST_F(PasteCommands, CarriedFoldAnglesBecomeTheFoldStateOfThePastedCopy) {
  workspace.mode = 1;
  ItemTreeNode* entry = newPasteEntry(&workspace, 1);
  const float xs[] = {5, 3, 8, 1};
  // The lines stand upright at x = 5, 3, 8 and 1 and get the numbers 100 to 400, so the last one
  // lies furthest left.
  for (int k = 0; k < 4; ++k) line(entry, 100 * (k + 1), {xs[k], 0}, {xs[k], 10}, 2);
  set("FOLDC.NFOLDS", 4);
  set("FOLDC.PASTEN", 1);
  // The walk counts the pasted section's own mark first: the lines are 2..5.
  set("FOLDC.A2", 90);
  set("FOLDC.A3", 45);
  set("FOLDC.A5", 30);
  ASSERT_EQ(run("PASTE 1 ITEMREF (:S:U:T,7)"), "");
  auto text = [&](const char* name) {
    std::string value;
    if (getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name, value) != 1)
      value = "missing";
    engineStatus().statusCode.clear();
    return value;
  };
  EXPECT_EQ(get("FOLDA.NFOLDS"), 4.0f);
  EXPECT_EQ(text("FOLDA.I2$"), "(S:U:T:C7,1.00)");
  EXPECT_EQ(get("FOLDA.A2"), 90.0f);
  EXPECT_EQ(text("FOLDA.I3$"), "(S:U:T:C7,2.00)");
  EXPECT_EQ(text("FOLDA.I4$"), "missing");
  EXPECT_EQ(text("FOLDA.I5$"), "(S:U:T:C7,4.00)");
  EXPECT_EQ(get("FOLDA.A5"), 30.0f);
  EXPECT_EQ(text("FOLDA.BASEF$"), "5");  // the leftmost of them
  // The carried values are used up by the paste; left in place, they could be applied to a later
  // one.
  EXPECT_FALSE(isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, "FOLDC."));
}

TEST_F(PasteCommands, ExternalSectionsOfAnEntryGoToTheMainLayerOfALayout) {
  workspace.mode = 3;
  ItemTreeNode* mainLayer = section(workspace.root, "L1", 300);
  // N1 is already taken, so the external sections have to go on with N2 and N3.
  section(mainLayer, "N1", 100);
  auto external = [&](ItemTreeNode* entry, int16_t number) {
    SectionItem* reference = newNamedSectionItem("DESIGN", number);
    reference->external = 1;
    reference->fileName[0] = 'x';
    insertItemInSection(&workspace, reference, entry, nullptr);
  };
  ItemTreeNode* entry = newPasteEntry(&workspace, 1);
  line(entry, 100, {0, 0}, {1, 0});
  // The external section comes after a line here, so the entry splits: the reference goes to the
  // main layer as N2 and the line is pasted as C7.
  external(entry, 200);
  ASSERT_EQ(run("PASTE 1 ITEMREF (:S:U:T,7)"), "");
  ASSERT_NE(at(mainLayer, "N2"), nullptr);
  EXPECT_EQ(at(mainLayer, "N2")->firstNumber, 200);
  EXPECT_NE(at(target, "C7"), nullptr);
  // An entry that begins with an external section pastes nothing itself.
  external(newPasteEntry(&workspace, 2), 100);
  ASSERT_EQ(run("PASTE 2 ITEMREF (:S:U:T,8)"), "");
  EXPECT_NE(at(mainLayer, "N3"), nullptr);
  EXPECT_EQ(at(target, "C8"), nullptr);
  EXPECT_EQ(view->targetCursor.section, target);
}

TEST_F(PasteCommands, PastingAPartSectionDropsThatPartsRecordedSize) {
  workspace.mode = 1;
  set("STDR.NPARTS", 3);
  section(at(workspace.root, "S"), "D", 300);
  ItemTreeNode* entry = newPasteEntry(&workspace, 1);
  // The entry repeats the levels S, U and P3, since the part number is read from the section path
  // given to PASTED and not from the target T, which belongs to no part.
  line(section(section(section(entry, "S", 100), "U", 100), "P3", 100), 100, {0, 0}, {1, 0});
  setPartSizeSection(&workspace, 3, BoundingBox{0, 5, 0, 5});
  // Confirms that a size is recorded, so that the null after the paste means it was dropped.
  ASSERT_NE(getPartSizeSection(&workspace, 3), nullptr);
  ASSERT_EQ(run("PASTED 1 SECTION S:U:P3 ITEMREF (:S:U:T,7)"), "");
  EXPECT_EQ(getPartSizeSection(&workspace, 3), nullptr);
  ASSERT_NE(at(target, "C7"), nullptr);
  EXPECT_EQ(entries(at(target, "C7")), 1);
}

}  // namespace paste_commands_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace paste_commands_test {

// A tree moved into the paste buffer lands one above the highest entry;
// without keeping construction items none is left, nor a section they alone
// filled.
TEST_F(PasteCommands, ATreePastedIntoTheBufferTakesTheNextEntry) {
  // Builds a loose tree with a line in the root and a nested section N. With the flag set, both
  // levels also get a construction item, which is then the sole content of N.
  auto tree = [&](bool withCon) {
    ItemTreeNode* root = newNamedSectionNode("TREE");
    line(root, 100, {0, 0}, {1, 0});
    ItemTreeNode* nested = section(root, "N", 500);
    for (ItemTreeNode* in : {root, nested}) {
      if (!withCon) continue;
      auto* con = newItemOf<ConItem>();
      con->number = 300;
      insertItemInSection(&workspace, con, in, nullptr);
    }
    return root;
  };
  EXPECT_EQ(pasteBufferTop(&workspace), 0);
  // The second argument says whether construction items are kept. Both calls get the same tree, so
  // the counts of 3 and 1 come from that argument.
  ItemTreeNode* first = pasteIntoBuffer(&workspace, true, tree(true));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->firstNumber, 1);
  EXPECT_EQ(entries(first), 3);  // the line, the construction item, the nested section
  ItemTreeNode* second = pasteIntoBuffer(&workspace, false, tree(true));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->firstNumber, 2);
  // Asking for entry 0 gives the highest one, as PASTE 0 does.
  EXPECT_EQ(getPasteEntry(&workspace, 0), second);
  EXPECT_EQ(entries(second), 1);  // the line; N held only a construction item
  EXPECT_NE(findItem(second, 100), nullptr);
  EXPECT_EQ(at(second, "N"), nullptr);
}

}  // namespace paste_commands_test
}  // namespace
}  // namespace engine
