/*
 * Runs the application object: the Qt event loop with its idle work, the registry-backed profile,
 * opening of documents, the nested wait cursor and the gate for modal requests. The constructor
 * publishes the object through a global that AfxGetApp and the message boxes read. Modals raised
 * here go through runModal, which prefers an installed handler and otherwise shows the platform's
 * dialog, so a test can answer them without a user.
 */
#include "pal/qt_wnd/app.h"

#include <atomic>
#include <string_view>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "pal/qt_wnd/docview.h"
#include "pal/qt_wnd/loop.h"
#include "pal/qt_wnd/modal.h"
#include "pal/qt_wnd/qt_impl.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/win_error.h"

namespace pal {

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

namespace {
CWinApp* g_app = nullptr;
// Built on first use, so a handler can be installed before this file's other globals are
// initialised. An empty handler means the platform dialogs.
ModalHandler& modalHandler() {
  static ModalHandler handler;
  return handler;
}
int g_waitCursor = 0;
}  // namespace

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->GetMainWnd() : nullptr; }

CWinApp::CWinApp(const char* lpszAppName) {
  g_app = this;
  if (lpszAppName != nullptr) m_pszAppName = lpszAppName;
}

// The window goes before the templates, and AfxGetApp still answers while both are torn down.
// Derived parts of the application are already gone, so virtual calls made through it now reach
// CWinApp's own versions.
CWinApp::~CWinApp() {
  if (m_pMainWnd != nullptr && IsWindow(m_pMainWnd->m_hWnd)) m_pMainWnd->DestroyWindow();
  templates_.clear();
  // A newer application object may have taken the global over; then it is left alone.
  if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
  ensureGuiApplication();
  // Without a main window the loop is not entered at all.
  if (m_pMainWnd == nullptr) return ExitInstance();
  // The idle work (the command updates of tool bars and panes) runs each
  // time the outermost loop has handled what was waiting and is about to
  // wait; modal loops inside it leave it alone.
  QMetaObject::Connection idle;
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    idle = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
      // OnIdle may itself process events and bring the dispatcher back here; the flag stops that
      // recursion. Passes go on while OnIdle answers TRUE, up to 100; CWinApp's own version
      // answers FALSE, so it runs once with count 0.
      static bool running = false;
      if (running || QThread::currentThread()->loopLevel() > 1) return;
      running = true;
      for (long count = 0; count < 100 && OnIdle(count); ++count) {
      }
      running = false;
    });
  }
  QApplication::exec();
  // The connected lambda holds this, so it must not stay on the dispatcher after Run returns.
  QObject::disconnect(idle);
  return ExitInstance();
}

namespace {
// Holds nest: after two holds and one release the updates are still held. The counter is atomic so
// that the idle pass can read it while another thread changes it.
std::atomic<int> g_idleHolds{0};
}  // namespace

void CWinApp::HoldIdleUpdates() { ++g_idleHolds; }
void CWinApp::ReleaseIdleUpdates() {
  if (g_idleHolds.load() > 0) --g_idleHolds;
}
bool CWinApp::IdleUpdatesHeld() { return g_idleHolds.load() > 0; }

BOOL CWinApp::OnIdle(long lCount) {
  // Only the first pass of an idle round updates the bars, and only when the main window is a
  // frame window whose handle is still valid.
  if (lCount == 0 && !IdleUpdatesHeld()) {
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd)) {
      if (IsWindow(frame->m_hWnd)) frame->OnIdleUpdateCmdUI();
    }
  }
  return FALSE;
}

// TRUE means a window consumed the message and it must go no further.
BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  CWnd* main = m_pMainWnd;
  for (CWnd* w = CWnd::FromHandle(pMsg->hwnd); w != nullptr; w = w->GetParent()) {
    if (w->PreTranslateMessage(pMsg)) return TRUE;
    // The main window has just had its turn, so returning here keeps it from being asked twice.
    if (w == main) return FALSE;
  }
  // A window outside the main window's tree (a dialog): the main window still gets its turn.
  return main != nullptr && IsWindow(main->m_hWnd) && main->PreTranslateMessage(pMsg);
}

