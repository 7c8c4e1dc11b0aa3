#include "ui/app/qn_app.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "defaults/defaults_services.h"
#include "defaults/dialog_position_groups.h"
#include "defaults/output_destination_table.h"
#include "defaults/plotting_style_table.h"
#include "defaults/shortcut_tables.h"
#include "defaults/startup_app_groups.h"
#include "defaults/startup_closeup_defaults.h"
#include "defaults/user_defaults_catalogue.h"
#include "engine/plot_output/style_sets.h"
#include "frontend/app_entries.h"
#include "frontend/display_caps.h"
#include "frontend/engine_start.h"
#include "frontend/plot_option_entries.h"
#include "frontend/workspace_file_entries.h"
#include "pal/file_api.h"
#include "pal/module_file.h"
#include "pal/qt_wnd/resource_table.h"
#include "pal/registry.h"
#include "pal/resources/lingpak_loader.h"
#include "pal/win_error.h"
#include "platform/app_log.h"
#include "platform/http_client.h"
#include "platform/program_folders.h"
#include "platform/settings.h"
#include "platform/strings.h"
#include "resources/program_resources.h"
#include "ui/app/about_dlg.h"
#include "ui/app/app_registry_settings.h"
#include "ui/app/lower_message_boxes.h"
#include "ui/app/main_frame.h"
#include "ui/app/save_param_set_dlg.h"
#include "ui/app/startup_defaults_link.h"
#include "ui/app/ui_helpers.h"
#include "ui/app/online_help.h"
#include "ui/app/usage_tracking.h"
#include "ui/controls/toolbar_appearance.h"

IMPLEMENT_DYNAMIC(CQNApp, CWinAppEx)

BEGIN_MESSAGE_MAP(CQNApp, CWinAppEx)
ON_COMMAND(57664, &CQNApp::OnAppAbout)
ON_COMMAND_RANGE(57670, 57670, &CQNApp::OnHelpCommand)
ON_COMMAND_RANGE(28174, 28174, &CQNApp::OnHelpCommand)
ON_COMMAND_RANGE(28365, 28365, &CQNApp::OnHelpCommand)
ON_COMMAND_RANGE(29712, 29712, &CQNApp::OnHelpCommand)
ON_COMMAND_RANGE(29777, 29777, &CQNApp::OnHelpCommand)
ON_COMMAND(57600, &CQNApp::OnInertCommand)
ON_COMMAND(26049, &CQNApp::OnInertCommand)
ON_COMMAND(26061, &CQNApp::OnInertCommand)
ON_COMMAND(29719, &CQNApp::OnInertCommand)
ON_COMMAND_RANGE(11940, 11955, &CQNApp::OnInertRange)
ON_UPDATE_COMMAND_UI(11940, &CQNApp::OnUpdateNothing)
END_MESSAGE_MAP()

CWnd* CQNApp::GetMainFrame() { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

void CQNApp::OnAppAbout() {
  constexpr UINT kAboutCommand = 57664;
  CAboutDlg about(m_pMainWnd);
  (void)about.DoModal();
  TrackEvent("Help", {{"ec_s@HelpType", "About Ovra Trevalnix"}, {"ec_s@DiagType", GetToolName(kAboutCommand)}});
}

BOOL CQNApp::PreTranslateMessage(MSG* pMsg) {
  if (pMsg == nullptr) return FALSE;
  if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) {
    CDockablePane* canvasBar = frame->GetCanvasControlBar();
    if (canvasBar != nullptr && IsWindow(canvasBar->GetSafeHwnd()) && canvasBar->PreTranslateMessage(pMsg))
      return FALSE;
  }
  if (pMsg->message == WM_LBUTTONDOWN && !IsWindow(pMsg->hwnd)) return FALSE;
  return CWinAppEx::PreTranslateMessage(pMsg);
}

namespace {

constexpr UINT kMainFrameResource = 112;
constexpr UINT kVersionText = 22907;
constexpr UINT kBuildText = 22888;
constexpr UINT_PTR kHeartbeatTimer = 0x4851;  // the main window's heartbeat timer

void heartbeatTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (CQNApp* app = GetApplication()) app->Heartbeat();
}

// The start's probe of the machine's OpenGL, once, soon after the window has
// drawn (a 3D view asks for the same at once if it comes first).
constexpr UINT_PTR kOpenGLProbeTimer = 0x474C;
constexpr UINT kOpenGLProbeDelay = 250;  // ms

