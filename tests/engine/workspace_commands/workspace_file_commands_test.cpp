// CREate, UNSave and the pending statuses REStore leaves after a load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_tree.h"
#include "engine/expressions/option_values.h"
#include "engine/session/engine_globals.h"
#include "engine/session/engine_state.h"
#include "platform/file_unit.h"
#include "platform/status_codes.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace workspace_file_commands_test {

namespace fs = std::filesystem;

// Adds a scratch folder and design files to the shared design fixture, whose workspace, view and
// text window the tests use. Commands go in either as text through run() or as ready-made options
// through runParsed().
class WorkspaceFileCommandsTest : public DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    folder = testkit::testScratchFolder("wsfile-");
  }
  void TearDown() override {
    // Execution level and pending status are engine globals. A test that leaves early at an ASSERT
    // would otherwise hand them on to the next test.
    engineGlobals().interpreter.calls.executionLevel = 0;
    engineGlobals().pendingStatusCode.clear();
    DesignFixture::TearDown();
  }
  // A workspace as constructed, without a design (and without the chain a
  // load may have added).
  void emptyWorkspace() {
    releaseWorkspace(&workspace);
    constructWorkspace(&workspace);
    // The old cursor points at a section of the design just released, so it has to be reset with
    // it.
    view->targetCursor = SectionCursor{};
  }
  std::string writeFile(const testkit::DesignWriter& d, const char* name) {
    const std::string path = (folder / name).string();
    const auto bytes = testkit::writeDesignWorkspace(d);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
  std::string plainDesign() {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().moveTo(0, 0).lineTo(10, 0);
    return writeFile(d, "plain.xrq");
  }
  fs::path folder;
};

TEST_F(WorkspaceFileCommandsTest, CreateStartsAnEmptyDesignOnce) {
  EXPECT_EQ(run("CREate 'new.xrq'"), "UWSCLE");  // the fixture holds a design

  emptyWorkspace();
  // Emptied so that the comparison below sees the output of this one command.
  window.text.clear();
  ASSERT_EQ(run("CREate 'new.xrq'"), "");
  ASSERT_NE(workspace.root, nullptr);
  EXPECT_EQ(workspace.load.hasDesign, 1);
  EXPECT_EQ(workspace.filePath, "new.xrq");
  EXPECT_EQ(view->targetCursor.section, workspace.root);
  EXPECT_EQ(view->flags[1], 1);
  EXPECT_EQ(view->viewItemNumber, 100);
  EXPECT_EQ(window.text, "  Workspace created.\n");
  // The design made by the first CREate now blocks the second, and the refused command must leave
  // the file path as it was.
  EXPECT_EQ(run("CREate 'other.xrq'"), "UWSCLE");
  EXPECT_EQ(workspace.filePath, "new.xrq");
}

TEST_F(WorkspaceFileCommandsTest, UnsaveDeletesOrdinaryFilesOnly) {
  const fs::path file = folder / "gone.xrq";
  std::ofstream(file) << "x";
  window.text.clear();
  // A parsed option is its code, its numbers and its texts; the file name is passed here as the
  // text of the leading argument.
  ASSERT_EQ(runParsed("UNSave", {{option::kLeadingArgument, {}, {file.string()}}}), "");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(window.text, "  File deleted.\n");

  // The link leads to an existing file, so a delete that followed it would lose the target. Link
  // and target are both checked at the end.
  const fs::path target = folder / "target.xrq";
  std::ofstream(target) << "keep";
  const fs::path link = folder / "link.xrq";
  fs::create_symlink(target, link);
  const fs::path sub = folder / "sub";
  fs::create_directory(sub);
  // The first case relies on the deletion above having happened. A missing file in an existing
  // folder gives "UFANEX", while a missing folder gives "UIO003".
  struct Case {
    fs::path name;
    const char* status;
  } cases[] = {
      {file, "UFANEX"},  // already gone
      {link, "UIFACC"},
      {sub, "UIFACC"},
      {folder / "nofolder" / "x.xrq", "UIO003"},
  };
  // Cleared once before the loop, so the check after it covers the four refusals together: none of
  // them may print a line.
  window.text.clear();
  for (const Case& c : cases)
    EXPECT_EQ(runParsed("UNSave", {{option::kLeadingArgument, {}, {c.name.string()}}}), c.status) << c.name;
  EXPECT_EQ(window.text, "");
  // This looks at the link itself without following it, so it proves that the link was not
  // deleted.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(target));
  EXPECT_TRUE(fs::is_directory(sub));
}

