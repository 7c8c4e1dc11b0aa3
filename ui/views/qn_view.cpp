#include "ui/views/qn_view.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_lock.h"
#include "engine/design_plot/view_plot.h"
#include "engine/frontend/app_entries.h"
#include "engine/frontend/plot_entry.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"

namespace views {

namespace {

constexpr pal::COLORREF kPaper = 0xFFFFFF;
// Below this a box side counts as no extent.
constexpr float kNoExtent = 0.005f;

bool usableBox(const engine::BoundingBox& box) {
  return std::isfinite(box.xmin) && std::isfinite(box.xmax) && std::isfinite(box.ymin) && std::isfinite(box.ymax) &&
         box.xmin <= box.xmax && box.ymin <= box.ymax && box.xmin < 1e10f;
}

}  // namespace

float ZoomOutFactor(float rectScale) {
  return std::isfinite(rectScale) && rectScale > 0.0f ? rectScale : kDefaultRectScale;
}

double WheelZoomFactor(float percent, int delta) {
  if (delta == 0) return 1.0;
  double step = std::fabs(percent) < 0.5f || !std::isfinite(percent) ? kDefaultWheelZoomPercent * 0.01 : percent * 0.01;
  const double sign = delta > 0 ? 1.0 : -1.0;
  const double notches = std::fabs(delta / 120.0);
  double base = 1.0 + sign * step;
  if (!(base > 0.0) || !std::isfinite(base)) base = 1.0 + sign * kDefaultWheelZoomPercent * 0.01;
  const double factor = std::pow(base, notches);
  return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

bool CurrentLayerRefusesInput(const std::array<uint8_t, engine::kOverlaySlots>& flags, float currentLayer) {
  long layer = std::isfinite(currentLayer) ? std::lround(currentLayer) : 0;
  if (layer < 0 || layer >= static_cast<long>(flags.size())) layer = 0;
  return flags[static_cast<size_t>(layer)] != 0;
}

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
    default: break;
  }
  return std::clamp(next, minimum, std::max(minimum, maximum));
}

bool ComputeScrollBars(const CRect& client, double designWidth, double designHeight, double left, double top,
                       ScrollBars& bars) {
  const int h = static_cast<int>(client.Width() * 0.8);
  const int v = static_cast<int>(client.Height() * 0.8);
  ScrollBars next;
  next.hMin = -h;
  next.hMax = h + static_cast<int>(std::lround(designWidth)) + client.left - client.right;
  next.vMin = -v;
  next.vMax = v + static_cast<int>(std::lround(designHeight)) + client.top - client.bottom;
  next.hPos = static_cast<int>(std::lround(-left));
  next.vPos = static_cast<int>(std::lround(-top));
  if (next.hPos < next.hMin || next.hPos > next.hMax || next.vPos < next.vMin || next.vPos > next.vMax) return false;
  bars = next;
  return true;
}

int SetViewValue(CCadApp& app, int id, float value) {
  CloseUpSettings& c = app.GetCloseUpSettings();
  SnapSettings& s = app.GetSnapSettings();
  switch (id) {
    case 21608: c.height = value; return 1;
    case 21609: c.width = value; return 1;
    case 21610: c.scale = value; return 1;
    case 27087: c.height2 = value; return 1;
    case 27088: c.width2 = value; return 1;
    case 27089: c.scale2 = value; return 1;
    case 27877: c.scrollWheelZoomPercent = value; return 1;
    case 22882: c.rectScale = value; return 1;
    case 27090: c.keepCloseUps = static_cast<int>(value); return 1;
    case 27884: c.moveCenter = static_cast<int>(value); return 1;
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
    case 21487: return 1;  // the default number of decimals stays 2
    default: return 0;
  }
}

IMPLEMENT_DYNCREATE(CQNView, CView)

BEGIN_MESSAGE_MAP(CQNView, CView)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CQNView::CQNView() : plotContext_(engine::newEngineView()) { engine::initEngineView(plotContext_.get()); }

CQNView::~CQNView() = default;

documents::CQNDoc* CQNView::GetQNDocument() const { return dynamic_cast<documents::CQNDoc*>(GetDocument()); }

engine::EngineContext* CQNView::GetWorkspace() const {
  documents::CQNDoc* doc = GetQNDocument();
  return doc ? &doc->workspace : nullptr;
}

void CQNView::OnInitialUpdate() {
  if (!initialised_) {
    initialised_ = true;
    CRect client;
    GetClientRect(&client);
    pixelWidth_ = client.Width();
    pixelHeight_ = client.Height();
    if (engine::EngineContext* workspace = GetWorkspace(); workspace && workspace->root) {
      engine::EngineLockGuard lock(engine::engineLock());
      engine::attachViewToWorkspace(workspace, plotContext_.get(), true);
    }
    // Without extents the previous view stays.
    engine::BoundingBox extents;
    if (GetDesignExtents(extents)) fitToExtents();
    refresh();
  }
  CView::OnInitialUpdate();
}

void CQNView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
  if ((bActivate != FALSE) == active_) return;
  if (bActivate) {
    if (!initialised_) OnInitialUpdate();
    if (initialised_) active_ = true;
  } else {
    active_ = false;
  }
  CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CQNView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

