/*
 * Shows a document's design in child windows of dialogs, drawing through an engine view that the
 * window owns. BindPlotView prepares that view from a source view or from the workspace,
 * RecalcLayout fits the device area to the design or the page, and PaintPlot then draws.
 * layoutValid_ joins the steps: a paint recomputes the layout when it finds 0, so a change of page
 * only has to clear it. The page preview takes its plot command and paper geometry from the print
 * dialog, while the thumbnail draws its item lists over the design.
 */
#include "ui/views/plot_wnd.h"

#include <algorithm>

#include "defaults/startup_plotting_style.h"
#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "frontend/display_entries.h"
#include "frontend/hint_entries.h"
#include "frontend/view_copy_entries.h"
#include "frontend/view_entries.h"
#include "frontend/view_setup.h"
#include "frontend/view_style_entries.h"
#include "engine/sections/boxes.h"
#include "pal/qt_wnd/paint_dc.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/print_dlg.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

constexpr COLORREF kWindowColour = RGB(255, 255, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The rectangle with its corners ordered (left <= right, top <= bottom).
CRect ordered(const CRect& r) {
  return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom));
}

// Both pairs are sorted because a mirrored or turned page arrives with its edges swapped: x1 = 210
// and x2 = 0 give xmin 0 and xmax 210.
engine::BoundingBox boxOf(const CFRect& r) {
  return engine::BoundingBox{std::min(r.x1, r.x2), std::max(r.x1, r.x2), std::min(r.y1, r.y2), std::max(r.y1, r.y2)};
}

// The negated comparisons make a box with a NaN edge count as empty too. A box of zero width or
// height, such as that of one straight line, is not empty.
bool emptyBox(const engine::BoundingBox& box) { return !(box.xmin <= box.xmax) || !(box.ymin <= box.ymax); }

void uniteBoxes(engine::BoundingBox& into, const engine::BoundingBox& box) {
  if (emptyBox(box)) return;
  if (emptyBox(into)) {
    into = box;
    return;
  }
  into = engine::BoundingBox{std::min(into.xmin, box.xmin), std::max(into.xmax, box.xmax),
                             std::min(into.ymin, box.ymin), std::max(into.ymax, box.ymax)};
}

// The sizes are set to 0 before the handle is tested, so a caller that ignores the result works
// with an empty area and not with stale numbers.
bool windowClientSize(const CWnd& window, int& width, int& height) {
  width = height = 0;
  if (window.GetSafeHwnd() == nullptr) return false;
  CRect client;
  window.GetClientRect(&client);
  width = client.Width();
  height = client.Height();
  return true;
}

}  // namespace

bool CreatePlotWindow(CWnd& window, CDialog& dialog, const RECT& dialogUnits) {
  if (dialog.GetSafeHwnd() == nullptr) return false;
  CRect rect(dialogUnits);
  // Turns template units into pixels, which needs the dialog's font and so an existing dialog
  // window; hence the handle test above.
  dialog.MapDialogRect(&rect);
  // The placeholder of the template, where there is one, gives its place
  // and its id to the window.
  if (CWnd* placeholder = dialog.GetDlgItem(kPlotPlaceholderControl)) {
    placeholder->GetWindowRect(&rect);
    // GetWindowRect answers in screen coordinates, but a child window is created in its parent's
    // client coordinates, so both corners are converted.
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    for (POINT& corner : corners) dialog.ScreenToClient(&corner);
    rect = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    placeholder->ShowWindow(SW_HIDE);
    // The new window takes id 1167, so the placeholder gives it up first; with two controls of
    // that id a later GetDlgItem could find the hidden one.
    placeholder->SetDlgCtrlID(0xFFFF);
  }
  return window.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, &dialog, kPlotPlaceholderControl) != FALSE;
}

