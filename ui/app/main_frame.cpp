/*
 * Implements the main MDI frame: it creates the menu, status, dialog, side and tool bars, keeps
 * the toolbars in step with the active view, and answers window messages, DDE commands and open
 * requests from other processes. Code elsewhere plugs in through setters for resolvers, event
 * sinks and pane makers, kept in file-level statics; the pane makers have to be set before the
 * frame is constructed. OnCreate builds everything once, and from then on the kind of the active
 * view decides which stage bar receives a command. Toolbar layouts and the window placement go to
 * the registry and come back through matching save and restore pairs.
 */
#include "ui/app/main_frame.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "defaults/defaults_services.h"
#include "defaults/registry_groups.h"
#include "defaults/rule_type_table.h"
#include "engine/context/workspace.h"
#include "frontend/app_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/document_entries.h"
#include "pal/qt_gdi/picture_decode.h"
#include "pal/resources/resource_chain.h"
#include "platform/strings.h"
#include "ui/app/app_registry_settings.h"
#include "ui/app/cad_app.h"
#include "ui/app/shortcut_keys.h"
#include "ui/app/ui_helpers.h"
#include "ui/app/usage_tracking.h"
#include "pal/qt_wnd/cursor_pos.h"
#include "pal/qt_wnd/monitors.h"
#include "pal/registry.h"
#include "pal/win_error.h"
#include "ui/controls/appearance_dlg.h"
#include "ui/controls/drop_down_toolbar.h"
#include "ui/controls/toolbar_appearance.h"
#include "ui/controls/toolbar_registry.h"

IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWndEx)

namespace {
// The ids are handed out at run time for the message names, so they cannot be compile-time
// constants and need ON_REGISTERED_MESSAGE entries instead of ON_MESSAGE.
const UINT kPdfWriterDoneId = RegisterWindowMessage(kPdfWriterDoneMessage);
const UINT kResetToolbarId = RegisterWindowMessage(kResetToolbarMessage);
}  // namespace

