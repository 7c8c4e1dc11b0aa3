/*
 * Reaches the active view, the open documents and the command routing through the application's
 * main window, and answers null, false or the probe's initial state when there is nothing to ask.
 */
#include "ui/app/app_commands.h"

#include "ui/app/main_frame.h"

CView* GetActiveAppView(CWinApp* app) {
  if (app == nullptr) return nullptr;
  // A null main window and one of another class both come out of the cast as null.
  auto* frame = dynamic_cast<CMainFrame*>(app->GetMainWnd());
  return frame != nullptr ? frame->GetActiveCadView() : nullptr;
}

void CollectOpenDocuments(CWinApp* app, std::vector<CDocument*>& documents) {
  if (app == nullptr) return;
  for (int t = 0; t < app->GetDocTemplateCount(); ++t) {
    CDocTemplate* docTemplate = app->GetDocTemplate(t);
    for (POSITION at = docTemplate->GetFirstDocPosition(); at != nullptr;)
      documents.push_back(docTemplate->GetNextDoc(at));
  }
}

bool IsCommandEnabled(UINT commandId) {
  CWnd* main = AfxGetMainWnd();
  CMyCmdUI probe;
  probe.m_nID = commandId;
  if (main != nullptr) main->OnCmdMsg(commandId, CN_UPDATE_COMMAND_UI, &probe, nullptr);
  return probe.enabled;
}

BOOL SendAppCommand(UINT commandId) {
  CWnd* main = AfxGetMainWnd();
  return main != nullptr ? main->OnCmdMsg(commandId, CN_COMMAND, nullptr, nullptr) : FALSE;
}
