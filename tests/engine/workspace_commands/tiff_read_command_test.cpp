// TIFFREAD as command text: without a workspace that holds a design it
// answers "UWSCUR"; with one it reads the named TIFF file into an image item
// at the view's next item number, and a file it cannot read adds nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/files/design_restore.h"
#include "engine/images/raster_image.h"
#include "frontend/command_runner.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/workspace_commands/tiff_read_command.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/images/pillow.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace tiff_read_command_test {

// Fixture that rebuilds the engine's shared state, a workspace and a view around each test, with
// the picture command handlers added.
class TiffReadCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaderGlobals();
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    testkit::addCommandHandlers(engine::addPictureCommandHandlers);
    engineStatus().statusCode.clear();
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
  }
  void TearDown() override {
    testkit::clearCommandHandlers();
    // The view goes before the workspace, the reverse of the order in which they were set up.
    view.reset();
    releaseWorkspace(&workspace);
    resetReaderGlobals();
    engineStatus().statusCode.clear();
  }
  // Runs one command text and returns its status code. A code that starts with a blank counts as
  // success and comes back as "", so a test compares with "" for success.
  std::string run(std::string_view text) {
    StatusBuffer status;
    runEngineCommand(&workspace, view.get(), nullptr, text, status);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? std::string() : code;
  }
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
};

TEST_F(TiffReadCommandTest, ReadsThePictureAsTheViewsNextItem) {
  // With no root the workspace holds no design. The picture is written only further down, so the
  // expected status concerns the workspace and not the file.
  if (workspace.root) freeItemTree(&workspace.root);
  EXPECT_EQ(run("TIFFREAD \"scan.tif\""), "UWSCUR");
  workspace.root = newNamedSectionNode("");
  workspace.currentSection.workspace = &workspace;
  workspace.currentSection.section = workspace.root;
  // Assigned after both cursor fields are filled, so that the view aims at the new root.
  view->targetCursor = workspace.currentSection;
  view->viewItemNumber = 700;
  view->flags[1] = 1;

  const std::filesystem::path dir = testkit::testScratchFolder("zoreza-tiffread-");
  imagetest::runPillow(dir, "Image.new('RGB', (30, 20), (9, 8, 7)).save('scan.tif', dpi=(300, 300))\n");
  const std::string missing = (dir / "none.tif").string();
  // The failing read comes first: item 700 must still be free afterwards, and the good read below
  // must still get that number.
  EXPECT_EQ(run("TIFFREAD \"" + missing + "\""), "TIFFIL");
  EXPECT_FALSE(hasEntry(workspace.root, 700)) << "a file that is not read adds nothing";

  const std::string file = (dir / "scan.tif").string();
  EXPECT_EQ(run("TIFFREAD \"" + file + "\""), "");
  const Item* item = findItem(workspace.root, 700);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, ItemKind::Image);
  EXPECT_EQ(item->number, 700);
  const auto* image = static_cast<const ImageItem*>(item);
  ASSERT_TRUE(image->pixels);
  EXPECT_EQ(image->pixels->width, 30);
  // The first byte is the 9 of the colour (9, 8, 7), so red comes first; a width of 30 against a
  // height of 20 would show swapped sides.
  EXPECT_EQ(image->pixels->pixels[0], 9);
  std::filesystem::remove_all(dir);
}

}  // namespace tiff_read_command_test
}  // namespace
}  // namespace engine