void openGLProbeTimer(HWND window, UINT, UINT_PTR id, DWORD) {
  (void)KillTimer(window, id);
  int32_t texture = 0;
  int32_t samples = 0;
  (void)engine::engineDisplayCaps(&texture, &samples);
}

// The user's locale for time, character classes and collation.
void setUserLocaleCategories() {
  std::setlocale(LC_TIME, "");
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_COLLATE, "");
}

std::string folderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

}  // namespace

void CQNApp::OnHelpCommand(UINT id) {
  (void)help::RunHelpCommand(static_cast<int>(id), help::ConfiguredHelpAddresses(), LoadResourceString(kVersionText),
                             platform::wstringToUtf8(platform::readLanguageCode()));
}

const std::vector<PlacementSlot>& PlacementSlots() {
  static const std::vector<PlacementSlot> slots = {
      {"OpenDlgPos", 0, 4},           {"ExportPartsPos", 4, 4},        {"UpdateBoardPos", 8, 4},
      {"CanvasSyncPos", 12, 4},       {"SelectHardwarePos", 16, 4},    {"NewBoardPos", 20, 4},
      {"Export3DRenameDlg", 24, 4},   {"ExportPartsGridPos", 28, 10},  {"PartsPickerGridPos", 38, 3},
      {"Export3DRenameGrid", 41, 2},  {"ImportFileAsPartPos", 43, 6},  {"CanvasBoardInfoPos", 49, 6},
      {"PreflightSettingsPos", 55, 4}, {"SlotterScorerSettingsPos", 59, 4}, {"VariablesDlgPos", 63, 7},
      {"UpdateBoardGridPos", 70, 3},  {"DefDlgPos", 73, 4},            {"DocPlotPos", 77, 4},
      {"OpenProjPos", 81, 8},         {"DebugViewDlgPos", 89, 5},      {"SelAnnotationDlgPos", 94, 5},
      {"COutputsPlotDlgPos", 99, 2},  {"COutputsSampDlgPos", 101, 2},
  };
  return slots;
}

void LoadPlacementSlot(std::array<int32_t, kPlacementStoreSize>& store, const PlacementSlot& slot,
                       const std::vector<std::string>& texts) {
  for (int i = 0; i < slot.count && i < static_cast<int>(texts.size()); ++i) {
    long long value = -1;
    const bool ok = ParseIntAtLeast(texts[static_cast<size_t>(i)], -2147483647LL, value) && value <= 2147483647LL;
    store[static_cast<size_t>(slot.first + i)] = ok ? static_cast<int32_t>(value) : -1;
  }
}

std::vector<std::string> SavePlacementSlot(const std::array<int32_t, kPlacementStoreSize>& store,
                                           const PlacementSlot& slot) {
  std::vector<std::string> texts;
  // The export-parts dialog's position is not kept between runs.
  if (std::string_view(slot.name) == "ExportPartsPos") return texts;
  for (int i = 0; i < slot.count; ++i) texts.push_back(std::to_string(store[static_cast<size_t>(slot.first + i)]));
  return texts;
}

namespace {

constexpr std::string_view kDefaultsEditorSlot = "DefDlgPos";

std::vector<std::string> utf8Texts(const std::vector<defaults::WText>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const defaults::WText& text : texts) out.push_back(platform::wstringToUtf8(text));
  return out;
}

std::vector<defaults::WText> wideTexts(const std::vector<std::string>& texts) {
  std::vector<defaults::WText> out;
  out.reserve(texts.size());
  for (const std::string& text : texts) out.push_back(platform::utf8ToWide(text.c_str()));
  return out;
}

const PlacementSlot& defaultsEditorSlot() {
  for (const PlacementSlot& slot : PlacementSlots())
    if (slot.name == kDefaultsEditorSlot) return slot;
  return PlacementSlots().front();  // not reached: the table holds it
}

}  // namespace

void LoadDialogPlacements(CQNApp& app) {
  defaults::COpenDlgPosInfo group;
  if (group.ReadFromRegistry() != 0) return;
  for (const PlacementSlot& slot : PlacementSlots()) {
    if (slot.name == kDefaultsEditorSlot) continue;
    if (defaults::CStringArrayDefault* list = group.List(platform::utf8ToWide(slot.name)))
      LoadPlacementSlot(app.PlacementStore(), slot, utf8Texts(list->stringList));
  }
}