// The pending status of a load, as REStore settles it at the top level and
// inside a program, with and without LAYOUT and CHECK.
TEST_F(WorkspaceFileCommandsTest, RestoreSettlesThePendingStatus) {
  constexpr int kCheck = 35;
  constexpr int kLayout = 147;
  const std::string path = plainDesign();
  // Each row gives the status pending before the command and what is left after it. At the top
  // level "UIFEOF" turns into "UFAINC" and the other two stay. Inside a program without an option
  // the status is dropped; CHECK keeps "NICODW", and LAYOUT brings back the top-level result for
  // "UIFEOF" and "UILEXT".
  struct Case {
    const char* pending;
    bool program;
    int option;  // 0 none
    const char* left;
  } cases[] = {
      {"NICODW", false, 0, "NICODW"},  {"NICODW", true, 0, ""},         {"NICODW", true, kCheck, "NICODW"},
      {"UIFEOF", false, 0, "UFAINC"},  {"UILEXT", false, 0, "UILEXT"},  {"UIFEOF", true, 0, ""},
      {"UIFEOF", true, kLayout, "UFAINC"}, {"UILEXT", true, kLayout, "UILEXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pending) + (c.program ? " in a program" : " at the top") + " option " +
                 std::to_string(c.option));
    emptyWorkspace();
    // Set by hand to play the part of a status raised during the load, which lets one plain file
    // serve every row.
    engineGlobals().pendingStatusCode.set(c.pending);
    engineGlobals().interpreter.calls.executionLevel = c.program ? 1 : 0;
    std::string status = c.option ? runParsed("REStore", {{option::kLeadingArgument, {}, {path}}, {c.option, {}, {}}})
                                  : runParsed("REStore", {{option::kLeadingArgument, {}, {path}}});
    // Back to the top level before the ASSERT, which may leave the test.
    engineGlobals().interpreter.calls.executionLevel = 0;
    // The command itself succeeds in every row; the settled status is found only in the global.
    ASSERT_EQ(status, "");
    EXPECT_EQ(workspace.load.hasDesign, 1);
    EXPECT_EQ(view->targetCursor.section, workspace.root);
    EXPECT_EQ(engineGlobals().pendingStatusCode.trimmed(), c.left);
    engineGlobals().pendingStatusCode.clear();
  }
}

// A layout whose included file is missing: "UFAINC" at the top level, clean
// inside a program without LAYOUT.
TEST_F(WorkspaceFileCommandsTest, RestoreOfALayoutWithAMissingInclude) {
  testkit::DesignWriter d("TOP");
  // The test never writes this file to its folder, which makes the include a missing one.
  d.externalNames({"nolid1.xrq"});
  d.openExternal("A", 100, 1).close();
  d.number(300);
  d.items().moveTo(0, 0).lineTo(1, 0);
  const std::string path = writeFile(d, "layout.xrq");
  // The flag outlasts the test, so its old value is put back after the loop. The checks in between
  // are EXPECTs, which do not leave the function, so a failed one cannot skip that step.
  const int started = engineInitialised();
  setEngineInitialised(0);
  for (int level : {0, 1}) {
    SCOPED_TRACE(level);
    emptyWorkspace();
    engineGlobals().interpreter.calls.executionLevel = static_cast<int16_t>(level);
    const std::string status = runParsed("REStore", {{option::kLeadingArgument, {}, {path}}});
    engineGlobals().interpreter.calls.executionLevel = 0;
    EXPECT_EQ(status, "");
    EXPECT_EQ(engineGlobals().pendingStatusCode.trimmed(), level == 0 ? "UFAINC" : "");
    // Cleared so that the second round, which expects nothing pending, does not start with the
    // "UFAINC" of the first.
    engineGlobals().pendingStatusCode.clear();
  }
  setEngineInitialised(started);
}

}  // namespace workspace_file_commands_test
}  // namespace
}  // namespace engine
