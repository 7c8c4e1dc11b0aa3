#pragma once
// The application object: the one CQNApp of the program. InitInstance brings
// the program up in a fixed order (resource library, start options, engine
// through its front end, document templates, main frame, the application's
// workspace, start-up defaults), the framework's loop runs, and ExitInstance
// takes it down (engine, settings, services, watchdog). A failed start shows
// its message and answers FALSE; ExitInstance still runs after it. A shell
// command (DDE) that arrives before the start is complete waits, only the
// last one, and runs at the end of a normal start.
//
// Threads: the hang watchdog runs from the end of a normal start until
// ExitInstance. It only reads the main window's heartbeat and sets the hang
// flag; ExitInstance stops it cooperatively (a stop flag, then a join).
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/app_log.h"
#include "pal/qt_wnd/afx.h"
#include "ui/app/cad_app.h"
#include "ui/app/shortcut_keys.h"

class CQNApp;

namespace defaults {
class CPlottingStyleTable;
}
namespace engine {
struct StyleSet;
}

// What the command line asks of the start. The command-line reader fills it
// before InitInstance; tests set it directly.
struct AppStartOptions {
  std::vector<std::string> files;  // the first one is opened after the window shows
  bool showRevision = false;       // "showrev"
  bool regServer = false;          // "REGSERVER": a documented no-op exit
  bool oleLaunch = false;          // embedding or automation
  bool batch = false;              // any batch switch: the main frame has no window
  bool basicOpenGL = false;        // "basicopengl"
};

// The slots of the dialog-placement store: first index and count per dialog.
struct PlacementSlot {
  const char* name;
  int first;
  int count;
};
inline constexpr int kPlacementStoreSize = 111;

class CQNApp : public CWinAppEx, public CCadApp {
  DECLARE_DYNAMIC(CQNApp)
 public:
  CQNApp();
  ~CQNApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  BOOL OnIdle(long lCount) override;
  // The canvas control bar of the main frame sees a message first (taking
  // it leaves it untranslated); a left-button press for a window that is
  // gone is left untranslated; the rest goes the framework's way.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // A shell command by DDE: before the start is complete it waits (only the
  // last one) and TRUE is answered; afterwards the framework's open command.
  BOOL OnDDECommand(const std::string& command) override;
  const std::string& QueuedDdeCommand() const { return m_queuedDdeCommand; }

  // MAppCls
  void BeginWaitCursor() override { CWinAppEx::BeginWaitCursor(); }
  void EndWaitCursor() override { CWinAppEx::EndWaitCursor(); }
  // The framework's main window when it is the application's main frame.
  CWnd* GetMainFrame() override;

  // The CCadApp part, then the application's own start-up values (the
  // command-shortcut catalogue is emptied first).
  void LoadStartupDefaults() override;
  // The command-shortcut catalogue: for each document kind (0 design and
  // canvas, 1 manufacturing, 2 3D) the entries of its menu with the
  // shortcuts of the user's shortcut table. Built when it is first asked
  // for after the start-up defaults were loaded (the first picture shows
  // none of it); left empty when the table cannot be loaded.
  void BuildShortcutCatalog();
  const std::map<int, std::vector<CUiShortcutItem>>& ShortcutCatalog();

  COLORREF GetBackgroundColor() const { return m_backgroundColour; }
  void SetBackgroundColor(COLORREF colour) { m_backgroundColour = colour; }
  void GetFileDlgPlacement(int& x, int& y, int& width, int& height) const;
  void SetFileDlgPlacement(int x, int y, int width, int height);
  void GetFileDlgPreviewRect(int& left, int& top, int& width, int& height) const;
  void SetFileDlgPreviewRect(int left, int top, int width, int height);
  // The placement store (111 integers, -1 = no saved value).
  std::array<int32_t, kPlacementStoreSize>& PlacementStore() { return m_placements; }
  // Start-up values from the user's defaults: the recent-file list's length,
  // the mouse buttons' actions, the rectangle-from-line crease and the
  // distribute-to-layers choices.
  int RecentFileListSize() const { return m_recentFileCount; }
  const std::array<int, 11>& MouseButtonOptions() const { return m_mouseButtonOptions; }
  bool UseCreaseType() const { return m_useCreaseType != 0; }
  int CreaseType() const { return m_creaseType; }
  bool PromptForLayer() const { return m_promptForLayer != 0; }
  bool CopyDistributeLayers() const { return m_copyDistributeLayers != 0; }
  // The file dialogs' first folder: the current folder at start-up.
  const std::string& InitialFileFolder() const { return m_initialFileFolder; }

