// The layout files of a layout workspace: recording their names and stamps,
// copying a workspace for a layout and appending a design as a new file.
#include "engine/workspace/layout_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/variables/variable_access.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace layout_files_test {

std::string text(EngineContext& w, const std::string& name) {
  std::string value;
  if (getStringVariableStd(&w.variables.store, engine::engineStatus().statusCode, name, value) != 1)
    value = "<none>";
  engineStatus().statusCode.clear();
  return value;
}

// A stored -1 would look the same as a missing variable, so the tests use -1 only to mean missing.
float number(EngineContext& w, const std::string& name) {
  float value = -1;
  if (getNumberVariable(&w.variables.store, engine::engineStatus().statusCode, name, value) != 1) value = -1;
  engineStatus().statusCode.clear();
  return value;
}

class LayoutFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    // Each test gets its folder here and TearDown removes it with all its files, so no test may
    // rely on files of another.
    folder = testkit::testScratchFolder("layout-files-");
  }
  void TearDown() override {
    engineStatus().statusCode.clear();
    std::filesystem::remove_all(folder);
  }
  // A file whose modification time lies the given seconds from now.
  std::string fileModified(const char* name, long long seconds) {
    const std::filesystem::path path = folder / name;
    // The temporary stream closes at the end of this statement. The time must be set after that,
    // since writing the file would replace it with the current time.
    std::ofstream(path) << "x";
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                               std::chrono::seconds(seconds));
    return path.string();
  }
  std::filesystem::path folder;
};

