#pragma once
// The open design and canvas documents that hold the source workspaces of a
// 3D scene's designs: found before an operation that may write into them
// (the close of a 3D document, the mate tools), and refreshed and marked
// modified afterwards when it did. Also the command ids of the 3D view's
// navigation tools, which a mate or erect tool does not treat as its own.
#include <vector>

#include "frontend/linked_design_entries.h"

#include "pal/qt_wnd/afx.h"
#include "pal/qt_wnd/docview.h"

namespace documents {

// Where a view's engine view comes from (the views install it; without it
// an entry keeps a null engine view).
using ViewPlotContextSource = engine::EngineView* (*)(CView& view);
void SetViewPlotContextSource(ViewPlotContextSource source);

// Fills the entries for the scene of the workspace (the mode of
// engineCollectLinkedDesigns); with an application each entry whose
// workspace an open document holds (a canvas document for a layout of
// several parts, else a design document) takes the engine view of that
// document's first view, which is also appended to `views` when given. A
// document without a view is passed over.
void CollectLinkedDesignDocs(engine::EngineContext* workspace, engine::LinkedDesignList* entries,
                             std::vector<CView*>* views, int mode);
// Updates all views of, and marks modified, each open document (with a
// view) that holds the workspace of a changed entry, each once.
void RefreshLinkedDesignDocs(const engine::LinkedDesignList& entries);
// Deletes the entries, last first; the list is left empty.
void FreeLinkedDesignEntries(engine::LinkedDesignList* entries);

// True for the 3D view's navigation tools: 25521, 25574, 25575, 25828 to
// 25831, 25837, 25838 and 25865 to 25868.
bool IsViewToolCommand(int commandId);

}  // namespace documents
