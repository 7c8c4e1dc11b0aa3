// LREPLACE: entries of a layout's main layer shown with another design file.
#include "engine/workspace_commands/layout_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/context/workspace_services.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/boxes.h"
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/walks/walk_fixture.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace layout_replace_test {

// A layout whose ":L1" places design A.XRQ (a 40 x 30 rectangle) at 1.00 and
// 2.00 and design C.XRQ at 3.00; the sample carton is written as NEW.XRQ.
class LayoutReplace : public DesignFixture {
 protected:
  std::filesystem::path folder;
  std::string newFile;
  ItemTreeNode* layer = nullptr;
  // Use this pointer only while an entry still shows A; once the last one is replaced, the design
  // is expected to be gone from the chain.
  EngineContext* a = nullptr;
  EngineContext* c = nullptr;
  void SetUp() override {
    DesignFixture::SetUp();
    folder = testkit::testScratchFolder("layout-replace-");
    newFile = (folder / "NEW.XRQ").string();
    ASSERT_TRUE(testkit::writeFileBytes(newFile, testkit::writeSampleCarton()));
    layer = section(workspace.root, "L1", 100);
    a = design("A.XRQ", 40, 30);
    c = design("C.XRQ", 10, 10);
    // Item numbers are hundredths of the typed ones, so 100 and 200 are what "1..2" selects. Both
    // entries show the same design, which gives A a use count of 2.
    place(100, a);
    place(200, a);
    place(300, c);
    set("LAYP.N1UPS", 2);
    // These texts hold the file titles of the designs, and LREPLACE is expected to rewrite the one
    // that names the replaced file.
    setText("LAYP.ORD.I1.FN$", "A.XRQ");
    setText("LAYP.ORD.I2.FN$", "C.XRQ");
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    DesignFixture::TearDown();
  }
  // Builds a design in memory, with no file behind it: a root section holding the four edges of a
  // w by h rectangle with its lower left corner at the origin.
  EngineContext* design(const char* title, float w, float h) {
    EngineContext* d = newWorkspace(engineServices());
    d->root = newNamedSectionNode("");
    setSectionCursor(d, d->root, &d->currentSection);
    d->fileTitle = title;
    d->filePath = title;
    d->kind = kExternalWorkspaceKind;
    d->parentWorkspace = &workspace;
    const Point2D corners[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 4; ++i) {
      // The modulo closes the outline: the edge for i = 3 runs from (0, h) back to corner 0.
      LineItem* l = makeLine(corners[i], corners[(i + 1) % 4]);
      l->typeCode = 1;
      l->number = static_cast<int16_t>(100 * (i + 1));
      insertItemInSection(d, l, d->root, nullptr);
    }
    // The tests look the design up by its title from the main workspace, so it has to be linked
    // into that chain.
    appendWorkspaceToChain(d, &workspace.nextWorkspace);
    return d;
  }
  void place(int number, EngineContext* d) {
    ItemTreeNode* entry = section(layer, ("N" + std::to_string(number / 100)).c_str(), number);
    // With the identity transform the entry's box equals the design's own box, and the positions
    // worked out by hand below depend on that.
    testing::makeExternal(entry, d, identityTransform());
  }
  void setText(const std::string& name, const std::string& text) {
    // Defines every dotted prefix before the value is set. For "LAYP.ORD.I1.FN$" these are
    // "LAYP.", "LAYP.ORD." and "LAYP.ORD.I1.", each with its final dot.
    for (size_t p = name.find('.'); p != std::string::npos; p = name.find('.', p + 1))
      defineVariable(&workspace.variables.store, engineStatus().statusCode, name.substr(0, p + 1));
    setStringVariable(&workspace.variables.store, engineStatus().statusCode, name, text);
  }
  std::string text(const std::string& name) {
    std::string out;
    getStringVariableStd(&workspace.variables.store, engineStatus().statusCode, name, out);
    return out;
  }
  // Finds the layer anew on each call and gives null when the entry or its reference is missing,
  // so a lost entry fails the comparison instead of crashing the test.
  EngineContext* shownAt(int number) {
    ItemTreeNode* entry = findSectionNode(lookupSection(&workspace, workspace.root, ":L1"), int16_t(number));
    return entry && entry->record->ref ? entry->record->ref->workspace : nullptr;
  }
  // Callers read the box straight from the result, so the entry must exist.
  ItemTreeNode* entryAt(int number) {
    return findSectionNode(lookupSection(&workspace, workspace.root, ":L1"), int16_t(number));
  }
};

TEST_F(LayoutReplace, AllEntriesOfAFileShownByAnotherFreeTheOldOne) {
  EXPECT_EQ(run("LREPLACE 1..2 FILe '" + newFile + "'"), "");
  EXPECT_EQ(findWorkspaceByName(&workspace, "A.XRQ"), nullptr);
  EngineContext* replaced = findWorkspaceByName(&workspace, "NEW.XRQ");
  ASSERT_NE(replaced, nullptr);
  EXPECT_EQ(shownAt(100), replaced);
  EXPECT_EQ(shownAt(200), replaced);
  EXPECT_EQ(shownAt(300), c);
  // One use for each of the entries 100 and 200; entry 300 still shows C.
  EXPECT_EQ(replaced->useCount, 2);
  EXPECT_EQ(text("LAYP.ORD.I1.FN$"), "NEW.XRQ");
  EXPECT_EQ(text("LAYP.ORD.I2.FN$"), "C.XRQ");
  const BoundingBox placed = entryAt(100)->box;
  // Only the width is compared, since it holds wherever the new design is placed.
  EXPECT_FLOAT_EQ(placed.xmax - placed.xmin, replaced->root->box.xmax - replaced->root->box.xmin);
}

TEST_F(LayoutReplace, AFileThatCannotBeReadChangesNothing) {
  const BoundingBox before = entryAt(100)->box;
  // Any failure status will do here. What matters is that the old design is kept until the new
  // file has been read, so its entries, use count, root and box all survive.
  EXPECT_NE(run("LREPLACE 1..2 FILe '" + (folder / "MISSING.XRQ").string() + "'"), "");
  EXPECT_EQ(findWorkspaceByName(&workspace, "A.XRQ"), a);
  EXPECT_EQ(shownAt(100), a);
  EXPECT_EQ(a->useCount, 2);
  ASSERT_NE(a->root, nullptr);
  EXPECT_FLOAT_EQ(entryAt(100)->box.xmax, before.xmax);
  // The failed load must not leave a half-made workspace in the chain.
  EXPECT_EQ(findWorkspaceByName(&workspace, "MISSING.XRQ"), nullptr);
  EXPECT_EQ(text("LAYP.ORD.I1.FN$"), "A.XRQ");
  EXPECT_EQ(run("LREPLACE 1..2"), "");  // without FILe nothing happens
  EXPECT_EQ(shownAt(100), a);
}

TEST_F(LayoutReplace, PostypesAlignTheNewDesignWithTheOld) {
  // By hand: the old box is 0..40 x 0..30; the new design's box B is the
  // carton's. POSTYPE 4 puts B's centre on (20, 15); POSTYPE 0 its left
  // and top edges on x = 0 and y = 30.
  EXPECT_EQ(run("LREPLACE 1 FILe '" + newFile + "' POSTYPE 4"), "");
  EngineContext* replaced = findWorkspaceByName(&workspace, "NEW.XRQ");
  ASSERT_NE(replaced, nullptr);
  // The check uses the placed box and not the placement origin, so it holds wherever the carton's
  // own coordinates begin.
  const BoundingBox centred = entryAt(100)->box;
  EXPECT_NEAR((centred.xmin + centred.xmax) / 2, 20.0f, 0.005f);
  EXPECT_NEAR((centred.ymin + centred.ymax) / 2, 15.0f, 0.005f);
  EXPECT_EQ(shownAt(200), a);  // not selected
  // The count drops from 2 to 1, and A stays because entry 200 still shows it.
  EXPECT_EQ(a->useCount, 1);
}

TEST_F(LayoutReplace, PostypeZeroAlignsTheLeftAndTopEdges) {
  EXPECT_EQ(run("LREPLACE 2 FILe '" + newFile + "' POSTYPE 0"), "");
  // Only the left and top edges are fixed by this type; the right and bottom ones follow from the
  // size of the carton.
  const BoundingBox left = entryAt(200)->box;
  EXPECT_NEAR(left.xmin, 0.0f, 0.005f);
  EXPECT_NEAR(left.ymax, 30.0f, 0.005f);
  EXPECT_EQ(shownAt(100), a);
}

}  // namespace layout_replace_test
}  // namespace
}  // namespace engine
