/*
 * Lists toolbars with a tick each and applies every tick to the main frame at once. OnInitDialog
 * attaches the list controls, gives them font and palette and then fills them from the frame's
 * toolbar registry. Afterwards a list reports a change by a message whose wParam is the list
 * itself; OnFlipped or OnAllSet reads the ticks back and calls ShowToolbar. The frame is looked up
 * from the view whenever it is needed, and without one the ticks change nothing.
 */
#include "ui/views/toolbars_dlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include "pal/qt_wnd/monitors.h"
#include "ui/app/main_frame.h"
#include "ui/controls/stage_bar.h"
#include "ui/controls/toolbar_registry.h"
#include "ui/controls/window_fonts.h"
#include "ui/views/canvas_view.h"
#include "ui/views/qn_view.h"
#include "ui/views/three_d_view.h"

namespace views {

namespace {
// GetWindowRect answers in screen pixels while MoveWindow places a child in its parent's client
// pixels, so both corners are converted. With the owner's client origin at (100, 50) on the
// screen, a child at (110, 80)-(210, 280) comes out as (10, 30)-(110, 230).
CRect clientPlace(const CWnd& owner, const CWnd& child) {
  CRect place;
  child.GetWindowRect(&place);
  POINT topLeft{place.left, place.top};
  POINT bottomRight{place.right, place.bottom};
  owner.ScreenToClient(&topLeft);
  owner.ScreenToClient(&bottomRight);
  return CRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

// The lowest the work area of a monitor can be asked for is not known: the
// height the dialog may grow to then.
constexpr int kHeightWithoutMonitor = 460;

// Each row is red, green, blue. A row's position becomes its palette index, so moving a row
// changes the colour behind an index.
constexpr BYTE kToolbarColours[48][3] = {
    {102, 102, 102}, {153, 153, 153}, {192, 192, 192}, {203, 203, 203}, {221, 221, 221}, {241, 241, 241},
    {204, 51, 51},   {255, 124, 128}, {255, 153, 153}, {255, 204, 204}, {204, 153, 153}, {208, 176, 184},
    {168, 152, 144}, {255, 153, 0},   {255, 204, 0},   {255, 204, 153}, {230, 216, 174}, {236, 213, 157},
    {222, 222, 160}, {204, 204, 153}, {213, 204, 187}, {194, 191, 165}, {204, 255, 0},   {192, 220, 192},
    {204, 204, 0},   {153, 204, 153}, {162, 200, 169}, {102, 255, 204}, {0, 102, 102},   {0, 153, 153},
    {102, 153, 153}, {144, 176, 168}, {136, 192, 184}, {153, 204, 204}, {157, 185, 200}, {131, 153, 177},
    {102, 153, 204}, {166, 202, 240}, {153, 255, 255}, {51, 255, 255},  {204, 255, 255}, {204, 236, 255},
    {204, 204, 255}, {174, 168, 217}, {153, 153, 204}, {204, 153, 204}, {204, 153, 255}, {153, 102, 153},
};
// One line per toolbar id: its title, colour and whether it shows, bold
// for a stage bar.
void fillToolbarList(CIconCheckList& list, CMainFrame* main, const std::vector<UINT>& ids) {
  // Each line carries its toolbar id, which lets the message handlers go from a line to its
  // toolbar without a second table. Without a frame the lines still appear, in the button face
  // colour, unticked and not bold.
  for (UINT id : ids) {
    std::string title;
    (void)LoadStringResource(id, title);
    // The cast of a null pointer is null, so an id for which the frame has no toolbar object
    // counts as an ordinary line.
    const bool stage = main != nullptr && dynamic_cast<CStageBar*>(main->FindToolbar(id)) != nullptr;
    const COLORREF colour = main != nullptr ? main->GetToolbarColor(id) : GetSysColor(COLOR_BTNFACE);
    const bool shown = main != nullptr && main->IsToolbarVisible(id);
    (void)list.AddItem(title, id, colour, shown, stage);
  }
}

// The toolbar of the list's current line shown or hidden as it is ticked.
void showFlippedLine(CIconCheckList* list, CMainFrame* main) {
  if (list == nullptr || main == nullptr) return;
  const int line = list->GetCurSel();
  // A list without a current line answers with a negative index, which has no toolbar id behind
  // it.
  if (line < 0) return;
  main->ShowToolbar(list->GetToolbarId(line), list->IsChecked(line) ? 1 : 0);
}

// Every toolbar of the list shown or hidden as its line is ticked.
void showAllLines(CIconCheckList* list, CMainFrame* main) {
  if (list == nullptr || main == nullptr) return;
  // Each line's own tick is read, so the result is right for a mixed list as well as for one that
  // was set as a whole.
  for (int line = 0; line < list->GetCount(); ++line)
    main->ShowToolbar(list->GetToolbarId(line), list->IsChecked(line) ? 1 : 0);
}

}  // namespace

pal::HPALETTE CreateToolbarColourPalette() {
  pal::LOGPALETTE palette;
  // 0x300 is the version number that Windows expects in a logical palette.
  palette.palVersion = 0x300;
  for (const auto& rgb : kToolbarColours) {
    pal::PALETTEENTRY entry;
    entry.peRed = rgb[0];
    entry.peGreen = rgb[1];
    entry.peBlue = rgb[2];
    entry.peFlags = 0;
    palette.palPalEntry.push_back(entry);
  }
  return pal::CreatePalette(palette);
}

IMPLEMENT_DYNAMIC(CDesToolbarsDlg, CDialog)
IMPLEMENT_DYNAMIC(C3DToolbarsDlg, CDesToolbarsDlg)
IMPLEMENT_DYNAMIC(CMfgToolbarsDlg, CDialog)

BEGIN_MESSAGE_MAP(CDesToolbarsDlg, CDialog)
ON_MESSAGE(kIconCheckListAllSet, &CDesToolbarsDlg::OnAllSet)
ON_MESSAGE(kIconCheckListFlipped, &CDesToolbarsDlg::OnFlipped)
ON_BN_CLICKED(kAllOn, &CDesToolbarsDlg::OnAllOn)
ON_BN_CLICKED(kAllOff, &CDesToolbarsDlg::OnAllOff)
END_MESSAGE_MAP()

CDesToolbarsDlg::CDesToolbarsDlg(CQNView* view) : CDialog(IDD, view), view_(view) {}

// paletteOwned_ becomes true only in OnInitDialog, so a dialog that was never opened has no
// palette to release. The list window is destroyed only if it still exists.
CDesToolbarsDlg::~CDesToolbarsDlg() {
  if (paletteOwned_) palette_.reset();
  font_.reset();
  if (list_.GetSafeHwnd() != nullptr) list_.DestroyWindow();
}

CMainFrame* CDesToolbarsDlg::MainFrame() const {
  return view_ != nullptr ? CQNView::GetMainFrame(view_) : nullptr;
}

// A canvas view is recognised by its class; any other view gets the design toolbars.
// C3DToolbarsDlg overrides this with its ready-made id list.
std::vector<UINT> CDesToolbarsDlg::ToolbarIds() {
  CMainFrame* main = MainFrame();
  if (main == nullptr || main->Toolbars() == nullptr) return {};
  const bool canvas = dynamic_cast<CCanvasView*>(view_) != nullptr;
  return main->Toolbars()->GetToolBarIds(canvas ? DOCKIND_CANVAS : DOCKIND_DESIGN, 0);
}

// The order matters: the list has to be attached to its control before it can be set up, and
// FitHeight needs the lines that FillList adds.
BOOL CDesToolbarsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  (void)list_.SubclassDlgItem(kList, this);
  list_.SetCheckMode(true);
  font_ = CreateFontLikeWindow(this);
  if (font_) list_.SetFont(font_, FALSE);
  // The framework keeps no shared toolbar image collection: the cells keep
  // the list's own size and show no image.
  palette_ = CreateToolbarColourPalette();
  paletteOwned_ = true;
  list_.SetPalette(palette_);
  FillList();
  FitHeight();
  return TRUE;
}

void CDesToolbarsDlg::FillList() { fillToolbarList(list_, MainFrame(), ToolbarIds()); }

// Grows the dialog so that the list shows all its lines, but not beyond the monitor's work area
// less 20 pixels; it never shrinks anything. With 30 lines of 16 pixels the list wants 31 * 16 =
// 496; at a height of 200 it lacks 296, and a 320 high dialog under a limit of 1020 may grow by
// 700, so it grows by 296.
void CDesToolbarsDlg::FitHeight() {
  int limit = kHeightWithoutMonitor;
  pal::MONITORINFO info;
  // GetMonitorInfoW needs the structure's size filled in before the call.
  info.cbSize = sizeof(pal::MONITORINFO);
  if (pal::HMONITOR monitor = pal::MonitorFromWindow(m_hWnd, pal::MONITOR_DEFAULTTONEAREST);
      monitor != nullptr && pal::GetMonitorInfoW(monitor, &info))
    limit = static_cast<int>(info.rcWork.bottom - info.rcWork.top) - 20;
  CRect dialog;
  GetWindowRect(&dialog);
  CRect list;
  list_.GetWindowRect(&list);
  const int lines = list_.GetCount();
  const int wanted = (lines + 1) * list_.GetItemHeight(0);
  if (dialog.Height() >= limit || list.Height() >= wanted) return;
  const int grow = std::min(wanted - list.Height(), limit - dialog.Height());
  if (grow <= 0) return;
  // The heights above came from screen rectangles; from here the list's place is needed in client
  // pixels, because MoveWindow takes them for a child.
  list = clientPlace(*this, list_);
  list_.MoveWindow(list.left, list.top, list.Width(), list.Height() + grow);
  // The buttons move down by as much as the list grew, which keeps their distance from it. A
  // button missing from the template is passed over.
  for (UINT id : {kAllOn, kAllOff, static_cast<UINT>(IDOK)}) {
    CWnd* button = GetDlgItem(id);
    if (button == nullptr) continue;
    const CRect place = clientPlace(*this, *button);
    button->MoveWindow(place.left, place.top + grow, place.Width(), place.Height());
  }
  // The dialog's own rectangle is still in screen pixels, as a top-level window is placed.
  MoveWindow(dialog.left, dialog.top, dialog.Width(), dialog.Height() + grow);
}

// By the time this runs the list holds the new tick, so the toolbar follows the list's state and
// not the message.
LRESULT CDesToolbarsDlg::OnFlipped(WPARAM wParam, LPARAM) {
  showFlippedLine(reinterpret_cast<CIconCheckList*>(wParam), MainFrame());
  return 0;
}

LRESULT CDesToolbarsDlg::OnAllSet(WPARAM wParam, LPARAM) {
  showAllLines(reinterpret_cast<CIconCheckList*>(wParam), MainFrame());
  return 0;
}

// Sets the ticks only; the toolbars follow in OnAllSet.
void CDesToolbarsDlg::OnAllOn() {
  list_.SetAllChecked(true);
}

void CDesToolbarsDlg::OnAllOff() {
  list_.SetAllChecked(false);
}

BEGIN_MESSAGE_MAP(CMfgToolbarsDlg, CDialog)
ON_MESSAGE(kIconCheckListAllSet, &CMfgToolbarsDlg::OnAllSet)
ON_MESSAGE(kIconCheckListFlipped, &CMfgToolbarsDlg::OnFlipped)
ON_BN_CLICKED(kOwnAllOn, &CMfgToolbarsDlg::OnOwnAllOn)
ON_BN_CLICKED(kOwnAllOff, &CMfgToolbarsDlg::OnOwnAllOff)
ON_BN_CLICKED(kSharedAllOn, &CMfgToolbarsDlg::OnSharedAllOn)
ON_BN_CLICKED(kSharedAllOff, &CMfgToolbarsDlg::OnSharedAllOff)
END_MESSAGE_MAP()

CMfgToolbarsDlg::CMfgToolbarsDlg(CQNView* view) : CDialog(IDD, view), view_(view) {}

CMfgToolbarsDlg::~CMfgToolbarsDlg() {
  if (paletteOwned_) palette_.reset();
  font_.reset();
  for (CIconCheckList* list : {&own_, &shared_})
    if (list->GetSafeHwnd() != nullptr) list->DestroyWindow();
}

// Both lists share one font and one palette, so these are created once and must outlive the use
// the two lists make of them.
BOOL CMfgToolbarsDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  (void)own_.SubclassDlgItem(kOwnList, this);
  (void)shared_.SubclassDlgItem(kSharedList, this);
  font_ = CreateFontLikeWindow(this);
  palette_ = CreateToolbarColourPalette();
  paletteOwned_ = true;
  for (CIconCheckList* list : {&own_, &shared_}) {
    list->SetCheckMode(true);
    if (font_) list->SetFont(font_, FALSE);
    list->SetPalette(palette_);
  }
  CMainFrame* main = view_ != nullptr ? CQNView::GetMainFrame(view_) : nullptr;
  if (main != nullptr && main->Toolbars() != nullptr) {
    // Asking for both kinds gives the shared toolbars; the second call passes the design kind as
    // its second argument to keep those same toolbars out of the manufacturing list.
    fillToolbarList(shared_, main, main->Toolbars()->GetToolBarIds(DOCKIND_DESIGN | DOCKIND_MANUFACTURING, 0));
    fillToolbarList(own_, main, main->Toolbars()->GetToolBarIds(DOCKIND_MANUFACTURING, DOCKIND_DESIGN));
  }
  return TRUE;
}

// One handler serves both lists, since wParam tells which of them changed.
LRESULT CMfgToolbarsDlg::OnFlipped(WPARAM wParam, LPARAM) {
  showFlippedLine(reinterpret_cast<CIconCheckList*>(wParam), view_ != nullptr ? CQNView::GetMainFrame(view_) : nullptr);
  return 0;
}

LRESULT CMfgToolbarsDlg::OnAllSet(WPARAM wParam, LPARAM) {
  showAllLines(reinterpret_cast<CIconCheckList*>(wParam), view_ != nullptr ? CQNView::GetMainFrame(view_) : nullptr);
  return 0;
}

void C3DView::OnToolbars() {
  C3DToolbarsDlg dialog(this);
  // The ids must be in place before DoModal, because OnInitDialog reads them while the dialog
  // opens.
  if (CMainFrame* main = CQNView::GetMainFrame(this); main != nullptr && main->Toolbars() != nullptr)
    dialog.ids = main->Toolbars()->GetToolBarIds(DOCKIND_3D, 0);
  (void)dialog.DoModal();
}

}  // namespace views
