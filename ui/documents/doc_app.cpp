#include "ui/documents/doc_app.h"

#include <algorithm>

#include "frontend/plot_option_entries.h"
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
ON_UPDATE_COMMAND_UI_RANGE(kFirstRecentFileCommand, kLastRecentFileCommand, &CDocApp::OnUpdateRecentFileMenu)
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
  return CQNApp::InitInstance();
}

int CDocApp::ExitInstance() {
  if (m_recentRead) m_recentFiles.WriteProfile(profileKey());
  return CQNApp::ExitInstance();
}

std::string CDocApp::profileKey() const {
  const std::string company = m_pszRegistryKey.empty() ? std::string("Trevan") : m_pszRegistryKey;
  const std::string profile = m_pszProfileName.empty() ? std::string("Trevan Zoreza") : m_pszProfileName;
  return "Software\\" + company + "\\" + profile;
}

RecentFileList& CDocApp::recentFiles() {
  // The length comes from the start-up defaults.
  m_recentFiles.SetSize(static_cast<size_t>(std::clamp(RecentFileListSize(), 0,
                                                       static_cast<int>(kLastRecentFileCommand - kFirstRecentFileCommand + 1))));
  if (!m_recentRead) {
    m_recentRead = true;
    m_recentFiles.ReadProfile(profileKey());
  }
  return m_recentFiles;
}

const RecentFileList& CDocApp::RecentFiles() { return recentFiles(); }

CDocument* CDocApp::OpenDocumentFile(const char* lpszFileName) {
  return lpszFileName == nullptr ? nullptr : OpenDocument(*this, lpszFileName);
}

BOOL CDocApp::OnDDECommand(const std::string& command) {
  // Until start-up completes the application keeps the command and replays it.
  if (!StartupComplete()) return CQNApp::OnDDECommand(command);
  return RunDdeCommand(*this, command);
}

void CDocApp::AddToRecentFileList(const std::string& path) { recentFiles().Add(path); }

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
  (void)OpenRecentFile(*this, recentFiles(), id, opened);
}

void CDocApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) { UpdateRecentFileMenu(recentFiles(), pCmdUI); }

}  // namespace documents
