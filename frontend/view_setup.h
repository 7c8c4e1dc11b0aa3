#pragma once
// Setting a view up on a workspace before its document is drawn: its start
// state, the section it shows and the display state the design was saved
// with.
#include <cstdint>

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemFilter;

// The view's start state (initEngineView).
void engineInitView(EngineView* view);

// Under the engine lock: the view's start state, then, with the workspace
// and view current, the view is put on the workspace's folded-design section
// (enterFoldedSection); the context is put back. Returns the view.
EngineView* engineAttachView(EngineContext* workspace, EngineView* view);

// Under the engine lock with the workspace and view current: the
// workspace's current section becomes the section the view's new items go
// into, numbered on after its last item (enterTargetSection), so that the
// view's commands that make or transform items have a current item number.
void engineEnterCurrentSection(EngineContext* workspace, EngineView* view);

// Under the engine lock with the workspace and view current: the view is
// prepared for the workspace with a new all-pass filter and a new plot
// context on its surface, its display state restored from the workspace
// (restoreViewState with designOnly), and the root section ":" made its
// section (the workspace's root when that fails); the boxes of the canvas
// parts are refreshed. The status code then moves into the last-error
// buffer. 1 when no error or only a warning was left, else 0.
int32_t engineOpenViewOnWorkspace(EngineContext* workspace, EngineView* view, int32_t designOnly);

// The filter passes everything again (its criteria lists freed).
void engineResetItemFilter(ItemFilter* filter);

}  // namespace engine
