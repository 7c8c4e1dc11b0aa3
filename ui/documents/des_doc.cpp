#include "ui/documents/des_doc.h"

#include <vector>

#include "frontend/document_entries.h"

namespace documents {

IMPLEMENT_DYNCREATE(CDesDoc, CQNDoc)

namespace {
constexpr float kBuiltInUnits = 25.4f;  // the units setting's built-in value
constexpr UINT kCloseAllCloseUpsCommand = 27091;  // a view's "close all close-ups"
}

// No new design is created in this edition.
BOOL CDesDoc::OnNewDocument() {
  CQNDoc::OnNewDocument();
  return FALSE;
}

int CDesDoc::BeforeOpen(const std::string&) {
  ApplyBeforeOpenDrawingDefaults();
  workspace.unitFactor = kBuiltInUnits;
  return 1;
}

int CDesDoc::AfterLoad(const std::string& path) {
  RunDocumentCommand("EXE DESIMPCHECK", nullptr);
  ApplyStartupDesignSettings();
  SetWorkspaceMode(kDesignWorkspaceMode);
  engine::engineClassifyLayersByName(&workspace);
  return CQNDoc::AfterLoad(path);
}

void CDesDoc::DeleteContents() {
  if (workspace.mode != kForeignContentsMode) engine::engineReleaseDocumentWorkspace(&workspace);
  engine::initWorkspace(&workspace);
  CDocument::DeleteContents();
}

// Every view closes its close-up windows before the framework closes the
// views and the document. (No document of this edition holds a 3D scene that
// could refer to this design's workspace.)
void CDesDoc::OnCloseDocument() {
  for (CView* view : std::vector<CView*>(views())) (void)view->OnCmdMsg(kCloseAllCloseUpsCommand, CN_COMMAND, nullptr, nullptr);
  CDocument::OnCloseDocument();
}

int CDesDoc::ReviewOpenedFile(const std::string&, std::string& replacement, int) {
  replacement.clear();
  return 1;
}

// A user exception was reported where it was thrown. Anything else is the
// general open failure (string 29803 with the path), followed by the
// engine's message for the status the load left, when it left one.
void CDesDoc::ReportSaveLoadException(const char* lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
  if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException))) return;
  if (bSaving) {
    CDocument::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
    return;
  }
  std::string text = formatString1(loadString(29803), lpszPathName ? lpszPathName : "");
  const std::string& status = lastLoadStatus();
  if (!status.empty() && status[0] != ' ') {
    text += "\n\n" + engine::engineMessageTextForCode(status) + " ( " + status + " )";
  }
  report(text, 0);
}

}  // namespace documents
