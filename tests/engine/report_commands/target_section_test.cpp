#include "engine/report_commands/target_section.h"

#include <gtest/gtest.h>

#include "engine/commands/parsed_command.h"
#include "engine/context/current_context.h"
#include "report_fixture.h"

namespace engine {
namespace {

class TargetSection : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    clearCommandState(g);
    insertItemInSection(&workspace, newNamedSectionItem("SUB", 100), workspace.root, nullptr);
    sub = lookupSection(&workspace, workspace.root, "SUB");
    ASSERT_NE(sub, nullptr);
    setSectionCursor(&workspace, sub, &view->targetCursor);
  }
  void TearDown() override {
    clearCommandState(g);
    ReportFixture::TearDown();
  }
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

}  // namespace
}  // namespace engine
