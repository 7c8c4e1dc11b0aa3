#pragma once
// The application's access functions for the rest of the program: the
// active view of the main frame, the open documents, and asking about and
// sending commands through the main window's command routing.
#include <vector>

#include "pal/qt_wnd/afx.h"

// The current main window's active CAD view when the main window is the
// application's main frame; null otherwise.
CView* GetActiveAppView(CWinApp* app);
// Appends every document of every registered template, templates in
// registration order.
void CollectOpenDocuments(CWinApp* app, std::vector<CDocument*>& documents);

// The command-user-interface object of IsCommandEnabled: it only keeps what
// the update handlers set, enabled at first.
class CMyCmdUI : public CCmdUI {};

// Whether the command shows enabled: its update probe routed through the
// main window; true when no handler disables it (and without a main window).
bool IsCommandEnabled(UINT commandId);
// Routes the command (notification 0, no extra data) through the main
// window; answers the routing's result (FALSE without a main window).
BOOL SendAppCommand(UINT commandId);