bool CQNView::GetDesignExtents(engine::BoundingBox& box) const {
  engine::EngineContext* workspace = GetWorkspace();
  if (!workspace || !workspace->currentSection.section || !plotContext_) return false;
  // The extents a plot of the section covers, with the view's filter.
  engine::EngineLockGuard lock(engine::engineLock());
  engine::BoundingBox found{};
  engine::plotExtentsBox(workspace->currentSection, &plotContext_->filter, true, engine::identityTransform(), &found);
  if (!usableBox(found)) return false;
  box = found;
  return true;
}

bool CQNView::GetVisibleArea(engine::BoundingBox& box) const {
  if (pixelWidth_ <= 0 || pixelHeight_ <= 0 || placement_.a == 0.0f || placement_.d == 0.0f) return false;
  box.xmin = (0.0f - placement_.ox) / placement_.a;
  box.xmax = (static_cast<float>(pixelWidth_) - placement_.ox) / placement_.a;
  box.ymin = (0.0f - placement_.oy) / placement_.d;
  box.ymax = (static_cast<float>(pixelHeight_) - placement_.oy) / placement_.d;
  return true;
}

void CQNView::fitBox(const engine::BoundingBox& box, float margin) {
  shownBox_ = box;
  shownMargin_ = margin;
  engine::BoundingBox target = box;
  if (!usableBox(target) && !GetDesignExtents(target)) {
    placement_ = engine::identityTransform();
    return;
  }
  placement_ = engine::fitDesignToPicture(target, std::max(pixelWidth_, 1), std::max(pixelHeight_, 1), margin);
}

void CQNView::fitToExtents() { fitBox(engine::BoundingBox{}, kFitMarginPixels); }

void CQNView::refresh() {
  if (m_hWnd != nullptr) Invalidate(TRUE);
}

void CQNView::OnSize(UINT nType, int cx, int cy) {
  if (nType == SIZE_MINIMIZED || cx <= 0 || cy <= 0) return;
  engine::BoundingBox extents;
  if (initialised_ && GetDesignExtents(extents)) {
    engine::BoundingBox keep{};  // void: the extents
    float margin = kFitMarginPixels;
    engine::BoundingBox window;
    if (GetVisibleArea(window) &&
        (window.xmin > extents.xmin || window.ymin > extents.ymin || window.xmax < extents.xmax ||
         window.ymax < extents.ymax)) {
      // Only a portion of the design is in view: that portion stays in view.
      keep = window;
      margin = 0.0f;
    }
    pixelWidth_ = cx;
    pixelHeight_ = cy;
    fitBox(keep, margin);
  } else {
    pixelWidth_ = cx;
    pixelHeight_ = cy;
    fitBox(shownBox_, shownMargin_);
  }
  refresh();
}

BOOL CQNView::OnEraseBkgnd(CDC*) {
  // OnDraw paints the whole client area.
  return TRUE;
}

void CQNView::OnDraw(CDC* pDC) {
  if (pDC == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int width = client.Width();
  const int height = client.Height();
  if (width <= 0 || height <= 0) return;
  if (width != pixelWidth_ || height != pixelHeight_) {
    pixelWidth_ = width;
    pixelHeight_ = height;
    fitBox(shownBox_, shownMargin_);
  }
  pDC->FillRect(client, pal::CreateSolidBrush(kPaper));
  engine::EngineContext* workspace = GetWorkspace();
  if (!workspace || !workspace->currentSection.section) return;
  engine::DesignPictureRequest request;
  request.width = width;
  request.height = height;
  request.box = usableBox(shownBox_) ? shownBox_ : engine::BoundingBox{};
  request.margin = shownMargin_;
  // A failed plot leaves the paper as it is: the engine reports nothing to the view.
  engine::DesignPictureOutcome outcome;
  (void)engine::enginePlotDesignPicture(workspace, plotContext_.get(), pDC, request, &outcome);
}

void CQNView::ZoomToFit() {
  fitToExtents();
  refresh();
}

void CQNView::ScaleAboutCentre(double factor) {
  if (!std::isfinite(factor) || factor <= 0.0) return;
  engine::BoundingBox window;
  if (!GetVisibleArea(window)) return;
  const double cx = (window.xmin + window.xmax) / 2.0;
  const double cy = (window.ymin + window.ymax) / 2.0;
  const double hw = std::max<double>((window.xmax - window.xmin) / 2.0 / factor, kNoExtent);
  const double hh = std::max<double>((window.ymax - window.ymin) / 2.0 / factor, kNoExtent);
  engine::BoundingBox box{static_cast<float>(cx - hw), static_cast<float>(cx + hw), static_cast<float>(cy - hh),
                          static_cast<float>(cy + hh)};
  if (!usableBox(box)) return;
  fitBox(box, 0.0f);
  refresh();
}

void CQNView::ZoomOut() {
  float stored = 0.0f;
  if (CCadApp* app = GetCadApp()) stored = app->GetCloseUpSettings().rectScale;
  ScaleAboutCentre(1.0 / ZoomOutFactor(stored));
}

int CQNView::FilterInput() {
  if (std::find(kUnfilteredToolIds.begin(), kUnfilteredToolIds.end(), currentToolId_) != kUnfilteredToolIds.end())
    return 0;
  if (RefusesTool(currentToolId_) != 0) return 1;
  engine::EngineContext* workspace = GetWorkspace();
  if (!workspace) return 0;
  float layer = 0.0f;
  if (!engine::engineGetNumberVariable(workspace, "CUROL", layer)) layer = 0.0f;
  return CurrentLayerRefusesInput(workspace->overlayLocks, layer) ? 1 : 0;
}

}  // namespace views
