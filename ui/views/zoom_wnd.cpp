// The close-up window: creation over a point, zooming and re-centring, the
// window-position tracking that keeps the picture where it was on the
// screen, painting, and the input that goes to the owner's current tool or
// to the owner's own gestures.
#include "ui/views/zoom_wnd.h"

#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "frontend/close_up_entries.h"
#include "pal/qt_wnd/paint_dc.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/usage_events.h"
#include "ui/viewcore/screen.h"
#include "ui/viewcore/tool.h"
#include "ui/views/qn_view.h"

namespace views {

namespace {

// Converts pixels to the plot units in which the device area's tx and ty are kept.
constexpr float kUnit = engine::kPlotUnitsPerPixel;
// A middle or right release this close to its press is a still click.
constexpr long kStillClickSquared = 8;
// Moves with a button held closer than this to the press are ignored.
constexpr long kMoveStartSquared = 10;
// The pan/zoom tool takes presses in a close-up as presses in the owner.
constexpr int kPanZoomToolCommand = 25866;

// Leaves out the square root, so the limits above are squares too. An offset of (2, 2) gives 8 and
// is still a click; (3, 0) gives 9 and is not, but as a move it stays below 10 and is ignored.
long squaredDistance(const CPoint& a, const CPoint& b) {
  const long dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Rejects NaN, infinities and anything below 1, so the later cast to int gives at least one pixel.
bool usableSize(float value) { return std::isfinite(value) && value >= 1.0f; }

}  // namespace

// Width and height are taken as a pair: if either is unusable, both keep the defaults of
// CloseUpMode. The scale is judged separately. Any mode other than 2 reads the first set of
// values.
CloseUpMode ReadCloseUpMode(CCadView& owner, int mode) {
  const bool second = mode == 2;
  const float width = owner.GetViewValue(second ? 27088 : 21609);
  const float height = owner.GetViewValue(second ? 27087 : 21608);
  const float scale = owner.GetViewValue(second ? 27089 : 21610);
  CloseUpMode out;
  if (usableSize(width) && usableSize(height)) {
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
  }
  if (std::isfinite(scale) && scale > 0.0f) out.scale = scale;
  return out;
}

// Centres the window on the point but holds left and top at 0 or more. Point (100, 300) with size
// 400 by 300 gives left 0 and top 150. The right and bottom edges are not limited here.
CRect InitialCloseUpRect(const POINT& screenPoint, int width, int height) {
  const int left = std::max(0, static_cast<int>(screenPoint.x - width / 2));
  const int top = std::max(0, static_cast<int>(screenPoint.y - height / 2));
  return CRect(left, top, left + width, top + height);
}

// Solves matrix * design + offset = (x, y) for the offset, leaving the scale alone. With m11 = 2,
// m12 = 0, design.x = 10 and x = 50, tx becomes 30.
void PlaceDesignPoint(engine::DeviceArea& area, const CCoord& design, float x, float y) {
  area.tx = x - (area.m11 * design.x + area.m12 * design.y);
  area.ty = y - (area.m21 * design.x + area.m22 * design.y);
}

// Scales about the device origin, offsets included, so the picture also shifts. The callers
// therefore re-centre afterwards.
void ScaleTransform(engine::DeviceArea& area, float factor) {
  area.m11 *= factor;
  area.m12 *= factor;
  area.m21 *= factor;
  area.m22 *= factor;
  area.tx *= factor;
  area.ty *= factor;
}

BEGIN_MESSAGE_MAP(CZoomWnd, CFrameWnd)
  ON_WM_ERASEBKGND()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  PAL_ON_MOUSE_(::pal::WM_LBUTTONDBLCLK, OnLButtonDblClk)
  ON_WM_MBUTTONDOWN()
  ON_WM_MBUTTONUP()
  ON_WM_RBUTTONDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_MOUSEWHEEL()
  ON_WM_KEYDOWN()
  ON_WM_SETCURSOR()
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_SYSCOMMAND()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CZoomWnd::CZoomWnd(CQNView* owner, CPoint point, int mode, float factor, int multiply) : owner_(owner) {
  if (!owner_) return;
  // The owner's draw state, without the items the owner's plot cached (those
  // stay the owner's to free).
  deviceArea_ = *owner_->GetDrawState();
  deviceArea_.cachedItems = nullptr;
  backgroundColour_ = owner_->GetBackgroundColour();
  const CloseUpMode settings = ReadCloseUpMode(*owner_, mode);
  keep_ = static_cast<int>(owner_->GetViewValue(27090));
  // With multiply set, factor 2 and a configured scale of 3 give a zoom of 6; otherwise the factor
  // is the zoom itself. A result that is not finite and positive falls back to the configured
  // scale.
  zoom_ = multiply ? factor * settings.scale : factor;
  if (!std::isfinite(zoom_) || zoom_ <= 0.0f) zoom_ = settings.scale;
  dynamic_ = 1;

  POINT screen{point.x, point.y};
  owner_->ClientToScreen(&screen);
  const CRect rect = InitialCloseUpRect(screen, settings.width, settings.height);
  if (!Create(nullptr, LoadResourceString(kCloseUpTitleId).c_str(),
              WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, rect, owner_))
    return;
  // The client centre over the clicked point, then kept on its monitor.
  CRect window, client;
  GetWindowRect(&window);
  CWnd::GetClientRect(&client);
  POINT clientCentre{client.Width() / 2, client.Height() / 2};
  ClientToScreen(&clientCentre);
  // Create centred the outer window, but the title bar pushes the client area down. The window
  // moves by the remaining difference: a client centre at y 315 for a click at y 300 moves it up
  // by 15.
  MoveWindow(window.left + (screen.x - clientCentre.x), window.top + (screen.y - clientCentre.y), window.Width(),
             window.Height());
  (void)KeepWindowOnMonitor(GetSafeHwnd(), nullptr);
  ShowWindow(SW_SHOW);
  // This first call must be explicit, because OnSize and OnMove skip the tracking until it has set
  // shown_. It also gives the device area its size, which centreOn reads.
  trackWindowRect();

  const CCoord clicked = owner_->DeviceToDesign(CCoord(static_cast<float>(point.x), static_cast<float>(point.y)));
  // deviceArea_ still holds the owner's transform here, so scaling it by zoom_ makes the zoom
  // relative to the owner. The clicked point was converted by the owner and is not affected.
  ScaleTransform(deviceArea_, zoom_);
  CWnd::GetClientRect(&client);
  centreOn(clicked, client.Width());
  RedrawCloseUp();
  TrackViewFeatureStart(owner_, "Create Closeup Window", kCloseUpFeatureId);
}

CZoomWnd::~CZoomWnd() = default;

CCadView* CZoomWnd::GetCadView() { return owner_; }
engine::EngineContext* CZoomWnd::GetWorkspace() { return owner_ ? owner_->GetWorkspace() : nullptr; }
engine::EngineView* CZoomWnd::GetPlotContext() { return owner_ ? owner_->GetPlotContext() : nullptr; }

bool CZoomWnd::ownerActive() { return owner_ != nullptr && owner_->IsActive(); }

// Puts the design point at the middle of the client area. The vertical position is counted from
// the device area's height: with area and client both 300 high it is 150 pixels, with an area of
// 400 it is 250.
void CZoomWnd::centreOn(const CCoord& design, int clientWidth) {
  CRect client;
  CWnd::GetClientRect(&client);
  const float x = static_cast<float>(clientWidth) * kUnit * 0.5f;
  const float y = (static_cast<float>(deviceArea_.height) - static_cast<float>(client.Height()) * 0.5f) * kUnit;
  PlaceDesignPoint(deviceArea_, design, x, y);
}

// Goes through screen coordinates to find which design point the owner shows beneath the middle of
// this window. Answers false, with the argument untouched, once the owner is gone.
bool CZoomWnd::ownerPointUnderCentre(CCoord& design) {
  if (!owner_) return false;
  CRect client;
  CWnd::GetClientRect(&client);
  POINT centre{client.Width() / 2, client.Height() / 2};
  ClientToScreen(&centre);
  owner_->ScreenToClient(&centre);
  design = owner_->DeviceToDesign(CCoord(static_cast<float>(centre.x), static_cast<float>(centre.y)));
  return true;
}

// Over a 2D view the point goes through design coordinates, so a tool acts on the spot seen in the
// magnified picture, not on the one physically beneath the cursor. Over a 3D view it goes through
// the screen instead.
CPoint CZoomWnd::ToOwnerPixels(const CPoint& point) {
  if (!owner_) return point;
  if (owner_->Is3DView()) {
    POINT screen{point.x, point.y};
    ClientToScreen(&screen);
    owner_->ScreenToClient(&screen);
    return CPoint(screen.x, screen.y);
  }
  const CCoord design = DeviceToDesign(CCoord(static_cast<float>(point.x), static_cast<float>(point.y)));
  const CCoord pixel = owner_->DesignToDevice(design);
  return CPoint(static_cast<int>(std::lround(pixel.x)), static_cast<int>(std::lround(pixel.y)));
}

// The window's corner is given in the owner's client pixels and can be negative when the close-up
// reaches past the owner's left or top edge. A false answer makes paintWindow draw without a
// camera swap.
bool CZoomWnd::Get3DCamera(engine::Camera* camera) {
  if (!owner_ || !owner_->Is3DView() || GetSafeHwnd() == nullptr) return false;
  CRect client;
  CWnd::GetClientRect(&client);
  POINT corner{0, 0};
  ClientToScreen(&corner);
  owner_->ScreenToClient(&corner);
  return engine::engineMakeCloseUpCamera(GetWorkspace(), GetPlotContext(), corner.x, corner.y, client.Width(),
                                         client.Height(), zoom_, camera);
}

void CZoomWnd::RedrawCloseUp() {
  if (!owner_ || GetSafeHwnd() == nullptr) return;
  CWnd::Invalidate(TRUE);
  CWnd::UpdateWindow();
}

void CZoomWnd::SetCloseUpZoom(int width, int height, float factor) {
  (void)height;
  if (!ownerActive()) return;
  CCoord design;
  if (!ownerPointUnderCentre(design)) return;
  // A factor close to -1 means "keep the zoom", leaving only the re-centring. The transform
  // already contains the present zoom, so only the ratio is applied: going from 2 to 3 scales by
  // 1.5.
  if (std::fabs(factor + 1.0f) > kUnsetFactorSlack && std::isfinite(factor) && factor > 0.0f) {
    ScaleTransform(deviceArea_, factor / zoom_);
    zoom_ = factor;
  }
  centreOn(design, width);
  RedrawCloseUp();
}

void CZoomWnd::ZoomOutCloseUp() {
  if (!owner_) return;
  CWnd::Invalidate(TRUE);
  CRect client;
  CWnd::GetClientRect(&client);
  SetCloseUpZoom(client.Width(), client.Height(), zoom_ / ZoomOutFactor(owner_->GetViewValue(22882)));
}

// Capture is released only if this window holds it, so another window's capture is not broken. The
// right button's state is left as it is.
void CZoomWnd::EndMiddlePan() {
  middleDown_ = 0;
  if (CWnd::GetCapture() == this) pal::ReleaseCapture();
  if (owner_) owner_->SetForwardedMove(0);
}

// ---- window position ----

void CZoomWnd::trackWindowRect() {
  // Compares the outer rectangle with the one last recorded and tells the first showing, a plain
  // move and a resize apart. Only a resize shifts the transform here; a move just records the new
  // position, and OnMove decides about re-centring.
  CRect window, client;
  GetWindowRect(&window);
  CWnd::GetClientRect(&client);
  if (!shown_) {
    // The first showing: the device area takes the window's size.
    shown_ = true;
    posX_ = window.left;
    posY_ = window.top;
    SetWindowSize(client.Width(), client.Height());
  } else if (window.Width() == sizeX_ && window.Height() == sizeY_) {
    if (window.left == posX_ && window.top == posY_) return;
    posX_ = window.left;
    posY_ = window.top;
  } else {
    // Resized: the content stays where it was on the screen.
    deviceArea_.tx -= static_cast<float>(window.left - posX_) * kUnit;
    // Horizontally the left edge counts, vertically the bottom one: pulling the left edge 20
    // pixels outwards adds 20 pixels to tx, and lowering the bottom edge by 40 adds 40 to ty. Both
    // lines need the old position and the old area height, so they must come before those are
    // replaced below.
    deviceArea_.ty += static_cast<float>(client.Height() + window.top - posY_ - deviceArea_.height) * kUnit;
    posX_ = window.left;
    posY_ = window.top;
    SetWindowSize(client.Width(), client.Height());
  }
  sizeX_ = window.Width();
  sizeY_ = window.Height();
}

void CZoomWnd::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  if (shown_) trackWindowRect();
  CWnd::Invalidate(TRUE);
}

void CZoomWnd::OnMove(int x, int y) {
  if (owner_) {
    // The tool's feedback is removed before the tracked position and the transform change.
    if (CTool* tool = owner_->GetCurrentTool(0)) tool->EraseFeedback();
  }
  CFrameWnd::OnMove(x, y);
  if (!shown_) return;
  trackWindowRect();
  // In dynamic mode the picture follows the window and shows what lies under its centre. Otherwise
  // the transform stays, and the window carries its picture along.
  if (!dynamic_ || !ownerActive()) return;
  CCoord design;
  if (!ownerPointUnderCentre(design)) return;
  CRect client;
  CWnd::GetClientRect(&client);
  centreOn(design, client.Width());
  RedrawCloseUp();
}

// ---- painting ----

void CZoomWnd::paintWindow() {
  pal::CPaintDC dc(this);
  if (!owner_) return;
  owner_->OnPrepareDC(&dc);
  // Over a 3D view the close-up draws with its own camera; the view keeps
  // its own.
  engine::Camera closeUp;
  engine::EngineView* plot = GetPlotContext();
  if (plot != nullptr && Get3DCamera(&closeUp)) {
    // The plot context belongs to the owner, so its camera is only lent to this drawing. Any new
    // exit between the swap and the restore would leave the owner with the close-up's camera.
    const engine::Camera viewCamera = plot->view3d.camera;
    plot->view3d.camera = closeUp;
    Draw(&dc);
    plot->view3d.camera = viewCamera;
  } else {
    Draw(&dc);
  }
  // Selection and tool feedback come after the drawing so that they lie on top of it, and after
  // the owner's camera is back in place.
  if (owner_->GetSelectionMode() != 0) owner_->DrawSelection(this, &dc);
  if (CTool* tool = owner_->GetCurrentTool(0)) tool->OnViewPaint(this, &dc);
  if (!owner_->Is3DView() && GetPlotContext() != nullptr) DrawTemporaryItems(&dc);
}

BOOL CZoomWnd::OnEraseBkgnd(CDC* pDC) {
  // Reports the background as erased, so that nothing is filled before the 3D picture is drawn.
  if (owner_ && owner_->Is3DView()) return TRUE;
  // The colour value -1 stands for no own background; the frame's default erasing is used then.
  if (pDC == nullptr || backgroundColour_ == static_cast<COLORREF>(-1)) return CFrameWnd::OnEraseBkgnd(pDC);
  CRect client;
  CWnd::GetClientRect(&client);
  pDC->FillRect(client, pal::CreateSolidBrush(backgroundColour_));
  pDC->SetBkMode(pal::TRANSPARENT);
  return TRUE;
}

// ---- input ----

void CZoomWnd::OnLButtonDown(UINT nFlags, CPoint point) {
  if (!ownerActive() || owner_->FilterInput() != 0) return;
  CTool* tool = owner_->GetCurrentTool(1);
  if (!tool) return;
  // The pan/zoom tool pans the owner: it takes the point in the owner's
  // pixels through the screen, as if the press were in the owner.
  if (tool->GetCommandId() == kPanZoomToolCommand) {
    // This path skips ToOwnerPixels, which would shrink a 2D drag by the magnification, and opens
    // no input scope for the close-up.
    POINT screen{point.x, point.y};
    ClientToScreen(&screen);
    owner_->ScreenToClient(&screen);
    tool->OnLButtonDown(owner_, nFlags, CPoint(screen.x, screen.y));
    return;
  }
  // The scope object lives until the handler returns and so covers the whole tool call.
  CloseUpInputScope scope(*owner_, this);
  tool->OnLButtonDown(owner_, nFlags, ToOwnerPixels(point));
}

void CZoomWnd::OnLButtonUp(UINT nFlags, CPoint point) {
  if (!ownerActive() || owner_->FilterInput() != 0) return;
  if (CTool* tool = owner_->GetCurrentTool(1)) {
    CloseUpInputScope scope(*owner_, this);
    tool->OnLButtonUp(owner_, nFlags, ToOwnerPixels(point));
  }
}

void CZoomWnd::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (!ownerActive() || owner_->FilterInput() != 0) return;
  if (CTool* tool = owner_->GetCurrentTool(1)) {
    CloseUpInputScope scope(*owner_, this);
    tool->OnLButtonDblClk(owner_, nFlags, ToOwnerPixels(point));
  }
}