void SaveDialogPlacements(CQNApp& app) {
  defaults::COpenDlgPosInfo group;  // its built-in (empty) lists, not loaded
  for (const PlacementSlot& slot : PlacementSlots()) {
    if (slot.name == kDefaultsEditorSlot) continue;
    if (defaults::CStringArrayDefault* list = group.List(platform::utf8ToWide(slot.name)))
      list->stringList = wideTexts(SavePlacementSlot(app.PlacementStore(), slot));
  }
  group.SetChanged(true);
  group.inUse = true;
  (void)group.WriteToRegistry();
}

void LoadDefaultsDialogPlacement(CQNApp& app) {
  defaults::CDefDlgPosInfo group;
  if (group.ReadFromRegistry() != 0) return;
  LoadPlacementSlot(app.PlacementStore(), defaultsEditorSlot(), utf8Texts(group.DefDlgPosList().stringList));
}

void SaveDefaultsDialogPlacement(CQNApp& app) {
  defaults::CDefDlgPosInfo group;
  group.DefDlgPosList().stringList = wideTexts(SavePlacementSlot(app.PlacementStore(), defaultsEditorSlot()));
  group.SetChanged(true);
  group.inUse = true;
  (void)group.WriteToRegistry();
}

bool RevisionInTitleSetting(bool write, bool& value) {
  // A read starts from "off"; it opens the key, a write creates it when needed.
  if (!write) value = false;
  constexpr const char16_t* kKey = u"Software\\Trevan\\Trevalnix";
  HKEY key = nullptr;
  const LONG opened = write ? RegCreateKeyEx(HKEY_LOCAL_MACHINE, kKey, KEY_ALL_ACCESS, &key)
                            : RegOpenKeyEx(HKEY_LOCAL_MACHINE, kKey, 0, KEY_ALL_ACCESS, &key);
  if (opened != pal::ERROR_SUCCESS) return false;
  bool ok = false;
  if (write) {
    std::u16string text = value ? u"1" : u"0";
    ok = platform::regStringValue(text, u"SHOWREVINTITLE", key, true) == pal::ERROR_SUCCESS;
  } else {
    std::u16string text;
    ok = platform::regStringValue(text, u"SHOWREVINTITLE", key, false) == pal::ERROR_SUCCESS;
    value = ok && !text.empty() && text != u"0";
  }
  RegCloseKey(key);
  return ok;
}

// ---- construction ----

CQNApp::CQNApp() {
  m_placements.fill(-1);
  for (int i = 20; i < 24; ++i) m_placements[static_cast<size_t>(i)] = 0;  // NewBoardPos
  for (int i = 73; i < 77; ++i) m_placements[static_cast<size_t>(i)] = 0;  // DefDlgPos
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows", 0, KEY_READ,
                   &key) == pal::ERROR_SUCCESS) {
    (void)platform::regDwordValue(m_gdiQuota, u"GDIProcessHandleQuota", key, false);
    (void)platform::regDwordValue(m_userQuota, u"USERProcessHandleQuota", key, false);
    RegCloseKey(key);
  }
}

CQNApp::~CQNApp() {
  // Nothing reaches the application through GetApplication from here on.
  MarkApplicationClosing(true);
  stopWatchdog();
  removeLowerMessageBoxes();
  removeDefaultsQuestions();
}

// ---- start-up ----

bool CQNApp::loadResourceLibrary() {
  const std::string folder =
      m_resourceLibraryFolder.empty() ? folderOf(pal::moduleFileName()) : m_resourceLibraryFolder;
  const std::string code = platform::wstringToUtf8(platform::readLanguageCode());
  // The program's own icon and version block come first in the chain.
  linkProgramResources();
  const pal::res::LingpakLoad load = pal::res::loadResourceLibrary(folder, code);
  if (load.loaded) {
    pal::loadResourceTableFromChain();  // the frame's menus, accelerators and strings
    return true;
  }
  MessageBox(nullptr, pal::res::lingpakFailureMessage(load), "Trevalnix", MB_OK | MB_ICONERROR);
  return false;
}

