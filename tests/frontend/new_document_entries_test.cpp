// Starting new documents: the design document runs its start-up program
// with a view on the folded design and the new-design text settings in
// place; the 3D document gets an empty scene and the 3D section tree.
#include "frontend/new_document_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "fold/model/scene3d.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/dispatch/dispatcher.h"
#include "frontend/command_runner.h"
#include "engine/sections/section_names.h"
#include "tests/engine/geometry_commands/drawing_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace new_document_entries_test {

// These are globals because the handler is a plain function and can't reach the fixture; SetUp
// resets both, so a count from one test can't leak into the next.
int programRuns = 0;
ItemTreeNode* sectionDuringRun = nullptr;
void recordRun(const CommandCall&) {
  ++programRuns;
  // The section is read while the program runs, since the context is put back before the entry
  // returns. Without a view it stays null, and the comparison in the test fails instead of
  // crashing.
  sectionDuringRun = currentView() ? currentView()->sectionCursor.section : nullptr;
}

class NewDocumentEntries : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    programRuns = 0;
    sectionDuringRun = nullptr;
    // recordRun takes the slot of EXEcute, so starting the program shows up as a count.
    testkit::setCommandHandler(handlerSlot(commandCodeOf("EXEcute")), &recordRun);
  }
};

TEST_F(NewDocumentEntries, ADesignDocumentRunsItsProgramOnTheFoldedDesign) {
  // The section has to exist before the call, because the test expects the view's cursor to stand
  // on this very node during the run.
  ItemTreeNode* folded = defineSection(newNamedSectionNode(""), "FOLDED", 200, workspace.root);
  EXPECT_EQ(engineNewDesignDocument(&workspace), 1);
  EXPECT_EQ(programRuns, 1);
  EXPECT_EQ(sectionDuringRun, folded);
  EXPECT_EQ(currentWorkspace(), nullptr);  // the context is put back
  const DesignTextSettings& s = workspace.frontEndState.textSettings;
  EXPECT_EQ(s.headCode, 0x20001u);
  // Exact comparison works here because the expected value is a float literal; a double 3.175
  // would differ in its last bits.
  EXPECT_EQ(s.headValues[0], 3.175f);
  EXPECT_EQ(s.headWord, 256);
  EXPECT_EQ(s.firstStyle.fontName, "Helvetica");
  EXPECT_EQ(s.firstStyle.fontFile, "HELVET.FT");
  EXPECT_EQ(s.firstStyle.formatLetter, 'F');
  EXPECT_EQ(s.secondStyle.fontName, "Helvetica");
  EXPECT_EQ(s.namedStyle.name, "Detail");
  EXPECT_EQ(s.counters[1], 100);
  EXPECT_EQ(s.furtherValues[1], 3.5278f);
  EXPECT_EQ(s.lastWord, 1);
  EXPECT_EQ(engineNewDesignDocument(nullptr), 0);
}

TEST_F(NewDocumentEntries, AThreeDimensionalDocumentGetsASceneAndItsSections) {
  defineSection(newNamedSectionNode(""), "OLD", 50, workspace.root);
  // The group name with its dot is defined before the member "FOLD.NBASES".
  ASSERT_EQ(defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "FOLD."), 1);
  ASSERT_EQ(defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "FOLD.NBASES"), 1);
  // KEEP lies outside the FOLD. group, so the checks below can tell the removal of that group from
  // a clearing of the whole store.
  ASSERT_EQ(defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "KEEP"), 1);
  EXPECT_EQ(engineNew3DDocument(&workspace), 1);
  ASSERT_NE(workspace.scene3d, nullptr);
  EXPECT_EQ(workspace.scene3d->designs, nullptr);
  EXPECT_EQ(currentWorkspace(), nullptr);
  ItemTreeNode* folded = lookupSection(&workspace, workspace.root, "FOLDED");
  ItemTreeNode* unfolded = lookupSection(&workspace, workspace.root, "UNFOLDED");
  ASSERT_NE(folded, nullptr);
  ASSERT_NE(unfolded, nullptr);
  // Finding a section by number must give the same node as finding it by name: 200 for FOLDED, 300
  // for UNFOLDED.
  EXPECT_EQ(findSectionNode(workspace.root, 200), folded);
  EXPECT_EQ(findSectionNode(workspace.root, 300), unfolded);
  EXPECT_EQ(lookupSection(&workspace, workspace.root, "D1"), nullptr);
  // OLD was placed under the root before the call, so its absence shows that the earlier sections
  // were dropped.
  EXPECT_EQ(lookupSection(&workspace, workspace.root, "OLD"), nullptr);
  EXPECT_FALSE(isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, "FOLD."));
  EXPECT_FALSE(
      isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, "FOLD.NBASES"));
  EXPECT_TRUE(isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, "KEEP"));
  // The lookups of D1 and OLD found nothing, yet the status must still be blank: a missing section
  // is an answer here, not an error.
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // A second new document replaces the scene; the workspace's release frees it.
  Scene3DCore* first = workspace.scene3d;
  EXPECT_EQ(engineNew3DDocument(&workspace), 1);
  // The new scene isn't compared with the old pointer, as an allocator may hand out the same
  // address again.
  EXPECT_NE(workspace.scene3d, nullptr);
  (void)first;
  EXPECT_EQ(engineNew3DDocument(nullptr), 0);
}

}  // namespace new_document_entries_test
}  // namespace
}  // namespace engine
