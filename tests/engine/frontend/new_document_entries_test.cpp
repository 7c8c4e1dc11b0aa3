// Starting new documents: the design document runs its start-up program
// with a view on the folded design and the new-design text settings in
// place; the 3D document is refused without a 3D scene.
#include "engine/frontend/new_document_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/context/current_context.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/frontend/command_runner.h"
#include "engine/sections/section_names.h"
#include "tests/engine/geometry_commands/drawing_fixture.h"

namespace engine {
namespace {

int programRuns = 0;
ItemTreeNode* sectionDuringRun = nullptr;
void recordRun(const CommandCall&) {
  ++programRuns;
  sectionDuringRun = currentView() ? currentView()->sectionCursor.section : nullptr;
}

class NewDocumentEntries : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    programRuns = 0;
    sectionDuringRun = nullptr;
    installCommandHandler(handlerSlot(commandCodeOf("EXEcute")), &recordRun);
  }
};

TEST_F(NewDocumentEntries, ADesignDocumentRunsItsProgramOnTheFoldedDesign) {
  ItemTreeNode* folded = defineSection(newNamedSectionNode(""), "FOLDED", 200, workspace.root);
  EXPECT_EQ(engineNewDesignDocument(&workspace), 1);
  EXPECT_EQ(programRuns, 1);
  EXPECT_EQ(sectionDuringRun, folded);
  EXPECT_EQ(currentWorkspace(), nullptr);  // the context is put back
  const DesignTextSettings& s = workspace.frontEndState.textSettings;
  EXPECT_EQ(s.headCode, 0x20001u);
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

TEST_F(NewDocumentEntries, AThreeDimensionalDocumentIsRefusedWithoutAScene) {
  EXPECT_EQ(engineNew3DDocument(&workspace), 0);
  EXPECT_EQ(std::string(engineLastErrorCode().data(), 6), "UICSYS");
  EXPECT_EQ(workspace.root->first, nullptr);  // nothing was added
}

}  // namespace
}  // namespace engine
