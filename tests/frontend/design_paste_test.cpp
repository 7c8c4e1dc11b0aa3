// The sample carton pasted into the sample canvas through the front end: it
// waits in the paste buffer, placed beside the canvas's current part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_names.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_load.h"
#include "frontend/canvas_sheet_entries.h"

namespace engine {
namespace {
namespace design_paste_test {

std::string samplePath(const char* name) {
  std::string root = std::getenv("ZOREZA_TEST_DATA") ? std::getenv("ZOREZA_TEST_DATA") : "tests/data";
  root.resize(root.size() - std::min<size_t>(root.size(), std::string("tests/data").size()));
  return root + "samples/" + name;
}

WorkspacePtr loadSample(const char* name) {
  WorkspacePtr workspace = makeWorkspace(engineServices());
  WorkspaceLoadRequest request;
  request.fileName = samplePath(name);
  request.kind = kLoadWithoutCursor;
  request.skipScene = true;
  WorkspaceLoadResult result;
  if (!loadWorkspaceFile(workspace.get(), request, result)) return nullptr;
  engineStatus().statusCode.clear();
  // As the document load leaves a design with parts: a 2D workspace that
  // knows its part count and boxes.
  workspace->mode = 1;
  float parts = 0;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "STDR.NPARTS", parts) == 1) {
    workspace->partCount = static_cast<int32_t>(parts);
    refreshPartBoxes(workspace.get(), nullptr, 0);
  }
  engineStatus().statusCode.clear();
  return workspace;
}

TEST(DesignPaste, TheSampleCartonLandsBesideTheCanvasCurrentPart) {
  WorkspacePtr carton = loadSample("carton.xrq");
  WorkspacePtr canvas = loadSample("canvas.xcq");
  ASSERT_TRUE(carton && carton->root);
  ASSERT_TRUE(canvas && canvas->root);
  const BoundingBox own = carton->root->box;
  ASSERT_LT(own.xmin, own.xmax);
  // The sample canvas's current part 1 is the carton at (20..220, 40..160).
  ItemTreeNode* part1 = lookupSection(canvas.get(), canvas->root, ":S:U:P1");
  ASSERT_NE(part1, nullptr);
  EXPECT_FLOAT_EQ(part1->box.xmin, 20);
  EXPECT_FLOAT_EQ(part1->box.ymax, 160);

  EngineView view;
  ASSERT_EQ(enginePasteDesign(samplePath("carton.xrq"), "", canvas.get(), &view), 1);
  ItemTreeNode* entry = getPasteEntry(canvas.get(), 1);
  ASSERT_NE(entry, nullptr);
  // Its left edge on the part's, its bottom 20 above the part's top, its
  // size its own.
  EXPECT_NEAR(entry->box.xmin, 20, 1e-3);
  EXPECT_NEAR(entry->box.ymin, 180, 1e-3);
  EXPECT_NEAR(entry->box.xmax - entry->box.xmin, own.xmax - own.xmin, 1e-3);
  EXPECT_NEAR(entry->box.ymax - entry->box.ymin, own.ymax - own.ymin, 1e-3);

  EXPECT_GT(entry->box.ymin, part1->box.ymax) << "beside the current part, not over it";
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace design_paste_test
}  // namespace
}  // namespace engine