// Keys carry no position, so nothing is converted, and only the owner's active state is checked.
void CZoomWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (!ownerActive()) return;
  if (CTool* tool = owner_->GetCurrentTool(1)) tool->OnKeyDown(owner_, nChar, nRepCnt, nFlags);
}

BOOL CZoomWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  if (!owner_) return FALSE;
  CloseUpInputScope scope(*owner_, this);
  return owner_->OnSetCursor(pWnd, nHitTest, message);
}

BOOL CZoomWnd::OnMouseWheel(UINT, short zDelta, CPoint pt) {
  if (owner_) owner_->WheelAt(0, zDelta, pt);
  return TRUE;
}

// Both buttons share one press point, so a second press during a drag resets the reference for
// both. Capture makes the release arrive here even when the cursor has left the window.
void CZoomWnd::pressButton(bool middle, const CPoint& point) {
  (middle ? middleDown_ : rightDown_) = 1;
  press_ = point;
  CWnd::SetCapture();
}

void CZoomWnd::OnMButtonDown(UINT, CPoint point) { pressButton(true, point); }
void CZoomWnd::OnRButtonDown(UINT, CPoint point) { pressButton(false, point); }

void CZoomWnd::OnMouseMove(UINT nFlags, CPoint point) {
  if (!owner_) return;
  if (middleDown_ || rightDown_) {
    // The distance is taken from the press, not from the last move, so a drag that comes back
    // close to its start is ignored there as well.
    if (squaredDistance(point, press_) < kMoveStartSquared) return;
    POINT screen{point.x, point.y};
    ClientToScreen(&screen);
    owner_->ScreenToClient(&screen);
    // Both branches go through the screen, as ToOwnerPixels does so itself for a 3D view. A
    // 40-pixel drag thus moves the owner by 40 pixels even at zoom 4, where the design conversion
    // would give only 10.
    const CPoint ownerPoint = owner_->Is3DView() ? ToOwnerPixels(point) : CPoint(screen.x, screen.y);
    owner_->SetForwardedMove(1);
    owner_->MouseMoveAt(nFlags, ownerPoint);
    return;
  }
  if (!ownerActive() || owner_->FilterInput() != 0) return;
  if (CTool* tool = owner_->GetCurrentTool(1)) {
    CloseUpInputScope scope(*owner_, this);
    tool->OnMouseMove(owner_, nFlags, ToOwnerPixels(point));
  }
}

