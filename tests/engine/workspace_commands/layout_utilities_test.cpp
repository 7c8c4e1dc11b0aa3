// Small operations of canvases and layouts: entries renumbered, sheets of a
// job when its master goes, the overlay selection, part sections at a point
// and external sections pointed elsewhere.
#include "engine/workspace_commands/layout_utilities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/layouts/layout_fixture.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace layout_utilities_test {

using testing::directNumbers;
using testing::LayoutFixture;

// Calls the layout functions on small workspaces built in memory and reads the outcome back from
// entry numbers, section names, `STDR.` variables and use counts; only the last test loads a file.
// Section names are stored padded with blanks, so they are trimmed before they are compared. After
// sections have been added or renumbered, the tests mostly look them up again by path and do not
// rely on pointers taken earlier.
std::string trimmed(const ItemTreeNode* node) {
  std::string name = testing::nameOf(node);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

TEST(LayoutUtilities, EntriesAreRenumberedWithTheirKnives) {
  LayoutFixture f;
  EngineContext* design = f.addDesign("A.XRQ");
  // The fixture gives this number to the next placed entry, so the two entries start at 300 and
  // 700.
  f.nextEntry = 300;
  f.place(design, 0);
  f.nextEntry = 700;
  f.place(design, 0);
  ItemTreeNode* node = nullptr;
  // At 710 the knife comes right after entry 700 and has to stay with it.
  insertItemInSection(&f.ws, newNamedSectionItem("KNIFE1", 710), f.mainLayer, &node);
  renumberLayoutEntries(&f.ws);
  ItemTreeNode* layer = lookupSection(&f.ws, f.ws.root, ":L1");
  // Entries 300 and 700 become 100 and 200. The knife takes the number just after its entry, 201,
  // and does not keep its old distance of 10. Entries are renamed by position, while the knife
  // keeps its name.
  EXPECT_EQ(directNumbers(layer), (std::vector<int>{100, 200, 201}));
  EXPECT_EQ(trimmed(findSectionNode(layer, 100)), "N1");
  EXPECT_EQ(trimmed(findSectionNode(layer, 200)), "N2");
  EXPECT_EQ(trimmed(findSectionNode(layer, 201)), "KNIFE1");
}

TEST(LayoutUtilities, MoreThanThreeHundredDesignEntriesAreLeftAsTheyAre) {
  LayoutFixture f;
  EngineContext* design = f.addDesign("A.XRQ");
  f.nextEntry = 100;
  // 301 entries are one more than the limit. They are numbered 100, 110 and so on up to 3100, so a
  // renumbering in steps of 100 would show up in the comparison below.
  for (int i = 0; i < 301; ++i) {
    f.place(design, 0);
    f.nextEntry = static_cast<int16_t>(100 + 10 * (i + 1));
  }
  ItemTreeNode* layer = lookupSection(&f.ws, f.ws.root, ":L1");
  const std::vector<int> before = directNumbers(layer);
  renumberLayoutEntries(&f.ws);
  EXPECT_EQ(directNumbers(layer), before);
}

TEST(LayoutUtilities, ASecondSheetBecomesTheMasterOfTheJob) {
  LayoutFixture f;
  f.ws.mode = 1;
  f.ws.partCount = 9;
  f.set("STDR.NPARTS", 9);
  // Parts 5, 8 and 9 are the layouts. Part 5 is the master with three sheets, and 8 and 9 name it
  // in their MASTER variable.
  for (int n = 1; n <= 9; ++n) setPartType(&f.ws, n, n == 5 || n == 8 || n == 9 ? kPartTypeLayout : 1);
  f.set("STDR.P5.NSHEET", 3);
  f.set("STDR.P8.MASTER", 5);
  f.set("STDR.P9.MASTER", 5);
  f.setText("STDR.P5.LNAME$", "JOB");
  std::vector<int> sheets;
  ASSERT_EQ(getPartSheetInfo(&f.ws, 5, sheets), 3);
  // The master itself counts as a sheet and comes first.
  EXPECT_EQ(sheets, (std::vector<int>{5, 8, 9}));
  // A sheet that is not a master reports 0 and not the size of its job.
  EXPECT_EQ(getPartSheetInfo(&f.ws, 8, sheets), 0);
  // Part 8, the first sheet left, takes over: the count falls from 3 to 2, its own MASTER becomes
  // 0, part 9 now points to 8, and the job name moves along.
  detachMasterFromJob(&f.ws, 5);
  EXPECT_EQ(f.number("STDR.NSHEET"), 2.0f);
  EXPECT_EQ(f.number("STDR.P8.NSHEET"), 2.0f);
  EXPECT_EQ(f.number("STDR.P8.MASTER"), 0.0f);
  EXPECT_EQ(f.number("STDR.P9.MASTER"), 8.0f);
  EXPECT_EQ(f.text("STDR.P8.LNAME$"), "JOB");
  EXPECT_EQ(f.number("STDR.P5.NSHEET"), 0.0f);
  EXPECT_EQ(f.number("STDR.P5.MASTER"), 0.0f);
  // Passes whether the old name was removed or only emptied.
  EXPECT_FALSE(f.has("STDR.P5.LNAME$") && !f.text("STDR.P5.LNAME$").empty());
  // The name is given through sheet 9 but has to land on its master, part 8.
  setJobLayoutName(&f.ws, 9, "NEW");
  EXPECT_EQ(f.text("STDR.P8.LNAME$"), "NEW");
}

TEST(LayoutUtilities, TheOverlaySelectionKeepsOnlyOverlaysThatExist) {
  LayoutFixture f;
  f.set("ZNOL", 4);
  // Classes of O1 to O4 in order. O1 and O4 have class 0 and appear in neither result below.
  const int16_t classes[] = {0, 2, 7, 0};
  for (int n = 1; n <= 4; ++n) {
    ItemTreeNode* node = nullptr;
    insertItemInSection(&f.ws, newNamedSectionItem(("O" + std::to_string(n)).c_str(), int16_t(1000 + 100 * n)),
                        f.ws.root, &node);
    lookupSection(&f.ws, f.ws.root, ("O" + std::to_string(n)).c_str())->record->sectionClass = classes[n - 1];
  }
  f.setText("STDR.LAYSL$", "O2 O9");
  // O9 is dropped because only four overlays exist, O2 stays as selected, and O3 is added for its
  // class.
  updateOverlaySelection(&f.ws);
  EXPECT_EQ(f.text("STDR.LAYSL$"), "O2 O3");  // O3 of class 7 always
  f.setText("STDR.LAYSL$", "");
  updateOverlaySelection(&f.ws);
  EXPECT_EQ(f.text("STDR.LAYSL$"), "O2 O3");  // O2 of class 2
}

TEST(LayoutUtilities, HiddenPartSectionsAreNotAtThePoint) {
  testing::TreeWorkspace w;
  w.workspace.mode = 1;
  w.workspace.partCount = 3;
  ItemTreeNode* container = w.addSection("O2", 200);
  container->record->sectionClass = kPartsContainerClass;
  for (int n = 1; n <= 3; ++n) {
    ItemTreeNode* p = w.addSection(("P" + std::to_string(n)).c_str(), int16_t(100 * n),
                                   lookupSection(&w.workspace, w.root(), "O2"));
    // All three parts get the same line and so the same box, 0 to 10 both ways; only the class can
    // tell them apart.
    w.add(makeLine({0, 0}, {10, 10}), p);
  }
  lookupSection(&w.workspace, w.root(), "O2:P2")->record->sectionClass = kHiddenPartClass;
  std::vector<ItemTreeNode*> found;
  EXPECT_EQ(partSectionsAtPoint(&w.workspace, {10, 10}, found), 2);  // an edge counts
  EXPECT_EQ(trimmed(found[0]), "P1");
  EXPECT_EQ(trimmed(found[1]), "P3");
  // One unit to the right of the boxes nothing is found.
  EXPECT_EQ(partSectionsAtPoint(&w.workspace, {11, 10}, found), 0);
}

TEST(LayoutUtilities, ExternalSectionsArePointedAtTheNewDesign) {
  LayoutFixture f;
  EngineContext* a = f.addDesign("A.XRQ");
  EngineContext* b = f.addDesign("B.XRQ");
  f.place(a, 0);
  f.place(b, 0);
  const int before = b->useCount;
  // The entry of A now shows B as well, so two entries show B and its use count rises by exactly
  // one.
  repointExternalSections(a, b, f.ws.root, true);
  int showingB = 0;
  forEachEntry(lookupSection(&f.ws, f.ws.root, ":L1"), [&](const SectionEntry& e) {
    // An entry may have no section or no reference, so both are tested before the workspace is
    // read.
    if (e.section && e.section->record->ref && e.section->record->ref->workspace == b) ++showingB;
  });
  EXPECT_EQ(showingB, 2);
  EXPECT_EQ(b->useCount, before + 1);
  // No entry shows A any more; its count is set to zero by hand before the fixture is taken down.
  a->useCount = 0;
}

TEST(LayoutUtilities, ALayoutFileIsLoadedIntoAnEmptyWorkspaceByItsTitle) {
  const std::filesystem::path folder = testkit::testScratchFolder("layout-file-");
  const std::string path = (folder / "carton.xrq").string();
  ASSERT_TRUE(testkit::writeFileBytes(path, testkit::writeSampleCarton()));
  WorkspacePtr owned = makeWorkspace(engineServices());
  ASSERT_TRUE(loadLayoutFile(owned.get(), path));
  // Title and path both become the bare file name, without the folder.
  EXPECT_EQ(owned->fileTitle, "carton.xrq");
  EXPECT_EQ(owned->filePath, "carton.xrq");
  EXPECT_NE(owned->root, nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_FALSE(loadLayoutFile(owned.get(), path));  // not empty
  // Uses a new workspace so that the failure comes from the missing file and not from a workspace
  // already filled.
  WorkspacePtr missing = makeWorkspace(engineServices());
  EXPECT_FALSE(loadLayoutFile(missing.get(), (folder / "none.xrq").string()));
  EXPECT_FALSE(engineStatus().statusCode.isBlank());
  // The status is shared by the whole engine, so the expected failure is cleared before other
  // tests run.
  engineStatus().statusCode.clear();
  std::filesystem::remove_all(folder);
}

}  // namespace layout_utilities_test
}  // namespace
}  // namespace engine
