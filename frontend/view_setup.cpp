/*
 * Brings a view into a usable state on a workspace: its start state, the section it stands on and
 * its restored display state. The entries that touch the workspace take the engine lock first and
 * then make the workspace and view current, so the context is put back while the lock is still
 * held. engineInitView and engineResetItemFilter take no lock themselves.
 */
#include "frontend/view_setup.h"

#include "engine/base/engine_lock.h"
#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/command_runner.h"
#include "engine/layers/part_boxes.h"
#include "engine/sections/folded_section.h"
#include "engine/sections/section_names.h"
#include "engine/workspace/view_state.h"

namespace engine {

void engineResetItemFilter(ItemFilter* filter) {
  if (filter != nullptr) resetItemFilter(filter);
}

void engineInitView(EngineView* view) {
  if (view) initEngineView(view);
}

EngineView* engineAttachView(EngineContext* workspace, EngineView* view) {
  if (!view) return view;
  EngineLockGuard lock(engineLock());
  // The start state comes before the section is entered, since a later reset would undo what
  // entering it set in the view.
  initEngineView(view);
  CurrentContextScope scope(workspace, view);
  enterFoldedSection(workspace, view);
  return view;
}

void engineEnterCurrentSection(EngineContext* workspace, EngineView* view) {
  if (!workspace || !view) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  enterTargetSection(workspace, view, workspace->currentSection);
}

int32_t engineOpenViewOnWorkspace(EngineContext* workspace, EngineView* view, int32_t designOnly) {
  if (!workspace || !view) return 0;
  EngineLockGuard lock(engineLock());
  {
    CurrentContextScope scope(workspace, view);
    // An old status would make the blank test below fail and would be taken for an error of this
    // opening.
    clearStatus(engineStatus());
    (void)attachViewToWorkspace(workspace, view, true);
    (void)restoreViewState(workspace, view, designOnly != 0);
    SectionCursor root;
    findSectionByName(":", 1, &root);
    // The status also covers the attach and the restore, so an error from either leads to the
    // fallback even when the section was found.
    if (engineStatus().statusCode.isBlank() && root.section) {
      view->sectionCursor = root;
    } else {
      // The root by name failed: the view shows the workspace's root itself.
      view->sectionCursor = SectionCursor{};
      view->sectionCursor.workspace = workspace;
      view->sectionCursor.section = workspace->root;
    }
    takeEngineErrorCode();
    if (workspace->partCount > 0) refreshPartBoxes(workspace, view, 1);
  }
  // The first character decides: a blank is no error, and W is a warning, which is cleared and
  // still answers 1. Any other character answers 0 and stays in the buffer for the caller.
  const char first = engineLastErrorCode()[0];
  if (first == 'W') clearEngineLastError();
  return first == ' ' || first == 'W' ? 1 : 0;
}

}  // namespace engine