void BindPlotView(engine::EngineContext* workspace, engine::EngineView* view, CQNView* sourceView) {
  if (workspace == nullptr || view == nullptr) return;
  engine::engineInitView(view);
  if (sourceView != nullptr && sourceView->GetPlotContext() != nullptr) {
    // The same section through the same filter and display settings as the
    // source view, on the window's own plot context.
    {
      engine::EngineLockGuard lock(engine::engineLock());
      engine::attachViewToWorkspace(workspace, view, true);
    }
    engine::engineCopyViewSettings(sourceView->GetPlotContext(), view);
    // A view copied from a source ends here: it is not opened on the workspace again and does not
    // take the start-up plotting style.
    return;
  }
  // Opening on the workspace gives the view a filter that passes everything;
  // it draws in the plotting style the start-up defaults name.
  (void)engine::engineAttachView(workspace, view);
  (void)engine::engineOpenViewOnWorkspace(workspace, view, 0);
  defaults::CStartupDefaultPlottingStyle style(nullptr);
  // If no start-up style can be loaded, the view keeps the style it has after the opening above.
  if (defaults::LoadStartupPlottingStyle(style))
    (void)engine::engineSetViewPlotStyle(workspace, view, style.Text(defaults::kPsName));
}

// ---- the shared graphics part ----

CPlotGraphics::CPlotGraphics(documents::CQNDoc* document) : view_(engine::newEngineView()), document_(document) {}
CPlotGraphics::~CPlotGraphics() = default;

// The workspace is a member of the document, so the pointer holds only while the document lives;
// an unbound window answers null.
engine::EngineContext* CPlotGraphics::GetWorkspace() {
  return document_ != nullptr ? &document_->workspace : nullptr;
}

// ---- CQNPlotWnd ----

CQNPlotWnd::CQNPlotWnd() : CPlotGraphics(nullptr) {}

// The window has to go in this body: afterwards the CPlotGraphics base, with the view that
// painting uses, is destroyed before the CWnd base.
CQNPlotWnd::~CQNPlotWnd() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

bool CQNPlotWnd::clientSize(int& width, int& height) const { return windowClientSize(*this, width, height); }

void CQNPlotWnd::SetDocument(documents::CQNDoc* document, int resetFilter, CQNView* sourceView) {
  document_ = document;
  layoutValid_ = 0;
  if (document == nullptr) return;
  BindPlotView(GetWorkspace(), view_.get(), sourceView);
  // Opened on the workspace, the view shows the layers recorded there; a
  // reset filter passes everything.
  if (sourceView == nullptr && resetFilter != 0) engine::engineResetItemFilter(&view_->filter);
  // Fits at once if the window exists. Before that, RecalcLayout leaves layoutValid_ at 0 and the
  // first paint does the fitting.
  RecalcLayout();
}

