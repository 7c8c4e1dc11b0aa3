#include "engine/workspace/workspace_clear.h"

#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/scene3d.h"
#include "engine/context/scene_records.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/scan/loop_table.h"
#include "engine/plot_output/view_marks.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/undo/undo_records.h"

namespace engine {

namespace {

void releaseLists(EngineContext* workspace, EngineView* view) {
  resetItemFilter(&workspace->filter);
  clearEngineLoopTable();
  flushUndoHistory(workspace);
  clearUndoHistory(workspace);
  if (!view) return;
  freeItemList(&view->queuedItems);
  freeItemList(&view->markerItems);
}

// The program variables of every level live in cells of the workspace's
// store: the tables are emptied and the cell counter starts again.
void resetProgramLevels(EngineContext* workspace) {
  for (LevelVariables& level : engineGlobals().interpreter.calls.levelVariables) level.variables.clear();
  workspace->variables.store.localCounter = kLocalCellStart;
}

void releaseDesign(EngineContext* workspace, EngineView* view) {
  if (view && view == currentView()) resetViewPlotState(false);
  if (workspace->root) freeItemTree(&workspace->root);
  workspace->load.hasDesign = 0;
  resetProgramLevels(workspace);
  workspace->storedCommands.clear();
  workspace->storedCommandGroups = 0;
  workspace->storedTextLines.clear();
  freeTypeTables(workspace);
  workspace->scratch.clear();
  freeScene3DLists(&workspace->sceneLists);  // the 3D records read with the design
  if (!view) return;
  view->flags[0] = 0;
  view->flags[1] = 0;
  resetDisplaySettings(&view->display1);
  resetDisplaySettings(&view->display2);
}

}  // namespace

void clearWorkspaceCommand(EngineContext* workspace, EngineView* view) {
  if (!workspace) return;
  releaseLists(workspace, view);
  freePendingPicks();
  if (!workspace->root && !workspace->load.hasDesign) return;  // nothing open
  releaseDesign(workspace, view);
  if (engineGlobals().interpreter.calls.executionLevel == 0) writeLine(textOutput(), "  Workspace clear.");
  if (workspace->load.loadCount > 0) --workspace->load.loadCount;
  workspace->currentSection = SectionCursor{};
  workspace->load.baseSection = SectionCursor{};
  // The current 3D scene lets go of its designs: they were made from the
  // design just cleared.
  if (Scene3DCore* scene = currentFoldState()) releaseSceneDesigns(scene);
  if (!view) return;
  view->sectionCursor = SectionCursor{};
  view->targetCursor = SectionCursor{};
}

}  // namespace engine