  // Registers the document templates with the application during start-up;
  // set by the shell (the document layer lies above this one).
  using TemplateRegistrar = std::function<void(CQNApp&)>;
  void SetTemplateRegistrar(TemplateRegistrar registrar) { m_registerTemplates = std::move(registrar); }

  AppStartOptions m_start;
  // Folder of the resource libraries (the program's folder unless set).
  std::string m_resourceLibraryFolder;
  // Whether a drawing tool warns about a layer unsuited to the current line
  // type; the warning's do-not-warn box turns it off until the program ends
  // (it is not saved).
  int32_t m_layerWarning = 1;
  // Whether the design view asks before it gives the design's dimensions or
  // texts the property defaults; the question's do-not-ask box clears it
  // until the program ends (it is not saved).
  int32_t m_confirmDefaults = 1;
  // Whether mate all warns when it left mate areas unmated; its do-not-warn
  // box clears it until the program ends (it is not saved).
  int32_t m_warnMateAllLeft = 1;

  // GDI and USER object quotas of a process: 10000 unless the registry says otherwise.
  uint32_t GdiQuota() const { return m_gdiQuota; }
  uint32_t UserQuota() const { return m_userQuota; }
  bool EngineStarted() const { return m_engineStarted; }
  bool StartupComplete() const { return m_startupComplete; }
  bool MainFrameCreated() const { return m_mainFrameCreated; }
  bool RevisionShown() const { return m_showRevision; }
  uint8_t HangFlag() const { return m_hangFlag.load(); }
  bool WatchdogRunning() const { return m_watchdog.joinable(); }
  // The steps start-up and shutdown ran, in order (for tests and logs).
  const std::vector<std::string>& Steps() const { return m_steps; }

  // The main window's heartbeat: the tick of the user-interface thread's
  // last turn of the loop. The watchdog calls the window hung when it is
  // more than kHungAfterMs old.
  static constexpr uint64_t kHungAfterMs = 5000;
  void Heartbeat();
  bool MainWindowHung() const;
  // The watchdog's period (1000 ms); tests shorten it.
  std::chrono::milliseconds m_watchdogPeriod{1000};

  // The open documents' part of bringing the engine's plotting styles in
  // step with the catalogue: every document's view leaves the record for
  // the replacement (or the first other listed style) and its views are
  // updated: the views through the live-view access they install, the
  // documents' own output objects through the application with documents.
  virtual void ReleaseDocumentPlottingStyle(const engine::StyleSet* record, engine::StyleSet* replacement);

  // The application's one print dialog, kept from its first use until the
  // application goes (the view layer makes it); saveSettings writes its
  // settings to the profile at exit.
  CDialog* GetPrintDlg() const { return m_printDlg.get(); }
  void SetPrintDlg(std::unique_ptr<CDialog> dialog, std::function<void()> saveSettings) {
    m_printDlg = std::move(dialog);
    m_savePrintSettings = std::move(saveSettings);
  }

 protected:
  CCadView* LiveView(CCadView* view) override;
  // Help > About (57664): the about box, then the usage event of the help.
  void OnAppAbout();
  // The help commands (57670, 28174, 28365, 29712, 29777): the online page
  // when it can be reached, else its message; then the usage event.
  void OnHelpCommand(UINT id);
  // Commands this edition does not offer at application level (new
  // document, units and format, calculator, dashboard, 11940-11955): they
  // are handled and nothing happens.
  void OnInertCommand() {}
  void OnInertRange(UINT) {}
  void OnUpdateNothing(CCmdUI*) {}
  DECLARE_MESSAGE_MAP()

