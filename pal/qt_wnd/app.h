#pragma once
// The application object and the message loop. One CWinApp exists at a time
// (AfxGetApp); it owns the document templates and the main window pointer.
// Run() drives the Qt loop, in which posted messages, timers and idle work
// are processed; tests drive the same steps with pump() instead.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/wnd.h"

namespace pal {

class CDocTemplate;
class CDocument;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(const char* lpszAppName = nullptr);
  ~CWinApp() override;

  CWnd* m_pMainWnd = nullptr;
  std::string m_pszAppName;
  std::string m_pszRegistryKey;
  std::string m_pszProfileName;
  std::vector<std::string> m_argv;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance();
  virtual int Run();
  // Idle work: count 0 updates the command states of the main window's bars.
  virtual BOOL OnIdle(long lCount);
  // While held (each hold is let go once), the idle work leaves the command
  // states as they are: their updates ask the engine, and a worker that
  // holds the engine lock for frame after frame (the animation player)
  // would keep the user-interface thread waiting in them.
  static void HoldIdleUpdates();
  static void ReleaseIdleUpdates();
  static bool IdleUpdatesHeld();
  // Walks from the message's window up to the main window, letting each
  // window pre-translate the message (accelerators, dialog keys).
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }

  void SetRegistryKey(const std::string& key);
  // The application profile: values of a section under the key
  // HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>
  // (integers as REG_DWORD, texts as REG_SZ). A missing key, a missing value
  // or a value of another type gives the default; without a registry key
  // the reads give their defaults and the writes answer FALSE.
  UINT GetProfileInt(const std::string& section, const std::string& entry, int nDefault);
  BOOL WriteProfileInt(const std::string& section, const std::string& entry, int nValue);
  std::string GetProfileString(const std::string& section, const std::string& entry,
                               const std::string& defaultText = std::string());
  BOOL WriteProfileString(const std::string& section, const std::string& entry, const std::string& text);
  // Binary values (REG_BINARY): FALSE, the data emptied, when the value is
  // missing or of another type.
  BOOL GetProfileBinary(const std::string& section, const std::string& entry, std::vector<BYTE>& data);
  BOOL WriteProfileBinary(const std::string& section, const std::string& entry, const BYTE* data, UINT bytes);
  void AddDocTemplate(CDocTemplate* pTemplate);
  int GetDocTemplateCount() const { return static_cast<int>(templates_.size()); }
  CDocTemplate* GetDocTemplate(int i) const { return templates_.at(static_cast<size_t>(i)).get(); }
  virtual CDocument* OpenDocumentFile(const char* lpszFileName);
  // A shell command the main window received by DDE execute. Only the open
  // command is taken, spelled exactly [open("path")] with a path of at most
  // 259 bytes holding no quote and no control character; it opens the path
  // as a document. Anything else is refused (FALSE) and runs nothing.
  virtual BOOL OnDDECommand(const std::string& command);
  virtual void AddToRecentFileList(const std::string& path);
  const std::vector<std::string>& recentFiles() const { return recent_; }
  void LoadStdProfileSettings(UINT nMaxMRU = 4) { maxRecent_ = nMaxMRU; }
  // Closes every document of every template (the main frame's close).
  BOOL SaveAllModified() { return TRUE; }
  void CloseAllDocuments(BOOL bEndSession);

  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  // File > Exit (ID_APP_EXIT): the main window is asked to close.
  void OnAppExit();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  std::vector<std::unique_ptr<CDocTemplate>> templates_;
  std::vector<std::string> recent_;
  UINT maxRecent_ = 4;
};

class CWinAppEx : public CWinApp {
  DECLARE_DYNAMIC(CWinAppEx)
 public:
  explicit CWinAppEx(BOOL bResourceSmartUpdate = FALSE) : CWinApp(nullptr) { (void)bResourceSmartUpdate; }
  BOOL InitKeyboardManager() { return TRUE; }
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// Message box owned by the main window (when there is one).
int AfxMessageBox(const std::string& text, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
int MessageBox(HWND hWnd, const std::string& text, const std::string& caption, UINT uType);

// ---- the loop's building blocks ----

// Pre-translates and dispatches one message (input from the translator,
// posted messages from the queue). Key messages go through the application's
// PreTranslateMessage first; a key-down that gives a character is followed
// by WM_CHAR.
void processMessage(MSG& msg);
// Runs posted messages, due timers, Qt's events and idle work until nothing
// is left. Answers the number of messages and timers processed.
int pumpMessages();
// Number of messages waiting in the posted queue.
size_t postedMessageCount();
// True while the window framework's Qt application exists.
bool haveGuiApplication();

}  // namespace pal
