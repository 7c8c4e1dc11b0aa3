#pragma once
// The application object with its documents: every open goes through the
// open-document path (OpenDocument), and the application's own file
// commands run here: File > Open (57601), Open Read-Only (27890) and the
// recent files (57616-57631), whose list has the length the start-up
// defaults gave and is kept in the user's profile (read on first use,
// written at exit). Shell commands by DDE that arrive before start-up is
// complete wait, the last one only, and run at its end.
#include <string>

#include "ui/app/qn_app.h"
#include "ui/documents/document_open.h"

namespace documents {

inline constexpr UINT kOpenReadOnlyCommand = 27890;

class CDocApp : public CQNApp {
  DECLARE_DYNAMIC(CDocApp)
 public:
  BOOL InitInstance() override;
  int ExitInstance() override;
  CDocument* OpenDocumentFile(const char* lpszFileName) override;
  BOOL OnDDECommand(const std::string& command) override;
  // The path goes to the top of the recent-file list (an entry equal to it
  // without regard to case moves up, the last one falls off).
  void AddToRecentFileList(const std::string& path) override;
  const RecentFileList& RecentFiles();

  // File > Open: the open prompt (title 61440, the all-files entry, several
  // files); each chosen file opens in order while the handle check passes.
  void OnFileOpen();
  // Open Read-Only: the general prompt with the templates' entries and the
  // all-files entry (title 18469); the chosen files open as with File > Open.
  void OnFileOpenReadOnly();
  // A recent file: its entry leaves the list and the path opens (a good
  // open puts it back at the top).
  void OnOpenRecentFile(UINT id);
  void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
  // The views leave the style, then every open document's own output object
  // does, and its views are updated.
  void ReleaseDocumentPlottingStyle(const engine::StyleSet* record, engine::StyleSet* replacement) override;

  DECLARE_MESSAGE_MAP()

 private:
  void openAll(const std::vector<std::string>& paths);
  // The list at its configured length, read from the profile the first time.
  RecentFileList& recentFiles();
  std::string profileKey() const;
  RecentFileList m_recentFiles{4};
  bool m_recentRead = false;
};

}  // namespace documents