void CQNPlotWnd::SetBlank(int blank) {
  blank_ = blank;
  layoutValid_ = 0;
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void CQNPlotWnd::RecalcLayout() {
  int width = 0, height = 0;
  if (!clientSize(width, height)) {
    layoutValid_ = 0;
    return;
  }
  engine::BoundingBox box{};
  const bool found = engine::engineGetViewExtents(GetWorkspace(), view_.get(), &box);
  // When the engine finds no extents, extents_ and the earlier fit stay, yet the layout is marked
  // valid below, so paints do not ask again until something clears it.
  if (found) extents_ = box;
  SetWindowSize(width, height);
  if (found) engine::fitViewToBox(GetWorkspace(), &deviceArea_, box.xmin, box.xmax, box.ymin, box.ymax);
  layoutValid_ = 1;
}

void CQNPlotWnd::fillBackground(CDC* dc) {
  int width = deviceArea_.width, height = deviceArea_.height;
  (void)clientSize(width, height);
  HGDIOBJ oldPen = dc->SelectObject(pal::CreatePen(PS_SOLID, 0, kWindowColour));
  HGDIOBJ oldBrush = dc->SelectObject(pal::CreateSolidBrush(kWindowColour));
  dc->FillRect(CRect(0, 0, width, height), pal::CreateSolidBrush(kWindowColour));
  // The context gets its own brush and pen back, since Draw goes on with the same context.
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
}

void CQNPlotWnd::DrawPlot() {
  pal::CPaintDC dc(this);
  PaintPlot(&dc);
}

void CQNPlotWnd::PaintPlot(CDC* dc) {
  if (dc == nullptr) return;
  fillBackground(dc);
  // Tested after the fill, so that a blank or unbound window still shows a clean white area.
  if (blank_ || document_ == nullptr) return;
  if (!layoutValid_) RecalcLayout();
  Draw(dc);
}

// ---- CPreviewPlot ----

void CPreviewPlot::RecalcLayout() {
  int width = 0, height = 0;
  if (!clientSize(width, height)) {
    layoutValid_ = 0;
    return;
  }
  SetWindowSize(width, height);
  // Leaves layoutValid_ as it is: a layout that was cleared is tried again at the next paint, once
  // a page source and a document are there.
  if (m_pageSource == nullptr || document_ == nullptr) return;
  const std::string command = m_pageSource->BuildPlotCommand(m_pageColumn, m_pageRow);
  // No current-position mark on a page.
  view_->plotState.showPosition = 0;
  // The command sets the view's plot transform for the page; a failure has
  // shown its message and the view's transform stays as it was.
  (void)RunEngineCommandText(GetWorkspace(), view_.get(), command);
  // The command has to run before this: the device area takes over the transform it left in the
  // view, and the fit then places the paper in the window.
  engine::setDeviceAreaTransform(view_->transform, &deviceArea_);
  CFRect tile;
  // The last argument asks for the paper in the design's own axes, with the page's turn and mirror
  // undone, so it can be mapped by the same transform as the design.
  const CFRect paper = m_pageSource->GetPageRect(m_pageColumn, m_pageRow, &tile, true);
  engine::fitTransformToBox(&deviceArea_, boxOf(paper));
  layoutValid_ = 1;
}

void CPreviewPlot::PaintPlot(CDC* dc) {
  if (dc == nullptr) return;
  if (!layoutValid_) RecalcLayout();
  if (m_pageSource == nullptr || document_ == nullptr) return;
  CFRect tile;
  const CFRect paper = m_pageSource->GetPageRect(m_pageColumn, m_pageRow, &tile, true);
  // The paper's outline, 2 pixels outside it, in black over the current brush.
  m_paperPixels = ordered(DesignRectToDevice(paper));
  m_paperPixels.InflateRect(2, 2);
  HGDIOBJ oldPen = dc->SelectObject(pal::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
  dc->Rectangle(m_paperPixels.left, m_paperPixels.top, m_paperPixels.right, m_paperPixels.bottom);
  dc->SelectObject(oldPen);
  // The design shows only on its tile, and never beyond the outline.
  CRect clip = ordered(DesignRectToDevice(tile));
  // With paper at pixels 10..110 the outline lies at 8..112; a tile at 10..60 grows to 8..62 and
  // stays inside it, while a tile as wide as the paper is clipped to 8..112.
  clip.InflateRect(2, 2);
  clip = CRect(std::max(clip.left, m_paperPixels.left), std::max(clip.top, m_paperPixels.top),
               std::min(clip.right, m_paperPixels.right), std::min(clip.bottom, m_paperPixels.bottom));
  // Rectangles that do not meet leave left > right or top > bottom; they are stored as a plain
  // empty rectangle, which the test below relies on.
  m_clipPixels = clip.IsRectEmpty() ? CRect() : clip;
  engine::engineSetBackgroundColour(RGB(255, 255, 255));
  if (m_clipPixels.IsRectEmpty()) return;
  // Drawn on a white sheet of the window's size; what the design drew there
  // goes onto the window inside the clip, over the outline and the paper.
  std::unique_ptr<pal::Dc> design = dc->CreateCompatibleDc(deviceArea_.width, deviceArea_.height);
  // Without a second context the paint ends here and shows the paper's outline alone.
  if (!design) return;
  design->FillRect(CRect(0, 0, deviceArea_.width, deviceArea_.height), pal::CreateSolidBrush(kWindowColour));
  Draw(design.get());
  // White pixels are not copied, so the outline and the paper show through wherever the design
  // drew nothing. The mask limits the comparison to the three colour bytes.
  for (int y = m_clipPixels.top; y < m_clipPixels.bottom; ++y) {
    for (int x = m_clipPixels.left; x < m_clipPixels.right; ++x) {
      const COLORREF pixel = design->GetPixel(x, y);
      if (pixel != CLR_INVALID && (pixel & 0xFFFFFF) != kWindowColour) dc->SetPixel(x, y, pixel & 0xFFFFFF);
    }
  }
}

// ---- CThumbnailPlot ----

BEGIN_MESSAGE_MAP(CThumbnailPlot, CWnd)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CThumbnailPlot::CThumbnailPlot(documents::CQNDoc* document, CQNView* sourceView)
    : CPlotGraphics(document) {
  BindPlotView(GetWorkspace(), view_.get(), sourceView);
  // No window exists during construction, so this leaves the layout not valid and the first paint
  // fits the design.
  RecalcLayout();
}

CThumbnailPlot::~CThumbnailPlot() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
  for (engine::Item*& list : lists_) engine::engineFreeItemList(&list);
}

const engine::Item* CThumbnailPlot::GetItems(int which) const {
  return which >= 1 && which <= 3 ? lists_[which - 1] : nullptr;
}

// The held list is freed before the new one is copied, so `list` must not be the one GetItems
// returned for the same number. The layout is not cleared here: for a fit that takes in the new
// items, the caller clears or recomputes it.
void CThumbnailPlot::SetItems(const engine::Item* list, int which) {
  if (which == 0) {
    for (engine::Item*& held : lists_) engine::engineFreeItemList(&held);
  } else if (which >= 1 && which <= 3) {
    engine::engineFreeItemList(&lists_[which - 1]);
    if (list != nullptr) engine::engineCopyItemList(list, &lists_[which - 1]);
  }
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void CThumbnailPlot::AddItems(const engine::Item* list, int which) {
  if (list == nullptr) return;
  if (which >= 1 && which <= 3) {
    // The copy is chained onto the held list and from then on belongs to this window, which frees
    // it with the rest of the list.
    engine::Item* copy = nullptr;
    engine::engineCopyItemList(list, &copy);
    (void)engine::appendItemChain(copy, &lists_[which - 1]);
  }
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void CThumbnailPlot::RecalcLayout() {
  int width = 0, height = 0;
  if (!windowClientSize(*this, width, height)) {
    layoutValid_ = 0;
    return;
  }
  // Starts as an inverted, hence empty, box. The engine's answer goes to a separate variable, so a
  // failed query leaves this marker intact and the lists alone can set the box.
  engine::BoundingBox box{1.0f, -1.0f, 1.0f, -1.0f};
  engine::BoundingBox found{};
  if (engine::engineGetViewExtents(GetWorkspace(), view_.get(), &found)) box = found;
  {
    engine::EngineLockGuard lock(engine::engineLock());
    engine::CurrentContextScope scope(GetWorkspace(), view_.get());
    for (const engine::Item* list : lists_) {
      if (list == nullptr) continue;
      engine::BoundingBox listBox{1.0f, -1.0f, 1.0f, -1.0f};
      engine::itemListBox(list, &listBox);
      uniteBoxes(box, listBox);
    }
  }
  // With neither design nor items to show, the former extents and fit are kept. Otherwise the box
  // includes the highlighted items, so those outside the design are visible too.
  if (!emptyBox(box)) extents_ = box;
  SetWindowSize(width, height);
  if (!emptyBox(box)) engine::fitViewToBox(GetWorkspace(), &deviceArea_, box.xmin, box.xmax, box.ymin, box.ymax);
  layoutValid_ = 1;
}

// PaintPlot fills nothing itself and relies on this erase for its background. The TRUE result
// tells Windows that no further erasing is needed.
BOOL CThumbnailPlot::OnEraseBkgnd(CDC* dc) {
  if (dc == nullptr) return TRUE;
  // The system colour (-1) counts as white.
  const COLORREF colour = backgroundColour_ == static_cast<COLORREF>(-1) ? RGB(255, 255, 255) : backgroundColour_;
  engine::engineSetBackgroundColour(colour);
  int width = 0, height = 0;
  (void)windowClientSize(*this, width, height);
  dc->FillRect(CRect(0, 0, width, height), pal::CreateSolidBrush(colour));
  dc->SetBkMode(pal::TRANSPARENT);
  return TRUE;
}

void CThumbnailPlot::DrawPlot() {
  if (!layoutValid_) RecalcLayout();
  pal::CPaintDC dc(this);
  PaintPlot(&dc);
}

void CThumbnailPlot::PaintPlot(CDC* dc) {
  if (dc == nullptr) return;
  if (!layoutValid_) RecalcLayout();
  Draw(dc);
  // The colours follow the list numbers 1 to 3. The lists are drawn after the design, so where
  // they overlap, green covers red and red covers magenta.
  const COLORREF colours[3] = {kMagenta, kRed, kGreen};
  for (int i = 0; i < 3; ++i) {
    if (lists_[i] != nullptr) DrawItemsInColour(dc, lists_[i], colours[i]);
  }
}

}  // namespace views