 private:
  std::map<int, std::vector<CUiShortcutItem>> m_shortcutCatalog;
  bool m_shortcutCatalogBuilt = false;
  std::unique_ptr<CDialog> m_printDlg;
  std::function<void()> m_savePrintSettings;
  bool loadResourceLibrary();
  void startWatchdog();
  void stopWatchdog();
  void startErrorLog();
  void step(const char* name) { m_steps.emplace_back(name); }

  int m_recentFileCount = 4;
  int m_useCreaseType = 0;
  int m_creaseType = 2;
  std::array<int, 11> m_mouseButtonOptions{};
  bool m_startupComplete = false;
  std::string m_queuedDdeCommand;
  std::array<int32_t, kPlacementStoreSize> m_placements{};
  bool m_oleLaunch = false;
  bool m_regServer = false;
  bool m_mainFrameCreated = false;
  bool m_showRevision = false;
  int m_promptForLayer = 0;
  int m_copyDistributeLayers = 1;
  COLORREF m_backgroundColour = 0;
  uint32_t m_gdiQuota = 10000;
  uint32_t m_userQuota = 10000;
  std::string m_initialFileFolder;
  TemplateRegistrar m_registerTemplates;
  bool m_engineStarted = false;
  std::vector<std::string> m_steps;
  platform::SavedClogBuffer m_errorLog;  // std::clog's own buffer while it writes to the log file

  // The watchdog and what it shares with the user-interface thread.
  std::thread m_watchdog;
  std::mutex m_watchdogMutex;
  std::condition_variable m_watchdogWake;
  bool m_watchdogStop = false;
  std::atomic<uint8_t> m_hangFlag{0};
  std::atomic<uint64_t> m_heartbeat{0};
  std::atomic<bool> m_watchWindow{false};  // the main frame has a window to watch
};

// The placement slots loaded from and saved to the defaults, in store order.
const std::vector<PlacementSlot>& PlacementSlots();

// Fills a slot from its stored texts: each text trimmed must be an optional
// minus sign and digits, else that integer becomes -1; texts beyond the
// slot's count are ignored.
void LoadPlacementSlot(std::array<int32_t, kPlacementStoreSize>& store, const PlacementSlot& slot,
                       const std::vector<std::string>& texts);
// The texts a slot is saved as ("%d" each); ExportPartsPos is saved empty.
std::vector<std::string> SavePlacementSlot(const std::array<int32_t, kPlacementStoreSize>& store,
                                           const PlacementSlot& slot);

// The placement store's load and save through the registry-kept groups
// "OpenDlgPosInfo" (every slot but the defaults editor's) and "DefDlgPosInfo"
// (slot 73). A load that fails changes nothing; a save writes a fresh group
// whose lists without a slot stay empty.
void LoadDialogPlacements(CQNApp& app);
void SaveDialogPlacements(CQNApp& app);
void LoadDefaultsDialogPlacement(CQNApp& app);
void SaveDefaultsDialogPlacement(CQNApp& app);

// Brings the engine's list of plotting styles in step with the catalogue:
// a listed style that is not built in and whose name (same length, case
// ignored) no catalogue style has is released by the open documents and
// freed; then every catalogue style is listed, in place of a listed style
// of the same name (whose users move to the new one before it is freed).
// The catalogue's last style is the current one afterwards.
void SyncPlottingStyles(CQNApp& app, const defaults::CPlottingStyleTable& catalogue);

// "SHOWREVINTITLE" under HKEY_LOCAL_MACHINE\Software\Trevan\Trevalnix: with
// write, stores "1" or "0" from value; else reads it into value (absent,
// empty or "0" gives false). Answers whether the value could be used.
bool RevisionInTitleSetting(bool write, bool& value);
