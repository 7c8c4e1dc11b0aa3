/*
 * Joins one window to the engine workspace of its document. The view owns an engine output object,
 * a stage, and helpers for geometry commands and temporary items, and many of its methods only
 * forward to these. The picture's position and scale live in deviceArea_: fitting, zooming,
 * resizing and scrolling change that transform, after which the scroll bars and close-ups are
 * refreshed or the view is redrawn. OnInitialUpdate attaches the output object to the workspace
 * and sets the first zoom, so OnActivateView runs it first if it has not happened yet. Functions
 * and objects installed during static initialisation let the main frame reach the active view.
 */
#include "ui/views/qn_view.h"

#include <algorithm>
#include <cmath>

#include <utility>

#include "engine/base/tolerances.h"
#include "frontend/plot_option_entries.h"
#include "engine/base/engine_lock.h"
#include "engine/geometry/item_list.h"
#include "frontend/app_entries.h"
#include "frontend/command_runner.h"
#include "frontend/device_entries.h"
#include "frontend/display_entries.h"
#include "frontend/document_entries.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/view_copy_entries.h"
#include "frontend/view_entries.h"
#include "frontend/view_setup.h"
#include "frontend/hint_entries.h"
#include "frontend/selection_move_entries.h"
#include "frontend/selection_pick_entries.h"
#include "defaults/startup_plotting_style.h"
#include "ui/app/cad_app.h"
#include "ui/app/redraw_views.h"
#include "ui/app/main_frame.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/document_open.h"
#include "ui/documents/qn_doc.h"
#include "ui/viewcore/plot_hint.h"
#include "ui/viewcore/screen.h"
#include "ui/viewcore/tool.h"
#include "ui/views/rounded_dimensions.h"
#include "ui/views/bridging_dlg.h"
#include "ui/views/des_view.h"
#include "ui/views/side_grain.h"
#include "ui/views/zoom_wnd.h"

namespace views {

namespace {

// The ground used when backgroundColour_ is 0xFFFFFFFF, the mark for a view without a colour of
// its own.
constexpr pal::COLORREF kPaper = 0xFFFFFF;
// The file type code of drawings of the foreign drawing format.
constexpr int kForeignDrawingFileType = 55;
// Below this a box side counts as no extent.
constexpr float kNoExtent = engine::kPointTolerance;

// The main frame finds the workspace of its active view through this.
engine::EngineContext* workspaceOfView(CView* view) {
  // The cast gives null both for no view and for a view of another kind, so the caller gets a null
  // workspace in either case.
  auto* qnView = dynamic_cast<CQNView*>(view);
  return qnView ? qnView->GetWorkspace() : nullptr;
}
// The variable exists only to make the setter run during static initialisation; the comma operator
// drops the setter's result and stores true. The other installed flags here work in the same way.
const bool kWorkspaceResolverInstalled = (SetViewWorkspaceResolver(&workspaceOfView), true);

// The main frame keeps its restored placement on a monitor through this.
bool keepWindowOnMonitor(HWND window) { return KeepWindowOnMonitor(window, nullptr); }
const bool kWindowKeeperInstalled = (SetWindowKeeper(&keepWindowOnMonitor), true);

// The main frame runs the active view's clean-up before it closes.
void cleanUpView(CView* view) {
  // The cast lets a view of another kind, or none, pass without any clean-up.
  if (auto* qnView = dynamic_cast<CQNView*>(view)) qnView->CleanUpTools();
}
const bool kViewCleanUpInstalled = (SetViewCleanUp(&cleanUpView), true);

// What the main frame asks of the active view as its window changes, and the
// tool tips of its document tabs.
class FrameViewEvents : public CFrameViewEvents {
 public:
  void FrameResized(CView* view) override {
    auto* qnView = dynamic_cast<CQNView*>(view);
    // The 0 asks for the current tool as it stands, so a resize does not make the view resume
    // another tool.
    if (CTool* tool = qnView != nullptr ? qnView->GetCurrentTool(0) : nullptr) tool->LayoutControls();
  }
  void FrameMinimisedOrRestored(CView* view) override {
    auto* qnView = dynamic_cast<CQNView*>(view);
    if (CStage* stage = qnView != nullptr ? qnView->GetStage() : nullptr) stage->SetReloadBar();
  }
  std::string TabToolTip(CDocument* document) override {
    auto* doc = dynamic_cast<documents::CQNDoc*>(document);
    return doc != nullptr ? doc->GetDisplayName(kTabToolTipNameType) : std::string();
  }