BOOL CQNApp::InitInstance() {
  step("framework");
  CWinAppEx::InitInstance();
  SetRegistryKey("Trevan");
  m_pszProfileName = "Trevan Zoreza";
  setUserLocaleCategories();
  InitKeyboardManager();
  std::srand(static_cast<unsigned>(std::time(nullptr)));

  step("resources");
  if (!loadResourceLibrary()) return FALSE;

  // Revision in the title: the switch stores it, otherwise the stored value counts.
  if (m_start.showRevision) {
    bool on = true;
    (void)RevisionInTitleSetting(true, on);
    m_showRevision = true;
  } else {
    (void)RevisionInTitleSetting(false, m_showRevision);
  }
  if (m_showRevision) m_pszAppName = BuildRevisionTitle();
  m_oleLaunch = m_start.oleLaunch;
  m_regServer = m_start.regServer;

  // Message boxes of the code below the window layer (the engine's among
  // them) show as the application's boxes.
  installLowerMessageBoxes([](const std::string& text, const std::string& caption, unsigned type) {
    return MessageBox(nullptr, text, caption, type);
  });
  // The defaults tree's questions (overwrite, delete, save a parameter set's
  // file) as this application's dialogs.
  installDefaultsQuestions();

  BeginWaitCursor();
  const std::string version = LoadResourceString(kVersionText);
  if (!m_regServer) {
    step("engine");
    if (engine::engineStart(version.c_str()) == 0) {
      EndWaitCursor();
      ShowEngineError(std::string(), true);
      return FALSE;
    }
    m_engineStarted = true;
    engine::engineSetEngineStarted();
    engine::engineSetVersionTexts(version.c_str(), LoadResourceString(kBuildText).c_str());
  }
  // Numbers and money in "C", the rest in the user's locale.
  std::setlocale(LC_ALL, "C");
  setUserLocaleCategories();
  // The HTTP library for the whole run, and the application's share of the
  // HTTP client.
  platform::HttpLibraryGlobalInit();
  platform::InitHttpClient("Trevalnix");
  m_initialFileFolder = pal::GetCurrentDirectory();

  step("templates");
  if (m_registerTemplates) m_registerTemplates(*this);
  if (m_regServer) {
    // Nothing to register on this platform: the start ends here.
    EndWaitCursor();
    return FALSE;
  }

  // The toolbar appearance the user chose, before any toolbar exists.
  ToolbarAppearanceSettings appearance;
  appearance.Load();
  appearance.Apply(true);

  // The log: its levels, std::clog into the log file, a header on every line.
  step("logging");
  startErrorLog();

  // A "Resources" folder inside the program's folder becomes the resource folder.
  const std::u16string programFolder = platform::modulePath();
  if (platform::resourceFolder() == programFolder) {
    std::u16string resources = programFolder;
    if (!resources.empty() && resources.back() != u'/' && resources.back() != u'\\') resources += u'/';
    resources += u"Resources";
    const DWORD attributes = pal::GetFileAttributes(platform::wstringToUtf8(resources));
    if (attributes != pal::INVALID_FILE_ATTRIBUTES && (attributes & pal::FILE_ATTRIBUTE_DIRECTORY) != 0)
      platform::setResourceFolder(resources);
  }

  step("services");
  // Usage analytics stays off: the services do not start and nothing is sent.
  const bool logAnonymously = GetProfileString("Application Data", "AnalyticsDontLogAnonymously").empty();
  StartApplicationServices(logAnonymously, m_start.batch, version, LoadResourceString(kBuildText));

  step("main frame");
  auto* frame = new CMainFrame(m_showRevision);
  if (!m_start.batch && !frame->LoadFrame(kMainFrameResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr)) {
    // A frame whose creation failed has already deleted itself (PostNcDestroy).
    EndWaitCursor();
    return FALSE;
  }
  m_pMainWnd = frame;
  m_mainFrameCreated = true;

  (void)GetWorkspace();
  (void)GetPlotContext();
  SetSnapFlags(0);
  SetPickTargets(0);

  step("defaults");
  {
    // The whole tree built once, so that every group built alone later
    // finds its place in the defaults files.
    DefaultsLinkPause pause;
    defaults::RegisterDefaultsTree();
  }
  LoadStartupDefaults();
  {
    defaults::CScreenColorDefaults screen;
    m_backgroundColour = screen.Load(defaults::kOriginSharedThenUser, 1) == defaults::kLoadDone
                             ? static_cast<COLORREF>(screen.GetBackgroundColor())
                             : RGB(255, 255, 255);
  }

  if (m_oleLaunch) {
    EndWaitCursor();
    return TRUE;
  }

  if (!m_start.batch) {
    // The placement the window had when the program last ran, else maximised.
    if (!frame->RestoreWindowPlacement()) frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->UpdateWindow();
    // The toolbars exist now; their labels keep the state they were saved with.
    appearance.Apply(false, frame->Toolbars());
  }
  // A file is opened only when the command line named one.
  if (!m_start.files.empty() && !m_start.files.front().empty()) {
    step("open");
    if (OpenDocumentFile(m_start.files.front().c_str()) == nullptr) {
      EndWaitCursor();
      return FALSE;
    }
  }
  if (!m_start.batch) frame->SetFocus();
  EndWaitCursor();
  // The renderer's basic mode, then one probe of the machine's OpenGL (its
  // answers are not kept here; the 3D views ask again). Loading the OpenGL
  // driver takes longer than the rest of the start, and no picture of the
  // start needs it: the probe runs once the window has shown the document.
  if (m_start.basicOpenGL) engine::engineSetBasicOpenGL();
  if (!m_start.batch) frame->SetTimer(kOpenGLProbeTimer, kOpenGLProbeDelay, &openGLProbeTimer);

  m_startupComplete = true;
  TrackApplicationVersion(version + "." + LoadResourceString(kBuildText));
  TrackSystemConfiguration();
  // A shell command that came before the start was complete runs now.
  if (!m_queuedDdeCommand.empty()) {
    const std::string command = m_queuedDdeCommand;
    m_queuedDdeCommand.clear();
    (void)OnDDECommand(command);
  }
  step("watchdog");
  Heartbeat();
  if (!m_start.batch) frame->SetTimer(kHeartbeatTimer, 1000, &heartbeatTimer);
  startWatchdog();
  return TRUE;
}

