/*
 * Checks how a report command's target section is chosen: the view's target cursor by default, the
 * workspace root or a section path when an option asks for it, or a section of a design loaded
 * from a file. Each test records options in the shared engine globals, calls getTargetSection and
 * reads back the cursor and the status code. Recorded options add up until clearCommandState, so
 * it runs between cases as well as around each test.
 */
#include "engine/report_commands/target_section.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "report_fixture.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace target_section_test {

class TargetSection : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    clearCommandState(g);
    insertItemInSection(&workspace, newNamedSectionItem("SUB", 100), workspace.root, nullptr);
    sub = lookupSection(&workspace, workspace.root, "SUB");
    // A failure here leaves SetUp before the view's cursor is set, and googletest then skips the
    // test body.
    ASSERT_NE(sub, nullptr);
    setSectionCursor(&workspace, sub, &view->targetCursor);
  }
  void TearDown() override {
    clearCommandState(g);
    ReportFixture::TearDown();
  }
  // The text is pushed before the option number is recorded. A failed push returns from this
  // helper only: the option stays unrecorded and the calling test goes on.
  void option(int number, const char* text = nullptr) {
    if (text != nullptr) {
      ASSERT_TRUE(pushText(g, text));
    }
    recordOptionParameter(g, number);
  }
  EngineGlobals& g = engineGlobals();
  ItemTreeNode* sub = nullptr;
};

TEST_F(TargetSection, ViewSectionUnlessAllOrSectionGiven) {
  CurrentContextScope scope(&workspace, view.get());
  WorkspacePtr file;
  SectionCursor target;
  ASSERT_TRUE(getTargetSection(g, true, file, target));
  EXPECT_EQ(target.section, sub);
  option(2);  // ALL
  ASSERT_TRUE(getTargetSection(g, true, file, target));
  EXPECT_EQ(target.section, workspace.root);
  // Without this, ALL would still be recorded beside the section path that follows.
  clearCommandState(g);
  option(225, ":SUB");
  ASSERT_TRUE(getTargetSection(g, false, file, target));
  EXPECT_EQ(target.section, sub);
  EXPECT_FALSE(file);
}

TEST_F(TargetSection, RefusalsOfWritingAndMissingWorkspace) {
  WorkspacePtr file;
  SectionCursor target;
  {
    // With neither a workspace nor a view current there is nothing to take a section from. The
    // block ends this scope before the next one is made.
    CurrentContextScope none(nullptr, nullptr);
    EXPECT_FALSE(getTargetSection(g, false, file, target));
    EXPECT_EQ(g.statusCode, "UWSCUR");
  }
  g.statusCode.clear();
  CurrentContextScope scope(&workspace, view.get());
  option(107, "other.xrq");  // FILe
  EXPECT_FALSE(getTargetSection(g, true, file, target));
  EXPECT_EQ(g.statusCode, "UIKCON");
  EXPECT_FALSE(file) << "nothing is loaded for a writing command";
  g.statusCode.clear();
}

// A reading command given FILe and a SECtion path works on that section of
// the loaded design; the cursor holds the loaded workspace until released.
TEST_F(TargetSection, FileWithSectionPathHoldsTheLoadedWorkspace) {
  const auto folder = testkit::testScratchFolder("target-");
  testkit::DesignWriter design("T");
  design.number(100);
  design.items().moveTo(0, 0).lineTo(10, 0);
  design.open("S", 500);
  design.number(100);
  design.items().moveTo(0, 0).lineTo(0, 10);
  design.close();
  const std::vector<std::uint8_t> bytes = testkit::writeDesignWorkspace(design);
  const std::string file = (folder / "other.xrq").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before getTargetSection opens it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  CurrentContextScope scope(&workspace, view.get());
  option(107, file.c_str());  // FILe
  option(225, "S");           // SECtion, without its leading ":"
  SectionCursor target;
  // This overload takes no WorkspacePtr: the cursor itself keeps the loaded design, marked by
  // temporaryWorkspace, and must go through releaseTargetSection.
  ASSERT_TRUE(getTargetSection(g, false, target)) << g.statusCode.str();
  EXPECT_EQ(target.temporaryWorkspace, 1);
  ASSERT_NE(target.section, nullptr);
  EXPECT_NE(target.workspace, &workspace);
  ASSERT_NE(target.section->record, nullptr);
  // Names are padded with blanks, so two characters are compared to show that the name is S alone.
  EXPECT_EQ(std::string(target.section->record->name.data(), 2), "S ");
  releaseTargetSection(target);
  EXPECT_EQ(target.section, nullptr);
  EXPECT_EQ(target.temporaryWorkspace, 0);

  // A missing section frees what was loaded and reports it.
  clearCommandState(g);
  option(107, file.c_str());
  option(225, ":NONE");
  EXPECT_FALSE(getTargetSection(g, false, target));
  EXPECT_EQ(target.temporaryWorkspace, 0);
  EXPECT_FALSE(g.statusCode.isBlank());
  g.statusCode.clear();
}

}  // namespace target_section_test
}  // namespace
}  // namespace engine