 private:
  // The display name of the document with its title and folder.
  static constexpr int kTabToolTipNameType = 3;
};
const bool kFrameViewEventsInstalled = [] {
  // The object is static because the frame is given its address and calls it long after this
  // lambda has returned.
  static FrameViewEvents events;
  SetFrameViewEvents(&events);
  return true;
}();

// A design dropped as a virtual file keeps no path; its workspace bears the
// file's name.
void virtualFileOpened(CDocument* document, const std::string& fileName) {
  auto* doc = dynamic_cast<documents::CQNDoc*>(document);
  // A document of another kind has no workspace to name and is left as it is.
  if (doc == nullptr) return;
  doc->ClearPathName();
  engine::engineSetWorkspaceFileName(&doc->workspace, fileName);
}
const bool kVirtualFileOpenedInstalled = (SetVirtualFileOpened(&virtualFileOpened), true);

}  // namespace

// Replaces a setting that is zero, negative, infinite or not a number by the default. ZoomOut
// divides by the result, so it must be above zero.
float ZoomOutFactor(float rectScale) {
  return std::isfinite(rectScale) && rectScale > 0.0f ? rectScale : kDefaultRectScale;
}

// Turns a wheel movement into a zoom factor, where 120 is one notch. With step 0.1, one notch
// forward gives 1.1 and two notches back give 0.8.
double CloseUpWheelFactor(double step, int delta) {
  constexpr double kDefaultStep = 0.1;
  double factor = 1.0 + delta * step / 120.0;
  // A step that gives no positive factor is replaced by the default one: step 1.0 with one notch
  // back gives 0, so the result becomes 1 - 0.1 = 0.9.
  if (!std::isfinite(factor) || !(factor > 0.0)) factor = 1.0 + delta * kDefaultStep / 120.0;
  // A long movement back can use up the default step too. At -1200 the linear formula reaches
  // about 0, and NotchFactor takes over when the factor is not positive.
  return factor > 0.0 ? factor : NotchFactor(kDefaultStep, delta);
}

bool CurrentLayerRefusesInput(const std::array<uint8_t, engine::kOverlaySlots>& flags, float currentLayer) {
  // A layer outside the table (or not a number) is taken as layer 0.
  const double layer = std::isfinite(currentLayer) ? std::round(static_cast<double>(currentLayer)) : 0.0;
  // The range is tested on the double, before the cast, because converting a negative or oversized
  // double to an unsigned integer is undefined.
  const bool inTable = layer >= 0.0 && layer < static_cast<double>(flags.size());
  return flags[inTable ? static_cast<size_t>(layer) : 0] != 0;
}

// Gives the position a scroll request leads to, always inside the range. With a range of -800 to
// 1200, a line is 20 and a page is 200, so a page down from 1150 aims at 1350 and ends at 1200.
int ScrollRequestPosition(UINT code, int position, int thumb, int minimum, int maximum) {
  const int range = maximum - minimum;
  int next = position;
  switch (code) {
    case SB_LINEUP: next = position - range / 100; break;
    case SB_LINEDOWN: next = position + range / 100; break;
    case SB_PAGEUP: next = position - range / 10; break;
    case SB_PAGEDOWN: next = position + range / 10; break;
    case SB_THUMBTRACK: next = thumb; break;
    case SB_TOP: next = minimum; break;
    case SB_BOTTOM: next = maximum; break;
    // Other codes, such as the end of a thumb drag, keep the current position; scrollRequest
    // relies on that when the thumb is let go.
    default: break;
  }
  // std::clamp needs its lower bound not to be above the upper one, so an inverted range is
  // collapsed to the minimum.
  return std::clamp(next, minimum, std::max(minimum, maximum));
}

bool ComputeScrollBars(const CRect& client, double designWidth, double designHeight, double left, double top,
                       ScrollBars& bars) {
  // Four fifths of the window may be scrolled past the design's edge on each side, which leaves a
  // strip of it in view.
  const int h = static_cast<int>(client.Width() * 0.8);
  const int v = static_cast<int>(client.Height() * 0.8);
  ScrollBars next;
  next.hMin = -h;
  // For a client 1000 wide and a design 2000 pixels wide, h is 800, so the range runs from -800 to
  // 800 + 2000 - 1000 = 1800.
  next.hMax = h + static_cast<int>(std::lround(designWidth)) + client.left - client.right;
  next.vMin = -v;
  next.vMax = v + static_cast<int>(std::lround(designHeight)) + client.top - client.bottom;
  // The position is the negated place of the design's left edge: an edge 100 pixels inside the
  // window gives -100, one 300 pixels outside gives 300.
  next.hPos = static_cast<int>(std::lround(-left));
  next.vPos = static_cast<int>(std::lround(-top));
  // A picture moved beyond the range gives no bars at all. The caller's struct is written only on
  // success, so its former contents survive a failure.
  if (next.hPos < next.hMin || next.hPos > next.hMax || next.vPos < next.vMin || next.vPos > next.vMax) return false;
  bars = next;
  return true;
}

// Stores one numbered setting in the application's close-up, snap or overrun settings. The result
// is 1 for a known id and 0 for an unknown one; the value itself is not checked for range.
int SetViewValue(CCadApp& app, int id, float value) {
  CloseUpSettings& c = app.GetCloseUpSettings();
  SnapSettings& s = app.GetSnapSettings();
  OverrunSettings& o = app.GetOverrunSettings();
  // Millimetre and inch settings have separate ids and fields, and the value is stored as given.
  // Setting one of a pair neither converts nor changes the other.
  switch (id) {
    case 21608: c.height = value; return 1;
    case 21609: c.width = value; return 1;
    case 21610: c.scale = value; return 1;
    case 27087: c.height2 = value; return 1;
    case 27088: c.width2 = value; return 1;
    case 27089: c.scale2 = value; return 1;
    case 27877: c.scrollWheelZoomPercent = value; return 1;
    case 22882: c.rectScale = value; return 1;
    // Switches and whole-number settings lose their fraction by the cast, which cuts towards zero,
    // so 1.9 is stored as 1.
    case 27090: c.keepCloseUps = static_cast<int>(value); return 1;
    case 27884: c.moveCenter = static_cast<int>(value); return 1;
    // Only the whole part counts, so 5.7 is stored as 5.
    case 27886: c.viewStackSize = std::trunc(value); return 1;
    case 22039: s.snapTolerance = static_cast<int>(value); return 1;
    case 22040: s.angleMain = value; return 1;
    case 22041: s.angleZoom = value; return 1;
    case 22042: s.lengthMainMM = value; return 1;
    case 22043: s.lengthZoomMM = value; return 1;
    case 22145: s.lengthMainInch = value; return 1;
    case 22146: s.lengthZoomInch = value; return 1;
    case 22044: s.angleRefAllAxes = static_cast<int>(value); return 1;
    case 22045: s.useSnap = static_cast<int>(value); return 1;
    case 22049: o.enabled = static_cast<int>(value); return 1;
    case 22050: o.type = static_cast<int>(value); return 1;
    case 22147: o.valueInch = value; return 1;
    case 22150: o.valueMM = value; return 1;
    // Answers as a known id although nothing is stored, so a caller does not take it for an
    // unknown one.
    case 21487: return 1;  // the default number of decimals stays 2
    default: return 0;
  }
}

IMPLEMENT_DYNCREATE(CQNView, CView)

CMainFrame* CQNView::GetMainFrame(CWnd* view) {
  CFrameWnd* frame = view ? view->GetParentFrame() : nullptr;
  // The view's parent frame may be the main frame itself or a child frame inside it, so the search
  // looks at most one frame further up. Null means that the view is in neither place.
  if (auto* main = dynamic_cast<CMainFrame*>(frame)) return main;
  return frame ? dynamic_cast<CMainFrame*>(frame->GetParentFrame()) : nullptr;
}

// MFC searches a message map from the top and takes the first match, so an entry for a single id
// has to stand above a range that contains it. The same holds for the inert range 17000 to 17499,
// which stands above the tool range.
BEGIN_MESSAGE_MAP(CQNView, CView)
  ON_WM_SIZE()
  ON_WM_HSCROLL()
  ON_WM_VSCROLL()
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  PAL_ON_MOUSE_(::pal::WM_LBUTTONDBLCLK, OnLButtonDblClk)
  ON_WM_MOUSEMOVE()
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOVE()
  ON_MESSAGE(kViewQueryMessage, &CQNView::OnViewQuery)
  ON_MESSAGE(kToolFinishedMessage, &CQNView::OnToolFinished)
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_WM_SETFOCUS()
  ON_WM_SETCURSOR()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_COMMAND(kZoomToFitCommand, &CQNView::OnZoomToFit)
  ON_COMMAND(kFitWithBorderCommand, &CQNView::OnFitWithBorder)
  ON_COMMAND(kZoomOutCommand, &CQNView::OnZoomOut)
  ON_UPDATE_COMMAND_UI(kZoomToFitCommand, &CQNView::OnUpdateViewFit)
  ON_UPDATE_COMMAND_UI(kFitWithBorderCommand, &CQNView::OnUpdateViewFit)
  ON_UPDATE_COMMAND_UI(kZoomOutCommand, &CQNView::OnUpdateViewFit)
  ON_COMMAND(kRefreshCommand, &CQNView::OnRefresh)
  ON_UPDATE_COMMAND_UI(kRefreshCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND(kCloseAllCloseUpsCommand, &CQNView::OnCloseAllCloseUps)
  ON_COMMAND(23366, &CQNView::OnBridgingFormula)
  ON_COMMAND(27054, &CQNView::OnTackBridgeFormula)
  ON_COMMAND(27076, &CQNView::OnNickFormula)
  ON_UPDATE_COMMAND_UI(kCloseAllCloseUpsCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND(kHighGraphicsCommand, &CQNView::OnHighGraphics)
  ON_UPDATE_COMMAND_UI(kHighGraphicsCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND(kClearStretchGripsCommand, &CQNView::OnClearStretchGrips)
  ON_UPDATE_COMMAND_UI(kClearStretchGripsCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(57602, &CQNView::OnUpdateCloseItem)
  ON_UPDATE_COMMAND_UI(57603, &CQNView::OnUpdateSaveItem)
  ON_UPDATE_COMMAND_UI(57604, &CQNView::OnUpdateSaveAsItem)
  ON_COMMAND_INERT(26099)
  ON_UPDATE_COMMAND_UI(26049, &CQNView::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(26099, &CQNView::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(26113, &CQNView::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(26542, &CQNView::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(27796, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND(kSelectAllCommand, &CQNView::OnSelectAll)
  ON_UPDATE_COMMAND_UI(kSelectAllCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND(kLayersCommand, &CQNView::OnLayers)
  ON_COMMAND(kPrintCommand, &CQNView::OnPrint)
  ON_UPDATE_COMMAND_UI(kPrintCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND(kBoardInfoCommand, &CQNView::OnBoardInfo)
  ON_UPDATE_COMMAND_UI(kBoardInfoCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND(kDesignInfoCommand, &CQNView::OnDesignInfo)
  ON_UPDATE_COMMAND_UI(kDesignInfoCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND_RANGE(kSaveStageLayoutCommand, kRestoreStageLayoutCommand, &CQNView::OnStageToolbarLayout)
  ON_UPDATE_COMMAND_UI_RANGE(kSaveStageLayoutCommand, kRestoreStageLayoutCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_UPDATE_COMMAND_UI(kLayersCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND(kDocumentLockCommand, &CQNView::OnDocumentLock)
  ON_UPDATE_COMMAND_UI(kDocumentLockCommand, &CQNView::OnUpdateDocumentLock)
  ON_COMMAND_RANGE(kFirstConfigurationCommand, kLastConfigurationCommand, &CQNView::OnGoToConfiguration)
  ON_UPDATE_COMMAND_UI_RANGE(kFirstConfigurationCommand, kLastConfigurationCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND(kNormalsCommand, &CQNView::OnNormals)
  // The database items follow the engine's database.
  ON_UPDATE_COMMAND_UI(26546, &CQNView::OnUpdateDatabaseItem)
  ON_UPDATE_COMMAND_UI(19451, &CQNView::OnUpdateDatabaseItem)
  ON_UPDATE_COMMAND_UI(19382, &CQNView::OnUpdateDatabaseItem)
  ON_UPDATE_COMMAND_UI(19450, &CQNView::OnUpdateDatabaseItem)
  ON_UPDATE_COMMAND_UI(28109, &CQNView::OnUpdateDatabaseItem)
  // Commands of the full product that do nothing here: they show disabled.
  ON_COMMAND_INERT(26056)
  ON_COMMAND_INERT(26046)
  ON_COMMAND_INERT(21604)
  ON_COMMAND_INERT(26169)
  ON_COMMAND_INERT(26170)
  ON_COMMAND_INERT(26101)
  ON_COMMAND_INERT(26059)
  ON_COMMAND_INERT(29688)
  ON_COMMAND_INERT(26108)
  ON_COMMAND_INERT(26109)
  ON_COMMAND_INERT(26114)
  ON_COMMAND_INERT(26129)
  ON_COMMAND_INERT(26546)
  ON_COMMAND_INERT(19451)
  ON_COMMAND_INERT(19382)
  ON_COMMAND_INERT(19450)
  ON_COMMAND_INERT(28109)
  ON_COMMAND_INERT(26168)
  ON_COMMAND_INERT(27760)
  ON_COMMAND_INERT(25668)
  ON_COMMAND_INERT(26878)
  ON_COMMAND_INERT(25721)
  ON_COMMAND_INERT(26893)
  ON_COMMAND_INERT(26920)
  ON_COMMAND_INERT(27060)
  ON_COMMAND_INERT(26044)
  ON_UPDATE_COMMAND_UI(26044, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(57637)
  ON_UPDATE_COMMAND_UI(57637, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(29767)
  ON_UPDATE_COMMAND_UI(29767, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(29776)
  ON_UPDATE_COMMAND_UI(29776, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26924)
  ON_UPDATE_COMMAND_UI(26924, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(27720)
  ON_UPDATE_COMMAND_UI(27720, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(27721)
  ON_UPDATE_COMMAND_UI(27721, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(29504)
  ON_UPDATE_COMMAND_UI(29504, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26037)
  ON_UPDATE_COMMAND_UI(26037, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26054)
  ON_UPDATE_COMMAND_UI(26054, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(27946)
  ON_UPDATE_COMMAND_UI(27946, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26150)
  ON_UPDATE_COMMAND_UI(26150, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26147)
  ON_UPDATE_COMMAND_UI(26147, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26149)
  ON_UPDATE_COMMAND_UI(26149, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26148)
  ON_UPDATE_COMMAND_UI(26148, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(57644)
  ON_UPDATE_COMMAND_UI(57644, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(57643)
  ON_UPDATE_COMMAND_UI(57643, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26152)
  ON_UPDATE_COMMAND_UI(26152, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26065)
  ON_UPDATE_COMMAND_UI(26065, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26146)
  ON_UPDATE_COMMAND_UI(26146, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(26111)
  ON_UPDATE_COMMAND_UI(26111, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(29861)
  ON_UPDATE_COMMAND_UI(29861, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(27896)
  ON_UPDATE_COMMAND_UI(27896, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(27892)
  ON_UPDATE_COMMAND_UI(27892, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(57635)
  ON_UPDATE_COMMAND_UI(57635, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT(25714)
  ON_UPDATE_COMMAND_UI(25714, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT_RANGE(26895, 26898)
  ON_UPDATE_COMMAND_UI_RANGE(26895, 26898, &CQNView::OnUpdateInert)
  ON_COMMAND_INERT_RANGE(27840, 27845)
  ON_UPDATE_COMMAND_UI_RANGE(27840, 27845, &CQNView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(26004, &CQNView::OnUpdateInert)
  ON_UPDATE_COMMAND_UI(26521, &CQNView::OnUpdateInert)
  ON_COMMAND(kSimulateClickCommand, &CQNView::OnSimulateClick)
  ON_UPDATE_COMMAND_UI(kSimulateClickCommand, &CQNView::OnUpdateAlwaysEnabled)
  ON_COMMAND(kRecordClicksCommand, &CQNView::OnRecordClicks)
  ON_UPDATE_COMMAND_UI(kRecordClicksCommand, &CQNView::OnUpdateRecordClicks)
  ON_COMMAND(kPlayClickLogCommand, &CQNView::OnPlayClickLog)
  ON_UPDATE_COMMAND_UI(kPlayClickLogCommand, &CQNView::OnUpdatePlayClickLog)
  ON_COMMAND_INERT_RANGE(17000, 17499)
  ON_COMMAND_RANGE(kFirstToolCommand, kLastToolCommand, &CQNView::OnToolCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kFirstToolCommand, kLastToolCommand, &CQNView::OnUpdateToolCommand)
  ON_UPDATE_COMMAND_UI(kNormalsCommand, &CQNView::OnUpdateToolCommand)
END_MESSAGE_MAP()

namespace {

// The application's settings exchanges reach a document view's workspace
// through this while the view's window exists.
class QNViewLiveAccess : public LiveViewAccess {
 public:
  // A view object without a window, either not yet created or already destroyed, counts as not
  // live.
  bool IsLive(CCadView* view) override {
    auto* qn = dynamic_cast<CQNView*>(view);
    return qn != nullptr && IsWindow(qn->m_hWnd);
  }
  engine::EngineContext* Workspace(CCadView* view) override { return view->GetWorkspace(); }
  float UnitFactor(CCadView* view) override { return view->GetUnitFactor(); }
  int RunUndoable(CCadView* view, const std::string& line) override {
    // The error code is taken only because the call needs a place for it. The caller learns the
    // outcome from the return value; the 1 asks for drawing at once and the 0 for no recolouring.
    int error = 0;
    return view->RunUndoableGeometry(line, 1, 0, &error);
  }
  void ReleasePlottingStyle(const engine::StyleSet* record, engine::StyleSet* replacement) override {
    ForEachOpenView([&](CQNView& view) {
      // The engine call stands first in the condition, so a view without a window also gives up
      // the record. With the window test first, such a view would go on holding a style that is
      // about to go.
      if (engine::engineReleasePlottingStyle(view.GetWorkspace(), view.GetPlotContext(), record, replacement) &&
          IsWindow(view.m_hWnd))
        view.InvalidateRect(nullptr, TRUE);
    });
  }
  void RedrawAll() override { RedrawAllViews(); }
};

}  // namespace

CQNView::CQNView()
    : plotContext_(engine::newEngineView()),
      geometryMgr_(std::make_unique<CDesGeometryMgr>(this)),
      keeper_(std::make_unique<CTempItemKeeper>(this)) {
  // One object serves all views. Each new view installs the same address again, and being static
  // it outlives the single view.
  static QNViewLiveAccess liveAccess;
  SetLiveViewAccess(&liveAccess);
  documents::SetRoundedDimensionsWarning(&WarnRoundedDimensions);
  // The output object is set up here but knows no workspace yet; OnInitialUpdate attaches it.
  engine::initEngineView(plotContext_.get());
  // The selection record points back to its view, so the pointer is good only as long as this
  // object.
  selection_.owner = this;
}

// The floating result dialogs are the view's: they go before its window.
void CQNView::CleanUpTools() {
  // Both the main frame's clean-up hook and OnDestroy come here, so these steps have to bear a
  // second call.
  if (toolMgr_) toolMgr_->ReleaseTools();
  CloseAllCloseUps();
}

void CQNView::OnDestroy() {
  resultDialogs_.CloseAll();
  CleanUpTools();
  // The frame is looked up while the window still has its parents, because the search goes through
  // GetParentFrame and the window is being taken down.
  CMainFrame* main = GetMainFrame(this);
  CView::OnDestroy();
  // The frame brings its own layout back once no view is left active.
  if (main) (void)main->OnViewDestroyed();
}

CQNView::~CQNView() {
  // No stage bar may go on working on a view that is gone.
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->ForgetStageBarView(this);
  // currentStage_ only borrows the object that createdStage_ owns, so it is cleared before the
  // owner frees it.
  currentStage_ = nullptr;
  createdStage_.reset();
  // The keeper holds a pointer to this view, so its contents are cleared and the keeper is freed
  // here, while the view's other members still exist.
  if (keeper_) keeper_->ClearAllForViewClose();
  keeper_.reset();
}

// Null when the view has no document or one of another kind; callers have to test for it.
documents::CQNDoc* CQNView::GetQNDocument() const { return dynamic_cast<documents::CQNDoc*>(GetDocument()); }

// The workspace is a member of the document, so the pointer belongs to the document and all
// windows on that document share it.
engine::EngineContext* CQNView::GetWorkspace() const {
  documents::CQNDoc* doc = GetQNDocument();
  return doc ? &doc->workspace : nullptr;
}

// Goes through a const reference to reach the const overload; a plain call would choose this
// function again and never end.
engine::EngineContext* CQNView::GetWorkspace() { return std::as_const(*this).GetWorkspace(); }

// ---- framework operations ----

BOOL CQNView::Create(const char* lpszClassName, const char* lpszWindowName, DWORD dwStyle, const RECT& rect,
                     CWnd* pParentWnd, UINT nID, void* pContext) {
  const auto* context = static_cast<const CCreateContext*>(pContext);
  CFrameWnd* other = context ? context->m_pCurrentFrame : nullptr;
  // The active view of the frame that was current when the new window was asked for. It matters
  // only until the first update, which takes over its display and then drops the pointer.
  auto* source = other ? dynamic_cast<CQNView*>(other->GetActiveView()) : nullptr;
  // Only a view of the same document lends its settings.
  sourceView_ = source && context->m_pCurrentDoc && source->GetDocument() == context->m_pCurrentDoc ? source : nullptr;
  if (!CView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext)) return FALSE;
  // Files dropped on the view open in the program, as on the main frame.
  (void)dropTarget_.RegisterTarget(this, LoadResourceString(18247), true, false);
  return TRUE;
}

// Reads the switch from a freshly loaded start-up style each time. The result of loading is not
// used, so after a failed load the switch has whatever value the style object holds.
bool CQNView::WantsScrollBars() {
  defaults::CStartupDefaultPlottingStyle style(nullptr);
  (void)defaults::LoadStartupPlottingStyle(style);
  return style.Switch(defaults::kPsDisplayScrollBars);
}

CStage* CQNView::GetOrCreateStage() {
  // The stage is made on first use and kept, so later calls return the same object and the view
  // stays its owner.
  if (!createdStage_) createdStage_.reset(CreateStage());
  return createdStage_.get();
}

void CQNView::OnInitialUpdate() {
  // The flag is set before the work, so a call that arrives during the set-up does not start it
  // again. A repeated call still sets the default tool and runs the base class.
  if (!initialised_) {
    initialised_ = true;
    currentStage_ = GetOrCreateStage();
    scrollBars_ = WantsScrollBars();
    if (scrollBars_ && CView::GetSafeHwnd() != nullptr) CView::ShowScrollBar(SB_BOTH, TRUE);
    CRect client;
    CView::GetClientRect(&client);
    // A window without an area gives no size to work with; OnSize supplies it later.
    if (client.Width() > 0 && client.Height() > 0) SetWindowSize(client.Width(), client.Height());
    engine::EngineContext* workspace = GetWorkspace();
    // Without a root there is no design to attach or fit, so the display steps are skipped as a
    // whole.
    if (workspace && workspace->root) {
      {
        engine::EngineLockGuard lock(engine::engineLock());
        // The engine lock covers only the attaching: the inner block ends before the section is
        // entered and the display prepared.
        engine::attachViewToWorkspace(workspace, plotContext_.get(), true);
      }
      engine::engineEnterCurrentSection(workspace, plotContext_.get());
      (void)PrepareDisplay();
      if (sourceView_ && sourceView_->GetSafeHwnd() != nullptr) {
        // A second window starts as the first one shows the design: its
        // display settings and its zoom (the display is prepared first, so
        // that the copied switches are the ones that stay).
        // The zoom is the part of the design the first one shows, put into
        // this window's own size: the same picture in a window of the same
        // size, whatever size this one had when it was made.
        engine::engineCopyViewSettings(sourceView_->GetPlotContext(), plotContext_.get());
        engine::BoundingBox shown;
        if (sourceView_->GetVisibleArea(shown) && deviceArea_.width > 0 && deviceArea_.height > 0) {
          fitBoxToWindow(shown);
        } else {
          const engine::DeviceArea& from = *sourceView_->InputArea();
          // Used when the first view has no usable area or this window has no size yet. The
          // transform is then copied number by number, without adapting it to this window.
          deviceArea_.m11 = from.m11;
          deviceArea_.m12 = from.m12;
          deviceArea_.m21 = from.m21;
          deviceArea_.m22 = from.m22;
          deviceArea_.tx = from.tx;
          deviceArea_.ty = from.ty;
        }
      } else {
        // Without extents the previous transform stays.
        (void)engine::engineZoomToExtents(workspace, plotContext_.get(), &deviceArea_, 0.0f);
      }
    }
    // The other window may close at any time, so its pointer is not kept beyond this point.
    sourceView_ = nullptr;
    RefreshCloseUps();
    if (workspace) (void)RunCommandLine("EXE TRVNIXPOSTRESTORE", nullptr);
  }
  // Without a stage the null tool becomes the default, so the tool manager does not keep an id
  // from before.
  if (toolMgr_) toolMgr_->SetDefaultToolId(currentStage_ ? currentStage_->GetDefaultToolId() : kNullToolId);
  CView::OnInitialUpdate();
}

void CQNView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  ClearPendingFlag();
  if (HoverTimerRunning()) StopHoverTimer();
  // Only a real change goes on. A repeated message of the same kind ends here, before the base
  // class is called, so the stage is not activated or deactivated twice in a row.
  if ((bActivate != FALSE) == active_) return;
  (void)SetStatusText("", 1);
  documents::CQNDoc* doc = GetQNDocument();
  if (bActivate) {
    // A view can be activated before its first update has run; the stage and the workspace
    // connection are needed below.
    if (!initialised_) OnInitialUpdate();
    if (initialised_) {
      active_ = true;
      // Lengths are shown in the units of the active design.
      if (CCadApp* app = GetCadApp()) {
        UnitsFormat units;
        // The settings are read, given the new factor and stored again, so the other format
        // settings keep their values.
        app->ExchangeUnitsFormat(units, kFill);
        units.unitFactor = GetUnitFactor();
        app->ExchangeUnitsFormat(units, kStore);
      }
      selectionMode_ = 1;
      // The stage shows the kind's stage bar and toolbars and brings back
      // the view's tool: one that works across views is resumed, any other
      // is selected again, none gives the default.
      if (currentStage_) currentStage_->Activate();
      auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
      // A design that holds no grain or no side is asked for them; a drawing
      // of the foreign format is not.
      if (dynamic_cast<CDesView*>(this) != nullptr && doc != nullptr && doc->fileType != kForeignDrawingFileType &&
          AskSideAndGrain() == 1 && frame != nullptr)
        if (CStageBar* bar = frame->GetActiveStageBar()) (void)bar->UpdateSideAndGrainButtons();
      // The designs embedded in this document are found while it is active.
      if (doc) doc->SetEmbeddedFolderOnSearchPath(true);
    }
  } else {
    // A recording ends with the view's activation, unless the gold file's
    // save dialog took the activation away.
    if (goldSaving_ == 0) endRecording();
    // The stage keeps the kind's toolbar layout for its next view and
    // remembers the tool.
    if (currentStage_) currentStage_->Deactivate();
    // The tool is suspended only after the stage has been deactivated, since the stage takes note
    // of the current tool.
    if (CTool* tool = GetCurrentTool(0)) tool->Suspend(1);
    active_ = false;
    if (doc) doc->SetEmbeddedFolderOnSearchPath(false);
  }
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// A plot hint redraws exactly what changed; any other update redraws the
// whole view.
void CQNView::OnUpdate(CView*, LPARAM, CObject* pHint) {
  if (auto* hint = dynamic_cast<CQNPlotHint*>(pHint)) {
    hint->Draw(this);
    // The loop runs over a copy of the list, so a close-up that is added or removed while drawing
    // does not upset the iteration.
    for (CZoomWnd* closeUp : std::vector<CZoomWnd*>(closeUps_)) hint->Draw(closeUp);
    return;
  }
  InvalidateAll(TRUE);
}

void CQNView::paintWindow() {
  // A tool that asks for it gets the wait cursor for one paint.
  const int flags = GetToolFlag();
  // The application is fetched only when the flag is set, so the same pointer decides on both
  // starting and ending the wait cursor and the two calls stay paired.
  CCadApp* app = (flags & 0x1000) ? GetCadApp() : nullptr;
  if (app) app->BeginWaitCursor();
  Paint();
  if (app) app->EndWaitCursor();
  // The mask keeps the low 12 bits and so drops 0x1000 with everything above it: 0x1003 becomes
  // 0x003. Without this the next paint would show the wait cursor again.
  if (flags & 0x1000) SetToolFlag(flags & 0xFFF);
  deviceArea_.window = CView::GetSafeHwnd();
}

void CQNView::OnDraw(CDC* pDC) {
  if (pDC == nullptr) return;
  (void)Draw(pDC);
}

BOOL CQNView::OnEraseBkgnd(CDC* pDC) {
  // The engine draws in colours that contrast with the window's ground.
  engine::engineSetBackgroundColour(backgroundColour_ == 0xFFFFFFFF ? 0xFFFFFF : backgroundColour_);
  // The engine has already been told the ground colour by now, so that happens even when there is
  // nothing to paint on.
  if (pDC == nullptr) return FALSE;
  CRect client;
  CView::GetClientRect(&client);
  // The whole client area is filled with the same colour that the engine was given above; two
  // different colours would spoil the contrast it draws with.
  pDC->FillRect(client, pal::CreateSolidBrush(backgroundColour_ == 0xFFFFFFFF ? kPaper : backgroundColour_));
  pDC->SetBkMode(pal::TRANSPARENT);
  return TRUE;
}

// ---- fitting and zooming ----

bool CQNView::GetDesignExtents(engine::BoundingBox& box) const {
  engine::EngineContext* workspace = GetWorkspace();
  // The engine fills a local box first, so the caller's box stays as it was when there are no
  // extents.
  engine::BoundingBox found{};
  if (!engine::engineGetViewExtents(workspace, plotContext_.get(), &found)) return false;
  box = found;
  return true;
}

bool CQNView::GetVisibleArea(engine::BoundingBox& box) {
  const engine::DeviceArea& a = deviceArea_;
  // A transform whose determinant is 0 cannot be turned round, so device corners have no design
  // position. A window without an area is refused as well.
  if (a.width <= 0 || a.height <= 0 || a.m11 * a.m22 - a.m21 * a.m12 == 0.0f) return false;
  // Device y grows downwards, so the lower left corner of the window is at y = height.
  const CCoord low = DeviceToDesign(CCoord(0.0f, static_cast<float>(a.height)));
  const CCoord high = DeviceToDesign(CCoord(static_cast<float>(a.width), 0.0f));
  // Sorting the corners gives a proper box even when the transform mirrors an axis.
  box = engine::BoundingBox{std::min(low.x, high.x), std::max(low.x, high.x), std::min(low.y, high.y),
                            std::max(low.y, high.y)};
  return true;
}

// Fills the window with the box, without the margin that fitViewToBox leaves. It changes only the
// transform, so callers refresh the display themselves.
void CQNView::fitBoxToWindow(const engine::BoundingBox& box) {
  engine::fillViewWithBox(&deviceArea_, box);
}

void CQNView::FitToWindow(int border) {
  ClearPendingFlag();
  // The name speaks of close-ups, but this call gets the view's own output object and the border,
  // and it is the step here that does the fitting.
  ApplyCloseUpDefaults(GetWorkspace(), plotContext_.get(), border);
  RefreshCloseUps();
}

void CQNView::ZoomToFit() {
  CTool* tool = GetCurrentTool(0);
  // The tool is suspended while the transform changes and released at the end, so that it does not
  // show feedback at positions of the old zoom.
  if (tool) tool->Suspend(1);
  if (Is3DView())
    FitSceneToWindow(kTightSceneFitMargin);
  else
    FitToWindow(0);
  // Temporary items of kind 2 are dropped once the new zoom is set; ZoomOut does the same when the
  // view itself was zoomed.
  ClearItems(2);
  if (tool) tool->Suspend(0);
}

// Fits a 3D scene by changing the view's draw state instead of a 2D box. The render caches are
// discarded after the scale has changed and before the redraw, which must not reuse pictures of
// the old scale.
void CQNView::FitSceneToWindow(float margin) {
  ClearPendingFlag();
  engine::iscaleToFit3D2(GetWorkspace(), plotContext_.get(), GetDrawState(), margin);
  (void)DiscardRenderCaches();
  RefreshCloseUps();
  InvalidateAll(TRUE);
}

// Zooms about the middle of the window: a factor above 1 shows less of the design. With 200 units
// visible and a factor of 2, the half width becomes 200 / 2 / 2 = 50, so 100 units stay in view.
void CQNView::ScaleAboutCentre(double factor) {
  if (!std::isfinite(factor) || factor <= 0.0) return;
  engine::BoundingBox window;
  if (!GetVisibleArea(window)) return;
  const double cx = (window.xmin + window.xmax) / 2.0;
  const double cy = (window.ymin + window.ymax) / 2.0;
  // The half sizes are kept from shrinking below the point tolerance, since a box without extent
  // cannot be turned into a scale.
  const double hw = std::max<double>((window.xmax - window.xmin) / 2.0 / factor, kNoExtent);
  const double hh = std::max<double>((window.ymax - window.ymin) / 2.0 / factor, kNoExtent);
  engine::BoundingBox box{static_cast<float>(cx - hw), static_cast<float>(cx + hw), static_cast<float>(cy - hh),
                          static_cast<float>(cy + hh)};
  // A box the engine cannot use ends the zoom here, with the old transform still in place.
  if (!engine::usableViewBox(box)) return;
  fitBoxToWindow(box);
  RefreshCloseUps();
}

void CQNView::ZoomOut() {
  CTool* tool = GetCurrentTool(0);
  if (tool) tool->Suspend(1);
  ClearPendingFlag();
  // A close-up of this view that is the active window zooms out instead,
  // and the view stays as it is.
  CWnd* activeWindow = CWnd::GetActiveWindow();
  const auto closeUp = std::find(closeUps_.begin(), closeUps_.end(), activeWindow);
  if (activeWindow != nullptr && closeUp != closeUps_.end()) {
    (*closeUp)->ZoomOutCloseUp();
  } else {
    // The setting tells how much more is to be seen, so its reciprocal is the factor: 2 gives 0.5,
    // which doubles the visible width and height.
    ScaleAboutCentre(1.0 / ZoomOutFactor(GetViewValue(22882)));
    ClearItems(2);
  }
  if (tool) tool->Suspend(0);
}

void CQNView::OnSize(UINT nType, int cx, int cy) {
  // Minimising or a size without an area keeps the old transform, so the same part of the design
  // is there when the window comes back.
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  engine::BoundingBox extents;
  if (GetDesignExtents(extents)) {
    engine::BoundingBox window;
    // When the design reaches beyond the window on any side, the window's
    // own area is what stays in view (filling the new size, so that it does
    // not shrink by the margin at each resize); a design wholly in view is
    // fitted into the new size.
    const bool partly = GetVisibleArea(window) && (window.xmin > extents.xmin || window.ymin > extents.ymin ||
                                                   window.xmax < extents.xmax || window.ymax < extents.ymax);
    // The new size is set only after GetVisibleArea has measured the old picture, because that
    // function reads the width and height changed here. For a design from 0 to 300 shown from 50
    // to 200, it is the part from 50 to 200 that fills the new window.
    SetWindowSize(cx, cy);
    if (partly)
      fitBoxToWindow(window);
    else
      engine::fitViewToBox(GetWorkspace(), &deviceArea_, extents.xmin, extents.xmax, extents.ymin, extents.ymax);
  } else {
    // A design without extents gives nothing to fit, so the view gets only its new size and a
    // scale that suits it.
    SetWindowSize(cx, cy);
    engine::fitScaleForView(&deviceArea_);
  }
  RefreshCloseUps();
}

// ---- input filter ----

int CQNView::FilterInput() {
  // Returns 1 when input has to be refused. The listed tools pass before any other test, then the
  // tool itself may be refused, and last the flag of the current layer decides.
  const int toolId = GetCurrentToolId();
  if (std::find(kUnfilteredToolIds.begin(), kUnfilteredToolIds.end(), toolId) != kUnfilteredToolIds.end()) return 0;
  if (RefusesTool(toolId) != 0) return 1;
  engine::EngineContext* workspace = GetWorkspace();
  if (!workspace) return 0;
  engine::LayerFlags flags{};
  (void)engine::engineGetLayerFlags(workspace, 1, &flags);
  float layer = 0.0f;
  // A workspace without a usable CUROL counts as drawing on layer 0.
  if (!engine::engineGetNumberVariable(workspace, "CUROL", layer)) layer = 0.0f;
  return CurrentLayerRefusesInput(flags, layer) ? 1 : 0;
}

// ---- MToolMgr ----

void CQNView::SelectTool(int commandId, int flag) {
  (void)SetStatusText("", 1);
  SnapReserved1();
  if (!toolMgr_) return;
  // The manager is given the view before it selects, since starting a tool acts on that view.
  toolMgr_->SetView(this);
  toolMgr_->SelectTool(commandId, flag);
  // A one-shot tool has done its work on starting: the tool under it is the
  // current tool again (its menu entry has the check mark).
  if (CTool* ran = toolMgr_->GetCurrentTool(); ran != nullptr && ran->IsFinished())
    (void)toolMgr_->ResumeAfterFinished();
  // Logging waits until a finished one-shot tool has made way, so the entry names the tool that is
  // current from now on.
  LogCurrentTool();
  CTool* tool = toolMgr_->GetCurrentTool();
  if (!tool) return;
  // While input is blocked the tool stays selected but its controls are hidden; otherwise old
  // feedback is erased before the tool is let go on.
  if (IsToolInputBlocked()) {
    tool->ShowControls(0);
  } else {
    tool->EraseFeedback();
    tool->Suspend(0);
  }
}

// With 0 this is a plain look-up. Any other value first lets a finished tool make way for the one
// held under it, so the call can change which tool is current.
CTool* CQNView::GetCurrentTool(int checkFinished) {
  if (!toolMgr_) return nullptr;
  if (checkFinished) {
    toolMgr_->SetView(this);
    // A held tool made current again is logged like a selection.
    if (toolMgr_->ResumeAfterFinished() == 4) LogCurrentTool();
  }
  return toolMgr_->GetCurrentTool();
}

int CQNView::GetCurrentToolId() {
  CTool* tool = GetCurrentTool(0);
  return tool ? tool->GetCommandId() : 0;
}

int CQNView::GetToolFlag() { return toolMgr_ ? toolMgr_->GetToolFlag() : 0; }

void CQNView::SetToolFlag(int value) {
  if (toolMgr_) toolMgr_->SetToolFlag(value);
}

// ---- MSelectionMgr ----

// What the selected entries stand for is drawn over the design in the
// selection colour, so that the user sees what is picked (a plain replot
// would draw them in their own pens, unchanged).
void CQNView::DrawSelection(CGWnd* window, CDC* dc) {
  CSelectionRecord* selection = GetSelection();
  // No device context or an empty selection means no work, and nothing has been allocated yet.
  if (!selection || !dc || selection->IsEmpty()) return;
  // Without a window of its own to draw in, the selection goes to the view itself.
  CGWnd* target = window ? window : static_cast<CGWnd*>(this);
  engine::Item* shown = engine::engineExpandSelection(GetWorkspace(), GetPlotContext(), selection->items);
  // Texts are framed by their boxes: the window's own text drawing does not
  // match the glyphs the engine plotted.
  engine::Item* frames = nullptr;
  // The loop holds the address of the link that leads to the item, so taking out the first item of
  // the list needs no special case.
  for (engine::Item** link = &shown; *link;) {
    engine::Item* item = *link;
    if (item->kind != engine::ItemKind::Text) {
      link = &item->next;
      continue;
    }
    engine::BoundingBox box{};
    engine::engineItemBox(item, &box);
    // A box whose minimum is above its maximum is empty and gets no frame. The text is still taken
    // out of the list below.
    if (box.xmin <= box.xmax && box.ymin <= box.ymax) {
      engine::Item* frame = engine::engineRectanglePolygon(engine::Point2D{box.xmin, box.ymin},
                                                           engine::Point2D{box.xmax, box.ymax});
      (void)engine::appendItemChain(frame, &frames);
    }
    *link = item->next;
    // The item is cut off from its successor first, because freeItemList frees a whole chain and
    // would take the rest of the selection with it.
    item->next = nullptr;
    engine::freeItemList(&item);
  }
  target->DrawItemsInColour(dc, shown, kSelectionColour);
  target->DrawItemsInColour(dc, frames, kSelectionColour);
  // Both lists were made for this one drawing and are freed here; the selection's own items are
  // not touched.
  engine::freeItemList(&shown);
  engine::freeItemList(&frames);
}

// ---- MFrameMgr ----

// The tools put their control panes into the main frame's dialog bar.
void* CQNView::GetFrameObject() {
  CMainFrame* main = GetMainFrame(this);
  return main ? static_cast<COuterFrame*>(main)->GetDialogBar() : nullptr;
}

// Returns 0 when the view has no main frame to show the text, as may happen while its window is
// being created or destroyed.
int CQNView::SetStatusText(const std::string& text, int pane) {
  CMainFrame* main = GetMainFrame(this);
  if (!main) return 0;
  main->SetStatusText(text, pane);
  return 1;
}

// ---- MGeometryMgr ----

CDesGeometryMgr& CQNView::GeometryManager() {
  // The owner is set on each access, so the commands forwarded below act for this view.
  geometryMgr_->SetOwner(this);
  return *geometryMgr_;
}

// The mode is kept in the document, so several windows on the same design share it. The selection
// scope below is kept in the same way.
int16_t CQNView::GetDimensionTextMode() {
  documents::CQNDoc* doc = GetQNDocument();
  return doc ? doc->dimensionTextMode : 0;
}

void CQNView::SetDimensionTextMode(int16_t mode) {
  if (documents::CQNDoc* doc = GetQNDocument()) doc->dimensionTextMode = mode;
}

int16_t CQNView::GetSelectionScope() {
  documents::CQNDoc* doc = GetQNDocument();
  return doc ? doc->selectionScope : 0;
}

void CQNView::SetSelectionScope(int16_t scope) {
  if (documents::CQNDoc* doc = GetQNDocument()) doc->selectionScope = scope;
}

int CQNView::RunCommandLine(const std::string& line, int* error) { return GeometryManager().RunCommandLine(line, error); }
int CQNView::RunUndoableGeometry(const std::string& line, int drawNow, int recolor, int* error) {
  return GeometryManager().RunUndoableGeometry(line, drawNow, recolor, error);
}
int CQNView::RunUndoableForPart(const std::string& line, int forPart) {
  return GeometryManager().RunUndoableForPart(line, forPart);
}
int CQNView::RunUndoable(const std::string& line, int forPart, int partFromLine) {
  return GeometryManager().RunUndoable(line, forPart, partFromLine);
}
int CQNView::RunUndoableRecolor(const std::string& line, int forPart) {
  return GeometryManager().RunUndoableRecolor(line, forPart);
}
int CQNView::RunUndoableLogged(const std::string& line, int forPart, int drawNow) {
  return GeometryManager().RunUndoableLogged(line, forPart, drawNow);
}
int CQNView::RunUndoableWithItems(const std::string& line, int drawNow, int allViews) {
  return GeometryManager().RunUndoableWithItems(line, drawNow, allViews);
}
int CQNView::BeginUndoStep(CQNPlotHint* hint) { return GeometryManager().BeginUndoStep(hint); }
int CQNView::EndUndoStep(CQNPlotHint* hint) { return GeometryManager().EndUndoStep(hint); }
int CQNView::LogGeometryCommand(CQNPlotHint* hint, const std::string& line, int* error) {
  return GeometryManager().LogGeometryCommand(hint, line, error);
}
int CQNView::LogItemCommand(std::string* reference, CQNPlotHint* hint, const std::string& line, int forPart) {
  return GeometryManager().LogItemCommand(reference, hint, line, forPart);
}
int CQNView::Execute(CQNPlotHint* hint, const std::string& line, int forPart, int partFromLine) {
  return GeometryManager().Execute(hint, line, forPart, partFromLine);
}
int CQNView::LogGeometryCommandQuoted(CQNPlotHint* hint, const std::string& line) {
  return GeometryManager().LogGeometryCommandQuoted(hint, line);
}
// The two numbers of the interface are not used; the hint alone decides what is drawn.
int CQNView::DrawHintItems(CQNPlotHint* hint, int, int) { return GeometryManager().DrawHintItems(hint); }
int CQNView::RedrawHint(CQNPlotHint* hint) {
  GeometryManager().RedrawHint(hint);
  return 1;
}

// Side and grain changes run on the view's own workspace and output object;
// a change that ran marks the document modified.
int CQNView::SetDesignSide(int side, int backSide, int negate) {
  GeometryManager().SetDesignSide(side, backSide, negate);
  return 1;
}

int CQNView::ReverseSide(int side, int negate) {
  // A change that did not run returns 0 and leaves the document's modified mark alone.
  if (!GeometryManager().ReverseSide(side, negate)) return 0;
  if (CDocument* document = GetDocument()) document->SetModifiedFlag(TRUE);
  return 1;
}

int CQNView::RotateForGrain(int grain, int rotate, int angle) {
  // The leading colons choose the free function in the global namespace, which works on the
  // workspace and output object passed in.
  if (!::RotateDesignForGrain(GetWorkspace(), plotContext_.get(), grain, rotate != 0, angle)) return 0;
  if (CDocument* document = GetDocument()) document->SetModifiedFlag(TRUE);
  return 1;
}

// ---- MItemMgr ----

void CQNView::SetItems(int kind, engine::Item* items, int key) {
  // Each forward of this group points the keeper at this view before using it, so the keeper does
  // its work for the right view. A new forward should do the same.
  keeper_->SetView(this);
  keeper_->SetItems(kind, items, key);
}
engine::Item* CQNView::GetItems(int kind, int key) {
  keeper_->SetView(this);
  return keeper_->GetItems(kind, key);
}
ColouredItemList* CQNView::GetColouredLists(int kind) {
  keeper_->SetView(this);
  return keeper_->GetColouredLists(kind);
}
ColouredItemList* CQNView::GetColouredLists2(int kind) {
  keeper_->SetView(this);
  return keeper_->GetColouredLists2(kind);
}
void CQNView::AddItems(int kind, engine::Item* items, int single, int key) {
  keeper_->SetView(this);
  keeper_->AddItems(kind, items, single, key);
}
void CQNView::ClearItems(int kind) {
  keeper_->SetView(this);
  keeper_->ClearItems(kind);
}
std::vector<std::unique_ptr<CCoord>>* CQNView::GetPoints(int group) {
  keeper_->SetView(this);
  return keeper_->GetPoints(group, 0);
}
std::vector<std::unique_ptr<TempText>>* CQNView::GetTexts() {
  keeper_->SetView(this);
  return keeper_->GetTexts();
}
PointGroup* CQNView::GetPointGroups(int group) {
  keeper_->SetView(this);
  return keeper_->GetPointGroups(group);
}
void CQNView::AddPoint(int group, const CCoord& point, int key) {
  keeper_->SetView(this);
  keeper_->AddPoint(group, point, key);
}
void CQNView::ClearPoints(int group, CQNPlotHint* hint) {
  keeper_->SetView(this);
  keeper_->ClearPoints(group, hint);
}
CCadView* CQNView::SetHighlightColour(COLORREF colour) {
  keeper_->SetView(this);
  keeper_->SetHighlightColour(colour);
  return this;
}
COLORREF CQNView::GetHighlightColour() {
  keeper_->SetView(this);
  return keeper_->GetHighlightColour();
}
void CQNView::DrawItems(const CCoord& point, CQNPlotHint* hint) {
  keeper_->SetView(this);
  keeper_->AddPointToHint(point, hint);
  // Each close-up has its own transform, so the point is added once for the view and once more
  // with the draw state of each close-up.
  for (CZoomWnd* closeUp : closeUps_) keeper_->AddPointToHint(point, hint, closeUp->GetDrawState());
}

// ---- MWndMgr ----

void* CQNView::UpdateOtherViews(CCadView* sender, LPARAM hint, CObject* object) {
  auto* view = dynamic_cast<CQNView*>(sender);
  // A sender of another kind gets null and causes no redraw here.
  if (!view) return nullptr;
  OnUpdate(view, hint, object);
  return view;
}

void CQNView::UpdateAllViews(CCadView* sender, LPARAM hint, CObject* object) {
  auto* view = dynamic_cast<CQNView*>(sender);
  // A null sender is allowed and means that no view is left out of the update. A sender that is
  // not a view of this kind ends the call, since it could not be named as the one to skip.
  if (sender && !view) return;
  if (CDocument* doc = GetDocument()) doc->UpdateAllViews(view, hint, object);
}

void* CQNView::NotifyDocument(CCadView* sender, CObject* flags) {
  auto* view = dynamic_cast<CQNView*>(sender);
  if (sender && !view) return nullptr;
  documents::CQNDoc* doc = GetQNDocument();
  if (!doc) return nullptr;
  // The object's address travels as a plain number, so the receiver has to know its type and the
  // object has to live until the call returns.
  doc->NotifyChanged(view, reinterpret_cast<LPARAM>(flags));
  return doc;
}

int CQNView::IsScreenPointInView(CGWnd** window, POINT* point) {
  if (!point || CView::GetSafeHwnd() == nullptr) return 0;
  // A close-up of this view over the point takes it, in its own client
  // coordinates; then the view's own client area, the point unchanged.
  POINT screen = *point;
  CView::ClientToScreen(&screen);
  if (CZoomWnd* closeUp = CloseUpAtScreen(screen)) {
    // The caller's point is rewritten only when a close-up takes it, so it always fits the window
    // handed back.
    closeUp->ScreenToClient(&screen);
    *point = screen;
    if (window) *window = closeUp;
    return 1;
  }
  CRect client;
  CView::GetClientRect(&client);
  // Right and bottom are outside the area: a client 800 wide takes x from 0 to 799.
  if (point->x < client.left || point->x >= client.right || point->y < client.top || point->y >= client.bottom)
    return 0;
  if (window) *window = this;
  return 1;
}

// Does more than its name says: it sets the scroll bars from the current transform and marks the
// view itself for repainting along with its close-ups. Code that changes deviceArea_ calls it
// afterwards, or the bars would show the old position.
void CQNView::RefreshCloseUps() {
  updateScrollBars();
  if (CView::GetSafeHwnd() != nullptr) CView::Invalidate(TRUE);
  for (CZoomWnd* closeUp : closeUps_)
    if (closeUp->GetSafeHwnd() != nullptr) closeUp->Invalidate(TRUE);
}

// ---- scroll bars ----

void CQNView::updateScrollBars() {
  if (!initialised_ || !scrollBars_ || CView::GetSafeHwnd() == nullptr) return;
  CRect client;
  CView::GetClientRect(&client);
  engine::BoundingBox extents;
  // Without extents there is no size to derive a range from, so the bars keep what they last
  // showed.
  if (!GetDesignExtents(extents)) return;
  const double width = DesignLengthToDeviceD(static_cast<double>(extents.xmax) - extents.xmin);
  const double height = DesignLengthToDeviceD(static_cast<double>(extents.ymax) - extents.ymin);
  double left = 0.0, top = 0.0;
  // The design's upper left corner is (xmin, ymax), because design y grows upwards and device y
  // downwards.
  DesignToDeviceD(extents.xmin, extents.ymax, left, top);
  ScrollBars bars;
  // Values that are not finite are stopped here, since lround has no defined result for them.
  if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(left) || !std::isfinite(top)) return;
  if (!ComputeScrollBars(client, width, height, left, top, bars)) return;
  // The ranges are set without redrawing; the position calls that follow redraw each bar once.
  CView::SetScrollRange(SB_HORZ, bars.hMin, bars.hMax, FALSE);
  CView::SetScrollRange(SB_VERT, bars.vMin, bars.vMax, FALSE);
  CView::SetScrollPos(SB_HORZ, bars.hPos, TRUE);
  CView::SetScrollPos(SB_VERT, bars.vPos, TRUE);
}

void CQNView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { scrollRequest(SB_HORZ, nSBCode, nPos); }
void CQNView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { scrollRequest(SB_VERT, nSBCode, nPos); }

void CQNView::scrollRequest(int bar, UINT code, UINT thumb) {
  // Scroll messages are ignored when the view was set up without bars.
  if (!scrollBars_) return;
  int minimum = 0, maximum = 0;
  CView::GetScrollRange(bar, &minimum, &maximum);
  const int old = CView::GetScrollPos(bar);
  const int next = ScrollRequestPosition(code, old, static_cast<int>(thumb), minimum, maximum);
  // A thumb drag redraws with the fast rendering until the thumb is let go.
  if (code == SB_THUMBTRACK && !thumbSavedHighGraphics_ && HighGraphics()) {
    // Remembers that the drag switched the high graphics off, so they come back only if they were
    // on before. The flag also keeps later steps of the same drag from switching again.
    thumbSavedHighGraphics_ = true;
    SetHighGraphics(false);
    RedrawView(true);
  }
  if (next != old) {
    CView::SetScrollPos(bar, next, TRUE);
    if (CTool* tool = GetCurrentTool(0)) {
      if (code == SB_THUMBTRACK) tool->ShowFeedback(1);
      // The feedback goes before the picture moves and forgets where it was.
      tool->EraseFeedback();
      tool->DetachView();
    }
    // The bars count pixels while the transform counts plot units, so the step is converted before
    // it is added.
    const float shift = static_cast<float>(next - old) * engine::kPlotUnitsPerPixel;
    if (bar == SB_HORZ) {
      // The picture moves against the thumb: from 0 to 20 it goes 20 pixels to the left, and the
      // pixels already on the screen are shifted by the same -20.
      deviceArea_.tx -= shift;
      CView::ScrollWindow(old - next, 0);
    } else {
      // The sign differs from the horizontal case because plot y grows upwards: scrolling down
      // lifts the picture, which raises ty.
      deviceArea_.ty += shift;
      CView::ScrollWindow(0, old - next);
    }
    RedrawView(true);
  }
  // Letting go of the thumb moves nothing, as the tracking steps have already set the position. It
  // only ends the tool's feedback mode and restores the rendering.
  if (code == SB_THUMBPOSITION) {
    if (CTool* tool = GetCurrentTool(0)) tool->ShowFeedback(0);
    if (thumbSavedHighGraphics_) {
      thumbSavedHighGraphics_ = false;
      SetHighGraphics(true);
      RedrawView(true);
    }
  }
}

// ---- MViewDataMgr ----

float CQNView::GetUnitFactor() {
  engine::EngineContext* workspace = GetWorkspace();
  return workspace ? workspace->unitFactor : 1.0f;
}

// Relates the view's unit to the 25.4 millimetres of an inch: a factor of 25.4 gives 1 and a
// factor of 1 gives 25.4.
float CQNView::GetUnitScale() { return 25.4f / GetUnitFactor(); }

double CQNView::EvaluateNumber(const std::string& text, int* error) {
  return EvaluateExpression(GetWorkspace(), plotContext_.get(), text, error);
}

std::string CQNView::EvaluateText(const std::string& text, int* error) {
  return EvaluateTextExpression(GetWorkspace(), plotContext_.get(), text, error);
}

int CQNView::EvaluateInt(const std::string& text, int* error) {
  // Rounds to the nearest whole number with halves away from zero, so 2.5 gives 3 and -2.5 gives
  // -3. A result that is not finite gives 0, which only the error code can tell from a real 0.
  const double value = EvaluateNumber(text, error);
  return std::isfinite(value) ? static_cast<int>(std::lround(value)) : 0;
}

// The three formula commands share one dialog and differ only in the kind they pass to it.
void CQNView::OnBridgingFormula() { RunBridgingDialog(this, kBridgingFormula); }
void CQNView::OnTackBridgeFormula() { RunBridgingDialog(this, kTackBridgeFormula); }
void CQNView::OnNickFormula() { RunBridgingDialog(this, kNickFormula); }

}  // namespace views