void CQNApp::startErrorLog() {
  std::string folder = platform::wstringToUtf8(platform::appDataFolder());
  if (!folder.empty() && folder.back() != '/') folder += '/';
  platform::readLogLevelsFile(folder + "Logging.cfg");
  // A log that cannot be opened leaves the output on the standard error; the
  // start goes on.
  (void)platform::redirectClogToLogFile(m_errorLog, 10000000, &platform::logLineHeader);
}

const std::map<int, std::vector<CUiShortcutItem>>& CQNApp::ShortcutCatalog() {
  if (!m_shortcutCatalogBuilt) BuildShortcutCatalog();
  return m_shortcutCatalog;
}

void CQNApp::BuildShortcutCatalog() {
  m_shortcutCatalogBuilt = true;
  m_shortcutCatalog.clear();
  defaults::CShortcutTable table;
  if (!defaults::LoadShortcutTable(table)) return;
  const std::pair<int, UINT> kinds[] = {{0, 12678}, {1, 12681}, {2, 12680}};
  for (const auto& [kind, menuId] : kinds) {
    CMenu menu;
    std::vector<CUiShortcutItem> list;
    if (LoadKindMenu(menuId, menu)) {
      CollectMenuShortcuts(menu, table, list);
      (void)menu.DestroyMenu();
    }
    m_shortcutCatalog[kind] = std::move(list);
  }
}

