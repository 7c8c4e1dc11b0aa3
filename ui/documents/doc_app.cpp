#include "ui/documents/doc_app.h"

#include "engine/frontend/plot_option_entries.h"
#include "pal/file_api.h"
#include "ui/documents/doc_support.h"
#include "ui/documents/qn_doc.h"
#include "ui/documents/file_dialog.h"

namespace documents {

IMPLEMENT_DYNAMIC(CDocApp, CQNApp)

BEGIN_MESSAGE_MAP(CDocApp, CQNApp)
ON_COMMAND(ID_FILE_OPEN, &CDocApp::OnFileOpen)
ON_COMMAND(kOpenReadOnlyCommand, &CDocApp::OnFileOpenReadOnly)
ON_COMMAND_RANGE(kFirstRecentFileCommand, kLastRecentFileCommand, &CDocApp::OnOpenRecentFile)
END_MESSAGE_MAP()

namespace {
constexpr UINT kStrOpenTitle = 61440;
constexpr UINT kStrOpenReadOnlyTitle = 18469;
constexpr int kOpenDialogKind = 0;
}  // namespace

void CDocApp::ReleaseDocumentPlottingStyle(const engine::StyleSet* record, engine::StyleSet* replacement) {
  CQNApp::ReleaseDocumentPlottingStyle(record, replacement);
  for (int t = 0; t < GetDocTemplateCount(); ++t) {
    CDocTemplate* docTemplate = GetDocTemplate(t);
    for (POSITION at = docTemplate->GetFirstDocPosition(); at != nullptr;) {
      auto* document = dynamic_cast<CQNDoc*>(docTemplate->GetNextDoc(at));
      if (document == nullptr) continue;
      engine::engineReleasePlottingStyle(&document->workspace, document->GetPlotContext(), record, replacement);
      document->UpdateAllViews(nullptr);
    }
  }
}

BOOL CDocApp::InitInstance() {
  // The prompts start in the folder the program started in.
  SetLastFileFolder(pal::GetCurrentDirectory());
  m_recentFiles.SetSize(4);
  return CQNApp::InitInstance();
}

CDocument* CDocApp::OpenDocumentFile(const char* lpszFileName) {
  return lpszFileName == nullptr ? nullptr : OpenDocument(*this, lpszFileName);
}

void CDocApp::AddToRecentFileList(const std::string& path) {
  // The length comes from the start-up defaults, read before any open.
  m_recentFiles.SetSize(static_cast<size_t>(RecentFileListSize()));
  m_recentFiles.Add(path);
}

void CDocApp::openAll(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    if (!CheckHandleQuota()) break;
    (void)OpenDocument(*this, path);
  }
}

void CDocApp::OnFileOpen() {
  if (!CheckHandleQuota()) return;
  openAll(RunOpenFileDialog(loadString(kStrOpenTitle), {}, true, kOpenDialogKind, true));
}

void CDocApp::OnFileOpenReadOnly() {
  if (!CheckHandleQuota()) return;
  FilePrompt prompt;
  prompt.title = loadString(kStrOpenReadOnlyTitle);
  prompt.flags = OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY;
  prompt.open = true;
  prompt.addNativeTypes = true;
  prompt.addAllFiles = true;
  prompt.initialTypeKey = 0;
  prompt.multiSelect = true;
  if (PromptForFileName(prompt)) openAll(prompt.paths);
}

void CDocApp::OnOpenRecentFile(UINT id) {
  CDocument* opened = nullptr;
  (void)OpenRecentFile(*this, m_recentFiles, id, opened);
}

}  // namespace documents