void CZoomWnd::OnMButtonUp(UINT nFlags, CPoint point) {
  // The button state and the capture are cleared before any early return, so no exit leaves the
  // window stuck in a drag.
  middleDown_ = 0;
  if (CWnd::GetCapture() == this) pal::ReleaseCapture();
  if (!owner_) return;
  owner_->SetForwardedMove(0);
  // A release farther away ends a drag that the move handler has already carried out, so no click
  // action follows.
  if (squaredDistance(point, press_) > kStillClickSquared) return;
  const MouseSettings settings = owner_->InputMouseSettings();
  // Ctrl wins over Shift in a close-up.
  const int action = (nFlags & MK_CONTROL)  ? settings.upCtrlOption
                     : (nFlags & MK_SHIFT) ? settings.upShiftOption
                                           : settings.upOption;
  // Decided before the action runs, since the action may change these flags or destroy the window;
  // the handle is tested again before closing.
  const bool closeAfter = dynamic_ != 0 && keep_ == 0;
  owner_->RunStillClickAction(this, ToOwnerPixels(point), action, zoom_, 1);
  if (closeAfter && GetSafeHwnd() != nullptr) DestroyWindow();
}

void CZoomWnd::OnRButtonUp(UINT nFlags, CPoint point) {
  rightDown_ = 0;
  if (CWnd::GetCapture() == this) pal::ReleaseCapture();
  if (!owner_ || squaredDistance(point, press_) > kStillClickSquared) return;
  if (!owner_->IsActive() && owner_->FilterInput() != 0) return;
  if (nFlags & (MK_CONTROL | MK_SHIFT)) {
    // The right-button actions are off without a mouse setting that names one.
    return;
  }
  owner_->OnCloseUpContextClick();
}

void CZoomWnd::OnSysCommand(UINT nID, LPARAM lParam) {
  if (owner_) {
    if (CTool* tool = owner_->GetCurrentTool(0)) tool->EraseFeedback();
  }
  if (nID == kCloseUpSettingsCommand) {
    CFrameWnd::OnSysCommand(nID, lParam);
    OpenCloseUpOptions();
    return;
  }
  // Switching the mode only redraws with the present transform; the picture is re-centred at the
  // next move of the window. The command still goes on to the base class.
  if (nID == kCloseUpDynamicCommand) {
    dynamic_ = dynamic_ ? 0 : 1;
    RedrawCloseUp();
  }
  CFrameWnd::OnSysCommand(nID, lParam);
}

void CZoomWnd::OnDestroy() {
  CFrameWnd::OnDestroy();
  if (!owner_) return;
  CQNView* owner = owner_;
  // Cleared first, so any call that comes back into this window finds no owner and returns. From
  // RemoveCloseUp onwards only the local pointer is used, so the rest does not depend on this
  // object.
  owner_ = nullptr;
  owner->RemoveCloseUp(this);
  if (CTool* tool = owner->GetCurrentTool(0)) tool->OnViewClosing(owner);
}

}  // namespace views