void CQNApp::LoadStartupDefaults() {
  m_shortcutCatalog.clear();
  m_shortcutCatalogBuilt = false;
  CCadApp::LoadStartupDefaults();
  ExchangeAppRegistrySettings(*this, kRegistryLoad);

  // The user's defaults: the whole tree from the shared and then the user's
  // files. What cannot be loaded keeps its built-in values; a failure is
  // shown and the start goes on. The groups start from their catalogue
  // values: the application's records still hold their zero start values.
  std::optional<DefaultsLinkPause> pause(std::in_place);
  defaults::CTrevalnixUserDefaults root;
  pause.reset();
  if (root.Load(defaults::kOriginSharedThenUser, 1) != defaults::kLoadDone)
    if (CMfcMessageHandler* handler = GetMessageHandler(true))
      handler->ShowMessage(platform::wstringToUtf8(defaults::lastDefaultsErrorText()), 0, nullptr);

  namespace top = defaults::root_children;
  using S = defaults::CStartupDefaults;
  using D = defaults::CStartupDesignDefaults;
  auto& startup = dynamic_cast<defaults::CStartupDefaults&>(*root.children[top::kStartup]);
  auto& design = dynamic_cast<defaults::CStartupDesignDefaults&>(*root.children[top::kDesign]);
  auto& properties = dynamic_cast<defaults::CPropertyDefaults&>(*root.children[top::kProperty]);
  auto& snap = dynamic_cast<defaults::CStartupSnapOptions&>(*startup.children[S::kSnap]);
  auto& dropout = dynamic_cast<defaults::CDropoutCheckOpt&>(*startup.children[S::kDropoutCheck]);
  auto& recentFiles = dynamic_cast<defaults::CMRUFileList&>(*startup.children[S::kMRUFileList]);
  auto& mouse = dynamic_cast<defaults::CMouseSetting&>(*startup.children[S::kMouse]);
  auto& rectangleFromLine = dynamic_cast<defaults::CRectFLToolOptions&>(*startup.children[S::kRectFromLine]);
  auto& database = dynamic_cast<defaults::CStartupDatabaseOptions&>(*design.children[D::kDatabase]);
  auto& distribute = dynamic_cast<defaults::CDistributeLayersDef&>(*design.children[D::kDistributeLayers]);

  // The item properties into the application and the engine: every group of
  // the property folder and of the start-up folder that mirrors the
  // application (units and number formats, close-up, snap, overrun, PDF,
  // nudge, DXF, case of document names, parts management, canvas layout,
  // tool layers), then the dimension text style, the 3D dimensions, the line
  // type and pointage of new lines and the engine's default font.
  properties.ApplyToApplication();
  startup.ApplyToApplication();
  using P = defaults::CPropertyDefaults;
  SendDimensionDefaults(*this, properties.Group<defaults::CDimensionDefaults>(P::kDimension));
  ApplyDimension3DDefaults(*this, properties.Group<defaults::CDimensionDefaults3D>(P::kDimension3D));
  ApplyGeometryDefaults(*this, properties.Group<defaults::CGeometryDefaults>(P::kGeometry));
  engine::engineSetDatabaseEnabled(!database.DisableDatabase());

  // The plotting styles of the catalogue become the engine's, then the
  // defaults tree controls' last-selected nodes are read.
  SyncPlottingStyles(*this, dynamic_cast<defaults::CPlottingStyleTable&>(*root.children[top::kPlottingStyles]));
  (void)defaults::LoadTreeLastRegKeys();
  SendDropoutCheck(dropout);

  // Snap switches are only added here, never cleared.
  namespace rows = defaults::snap_rows;
  int flags = GetSnapFlags();
  if (defaults::BoolAt(snap, rows::kSnapAnnPos)) flags |= 0x40;
  if (defaults::BoolAt(snap, rows::kSnapEndPoint)) flags |= 0x04;
  if (defaults::BoolAt(snap, rows::kSnapIntersect)) flags |= 0x02;
  if (defaults::BoolAt(snap, rows::kSnapFreeCoord)) flags |= 0x01;
  if (defaults::BoolAt(snap, rows::kSnapMiddlePoint)) flags |= 0x08;
  if (defaults::BoolAt(snap, rows::kAutoExtend)) flags |= 0x20;
  SetSnapFlags(flags);
  SetSnapSwitches(defaults::BoolAt(snap, rows::kAutoHorizVert) ? 1 : 0);

  // The output destinations get their spool names and are announced.
  dynamic_cast<defaults::COutputDestinationTable&>(*root.children[top::kOutputDestinations]).RegisterDestinations();

  const int recent = defaults::IntAt(recentFiles, 0);
  m_recentFileCount = recent < 1 ? 4 : recent;
  LoadStdProfileSettings(static_cast<UINT>(m_recentFileCount));
  LoadDialogPlacements(*this);
  LoadDefaultsDialogPlacement(*this);

  m_promptForLayer = defaults::IntAt(distribute, 1) == 1 ? 1 : 0;
  m_copyDistributeLayers = defaults::BoolAt(distribute, 0) ? 1 : 0;
  m_useCreaseType = defaults::BoolAt(rectangleFromLine, 0) ? 1 : 0;
  m_creaseType = defaults::IntAt(rectangleFromLine, 1);
  for (size_t i = 0; i < m_mouseButtonOptions.size(); ++i) m_mouseButtonOptions[i] = defaults::IntAt(mouse, i);
}

void CQNApp::ReleaseDocumentPlottingStyle(const engine::StyleSet* record, engine::StyleSet* replacement) {
  if (LiveViewAccess* access = GetLiveViewAccess()) access->ReleasePlottingStyle(record, replacement);
}