void CWinApp::SetRegistryKey(const std::string& key) {
  m_pszRegistryKey = key;
  // The profile name is copied from the application name now; a name changed later does not move
  // the profile. Set the application name first.
  m_pszProfileName = m_pszAppName;
}

namespace {

// Decodes the text as UTF-8, since the registry calls take UTF-16.
std::u16string utf16(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }

// The profile section's key, opened for reading or made for writing; null
// without a registry key or when it cannot be opened. The caller closes it.
HKEY profileSection(const CWinApp& app, const std::string& section, bool write) {
  if (app.m_pszRegistryKey.empty()) return nullptr;
  // Registry key "Key", profile "App" and section "View" give Software\Key\App\View.
  const std::u16string path =
      utf16("Software\\" + app.m_pszRegistryKey + "\\" + app.m_pszProfileName + "\\" + section);
  HKEY key = nullptr;
  const LONG result = write ? RegCreateKeyEx(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS, &key)
                            : RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
  return result == ERROR_SUCCESS ? key : nullptr;
}

}  // namespace

UINT CWinApp::GetProfileInt(const std::string& section, const std::string& entry, int nDefault) {
  HKEY key = profileSection(*this, section, false);
  if (key == nullptr) return static_cast<UINT>(nDefault);
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG result = RegQueryValueEx(key, utf16(entry), &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // A value of another type or width counts as missing. A stored -1 is kept as 0xFFFFFFFF and
  // comes back as that UINT, which converts to -1 again.
  return result == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? static_cast<UINT>(value)
                                                                               : static_cast<UINT>(nDefault);
}

BOOL CWinApp::WriteProfileInt(const std::string& section, const std::string& entry, int nValue) {
  HKEY key = profileSection(*this, section, true);
  if (key == nullptr) return FALSE;
  const DWORD value = static_cast<DWORD>(nValue);
  const LONG result = RegSetValueEx(key, utf16(entry), REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

BOOL CWinApp::GetProfileBinary(const std::string& section, const std::string& entry, std::vector<BYTE>& data) {
  data.clear();
  HKEY key = profileSection(*this, section, false);
  if (key == nullptr) return FALSE;
  const std::u16string name = utf16(entry);
  DWORD type = 0;
  DWORD size = 0;
  // The first query asks only for type and size; the second fills a buffer of that size. An
  // existing binary value of zero bytes skips the second query and gives TRUE with empty data.
  LONG result = RegQueryValueEx(key, name, &type, nullptr, &size);
  if (result == ERROR_SUCCESS && type == REG_BINARY && size > 0) {
    data.resize(size);
    result = RegQueryValueEx(key, name, &type, data.data(), &size);
    // Keeps just the bytes the second query reported.
    data.resize(size);
  }
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_BINARY) {
    data.clear();
    return FALSE;
  }
  return TRUE;
}

BOOL CWinApp::WriteProfileBinary(const std::string& section, const std::string& entry, const BYTE* data, UINT bytes) {
  HKEY key = profileSection(*this, section, true);
  if (key == nullptr) return FALSE;
  const LONG result = RegSetValueEx(key, utf16(entry), REG_BINARY, data, bytes);
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

std::string CWinApp::GetProfileString(const std::string& section, const std::string& entry,
                                      const std::string& defaultText) {
  HKEY key = profileSection(*this, section, false);
  if (key == nullptr) return defaultText;
  const std::u16string name = utf16(entry);
  DWORD type = 0;
  DWORD size = 0;
  std::u16string text;
  LONG result = RegQueryValueEx(key, name, &type, nullptr, &size);
  if (result == ERROR_SUCCESS && type == REG_SZ) {
    // The size is in bytes: "abc" stored with its terminator takes 8, giving four units, and the
    // terminator is stripped below before converting back to UTF-8.
    text.resize(size / sizeof(char16_t));
    if (size > 0) result = RegQueryValueEx(key, name, &type, reinterpret_cast<BYTE*>(text.data()), &size);
  }
  RegCloseKey(key);
  if (result != ERROR_SUCCESS || type != REG_SZ) return defaultText;
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return QString::fromStdU16String(text).toStdString();
}

BOOL CWinApp::WriteProfileString(const std::string& section, const std::string& entry, const std::string& text) {
  HKEY key = profileSection(*this, section, true);
  if (key == nullptr) return FALSE;
  // The terminator is stored as part of the value, and the byte count below includes it.
  const std::u16string data = utf16(text) + u'\0';
  const LONG result = RegSetValueEx(key, utf16(entry), REG_SZ, reinterpret_cast<const BYTE*>(data.data()),
                                    static_cast<DWORD>(data.size() * sizeof(char16_t)));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

// Takes ownership: the template must come from new, and the caller must not delete it.
void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { templates_.emplace_back(pTemplate); }

CDocument* CWinApp::OpenDocumentFile(const char* lpszFileName) {
  // Without document strings to match extensions, the first template opens it.
  return templates_.empty() ? nullptr : templates_.front()->OpenDocumentFile(lpszFileName);
}

BOOL CWinApp::OnDDECommand(const std::string& command) {
  static constexpr std::string_view kOpen = "[open(\"";
  static constexpr std::string_view kClose = "\")]";
  static constexpr size_t kLongestPath = 259;
  const std::string_view text = command;
  // The length must exceed both markers together, which refuses an empty path and keeps the
  // markers from overlapping. [open("a.b")] has 13 characters; less 7 in front and 3 behind, the
  // path is a.b.
  if (text.size() <= kOpen.size() + kClose.size() || text.substr(0, kOpen.size()) != kOpen ||
      text.substr(text.size() - kClose.size()) != kClose)
    return FALSE;
  const std::string_view path = text.substr(kOpen.size(), text.size() - kOpen.size() - kClose.size());
  if (path.size() > kLongestPath) return FALSE;
  // Refusing inner quotes also refuses two commands in a row, such as [open("a")][open("b")],
  // which pass the test of both ends. The cast keeps UTF-8 bytes above 0x7F from comparing as
  // negative, hence as control characters.
  for (const char c : path)
    if (c == '"' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return FALSE;
  (void)OpenDocumentFile(std::string(path).c_str());
  // TRUE says the command was accepted, not that the document opened.
  return TRUE;
}

void CWinApp::AddToRecentFileList(const std::string& path) {
  // Removing the path first moves a repeated file to the front without a duplicate. With room for
  // four, a b c d plus c gives c a b d; adding e then drops d. Paths are compared exactly, so
  // another spelling is another entry.
  std::erase(recent_, path);
  recent_.insert(recent_.begin(), path);
  if (recent_.size() > maxRecent_) recent_.resize(maxRecent_);
}

void CWinApp::CloseAllDocuments(BOOL bEndSession) {
  for (auto& t : templates_) t->CloseAllDocuments(bEndSession);
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

void CWinApp::OnAppExit() {
  // Sending WM_CLOSE leaves the decision to the window's own close handling, where destroying it
  // directly would skip that.
  if (m_pMainWnd != nullptr && IsWindow(m_pMainWnd->m_hWnd)) (void)m_pMainWnd->SendMessage(WM_CLOSE);
}

BOOL CWinApp::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CCmdTarget::BeginWaitCursor() {
  // Qt keeps override cursors on a stack, so only the outermost begin pushes one and only the
  // matching last end pops it.
  if (g_waitCursor++ == 0 && haveGuiApplication()) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void CCmdTarget::EndWaitCursor() {
  // An end without a begin is ignored, so the count does not go below zero.
  if (g_waitCursor > 0 && --g_waitCursor == 0 && haveGuiApplication()) QApplication::restoreOverrideCursor();
}

// ---- modal loops ----

ModalHandler setModalHandler(ModalHandler handler) {
  // The old handler goes back to the caller, who reinstates it by passing it in again.
  ModalHandler old = std::move(modalHandler());
  modalHandler() = std::move(handler);
  return old;
}

namespace {

INT_PTR platformMessageBox(const ModalRequest& r) {
  ensureGuiApplication();
  QMessageBox box;
  box.setText(QString::fromStdString(r.text));
  box.setWindowTitle(QString::fromStdString(r.caption));
  // The type packs two choices: the low four bits select the buttons, the next four the icon.
  UINT icon = r.type & 0xF0;
  box.setIcon(icon == MB_ICONERROR     ? QMessageBox::Critical
              : icon == MB_ICONWARNING ? QMessageBox::Warning
              : icon == MB_ICONQUESTION ? QMessageBox::Question
              : icon == MB_ICONINFORMATION ? QMessageBox::Information
                                           : QMessageBox::NoIcon);
  struct B { QMessageBox::StandardButton button; int code; };
  std::vector<B> buttons;
  switch (r.type & 0x0F) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
      buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
      break;
    case MB_YESNOCANCEL:
      buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
      break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
  }
  QMessageBox::StandardButtons set;
  for (const B& b : buttons) set |= b.button;
  box.setStandardButtons(set);
  int answer = box.exec();
  // Translates Qt's button back to the Windows code that callers compare with.
  for (const B& b : buttons) {
    if (answer == b.button) return b.code;
  }
  // Reached when the answer is none of the offered buttons; a Yes/No box then counts as No, others
  // as cancelled.
  return (r.type & 0x0F) == MB_YESNO ? IDNO : IDCANCEL;
}

}  // namespace

INT_PTR runPlatformDialogLoop(CDialog* dialog);
INT_PTR runPlatformFileDialog(CFileDialog* dialog);
INT_PTR runPlatformColorDialog(CColorDialog* dialog);
INT_PTR runPlatformPopupMenu(HMENU menu, POINT point);

INT_PTR runModal(ModalRequest& request) {
  // An installed handler takes requests of every kind, and its answer is returned unchanged as the
  // end code.
  if (modalHandler()) return modalHandler()(request);
  switch (request.kind) {
    case ModalKind::MessageBox: return platformMessageBox(request);
    case ModalKind::Dialog: return runPlatformDialogLoop(request.dialog);
    case ModalKind::FileDialog: return runPlatformFileDialog(request.fileDialog);
    case ModalKind::ColorDialog: return runPlatformColorDialog(request.colorDialog);
    case ModalKind::PopupMenu: return runPlatformPopupMenu(request.menu, request.point);
    default: return IDCANCEL;
  }
}

int MessageBox(HWND hWnd, const std::string& text, const std::string& caption, UINT uType) {
  ModalRequest request;
  request.kind = ModalKind::MessageBox;
  request.text = text;
  request.caption = caption;
  request.type = uType;
  CWnd* owner = CWnd::FromHandle(hWnd);
  // Only an enabled owner is disabled here and enabled again afterwards. A second box over the
  // same owner finds it disabled and leaves it so, and the first box restores it.
  bool disabled = owner != nullptr && owner->IsWindowEnabled();
  if (disabled) owner->EnableWindow(FALSE);
  int result = static_cast<int>(runModal(request));
  // The owner may have been destroyed while the box was up, so its handle is checked before the
  // pointer is used.
  if (disabled && IsWindow(hWnd)) owner->EnableWindow(TRUE);
  return result;
}

int AfxMessageBox(const std::string& text, UINT nType, UINT) {
  CWnd* main = AfxGetMainWnd();
  // Without an application object the box has an empty caption, and without a main window it has
  // no owner.
  std::string caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : std::string();
  return MessageBox(main ? main->m_hWnd : nullptr, text, caption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
  std::string text;
  // An id with no string still gives a visible message: 123 shows as "#123".
  if (!LoadStringResource(nIDPrompt, text)) text = "#" + std::to_string(nIDPrompt);
  return AfxMessageBox(text, nType, nIDHelp);
}

}  // namespace pal