// The range 25400 to 25457 takes in the ids of the plain toolbars, such as 25401 and 25435: a
// bar's window id doubles as the command that shows or hides it. A new bar whose id lies outside
// the two bar ranges needs an entry of its own.
BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWndEx)
  ON_WM_CREATE()
  ON_WM_CLOSE()
  ON_WM_MOVE()
  ON_WM_SIZE()
  ON_WM_SYSCOMMAND()
  ON_WM_SYSCOLORCHANGE()
  ON_WM_COPYDATA()
  ON_WM_INITMENUPOPUP()
  ON_MESSAGE(WM_DDE_EXECUTE, &CMainFrame::OnDDEExecute)
  ON_REGISTERED_MESSAGE(kPdfWriterDoneId, &CMainFrame::OnPdfWriterDone)
  ON_REGISTERED_MESSAGE(AFX_WM_ON_GET_TAB_TOOLTIP, &CMainFrame::OnGetTabToolTip)
  ON_REGISTERED_MESSAGE(kResetToolbarId, &CMainFrame::OnToolbarReset)
  ON_COMMAND(ID_HELP_INDEX, &CWnd::OnHelpIndex)
  // The bars' menu items: checked while the bar shows; a click shows or hides it.
  ON_UPDATE_COMMAND_UI_RANGE(25400, 25457, &CFrameWnd::OnUpdateControlBarMenu)
  ON_COMMAND_EX_RANGE(25400, 25457, &CFrameWnd::OnBarCheck)
  ON_UPDATE_COMMAND_UI_RANGE(21000, 21299, &CFrameWnd::OnUpdateControlBarMenu)
  ON_COMMAND_EX_RANGE(21000, 21299, &CFrameWnd::OnBarCheck)
  ON_COMMAND(kToolbarsDialogCommand, &CMainFrame::OnToolbarsDialog)
  ON_COMMAND_RANGE(224, 224, &CMainFrame::OnGrainCommand)
  ON_COMMAND_RANGE(227, 227, &CMainFrame::OnGrainCommand)
  ON_COMMAND_RANGE(279, 280, &CMainFrame::OnSideCommand)
  ON_COMMAND(1007, &CMainFrame::OnLayersCommand)
  ON_COMMAND_RANGE(7873, 7874, &CMainFrame::OnDropDownChoices)
  ON_UPDATE_COMMAND_UI_RANGE(7873, 7874, &CMainFrame::OnUpdateDropDownChoices)
  ON_COMMAND(2410, &CMainFrame::OnPrintItemsCommand)
  ON_COMMAND_RANGE(2411, 2412, &CMainFrame::OnUnitsCommand)
  // Commands of the full product that do nothing in this edition: they show
  // disabled (an update entry of their own still sets their text).
  ON_COMMAND_INERT(28108)
  ON_UPDATE_COMMAND_UI(28108, &CMainFrame::OnUpdateTrace)
  ON_COMMAND_INERT_RANGE(17000, 17499)
  ON_COMMAND_INERT_RANGE(36000, 37999)
  ON_COMMAND_INERT_RANGE(40000, 41999)
  ON_UPDATE_COMMAND_UI_RANGE(40000, 41999, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(1111)
  ON_UPDATE_COMMAND_UI(1111, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(19383)
  ON_UPDATE_COMMAND_UI(19383, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(19384)
  ON_UPDATE_COMMAND_UI(19384, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(19450)
  ON_UPDATE_COMMAND_UI(19450, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(19452)
  ON_UPDATE_COMMAND_UI(19452, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(26216)
  ON_UPDATE_COMMAND_UI(26216, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27401)
  ON_UPDATE_COMMAND_UI(27401, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27714)
  ON_UPDATE_COMMAND_UI(27714, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27840)
  ON_UPDATE_COMMAND_UI(27840, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27841)
  ON_UPDATE_COMMAND_UI(27841, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27842)
  ON_UPDATE_COMMAND_UI(27842, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27843)
  ON_UPDATE_COMMAND_UI(27843, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27844)
  ON_UPDATE_COMMAND_UI(27844, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27845)
  ON_UPDATE_COMMAND_UI(27845, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27861)
  ON_UPDATE_COMMAND_UI(27861, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27862)
  ON_UPDATE_COMMAND_UI(27862, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27864)
  ON_UPDATE_COMMAND_UI(27864, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27892)
  ON_UPDATE_COMMAND_UI(27892, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27893)
  ON_UPDATE_COMMAND_UI(27893, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27896)
  ON_UPDATE_COMMAND_UI(27896, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27903)
  ON_UPDATE_COMMAND_UI(27903, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27910)
  ON_UPDATE_COMMAND_UI(27910, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27913)
  ON_UPDATE_COMMAND_UI(27913, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27914)
  ON_UPDATE_COMMAND_UI(27914, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(27915)
  ON_UPDATE_COMMAND_UI(27915, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(28312)
  ON_UPDATE_COMMAND_UI(28312, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(28315)
  ON_UPDATE_COMMAND_UI(28315, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(28384)
  ON_UPDATE_COMMAND_UI(28384, &CMainFrame::OnUpdateInert)
  ON_COMMAND_INERT(26102)
  ON_COMMAND_INERT(26103)
  ON_COMMAND_INERT(26104)
  ON_COMMAND_INERT(26186)
  ON_COMMAND_INERT(26211)
  ON_COMMAND_INERT(26213)
  ON_COMMAND_INERT(26541)
  ON_COMMAND_INERT(26803)
  ON_COMMAND_INERT(26910)
  ON_COMMAND_INERT(27782)
  ON_COMMAND_INERT(27783)
  ON_COMMAND_INERT(27863)
  ON_COMMAND_INERT(27899)
  ON_COMMAND_INERT(28071)
  ON_COMMAND_INERT(28172)
  ON_COMMAND_INERT(28388)
  ON_COMMAND_INERT(29665)
  ON_COMMAND_INERT(29835)
  ON_COMMAND_INERT(27713)
  ON_COMMAND_INERT(4851)
  ON_COMMAND_INERT(26174)
  ON_CBN_SELCHANGE(26174, &CMainFrame::OnInertCommand)
  ON_CBN_SELCHANGE(5413, &CMainFrame::OnInertCommand)
  ON_CBN_EDITCHANGE(5413, &CMainFrame::OnInertCommand)
  ON_COMMAND_INERT(7970)
  ON_UPDATE_COMMAND_UI(5413, &CMainFrame::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(57601, &CMainFrame::OnUpdateFileOpen)
  ON_UPDATE_COMMAND_UI(ID_WINDOW_NEW, &CMainFrame::OnUpdateInert)
  ON_MESSAGE(WM_USER + 101, &CMainFrame::OnAnsweredWithZero)
  ON_COMMAND(ID_WINDOW_NEW, &CMainFrame::OnNewWindow)
  ON_COMMAND(kOpenNcFileCommand, &CMainFrame::OnOpenNcFile)
  ON_COMMAND(kDeleteToolbarConfigurationCommand, &CMainFrame::OnDeleteToolbarConfiguration)
  ON_COMMAND(kToolbarAppearanceCommand, &CMainFrame::OnToolbarAppearance)
  ON_UPDATE_COMMAND_UI(kStatusPaneId, &CMainFrame::OnUpdateStatusPane)
  ON_UPDATE_COMMAND_UI(kRepoUserPaneId, &CMainFrame::OnUpdateRepoUserPane)
END_MESSAGE_MAP()

namespace {
constexpr UINT kProductTitle = 112;
constexpr UINT kOpenFilesText = 18247;
constexpr UINT kCanvasPartsCaption = 28397;
constexpr UINT kSceneListCaption = 20747;

// The static lives inside the function, so a setter may run during static initialisation of
// another file and still find it ready. The value is null until set, and callers have to test for
// that.
ViewWorkspaceResolver& workspaceResolver() {
  static ViewWorkspaceResolver resolver = nullptr;
  return resolver;
}

CFrameViewEvents*& frameViewEvents() {
  static CFrameViewEvents* events = nullptr;
  return events;
}

ViewKindResolver& viewKindResolver() {
  static ViewKindResolver resolver = nullptr;
  return resolver;
}

// No view gives 0, which matches no bit of any kind mask. With a view but no resolver installed,
// the view counts as a design view.
DWORD viewKind(CView* view) {
  if (view == nullptr) return 0;
  ViewKindResolver resolve = viewKindResolver();
  return resolve != nullptr ? resolve(view) : DOCKIND_DESIGN;
}

// The buttons of commands this edition does not offer.
// The stage bars' buttons of commands this edition does not offer: removed
// before the grain button becomes a menu button, and after it.
constexpr UINT kDesignBarRemoved[] = {19383, 28189, 57603, 27795, 26542, 26113, 28389, 29737,
                                      4851,  5413,  27713, 28354, 29689, 29695, 29725, 29764};
// An id found in both passes, like 29725, removes a second button of that command if the bar has
// one; otherwise the second lookup finds nothing and is skipped.
constexpr UINT kDesignBarRemovedAfterGrain[] = {227, 280, 2412, 29690, 13042, 29725};
constexpr UINT k3DBarRemoved[] = {57603};
constexpr UINT kCanvasBarRemoved[] = {19383, 28189, 57603, 27795, 26542, 26113, 4851,
                                      5413,  27713, 28354, 29689, 29695, 29725};
constexpr UINT kCanvasBarRemovedAfterGrain[] = {227, 280, 2412, 29690, 13042, 29725};
// The pictures of the stage bars' kinds that join the image collection
// without bars of their own.
constexpr UINT kPictureOnlyToolbars[] = {25413, 25432, 25452};
// The cursor rests this long on the render-quality button before its slider opens.
constexpr DWORD kQualityHoverDelay = 200;

// The plain toolbars, made after the stage bars in this order: id, the view
// kinds that show them by default, and the buttons of commands this edition
// does not offer.
struct PlainToolbar {
  // Serves as the bar's window id, its name in the saved layouts and its show or hide command.
  UINT id;
  // A bit mask of view kinds, tested with & against a single kind: 0x17 is the bits 1, 2, 4 and
  // 16, and 0x13 lacks the 4.
  DWORD kinds;
  // Commands the bar turns out not to hold are passed over when the list is applied.
  std::vector<UINT> removed;
};
const std::vector<PlainToolbar>& plainToolbars() {
  static const std::vector<PlainToolbar> bars = {
      {25401, 0x17, {}},
      {25415, 0x13, {}},
      {25435, DOCKIND_3D, {}},
      {25411, DOCKIND_3D, {25832, 25916, 25939, 25587, 7883, 7884, 7885, 25572, 25930, 25910, 25911}},
      {25412, DOCKIND_3D, {}},
      {25433, DOCKIND_3D, {25799, 25800, 25839, 25802, 25840, 25841, 25917}},
      {25441, DOCKIND_3D, {25921, 25942, 25941}},
      {25437, DOCKIND_3D, {}},
  };
  return bars;
}

// The value beside a toolbar's shown flag in a saved layout: where it was
// docked (the dock bar id), 0 when it floated.
std::u16string dockValueName(UINT id) { return platform::utf8ToWide((std::to_string(id) + " dock").c_str()); }

template <size_t N>
void removeButtons(CMFCToolBar& bar, const UINT (&ids)[N]) {
  // The index is looked up afresh for each id, because every removal shifts the buttons behind it.
  // One entry takes away one button at most.
  for (UINT id : ids)
    if (const int index = bar.CommandToIndex(id); index >= 0) (void)bar.RemoveButton(index);
}

// The product key's path below HKEY_CURRENT_USER for a toolbar layout.
std::u16string layoutKeyPath(const std::string& layoutName, bool backup) {
  // Working layouts and backups sit under separate branches, so writing one leaves the other
  // alone. The layout "Toolbars 3D" ends in Toolbars\Toolbars 3D, its backup in
  // ToolbarsBackup\Toolbars 3D.
  return platform::utf8ToWide(
      ("Software\\Trevan\\Trevan Zoreza\\" + std::string(backup ? "ToolbarsBackup\\" : "Toolbars\\") +
       layoutName)
          .c_str());
}

ViewCleanUp& viewCleanUp() {
  static ViewCleanUp cleanUp = nullptr;
  return cleanUp;
}

NcFileOpener& ncFileOpener() {
  static NcFileOpener opener = nullptr;
  return opener;
}

// Off while a saved placement is being applied, so that the moves and sizes
// it makes are not saved again.
bool placementSaving = true;

constexpr UINT kEmptyAreaPicture = 13015;
constexpr COLORREF kEmptyAreaColour = RGB(242, 242, 242);

// A missing or empty resource leaves the picture without pixels, which the background painter
// takes to mean that the plain colour is enough.
pal::PicturePixels loadEmptyAreaPicture() {
  pal::PicturePixels picture;
  const pal::res::Bytes* bytes = pal::res::findBitmap(kEmptyAreaPicture);
  if (bytes != nullptr && !bytes->empty()) (void)pal::decodePicturePixels(bytes->data(), bytes->size(), picture);
  return picture;
}

// The text of a DDE execute block as UTF-8: the UTF-16 text of a Unicode
// client, else the bytes when they are valid UTF-8, else in the system code
// page.
std::string ddeCommandText(const pal::DdeCommandBlock& block) {
  if (block.unicode) return platform::wstringToUtf8(block.wide);
  const std::string& bytes = block.narrow;
  // The UTF-8 test has to come first, since a code page conversion would accept almost any bytes.
  // The pair C3 A9 is valid UTF-8 and passes unchanged; a lone E9 is not and goes through the code
  // page.
  return platform::isValidUtf8Chars(bytes.data(), bytes.size())
             ? bytes
             : platform::codePageCharsToUtf8(bytes.data(), static_cast<int>(bytes.size()), platform::kCodePageAnsi);
}

// The defaults framework's last error, shown as an error through the
// application's message handler.
void showDefaultsError() {
  // Without an application object or a message handler the error is dropped silently.
  if (CCadApp* app = GetCadApp())
    if (CMfcMessageHandler* handler = app->GetMessageHandler(true))
      (void)handler->ShowMessage(platform::wstringToUtf8(defaults::lastDefaultsErrorText()), 0, nullptr);
}

// The control panes translate keys with the table of the active view's
// kind: the 3D table in a 3D view, the design and canvas table otherwise.
bool translateControlsKey(CWnd*, MSG* msg) {
  auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
  // Returning false leaves the message to the pane's normal handling. That covers everything but
  // key presses, and also the time when the main window is not this frame.
  if (frame == nullptr || msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return false;
  const UINT templateId = viewKind(frame->GetActiveCadView()) == DOCKIND_3D ? 12680 : kDesignTemplateId;
  // The shared pointer holds the table for the whole call: TranslateAccelerator sends the command
  // before it returns, and the handler may run arbitrary code meanwhile.
  const std::shared_ptr<CAccelTable> table = GetAccelTableForTemplate(templateId);
  HACCEL accelerators = table ? table->Handle() : nullptr;
  return accelerators != nullptr && TranslateAccelerator(frame->m_hWnd, accelerators, msg) != 0;
}
// The comma expression runs the installation during static initialisation; the constant exists
// just to give that call a place. The translator is therefore set before any window is made.
const bool kControlsKeysInstalled = (SetControlsKeyTranslator(&translateControlsKey), true);

// The smallest coordinate a saved placement may hold.
constexpr long long kLowestPlacementValue = -32767;
}  // namespace

// Picks the menu item for the other die side: side code 0 gives item 13043, any other code 13042.
// In workspace mode 1 the text comes from a separate string, 20769 for code 0 and 20768 otherwise;
// in other modes the item id is the string id too. An id of 29731 is accepted but never returned,
// so that entry is replaced on first use. When the result is false, the output arguments are
// untouched.
bool DieSidePopupItem(UINT firstId, int sideCode, int workspaceMode, UINT& itemId, UINT& textId) {
  if (firstId != 13042 && firstId != 13043 && firstId != 29731) return false;
  itemId = sideCode == 0 ? 13043 : 13042;
  textId = workspaceMode == 1 ? (sideCode != 0 ? 20768 : 20769) : itemId;
  return true;
}

void SetNcFileOpener(NcFileOpener opener) { ncFileOpener() = opener; }
void SetViewCleanUp(ViewCleanUp cleanUp) { viewCleanUp() = cleanUp; }
void SetViewKindResolver(ViewKindResolver resolver) { viewKindResolver() = resolver; }
// The frame stores the plain pointer and does not own it, so the object has to outlive its use
// here or be taken out by setting null, which every use tests for.
void SetFrameViewEvents(CFrameViewEvents* events) { frameViewEvents() = events; }

// Maps the first item of a popup to the item that should stand there now, or 0 when the popup
// belongs to neither setting. First item 26110 with grain code 1 gives 227; any other grain code
// gives 224. The ids accepted include the results, so the mapping works again each time the menu
// opens.
UINT PopupSettingItemId(UINT firstId, int grainCode, int sideCode) {
  switch (firstId) {
    case 224:
    case 227:
    case 26110:
      return grainCode == 1 ? 227 : 224;
    case 279:
    case 280:
    case 26009:
      return sideCode == 1 ? 280 : 279;
    default:
      return 0;
  }
}

void SetViewWorkspaceResolver(ViewWorkspaceResolver resolver) { workspaceResolver() = resolver; }

void CMainFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  CMDIFrameWndEx::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  // A popup is recognised by the id of its first item, so an empty one cannot be matched, and the
  // system menu must keep its own entries.
  if (pPopupMenu == nullptr || bSysMenu || pPopupMenu->GetMenuItemCount() <= 0) return;
  CView* view = GetActiveCadView();
  ViewWorkspaceResolver resolve = workspaceResolver();
  // With no view or no resolver there is no workspace to read settings from, and the menu opens as
  // it was loaded.
  engine::EngineContext* workspace = view && resolve ? resolve(view) : nullptr;
  if (workspace == nullptr) return;
  const UINT first = pPopupMenu->GetMenuItemID(0);
  UINT dieSideItem = 0;
  UINT dieSideText = 0;
  // The current part number is used only when the workspace has parts; otherwise the board side is
  // asked for part 0.
  const int part = workspace->partCount != 0 ? workspace->currentPartNumber : 0;
  if (DieSidePopupItem(first, engine::engineBoardSideCode(workspace, part), workspace->mode, dieSideItem,
                       dieSideText)) {
    if (dieSideItem != first)
      (void)pPopupMenu->ModifyMenu(0, MF_BYPOSITION | MF_STRING, dieSideItem,
                                   FirstLine(LoadResourceString(dieSideText)));
    // The die side ids and the grain and side ids do not overlap, so a popup matched here needs no
    // second look.
    return;
  }
  const UINT wanted = PopupSettingItemId(first, engine::engineDesignGrain(workspace), engine::engineDesignSide(workspace));
  // Zero means the popup is not a settings popup. When the right item is in place already, it is
  // left alone; otherwise its id also names the string that gives the new text.
  if (wanted == 0 || wanted == first) return;
  (void)pPopupMenu->ModifyMenu(0, MF_BYPOSITION | MF_STRING, wanted, FirstLine(LoadResourceString(wanted)));
}

// ---- window placement ----

bool CMainFrame::PlacementSavingEnabled() { return placementSaving; }

// Applies what SaveWindowPlacement wrote: left, top, width and height as four decimal texts, and a
// separate maximised flag. It returns FALSE, with the window untouched, unless exactly four values
// parse and each is at least the lowest one allowed.
BOOL CMainFrame::RestoreWindowPlacement() {
  defaults::CDefWindowPosInfo group;
  // A failed load is reported; whatever the group then holds is used.
  if (group.ReadFromRegistry() != 0) showDefaultsError();
  const std::vector<defaults::WText>& position = group.PositionList().stringList;
  if (position.size() != 4) return FALSE;
  long long values[4] = {};
  for (size_t i = 0; i < 4; ++i)
    if (!ParseIntAtLeast(platform::wstringToUtf8(position[i]), kLowestPlacementValue, values[i])) return FALSE;
  // Switched off before the first move, since ShowWindow and MoveWindow lead to OnMove and OnSize,
  // which would write half-applied values over the saved ones. No return may be added between here
  // and the line that switches it on again.
  placementSaving = false;
  // The window is created maximised, so it goes to the normal state first; the rectangle set next
  // then becomes the one it returns to after being maximised.
  ShowWindow(SW_SHOWNORMAL);
  MoveWindow(static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
             static_cast<int>(values[3]), TRUE);
  // The installed keeper, if there is one, sees the window at its normal size, before it may be
  // maximised.
  if (WindowKeeper keep = GetWindowKeeper()) (void)keep(GetSafeHwnd());
  const std::vector<defaults::WText>& maxState = group.MaxStateList().stringList;
  long long maximised = 0;
  // Any whole number other than 0 counts as maximised, for which the LLONG_MIN floor shuts out
  // nothing. A missing or unreadable flag leaves the window at normal size.
  if (maxState.size() == 1 && ParseIntAtLeast(platform::wstringToUtf8(maxState[0]), LLONG_MIN, maximised) &&
      maximised != 0)
    ShowWindow(SW_SHOWMAXIMIZED);
  placementSaving = true;
  return TRUE;
}

void CMainFrame::SaveWindowPlacement() {
  // A minimised or hidden window has no rectangle worth keeping: Windows parks minimised ones far
  // off the screen. The handle is tested before the calls that need a window.
  if (!placementSaving || GetSafeHwnd() == nullptr || IsIconic() || !IsWindowVisible()) return;
  RECT rect{};
  const bool maximised = IsZoomed() != FALSE;
  if (maximised) {
    WINDOWPLACEMENT placement;
    if (!GetWindowPlacement(&placement)) return;
    // While maximised, the normal rectangle is stored instead of the current one, so un-maximising
    // after the next start gives the user's own size back.
    rect = placement.rcNormalPosition;
  } else {
    GetWindowRect(&rect);
  }
  auto number = [](long value) { return platform::utf8ToWide(std::to_string(value).c_str()); };
  defaults::CDefWindowPosInfo group;
  // The order and meaning must match RestoreWindowPlacement, whose third and fourth values are a
  // size, not a corner: left 100 and right 900 are stored as 100 and 800.
  group.PositionList().stringList = {number(rect.left), number(rect.top), number(rect.right - rect.left),
                                     number(rect.bottom - rect.top)};
  group.MaxStateList().stringList = {maximised ? u"1" : u"0"};
  group.SetChanged(true);
  (void)group.WriteToRegistry();
}

void CMainFrame::OnMove(int x, int y) {
  CMDIFrameWndEx::OnMove(x, y);
  SaveWindowPlacement();
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
  CMDIFrameWndEx::OnSize(nType, cx, cy);
  // The placement is saved before the view is looked up, because it has to be kept even when no
  // document is open.
  SaveWindowPlacement();
  CView* view = GetActiveCadView();
  if (view == nullptr) return;
  if (CStageBar* bar = GetActiveStageBar(); bar != nullptr && bar->GetSafeHwnd() != nullptr && bar->IsVisible())
    bar->UpdateAllButtons();
  if (CFrameViewEvents* events = frameViewEvents()) events->FrameResized(view);
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits of the command for itself, so they are masked off before
  // comparing: 0xF032, sent for a double click on the title bar, becomes 0xF030, SC_MAXIMIZE.
  const UINT command = nID & 0xFFF0;
  // The view is told before the base class carries out the command, while the frame still has its
  // old state.
  if (command == SC_MINIMIZE || command == SC_RESTORE)
    if (CView* view = GetActiveCadView(); view != nullptr && frameViewEvents() != nullptr)
      frameViewEvents()->FrameMinimisedOrRestored(view);
  CMDIFrameWndEx::OnSysCommand(nID, lParam);
  // Saved after the base class has acted, when IsZoomed already reports the maximised state and
  // the normal rectangle is the one to keep.
  if (command == SC_MAXIMIZE) SaveWindowPlacement();
}

void CMainFrame::OnSysColorChange() {
  // Set just for the length of the base call, so that code reached from it can tell a system
  // colour change from other causes.
  inSysColorChange_ = true;
  CMDIFrameWndEx::OnSysColorChange();
  inSysColorChange_ = false;
}

LRESULT CMainFrame::OnToolbarReset(WPARAM wParam, LPARAM) {
  // The message carries the toolbar's id in wParam; an id that matches no bar is ignored.
  if (CTrevalnixToolBar* bar = FindToolbar(static_cast<UINT>(wParam))) bar->RestoreDropDownButtons();
  return 0;
}

LRESULT CMainFrame::OnPdfWriterDone(WPARAM, LPARAM) {
  pdfWriterPending_ = false;
  return 0;
}

LRESULT CMainFrame::OnGetTabToolTip(WPARAM, LPARAM lParam) {
  auto* info = reinterpret_cast<CMFCTabToolTipInfo*>(lParam);
  if (info == nullptr) return 0;
  auto* tabFrame = dynamic_cast<CFrameWnd*>(info->m_pTabWnd);
  CDocument* document = tabFrame != nullptr ? tabFrame->GetActiveDocument() : nullptr;
  CFrameViewEvents* events = frameViewEvents();
  // The answer goes back through the structure, not the return value. The text is overwritten in
  // every case, so a tab without a document gets an empty tip and not a left-over one.
  info->m_strText = document != nullptr && events != nullptr ? events->TabToolTip(document) : std::string();
  return 0;
}

void CMainFrame::OnToolbarsDialog() {
  // The dialog is opened by the active view, not by the frame: the frame just sends it the command
  // for its kind. Canvas views get the same command as design views, and without a view nothing
  // happens.
  CView* view = GetActiveCadView();
  if (view == nullptr || view->GetSafeHwnd() == nullptr) return;
  (void)view->SendMessage(WM_COMMAND, viewKind(view) == DOCKIND_3D ? k3DToolbarsCommand : kDesignToolbarsCommand, 0);
}

void CMainFrame::OnClose() {
  // The active view lets go of its tools and close-ups before the documents
  // are asked about.
  if (CView* view = GetActiveCadView(); view != nullptr && viewCleanUp() != nullptr) viewCleanUp()(view);
  // Saved before the base class runs, because that may destroy the window, and without a handle
  // SaveWindowPlacement does nothing.
  SaveWindowPlacement();
  CMDIFrameWndEx::OnClose();
}

namespace {
CMainFrame::CanvasControlBarMaker& canvasControlBarMaker() {
  static CMainFrame::CanvasControlBarMaker maker = nullptr;
  return maker;
}
}  // namespace

void CMainFrame::SetCanvasControlBarMaker(CanvasControlBarMaker maker) { canvasControlBarMaker() = maker; }

namespace {
CMainFrame::CanvasControlBarMaker& scenePartsBarMaker() {
  static CMainFrame::CanvasControlBarMaker maker = nullptr;
  return maker;
}
}  // namespace

void CMainFrame::SetScenePartsBarMaker(CanvasControlBarMaker maker) { scenePartsBarMaker() = maker; }

// Each side pane comes from its maker when one is set, and from a plain dockable pane when there
// is no maker or it returns nothing. Both pointers are therefore filled from here on, and OnCreate
// dereferences them without a test. A maker set after construction has no effect on this frame.
CMainFrame::CMainFrame(bool showRevision) : showRevision_(showRevision) {
  if (canvasControlBarMaker() != nullptr) canvasControlBar_ = canvasControlBarMaker()();
  if (!canvasControlBar_) canvasControlBar_ = std::make_unique<CTrvxDockablePane>();
  if (scenePartsBarMaker() != nullptr) scenePartsBar_ = scenePartsBarMaker()();
  if (!scenePartsBar_) scenePartsBar_ = std::make_unique<CTrvxDockablePane>();
}

CMainFrame::~CMainFrame() = default;

CPlayMouseLogDlg* CMainFrame::GetPlayMouseLogDialog() {
  // A dialog closed earlier is freed here, at the next request, and not at the moment it was
  // closed.
  closedPlayMouseLog_.reset();
  if (!playMouseLog_) {
    auto dialog = std::make_unique<CPlayMouseLogDlg>(this);
    // On failure the local pointer frees the dialog and nothing is stored, so the next call tries
    // again from the start.
    if (!dialog->Create(CPlayMouseLogDlg::IDD, this)) return nullptr;
    dialog->ShowWindow(SW_SHOW);
    playMouseLog_ = std::move(dialog);
  }
  return playMouseLog_.get();
}

void CMainFrame::DestroyPlayMouseLogDialog() {
  if (!playMouseLog_) return;
  if (playMouseLog_->GetSafeHwnd() != nullptr) playMouseLog_->DestroyWindow();
  // The window goes at once, but the object is set aside, so this may be called from one of the
  // dialog's own handlers without deleting the object they run on. The slot is empty at this
  // point, because GetPlayMouseLogDialog cleared it before making the dialog.
  closedPlayMouseLog_ = std::move(playMouseLog_);
}

defaults::CSpecialRuleTable* CMainFrame::GetSpecialRuleTable() {
  // The table is loaded on first request. A failed load is reported once, and whatever the table
  // then holds is kept, so later calls neither retry nor repeat the message until
  // ReloadSpecialRuleTable. The frame owns the table.
  if (!specialRules_) {
    specialRules_ = std::make_unique<defaults::CSpecialRuleTable>(nullptr);
    if (!defaults::LoadSpecialRuleTable(*specialRules_)) showDefaultsError();
  }
  return specialRules_.get();
}

void CMainFrame::ReloadSpecialRuleTable() {
  // A table nobody has asked for needs no reload, as the first request reads the current data.
  // Reloading replaces the object, so pointers obtained from GetSpecialRuleTable earlier become
  // invalid.
  if (!specialRules_) return;
  specialRules_.reset();
  (void)GetSpecialRuleTable();
}

CWnd* CMainFrame::GetDialogBar() {
  if (dialogBar_.GetSafeHwnd() == nullptr) return nullptr;
  // A tool is about to put its pane into the bar: the bar's fonts are made
  // on this first use, not at every start.
  dialogBar_.InitFonts();
  return &dialogBar_;
}

void CMainFrame::ShowBar(CBasePane* bar, BOOL show) {
  // The show flag is passed twice: a bar being shown is activated as well, one being hidden is
  // not.
  if (bar != nullptr && bar->GetSafeHwnd() != nullptr) ShowPane(bar, show, FALSE, show);
}

int CMainFrame::OnViewDestroyed() {
  // Returns 1 while another view is active, leaving the bars alone, and 0 once the last view has
  // gone and the frame is back in its empty state.
  if (GetActiveCadView() != nullptr) return 1;
  ShowCanvasControlBar(FALSE);
  // Without a view the frame shows no toolbar.
  RestoreMainToolbarLayout();
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
  return 0;
}

BOOL CMainFrame::OnEraseMDIClientBackground(CDC* pDC) {
  if (pDC == nullptr) return FALSE;
  // The size is that of the whole device, not of the client area, so the picture's place does not
  // shift when the frame is resized. On a device 1920 wide, a picture 400 wide starts at 760.
  const int width = pDC->GetDeviceCaps(HORZRES);
  const int height = pDC->GetDeviceCaps(VERTRES);
  pDC->FillRect(CRect(0, 0, width, height), pal::CreateSolidBrush(kEmptyAreaColour));
  // Decoded once, at the first paint, and kept for the life of the program; a failed load is not
  // tried again either.
  static const pal::PicturePixels picture = loadEmptyAreaPicture();
  if (picture.argb.empty()) return TRUE;
  // A picture larger than the device would give a negative start, so it is held at 0 and runs off
  // the right and bottom edges instead.
  const int left = std::max(0, (width - picture.width) / 2);
  const int top = std::max(0, (height - picture.height) / 2);
  for (int y = 0; y < picture.height; ++y) {
    const uint32_t* row = picture.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width);
    for (int x = 0; x < picture.width; ++x) {
      const uint32_t pixel = row[x];
      // The pixel holds alpha, red, green and blue from the top byte down, while a COLORREF keeps
      // red in the lowest byte, so the channels are taken apart and put together anew.
      const COLORREF colour = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
      // There is no blending: a pixel less than half opaque, or pure white, is skipped and lets
      // the background colour show; all others are drawn solid.
      if ((pixel >> 24) < 128 || colour == RGB(255, 255, 255)) continue;
      (void)pDC->SetPixel(left + x, top + y, colour);
    }
  }
  return TRUE;
}

void CMainFrame::OnNewWindow() { (void)OnWindowNew(); }

void CMainFrame::OnToolbarAppearance() {
  ToolbarAppearanceSettings settings;
  settings.Load();
  // The dialog gets the same settings object that is saved or reloaded below, together with the
  // toolbars, so its changes can be previewed on them.
  CApplicationAppearanceDlg dialog(settings, this, toolbars_.get());
  // Cancel takes back what a preview showed.
  if (dialog.DoModal() == IDOK)
    settings.Save();
  else
    settings.Load();
  // Runs after either answer: after Cancel the settings have just been loaded again, and applying
  // them puts the stored look back on the bars.
  settings.Apply(false, toolbars_.get());
  TrackEvent("Help", {{"ec_s@HelpType", "Toolbar Appearance"},
                      {"ec_s@DiagType", FirstLine(LoadResourceString(kToolbarAppearanceCommand))}});
}

void CMainFrame::OnDeleteToolbarConfiguration() {
  constexpr UINT kDeleteQuestion = 18215;
  if (AppMessageBox(LoadResourceString(kDeleteQuestion), MB_YESNO | MB_ICONQUESTION, this) != IDYES) return;
  // The layouts of every kind and the main one go; the backups stay.
  for (const char* layout :
       {"Toolbars 3D", "Toolbars Ctl", "Toolbars Mfg", "Toolbars Design", "Toolbars Canvas", "Toolbars Main"})
    (void)DeleteUserRegistryTree(std::string(kProductKeyPath) + "\\Toolbars", layout);
  // With no view open the bars go back to their empty-frame state right away. With a view open the
  // bars on screen stay as they are, since only the stored layouts were deleted.
  if (GetActiveCadView() == nullptr) RestoreMainToolbarLayout();
  TrackEvent("Help", {{"ec_s@HelpType", "Delete Toolbar State"},
                      {"ec_s@DiagType", FirstLine(LoadResourceString(kDeleteToolbarConfigurationCommand))}});
}

void CMainFrame::OnOpenNcFile() {
  // The opener may receive a null view when no document is open. Without an opener the command
  // does nothing.
  if (NcFileOpener open = ncFileOpener()) open(GetActiveCadView());
}

// MFC draws no text in a disabled status pane, so the pane has to be enabled for its text to
// appear.
void CMainFrame::OnUpdateStatusPane(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CMainFrame::OnUpdateRepoUserPane(CCmdUI* pCmdUI) {
  pCmdUI->Enable(TRUE);
  // No cloud repository client is part of this build, so no user is ever
  // connected: the pane's text stays empty and its width as it is.
  pCmdUI->SetText(std::string());
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The wheel turns the active view, wherever the pointer is over the frame.
  // A view that leaves the wheel to its parents brings it back here: it is
  // then not sent again.
  static bool forwarding = false;
  // A first wheel message goes to the view; if the view passes it up to its parent, it arrives
  // here with the flag set and falls through to the base class. Without the flag the two would
  // send it back and forth without end.
  if (message == WM_MOUSEWHEEL && !forwarding) {
    if (CView* view = GetActiveCadView(); view != nullptr && view->GetSafeHwnd() != nullptr) {
      forwarding = true;
      (void)view->SendMessage(message, wParam, lParam);
      forwarding = false;
      // The wheel counts as handled whatever the view answered.
      return 0;
    }
  }
  return CMDIFrameWndEx::WindowProc(message, wParam, lParam);
}

// Reads the block another process sends: a 32-bit answer followed by a fixed area holding the
// zero-terminated path. Kind and exact size are checked before any byte is read, and the request
// is filled in only after every test has passed.
bool ParseOpenRequest(const COPYDATASTRUCT* data, OpenRequest& request) {
  if (data == nullptr || data->lpData == nullptr || data->dwData != kOpenRequestKind ||
      data->cbData != kOpenRequestSize)
    return false;
  const auto* bytes = static_cast<const char*>(data->lpData);
  const char* path = bytes + sizeof(int32_t);
  // The search for the terminator is limited to the path area, so an unterminated path is refused
  // instead of being read past its end. An empty path is refused too.
  const void* end = std::memchr(path, '\0', kOpenRequestPathBytes);
  if (end == nullptr || end == path) return false;
  // Copied byte by byte, because the received block need not be aligned for an integer.
  std::memcpy(&request.answer, bytes, sizeof(int32_t));
  request.path.assign(path, static_cast<const char*>(end));
  return true;
}

LRESULT CMainFrame::OnDDEExecute(WPARAM wParam, LPARAM lParam) {
  const auto client = reinterpret_cast<HWND>(wParam);
  // Without a living client window there is nobody to acknowledge to, so the request is ignored.
  if (client == nullptr || !IsWindow(client)) return 0;
  UINT_PTR unused = 0;
  UINT_PTR handle = 0;
  (void)UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &handle);
  const auto block = reinterpret_cast<HGLOBAL>(handle);
  // The text is copied out before the acknowledgement is posted: with the acknowledgement the
  // block goes back to the client, which may free it.
  const std::string command = ddeCommandText(readDdeCommandBlock(block, IsWindowUnicode(client) != FALSE));
  (void)::pal::PostMessage(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(GetSafeHwnd()),
                           ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, kDdeAckPositive, handle));
  // The command runs after the acknowledgement, so the client does not wait while a document
  // opens. A frame disabled by a modal dialog has therefore acknowledged the command but does not
  // carry it out.
  if (IsWindowEnabled())
    if (CWinApp* app = AfxGetApp()) (void)app->OnDDECommand(command);
  return 0;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  // FWS_ADDTOTITLE has the framework add the document's name to the title. The maximised start is
  // what stands unless RestoreWindowPlacement finds a saved placement.
  cs.style = WS_OVERLAPPEDWINDOW | WS_MAXIMIZE | FWS_ADDTOTITLE;
  cs.lpszClass = kMainWindowClass;
  return CMDIFrameWndEx::PreCreateWindow(cs);
}

// Creates a side pane docked at the right but hidden, to be shown on demand. Docking comes before
// hiding, so the pane already has its place when it is first shown. It can be moved to the left or
// right edge, not to the top or bottom.
bool CMainFrame::createSidePane(CTrvxDockablePane& pane, UINT captionId, UINT id) {
  if (!pane.Create(LoadResourceString(captionId), this, CRect(0, 0, 200, 600), TRUE, id,
                   WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_LEFT, AFX_CBRS_REGULAR_TABS,
                   AFX_DEFAULT_DOCKING_PANE_STYLE))
    return false;
  pane.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  DockPane(&pane, AFX_IDW_DOCKBAR_RIGHT);
  ShowPane(&pane, FALSE, FALSE, FALSE);
  pane.SetMinSize(CSize(100, 100));
  return true;
}

int CMainFrame::OnCreate(CREATESTRUCT* cs) {
  // Returning -1 from here on makes the creation of the window fail, so every bar the later code
  // relies on is checked, while a drop target that cannot be registered is let pass.
  if (CMDIFrameWndEx::OnCreate(cs) == -1) return -1;
  // Set before the bars are created, so that they are drawn by this manager from their first
  // paint.
  CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CTrevalnixVisualManager));
  CMDITabInfo tabs;
  tabs.m_bTabIcons = TRUE;
  tabs.m_tabLocation = 0;
  tabs.m_bActiveTabCloseButton = TRUE;
  tabs.m_style = 4;  // the 3D "note book" tab style
  tabs.m_bDocumentMenu = TRUE;
  tabs.m_bEnableTabSwap = TRUE;
  EnableMDITabsEx(tabs);
  EnableMDITabLastActiveActivation(TRUE);
  if (!menuBar_.Create(this, AFX_DEFAULT_TOOLBAR_STYLE, kMenuBarId)) return -1;
  CMFCMenuBar::s_bForceMenuFocus = FALSE;
  (void)AddPane(&menuBar_);
  // The order fixes the pane numbers used by SetStatusText: 0 is the message area, 1 the status
  // pane and 2 the user pane. The count given to SetIndicators has to follow the array.
  static const UINT indicators[] = {ID_SEPARATOR, kStatusPaneId, kRepoUserPaneId};
  if (!statusBar_.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, kStatusBarId) ||
      !statusBar_.SetIndicators(indicators, 3))
    return -1;
  // The dialog bar: fixed at the bottom, the home of the tools' panes.
  if (!dialogBar_.Create("Dialog Bar", this, CRect(0, 0, 200, 30), FALSE, kDialogBarId,
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_BOTTOM,
                         AFX_CBRS_REGULAR_TABS, AFX_DEFAULT_DOCKING_PANE_STYLE))
    return -1;
  dialogBar_.EnableDocking(CBRS_ALIGN_BOTTOM);
  dialogBar_.UseMenuBarColour();
  (void)AddPane(&dialogBar_);
  ShowPane(&dialogBar_, TRUE, FALSE, FALSE);
  EnableDocking(CBRS_ALIGN_ANY);
  // Files dropped on the frame open in the program.
  (void)dropTarget_.RegisterTarget(this, LoadResourceString(kOpenFilesText), true, false);
  EnableAutoHidePanes(CBRS_ALIGN_ANY);
  if (!createSidePane(*canvasControlBar_, kCanvasPartsCaption, kCanvasControlBarId) ||
      !createSidePane(*scenePartsBar_, kSceneListCaption, kScenePartsBarId))
    return -1;
  EnableDocking(CBRS_ALIGN_LEFT);
  if (!createStageBars()) return -1;
  const std::string title = showRevision_ ? BuildRevisionTitle() : LoadResourceString(kProductTitle);
  // SetTitle stores the base title from which the framework composes later captions; SetWindowText
  // puts it on the window now.
  SetTitle(title);
  SetWindowText(title);
  return 0;
}

void CMainFrame::SetStatusText(const std::string& text, int pane) {
  // The message area stretches with the frame, so its text needs no width to be worked out.
  if (pane == 0) {
    statusBar_.SetPaneText(0, text, TRUE);
    return;
  }
  statusBar_.SetPaneText(pane, text, TRUE);
  statusBar_.SetPaneInfo(1, kStatusPaneId, 0, statusBar_.textWidth(text) + 6);
}

CView* CMainFrame::GetActiveCadView() {
  CFrameWnd* active = GetActiveFrame();
  // With no document window open, MFC returns the frame itself as the active frame, so that case
  // has to count as no view.
  return active != nullptr && active != this ? active->GetActiveView() : nullptr;
}

LRESULT CMainFrame::OnCopyData(CWnd*, COPYDATASTRUCT* pCopyDataStruct) {
  OpenRequest request;
  // A frame disabled by a modal dialog takes no documents. The 0 returned then, as for a malformed
  // block, tells the sender that the request was not accepted.
  if (!IsWindowEnabled() || !ParseOpenRequest(pCopyDataStruct, request)) return 0;
  if (CWinApp* app = AfxGetApp()) (void)app->OpenDocumentFile(request.path.c_str());
  SetForegroundWindow();
  if (IsIconic()) ShowWindow(SW_RESTORE);
  // The sender chose this number itself and gets it back as proof that its request arrived. It
  // does not say whether the document could be opened.
  return request.answer;
}

// ---- stage bars ----

bool CMainFrame::createStageBars() {
  toolbars_ = std::make_unique<CToolbarRegistry>(&dockHost_);
  // Hands a new stage bar to the registry and returns the same object under its own type, which is
  // why the casts below hold. Null means the bar could not be attached, and the creation of the
  // whole frame then fails.
  auto make = [this](CStageBar* bar, UINT id) -> CStageBar* {
    CTrevalnixToolBar* made = toolbars_->AttachToolBar(bar, id);
    if (made == nullptr) return nullptr;
    made->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    // Hidden until a view of its kind shows it.
    made->FloatPane(CRect(10, 10, 10, 10), FALSE);
    return bar;
  };
  designStageBar_ = make(new CStageBar(DOCKIND_DESIGN, true), kDesignStageBarId);
  if (designStageBar_ == nullptr) return false;
  removeButtons(*designStageBar_, kDesignBarRemoved);
  // If the menu cannot be loaded, the plain button stays in place and the command still works
  // through it.
  if (auto grain = CreateMenuButton(kGrainMenuId, kGrainCommand)) (void)designStageBar_->ReplaceButton(kGrainCommand, std::move(grain));
  removeButtons(*designStageBar_, kDesignBarRemovedAfterGrain);
  stageBar3D_ = static_cast<C3DStageBar*>(make(new C3DStageBar(DOCKIND_3D, true), k3DStageBarId));
  if (stageBar3D_ == nullptr) return false;
  removeButtons(*stageBar3D_, k3DBarRemoved);
  canvasStageBar_ = static_cast<CCanvasStageBar*>(make(new CCanvasStageBar(DOCKIND_CANVAS, true), kCanvasStageBarId));
  if (canvasStageBar_ == nullptr) return false;
  removeButtons(*canvasStageBar_, kCanvasBarRemoved);
  if (auto grain = CreateMenuButton(kGrainMenuId, kGrainCommand)) (void)canvasStageBar_->ReplaceButton(kGrainCommand, std::move(grain));
  removeButtons(*canvasStageBar_, kCanvasBarRemovedAfterGrain);
  // The stage bars exist by now, and the order of this table is the order in which the plain bars
  // are made. One bar that fails stops the start of the program.
  for (const PlainToolbar& plain : plainToolbars()) {
    CTrevalnixToolBar* bar = toolbars_->CreateToolBar(plain.id, plain.kinds, true);
    if (bar == nullptr) return false;
    for (UINT command : plain.removed)
      if (const int index = bar->CommandToIndex(command); index >= 0) (void)bar->RemoveButton(index);
  }
  // The drop-down toolbars: the design view bar's on command 7873, the 3D
  // view bar's on 7873 and 7874, each made when its button first drops it.
  const auto attachDropDown = [this](UINT barId, UINT dropDownId, UINT command) {
    if (CTrevalnixToolBar* bar = toolbars_->FindToolBar(barId))
      bar->AddDropDownOnFirstUse(toolbars_.get(), dropDownId, command);
  };
  attachDropDown(25401, 14021, 7873);
  attachDropDown(25435, 14018, 7873);
  attachDropDown(25435, 14019, 7874);
  // The stretch and measure bar is not shown by default in the kind 2 views.
  if (CTrevalnixToolBar* stretch = toolbars_->FindToolBar(25415)) stretch->SetVisibleForKinds(DOCKIND_MANUFACTURING, false);
  for (UINT pictures : kPictureOnlyToolbars) (void)CMFCToolBar::AddToolBarForImageCollection(pictures);
  toolbars_->FloatAll(true);
  // A new frame has no view yet, so it starts with all toolbars hidden; the layouts are applied
  // later, for a view's kind.
  RestoreMainToolbarLayout();
  return true;
}

void CMainFrame::RestoreMainToolbarLayout() {
  // The registry may not exist yet or any more when a view goes, hence the test.
  if (toolbars_) toolbars_->HideAll();
  PositionDialogBar(false);
}

COLORREF CMainFrame::GetToolbarColor(UINT id) {
  CTrevalnixToolBar* bar = FindToolbar(id);
  // A background of 0 stands for no colour of its own, so a bar cannot ask for pure black; it gets
  // the system's button colour, as does an unknown id.
  return bar != nullptr && bar->BackgroundColor() != 0 ? bar->BackgroundColor() : GetSysColor(COLOR_BTNFACE);
}

// Collects the distinct background colours in the order the bars are met and returns how many
// there are. The array's size is not passed, so the caller must provide room for one entry per
// toolbar.
int CMainFrame::GetToolbarColors(COLORREF* colours) {
  if (!toolbars_ || colours == nullptr) return 0;
  int count = 0;
  for (UINT id : toolbars_->GetAllToolBarIds()) {
    CTrevalnixToolBar* bar = toolbars_->FindToolBar(id);
    const COLORREF colour = bar != nullptr && bar->GetSafeHwnd() != nullptr ? bar->BackgroundColor() : 0;
    // Bars without a window or a colour are left out, and a colour already collected is not added
    // again: A, none, A, B gives A, B and a count of 2.
    if (colour == 0 || std::find(colours, colours + count, colour) != colours + count) continue;
    colours[count++] = colour;
  }
  return count;
}

std::unique_ptr<CMFCToolBarMenuButton> CMainFrame::CreateMenuButton(UINT menuId, UINT commandId) {
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return nullptr;
  std::unique_ptr<CMFCToolBarMenuButton> button;
  // The button takes its entries from the popup while it is being built, so the menu can be
  // destroyed right after. The image index -1 means no picture. A menu without a first popup gives
  // null, like one that fails to load.
  if (CMenu* popup = menu.GetSubMenu(0)) button = std::make_unique<CMFCToolBarMenuButton>(commandId, popup->m_hMenu, -1);
  (void)menu.DestroyMenu();
  return button;
}

// Sets the dialog bar's height while keeping its width and bottom edge, so it grows or shrinks at
// the top: with the bottom at 700 and a height of 45 the top comes to 655.
void CMainFrame::PositionDialogBar(bool unscaled) {
  if (dialogBar_.GetSafeHwnd() == nullptr) return;
  int height = kDialogBarHeight;
  if (!unscaled) {
    UINT dpiX = 96;
    UINT dpiY = 96;
    if (pal::GetDpiForMonitor(pal::MonitorFromWindow(m_hWnd, pal::MONITOR_DEFAULTTONEAREST), pal::MDT_EFFECTIVE_DPI,
                              &dpiX, &dpiY) != 0)
      dpiX = 96;
    // Scaled to the monitor that holds the frame, with 96 dpi as factor 1: at 144 dpi the height
    // is multiplied by 1.5 and fractions are cut off. If the monitor's dpi cannot be read, the
    // factor stays 1.
    height = static_cast<int>(kDialogBarHeight * (dpiX / 96.0));
  }
  CRect rect;
  dialogBar_.GetWindowRect(&rect);
  POINT topLeft{rect.left, rect.top};
  POINT bottomRight{rect.right, rect.bottom};
  // SetWindowPos expects a child's position in its parent's client coordinates, while
  // GetWindowRect gives screen coordinates.
  ScreenToClient(&topLeft);
  ScreenToClient(&bottomRight);
  dialogBar_.SetDockedHeight(height);
  (void)dialogBar_.SetWindowPos(nullptr, topLeft.x, bottomRight.y - height, bottomRight.x - topLeft.x, height,
                                SWP_NOZORDER | SWP_FRAMECHANGED);
}

void CMainFrame::SetRenderQualityButtonImage(int offset) {
  CTrevalnixToolBar* bar = FindToolbar(kViewModeToolbarId);
  const int index = bar != nullptr ? bar->CommandToIndex(kRenderQualityCommand) : -1;
  if (index < 0) return;
  // The strip holds one picture per quality level after the buttons' own.
  const int level = std::clamp(offset, 0, kRenderQualityLevels - 1);
  // With the extra pictures starting at 100, level 2 shows picture 102.
  bar->SetButtonInfo(index, kRenderQualityCommand, 0, bar->GetExtraImagesOffset() + level);
  bar->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CMainFrame::RefreshButtonText(CMFCToolBar* toolbar, int index) {
  // With text labels switched off, or with an index outside the bar, there is nothing to lay out
  // anew.
  if (toolbar == nullptr || !toolbar->AreTextLabels() || index < 0 || index >= toolbar->GetCount()) return;
  (void)toolbar->SetButtonText(index, std::string());
  toolbar->AdjustSizeImmediate(TRUE);
}

// Opens the quality slider once the cursor has rested on its button in a 3D view. It works by
// polling: each call compares the cursor with the button and moves a small state kept in the view,
// where a start time of 0 means that the cursor is not resting there.
void CMainFrame::WatchRenderQualityButton() {
  CView* view = GetActiveCadView();
  auto* hover = dynamic_cast<CRenderQualityHover*>(view);
  CTrevalnixToolBar* bar = FindToolbar(kViewModeToolbarId);
  if (view == nullptr || view->GetSafeHwnd() == nullptr || hover == nullptr || bar == nullptr ||
      !IsToolbarVisible(kViewModeToolbarId) || viewKind(view) != DOCKIND_3D)
    return;
  const int index = bar->CommandToIndex(kRenderQualityCommand);
  if (index < 0) return;
  CRect button;
  bar->GetItemRect(index, &button);
  POINT topLeft{button.left, button.top};
  POINT bottomRight{button.right, button.bottom};
  // GetCursorPos gives screen coordinates, so the button's corners are brought from the bar's
  // client area to the screen before the two are compared.
  bar->ClientToScreen(&topLeft);
  bar->ClientToScreen(&bottomRight);
  button = CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
  POINT cursor{};
  (void)GetCursorPos(&cursor);
  // A reference into the view, so writing to it keeps the start time for the next poll.
  DWORD& start = hover->QualityHoverStart();
  if (!button.PtInRect(cursor)) {
    start = 0;
    hover->HideQualitySliderUnlessUnder(cursor);
    return;
  }
  // The subtraction below is unsigned, so it stays right when the timer wraps. With a start of
  // 1000, a poll at 1200 still waits and one at 1201 opens the slider; a clock reading slightly
  // before the start also counts as waiting.
  const DWORD now = timeGetTime();
  if (start == 0) {
    start = now;
    return;
  }
  // More than the delay since the cursor came: the difference and the
  // delay, taken together as unsigned, pass twice the delay.
  if (now - start + kQualityHoverDelay <= 2 * kQualityHoverDelay) return;
  using Opening = CRenderQualityHover::Opening;
  // The default suits a floating bar or one docked at the top: the slider hangs from the middle of
  // the button's lower edge. For the other sides it opens away from the frame's edge, towards the
  // middle of the window.
  POINT anchor{(button.left + button.right) / 2, button.bottom};
  Opening opening = Opening::Down;
  if (!bar->IsFloating()) {
    const UINT dock = bar->dockBarId();
    if (dock == AFX_IDW_DOCKBAR_LEFT) {
      anchor = POINT{button.right, (button.top + button.bottom) / 2};
      opening = Opening::Right;
    } else if (dock == AFX_IDW_DOCKBAR_RIGHT) {
      anchor = POINT{button.left, (button.top + button.bottom) / 2};
      opening = Opening::Left;
    } else if (dock == AFX_IDW_DOCKBAR_BOTTOM) {
      anchor = POINT{(button.left + button.right) / 2, button.top};
      opening = Opening::Up;
    }
  }
  hover->ShowQualitySlider(anchor, opening);
  // The wait begins anew, so a cursor that stays on the button leads to another call only after
  // the full delay has passed again.
  start = 0;
}

// This update handler is used as a timer: the framework calls it again and again while it
// refreshes the command's state, which gives the hover watch its polls. The command's own state is
// not touched.
void CMainFrame::OnUpdateFileOpen(CCmdUI*) { WatchRenderQualityButton(); }

// Gives the bar of exactly this kind, or null for a kind without one, unlike GetActiveStageBar,
// which falls back to the design bar.
CStageBar* CMainFrame::GetStageBar(DWORD kind) {
  switch (kind) {
    case DOCKIND_DESIGN:
      return designStageBar_;
    case DOCKIND_3D:
      return stageBar3D_;
    case DOCKIND_CANVAS:
      return canvasStageBar_;
    default:
      return nullptr;
  }
}

// The bars keep a plain pointer to the view they serve, so a view has to be taken out here before
// it is destroyed. Bars that serve another view are left alone.
void CMainFrame::ForgetStageBarView(CStageBarView* view) {
  for (CStageBar* bar : {designStageBar_, static_cast<CStageBar*>(canvasStageBar_), static_cast<CStageBar*>(stageBar3D_)})
    if (bar != nullptr && bar->GetView() == view) bar->SetView(nullptr);
}

// Any kind other than canvas or 3D, including 0 for no view, gets the design bar. The result is
// null until createStageBars has run, so callers test it.
CStageBar* CMainFrame::GetActiveStageBar() {
  const DWORD kind = viewKind(GetActiveCadView());
  if (kind == DOCKIND_CANVAS && canvasStageBar_ != nullptr) return canvasStageBar_;
  if (kind == DOCKIND_3D && stageBar3D_ != nullptr) return stageBar3D_;
  return designStageBar_;
}

// Brings up the one stage bar that fits the view and hides the other two first, so that two are
// not on screen together. The bar is tied to the view before its buttons are updated, because they
// show that view's state.
void CMainFrame::ShowStageBarFor(CView* view, UINT templateId) {
  if (view == nullptr) return;
  auto hide = [this](CStageBar* bar) {
    if (bar != nullptr && bar->GetSafeHwnd() != nullptr && bar->IsVisible()) ShowPane(bar, FALSE, FALSE, FALSE);
  };
  auto show = [this, view](CStageBar* bar) {
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
    if (bar->IsVisible())
      bar->Invalidate(TRUE);
    else
      ShowPane(bar, TRUE, FALSE, FALSE);
    // A view that does not offer the stage bar interface gives null here, which detaches the bar
    // from the view it served before.
    bar->SetView(dynamic_cast<CStageBarView*>(view));
  };
  const DWORD kind = viewKind(view);
  if (kind == DOCKIND_3D) {
    hide(designStageBar_);
    hide(canvasStageBar_);
    show(stageBar3D_);
    if (stageBar3D_ != nullptr) (void)stageBar3D_->Update3DButtons();
    return;
  }
  if (kind == DOCKIND_CANVAS) {
    hide(designStageBar_);
    hide(stageBar3D_);
    show(canvasStageBar_);
    if (canvasStageBar_ != nullptr) canvasStageBar_->UpdateAllButtons();
    return;
  }
  hide(canvasStageBar_);
  hide(stageBar3D_);
  // Views of the remaining kinds get the design bar only with the design template; with any other
  // template they have no stage bar at all. The 3D and canvas branches above do not look at the
  // template.
  if (templateId != kDesignTemplateId) {
    hide(designStageBar_);
    return;
  }
  show(designStageBar_);
  if (designStageBar_ != nullptr) designStageBar_->UpdateAllButtons();
}

bool CMainFrame::IsToolbarVisible(UINT id) {
  CTrevalnixToolBar* bar = FindToolbar(id);
  return bar != nullptr && bar->GetSafeHwnd() != nullptr && bar->IsVisible();
}

void CMainFrame::ShowToolbar(UINT id, int show) {
  CTrevalnixToolBar* bar = FindToolbar(id);
  if (bar == nullptr || bar->GetSafeHwnd() == nullptr) return;
  ShowPane(bar, show != 0, FALSE, show != 0);
}

// Writes two numbers for each toolbar: its id names the shown flag, and the id followed by " dock"
// names its place. A bar 25401 shown at the top has "25401" = 1 and its dock bar's id under "25401
// dock".
void CMainFrame::SaveStageToolbarLayout(const std::string& layoutName, bool backup) {
  if (!toolbars_) return;
  // A frame whose toolbars are already gone (the window is being destroyed)
  // has no layout to keep: the kept one stays.
  bool anyBar = false;
  for (const auto& [id, bar] : toolbars_->ToolBars()) anyBar = anyBar || bar->GetSafeHwnd() != nullptr;
  if (!anyBar) return;
  // The dialog bar goes to its unscaled height for the save; the restore paths bring the scaled
  // height back.
  PositionDialogBar(true);
  pal::HKEY key = nullptr;
  if (pal::RegCreateKeyEx(pal::HKEY_CURRENT_USER, layoutKeyPath(layoutName, backup), pal::KEY_ALL_ACCESS, &key) !=
      pal::ERROR_SUCCESS)
    return;
  for (const auto& [id, bar] : toolbars_->ToolBars()) {
    // A bar without a window has no state to report, so values stored for it earlier stay in the
    // key.
    if (bar->GetSafeHwnd() == nullptr) continue;
    const DWORD visible = bar->IsVisible() ? 1 : 0;
    (void)pal::RegSetValueEx(key, platform::utf8ToWide(std::to_string(id).c_str()), pal::REG_DWORD,
                             reinterpret_cast<const BYTE*>(&visible), sizeof visible);
    const DWORD dock = bar->dockBarId();
    (void)pal::RegSetValueEx(key, dockValueName(id), pal::REG_DWORD, reinterpret_cast<const BYTE*>(&dock),
                             sizeof dock);
  }
  (void)pal::RegCloseKey(key);
}

void CMainFrame::RestoreStageToolbarLayout(const std::string& layoutName, DWORD kind, bool backup) {
  if (!toolbars_) return;
  pal::HKEY key = nullptr;
  if (pal::RegOpenKeyEx(pal::HKEY_CURRENT_USER, layoutKeyPath(layoutName, backup), 0, pal::KEY_READ, &key) !=
      pal::ERROR_SUCCESS) {
    // Without a stored key, as on a first start or after the layouts were deleted, the kind's
    // default bars are shown.
    toolbars_->ResetToolBarsForKind(kind);
    PositionDialogBar(false);
    return;
  }
  // A kept layout that names none of the toolbars is no layout: the kind's
  // toolbars take their defaults.
  bool named = false;
  for (const auto& [id, bar] : toolbars_->ToolBars()) {
    DWORD value = 0, size = sizeof value, type = 0;
    // One stored flag is enough, and the remaining bars are then not queried. The value itself
    // does not matter here; it is read again below.
    named = named || pal::RegQueryValueEx(key, platform::utf8ToWide(std::to_string(id).c_str()), &type,
                                          reinterpret_cast<BYTE*>(&value), &size) == pal::ERROR_SUCCESS;
  }
  if (!named) {
    (void)pal::RegCloseKey(key);
    toolbars_->ResetToolBarsForKind(kind);
    PositionDialogBar(false);
    return;
  }
  for (const auto& [id, bar] : toolbars_->ToolBars()) {
    if (bar->GetSafeHwnd() == nullptr) continue;
    DWORD visible = 0;
    DWORD size = sizeof visible;
    DWORD type = 0;
    // A bar the layout does not name, or names with another type of value, keeps its present
    // state.
    if (pal::RegQueryValueEx(key, platform::utf8ToWide(std::to_string(id).c_str()), &type,
                             reinterpret_cast<BYTE*>(&visible), &size) != pal::ERROR_SUCCESS ||
        type != pal::REG_DWORD)
      continue;
    // A toolbar goes back where it was docked; one that floated stays afloat.
    DWORD dock = 0;
    // The query before this one wrote the length it found into size, so it must be set again or
    // the next read would be given a wrong buffer size.
    size = sizeof dock;
    // Docking comes before showing, so a bar appears in its place. It is skipped when the stored
    // place is 0 or the bar is there already.
    if (pal::RegQueryValueEx(key, dockValueName(id), &type, reinterpret_cast<BYTE*>(&dock), &size) ==
            pal::ERROR_SUCCESS &&
        type == pal::REG_DWORD && dock != 0 && dock != bar->dockBarId())
      DockPane(bar, dock);
    // Only the kind's own toolbars come back.
    const bool show = visible != 0 && (bar->DocumentKinds() & kind) != 0;
    if (show != (bar->IsVisible() != FALSE)) ShowPane(bar, show, FALSE, FALSE);
  }
  (void)pal::RegCloseKey(key);
  PositionDialogBar(false);
}

void CMainFrame::OnUpdateTrace(CCmdUI* pCmdUI) {
  // The menu text follows the engine's trace flag: string 22963 while it is on, 22962 while it is
  // off.
  pCmdUI->SetText(FirstLine(LoadResourceString(engine::engineTraceFlag() ? 22963 : 22962)));
}

void CMainFrame::OnGrainCommand(UINT) {
  // The id that arrived is ignored: 224 and 227 are two faces of one menu item, and the bar works
  // out the new setting itself. The side and units commands below work the same way.
  if (CStageBar* bar = GetActiveStageBar()) (void)bar->ResetGrainCommand();
}

void CMainFrame::OnSideCommand(UINT) {
  if (CStageBar* bar = GetActiveStageBar()) (void)bar->TogglePrintSideCommand();
}

void CMainFrame::OnLayersCommand() {
  if (CStageBar* bar = GetActiveStageBar()) (void)bar->ShowLayersDialog();
}

void CMainFrame::OnDropDownChoices(UINT id) {
  if (!toolbars_) return;
  // Command 7873 belongs to both bars, so the visible one decides whose choices open; if both are
  // visible, 25401 comes first.
  for (UINT barId : {25401u, 25435u}) {
    CTrevalnixToolBar* bar = toolbars_->FindToolBar(barId);
    if (bar == nullptr || bar->GetSafeHwnd() == nullptr || !bar->IsVisible()) continue;
    const int index = bar->CommandToIndex(id);
    // A missing button gives a null pointer, and the cast turns a button of another type into null
    // as well, so the search goes on with the next bar.
    if (auto* button = dynamic_cast<CTrevalnixDropDownToolbarButton*>(index >= 0 ? bar->GetButton(index) : nullptr)) {
      button->ShowChoices();
      return;
    }
  }
}

void CMainFrame::OnUpdateDropDownChoices(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CMainFrame::OnPrintItemsCommand() {
  if (CStageBar* bar = GetActiveStageBar()) (void)bar->ShowPrintItemsDialog();
}

void CMainFrame::OnUnitsCommand(UINT) {
  if (CStageBar* bar = GetActiveStageBar()) (void)bar->ToggleUnits();
}