void SyncPlottingStyles(CQNApp& app, const defaults::CPlottingStyleTable& catalogue) {
  // The documents' views and the application's plot context move off a
  // style before it leaves the engine's list.
  defaults::SyncEnginePlottingStyles(catalogue, [&app](const engine::StyleSet* leaving, engine::StyleSet* replacement) {
    app.ReleaseDocumentPlottingStyle(leaving, replacement);
    engine::engineReleasePlottingStyle(app.GetWorkspace(), app.GetPlotContext(), leaving, replacement);
  });
}

CCadView* CQNApp::LiveView(CCadView* view) {
  // A document view whose window still exists; a closed or foreign view
  // leaves the exchange on the application's copy.
  LiveViewAccess* access = GetLiveViewAccess();
  return view != nullptr && access != nullptr && access->IsLive(view) ? view : nullptr;
}

BOOL CQNApp::OnDDECommand(const std::string& command) {
  // Until the start is complete only the last command waits; the start
  // replays it.
  if (!m_startupComplete) {
    m_queuedDdeCommand = command;
    return TRUE;
  }
  return CWinAppEx::OnDDECommand(command);
}

BOOL CQNApp::OnIdle(long lCount) {
  Heartbeat();
  return CWinAppEx::OnIdle(lCount);
}

// ---- placements ----

void CQNApp::GetFileDlgPlacement(int& x, int& y, int& width, int& height) const {
  x = m_placements[0], y = m_placements[1], width = m_placements[2], height = m_placements[3];
}

void CQNApp::SetFileDlgPlacement(int x, int y, int width, int height) {
  m_placements[0] = x, m_placements[1] = y, m_placements[2] = width, m_placements[3] = height;
}

void CQNApp::GetFileDlgPreviewRect(int& left, int& top, int& width, int& height) const {
  left = m_placements[77], top = m_placements[78], width = m_placements[79], height = m_placements[80];
}

void CQNApp::SetFileDlgPreviewRect(int left, int top, int width, int height) {
  m_placements[77] = left, m_placements[78] = top, m_placements[79] = width, m_placements[80] = height;
}

// ---- the watchdog ----

void CQNApp::Heartbeat() { m_heartbeat.store(GetTickCount64()); }

bool CQNApp::MainWindowHung() const {
  // A main frame without a window (a batch start) cannot hang.
  if (!m_watchWindow.load()) return false;
  const uint64_t last = m_heartbeat.load();
  const uint64_t now = GetTickCount64();
  return last != 0 && now > last && now - last > kHungAfterMs;
}

void CQNApp::startWatchdog() {
  m_watchWindow.store(m_pMainWnd != nullptr && IsWindow(m_pMainWnd->m_hWnd));
  {
    std::lock_guard<std::mutex> lock(m_watchdogMutex);
    m_watchdogStop = false;
  }
  m_watchdog = std::thread([this] {
    std::unique_lock<std::mutex> lock(m_watchdogMutex);
    while (!m_watchdogStop) {
      if (MainWindowHung()) m_hangFlag.store(1);
      m_watchdogWake.wait_for(lock, m_watchdogPeriod, [this] { return m_watchdogStop; });
    }
  });
}

void CQNApp::stopWatchdog() {
  if (!m_watchdog.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(m_watchdogMutex);
    m_watchdogStop = true;
  }
  m_watchdogWake.notify_all();
  m_watchdog.join();
}

// ---- shutdown ----

int CQNApp::ExitInstance() {
  if (m_mainFrameCreated && !m_regServer) {
    step("engine shutdown");
    engine::engineShutdown();
    ExchangeAppRegistrySettings(*this, kRegistrySave);
    if (m_savePrintSettings) m_savePrintSettings();
    (void)defaults::SaveTreeLastRegKeys();
    SaveDialogPlacements(*this);
    SaveDefaultsDialogPlacement(*this);
  }
  step("services stop");
  StopApplicationServices();
  step("watchdog stop");
  stopWatchdog();
  platform::restoreClog(m_errorLog);
  // No repository client keeps downloaded documents here, so there is no
  // document cache to empty.
  platform::ShutdownHttpClient();
  platform::HttpLibraryGlobalCleanup();
  // A batch start's frame has no window to delete it.
  if (m_pMainWnd != nullptr && !IsWindow(m_pMainWnd->m_hWnd)) {
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
  }
  removeLowerMessageBoxes();
  removeDefaultsQuestions();
  step("framework exit");
  return CWinAppEx::ExitInstance();
}
