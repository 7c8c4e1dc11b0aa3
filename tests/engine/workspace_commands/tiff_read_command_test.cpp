// TIFFREAD as command text: without a workspace that holds a design it
// answers "UWSCUR"; with one it reads its file name and adds no item, as
// there is no TIFF reader.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/design_restore.h"
#include "engine/frontend/command_runner.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/workspace_commands/tiff_read_command.h"

namespace engine {
namespace {

class TiffReadCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    clearCommandHandlers();
    installStatementServices();
    installPictureCommandHandlers();
    engineStatus().statusCode.clear();
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
  }
  void TearDown() override {
    clearCommandHandlers();
    view.reset();
    releaseWorkspace(&workspace);
    resetReaderGlobals();
    engineStatus().statusCode.clear();
  }
  std::string run(std::string_view text) {
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? std::string() : code;
  }
  EngineContext workspace;
  EngineViewPtr view;
};

TEST_F(TiffReadCommandTest, NeedsADesignAndAddsNoItem) {
  if (workspace.root) freeItemTree(&workspace.root);
  EXPECT_EQ(run("TIFFREAD \"scan.tif\""), "UWSCUR");
  workspace.root = newNamedSectionNode("");
  workspace.currentSection.workspace = &workspace;
  workspace.currentSection.section = workspace.root;
  EXPECT_EQ(run("TIFFREAD \"scan.tif\""), "UICSYS");
  EXPECT_EQ(workspace.root->first, nullptr);
  EXPECT_EQ(workspace.root->second, nullptr);
}

}  // namespace
}  // namespace engine