TEST_F(LayoutFiles, AFileModifiedInThePastIsStampedNowOneInTheFutureKeepsItsTime) {
  testing::TreeWorkspace layout;
  // Taken before the call, so a stamp of "now" cannot be smaller; the upper bound below leaves 60
  // seconds for a slow run.
  const long long before = static_cast<long long>(std::time(nullptr));
  recordLayoutFile(&layout.workspace, 1, "old.xrq", fileModified("old.xrq", -3600));
  EXPECT_EQ(text(layout.workspace, "LAY.FIL1.NAME$"), "old.xrq");
  EXPECT_EQ(text(layout.workspace, "LAY.FIL1.ONAME$"), (folder / "old.xrq").string());
  const long long stamp = std::stoll(text(layout.workspace, "LAY.FIL1.TIME$"));
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, before + 60);
  // A newly recorded file starts with both of its times equal and both of its versions at 0.
  EXPECT_EQ(text(layout.workspace, "LAY.FIL1.TIMEM$"), text(layout.workspace, "LAY.FIL1.TIME$"));
  EXPECT_EQ(number(layout.workspace, "LAY.FIL1.VER"), 0);
  EXPECT_EQ(number(layout.workspace, "LAY.FIL1.VERM"), 0);

  recordLayoutFile(&layout.workspace, 2, "new.xrq", fileModified("new.xrq", 7200));
  // The file lies 7200 seconds ahead. The bound of 7000 allows for some drift, yet a stamp of the
  // current time would still fail it.
  EXPECT_GE(std::stoll(text(layout.workspace, "LAY.FIL2.TIME$")), before + 7000);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(LayoutFiles, AMissingFileOrARepositoryDocumentGetsItsNamesOnly) {
  testing::TreeWorkspace layout;
  // This file is never created, so there is no modification time to read; the names are recorded
  // all the same.
  recordLayoutFile(&layout.workspace, 1, "gone.xrq", (folder / "gone.xrq").string());
  recordLayoutFile(&layout.workspace, 2, "doc.xrq", "eri://shelf/doc.xrq");
  EXPECT_EQ(text(layout.workspace, "LAY.FIL1.NAME$"), "gone.xrq");
  EXPECT_EQ(text(layout.workspace, "LAY.FIL2.ONAME$"), "eri://shelf/doc.xrq");
  for (const char* name : {"LAY.FIL1.TIME$", "LAY.FIL2.TIME$", "LAY.FIL2.TIMEM$"})
    EXPECT_EQ(text(layout.workspace, name), "<none>") << name;
  // The reader's -1 means that no version was written, unlike the 0 of a file that exists.
  EXPECT_EQ(number(layout.workspace, "LAY.FIL2.VER"), -1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(LayoutFiles, DesignsAreAppendedAsNumberedFilesWithTheirOwnCopies) {
  testing::TreeWorkspace layout, design;
  design.workspace.fileTitle = "carton.xrq";
  // The 3 comes back below as box.xmin of the copied root, which shows that the geometry came
  // along with the tree.
  design.add(testing::numberedLine(100, 3));
  defineVariable(&design.workspace.variables.store, engine::engineStatus().statusCode, "GRAIN");
  // A variable of the design itself, set to see that the copy carries the design's variables too.
  setNumberVariable(&design.workspace.variables.store, engine::engineStatus().statusCode, "GRAIN", 2);

  // The returned workspace is the one linked into the layout, so the test can use it without
  // owning it.
  EngineContext* first = addOneUpWorkspace(&design.workspace, &layout.workspace);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(layout.workspace.nextWorkspace, first);
  EXPECT_EQ(first->parentWorkspace, &layout.workspace);
  EXPECT_EQ(first->fileTitle, "carton.xrq");
  ASSERT_NE(first->root, nullptr);
  EXPECT_NE(first->root, design.root());  // a copy, not the design's tree
  EXPECT_FLOAT_EQ(first->root->box.xmin, 3);
  EXPECT_EQ(number(*first, "GRAIN"), 2);
  EXPECT_EQ(number(layout.workspace, "LAY.N1UPS"), 1);
  EXPECT_EQ(number(layout.workspace, "LAY.FIL1.NG1"), 1);
  EXPECT_EQ(number(layout.workspace, "LAY.FIL1.NS1"), 1);
  EXPECT_EQ(text(layout.workspace, "LAY.FIL1.NAME$"), "carton.xrq");

  // Adding the same design again does not reuse the first file: it gets number 2, and it is linked
  // behind the first one, not in front of it.
  EngineContext* second = addOneUpWorkspace(&design.workspace, &layout.workspace);
  EXPECT_EQ(first->nextWorkspace, second);
  EXPECT_EQ(number(layout.workspace, "LAY.N1UPS"), 2);
  EXPECT_EQ(text(layout.workspace, "LAY.FIL2.NAME$"), "carton.xrq");
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // The layout frees its files with itself.
}

TEST_F(LayoutFiles, ACopiedLayoutKeepsItsFilesOnlyWhenAsked) {
  testing::TreeWorkspace layout;
  testing::TreeWorkspace design;
  design.workspace.fileTitle = "a.xrq";
  addOneUpWorkspace(&design.workspace, &layout.workspace);
  EngineContext* file = layout.workspace.nextWorkspace;
  ASSERT_NE(file, nullptr);

  WorkspacePtr plain = makeWorkspace(engine::engineServices());
  // Without the files the links stay with the source, but the variables are still copied, so the
  // copy reports one design while its chain is empty. This copy has to come before the next one,
  // which empties the layout's chain.
  copyWorkspaceInto(&layout.workspace, plain.get(), false);
  EXPECT_EQ(plain->nextWorkspace, nullptr);
  EXPECT_EQ(layout.workspace.nextWorkspace, file);
  EXPECT_EQ(number(*plain, "LAY.N1UPS"), 1);

  WorkspacePtr kept = makeWorkspace(engine::engineServices());
  // The files are moved, not duplicated: the same file workspace now hangs on the copy, its parent
  // is changed to match, and the source lets go of it. A layout frees its files with itself, so a
  // file left on both chains would be freed twice.
  copyWorkspaceInto(&layout.workspace, kept.get(), true);
  EXPECT_EQ(kept->mode, 3);
  EXPECT_EQ(kept->nextWorkspace, file);
  EXPECT_EQ(file->parentWorkspace, kept.get());
  EXPECT_EQ(layout.workspace.nextWorkspace, nullptr);
}

}  // namespace layout_files_test
}  // namespace
}  // namespace engine
