// The workspace chain seen from a document: the search from the chain head,
// a chain of three with its middle destroyed, the owning reference that
// never frees the current workspace, the file name and the grain direction.
#include <string>

#include <gtest/gtest.h>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_release.h"

namespace {
namespace workspace_release_test {

using namespace engine;

TEST(WorkspaceChain, SearchStartsAtTheHeadAndDestroyKeepsTheLinks) {
  WorkspacePtr top = makeWorkspace(engine::engineServices());
  setWorkspaceFileName(top.get(), "C:\\jobs\\Carton.xrq");
  EngineContext* a = getWorkspaceForFile(top.get(), "C:\\parts\\lid.xrq");
  EngineContext* b = getWorkspaceForFile(top.get(), "base.xrq");
  EngineContext* c = getWorkspaceForFile(top.get(), "tray.xrq");
  EXPECT_EQ(getWorkspaceForFile(top.get(), "LID.XRQ"), a);  // full path, then the bare name in other case
  EXPECT_EQ(findWorkspaceByName(c, "carton.XRQ"), top.get());
  EXPECT_EQ(findWorkspaceByName(nullptr, "lid.xrq"), nullptr);

  destroyWorkspace(b);
  EXPECT_EQ(top->nextWorkspace, a);
  EXPECT_EQ(a->nextWorkspace, c);
  EXPECT_EQ(c->nextWorkspace, nullptr);

  // Without a workspace there is no chain to join.
  EngineContext* alone = getWorkspaceForFile(nullptr, "C:\\x\\alone.xrq");
  EXPECT_EQ(alone->fileTitle, "alone.xrq");
  EXPECT_EQ(alone->parentWorkspace, nullptr);
  destroyWorkspace(alone);
}

TEST(WorkspaceChain, ClosingAReferenceNeverFreesTheCurrentWorkspace) {
  EngineContext* top = newWorkspace(engine::engineServices());
  EngineContext* sub = getWorkspaceForFile(top, "lid.xrq");
  WorkspaceRef notOwned{sub, false};
  closeWorkspaceRef(&notOwned);
  EXPECT_EQ(notOwned.workspace, sub);

  setCurrentWorkspace(top);
  WorkspaceRef ref{sub, true};
  closeWorkspaceRef(&ref);  // its head is current: kept, the pointer cleared
  EXPECT_EQ(ref.workspace, nullptr);
  EXPECT_EQ(top->nextWorkspace, sub);
  setCurrentWorkspace(nullptr);

  ref = {sub, true};
  closeWorkspaceRef(&ref);  // frees the head with its chain (leak-checked)
  EXPECT_EQ(ref.workspace, nullptr);
}

TEST(WorkspaceChain, FileNameOnlyOfAWorkspaceHoldingADesign) {
  WorkspacePtr w = makeWorkspace(engine::engineServices());
  std::string name = "kept";
  EXPECT_FALSE(workspaceFileName(nullptr, name));
  setWorkspaceFileName(w.get(), "C:\\jobs\\tray.xrq");
  EXPECT_FALSE(workspaceFileName(w.get(), name));
  EXPECT_EQ(name, "kept");
  w->root = newNamedSectionNode("");
  ASSERT_TRUE(workspaceFileName(w.get(), name));
  EXPECT_EQ(name, "C:\\jobs\\tray.xrq");
  char small[8];
  ASSERT_TRUE(workspaceFileNameC(w.get(), small, sizeof small));
  EXPECT_STREQ(small, "C:\\jobs");
}

TEST(WorkspaceChain, ACanvasOfSeveralPartsIsKnownByItsRelatedWorkspace) {
  WorkspacePtr canvas = makeWorkspace(engine::engineServices());
  WorkspacePtr partFile = makeWorkspace(engine::engineServices());
  setWorkspaceFileName(canvas.get(), "/jobs/canvas.xrq");
  setWorkspaceFileName(partFile.get(), "/jobs/parts.xrq");
  canvas->root = newNamedSectionNode("");
  canvas->relatedWorkspace = partFile.get();
  std::string name;
  for (const auto& [parts, expected] : {std::pair{1, "/jobs/canvas.xrq"}, {2, "/jobs/parts.xrq"}}) {
    canvas->partCount = parts;
    ASSERT_TRUE(workspaceFileName(canvas.get(), name)) << parts;
    EXPECT_EQ(name, expected) << parts;
  }
  canvas->partCount = 0;
}

TEST(WorkspaceChain, GrainDirectionReadsTheOtherWayWhileAxesAreSwapped) {
  WorkspacePtr w = makeWorkspace(engine::engineServices());
  ASSERT_EQ(setNumberVariable(&w->variables.store, engine::engineStatus().statusCode, "GRAIN", 1.0f), 1);
  EXPECT_EQ(grainDirection(w.get()), 1);
  workspaceGlobals().swappedAxes = 1;
  EXPECT_EQ(grainDirection(w.get()), 2);
  workspaceGlobals().swappedAxes = 0;
}

}  // namespace workspace_release_test
}  // namespace
