#pragma once
// CZoomWnd: the close-up window. A small top-level frame over a view that
// shows a magnified part of it: it shares the view's workspace and plot
// context but has its own device area (size and transform), so it draws the
// same design at its own scale. A still middle click in a view or in another
// close-up opens one; the owner view keeps the list of its close-ups, redraws
// them with itself and forgets a close-up when its window is destroyed. A
// dynamic close-up follows the view beneath it when it is moved and takes the
// mouse wheel.
//
// Ownership: always created with new; the window owns the object (the frame
// deletes it when the window is destroyed). User-interface thread only.
#include "pal/qt_wnd/afx.h"
#include "ui/viewcore/gwnd.h"

namespace engine {
struct Camera;
}  // namespace engine

namespace views {

class CQNView;

// System-menu commands of a close-up: its settings and the dynamic switch.
inline constexpr UINT kCloseUpSettingsCommand = 26118;
inline constexpr UINT kCloseUpDynamicCommand = 26119;
// The title of a close-up window (string table).
inline constexpr UINT kCloseUpTitleId = 22837;
// The usage-tracking command id of a new close-up.
inline constexpr int kCloseUpFeatureId = 25584;

// The settings of one close-up mode as the view values give them; sizes of
// less than one pixel and scales that are not a positive number fall back
// to 250 x 200 pixels and 2 (a window of no size shows nothing).
struct CloseUpMode {
  int width = 250, height = 200;
  float scale = 2.0f;
};
CloseUpMode ReadCloseUpMode(CCadView& owner, int mode);

// The first window rectangle of a close-up: top-left at the point minus half
// the size, with neither coordinate below 0, the size unchanged.
CRect InitialCloseUpRect(const POINT& screenPoint, int width, int height);

// Shifts a device area's translation so that the design point falls at the
// device position (x, y) in plot units (millimetres from the bottom left).
void PlaceDesignPoint(engine::DeviceArea& area, const CCoord& design, float x, float y);
// Scales a device area's matrix and translation by the factor.
void ScaleTransform(engine::DeviceArea& area, float factor);

class CZoomWnd : public CFrameWnd, public CGWnd {
 public:
  // Creates and shows the close-up over `point` (owner client pixels) in
  // mode 1 or 2, at `factor` times the mode's scale when `multiply` is set.
  // The caller adds it to the owner (CQNView::AddCloseUp).
  CZoomWnd(CQNView* owner, CPoint point, int mode, float factor, int multiply);
  CZoomWnd(const CZoomWnd&) = delete;
  CZoomWnd& operator=(const CZoomWnd&) = delete;

  // ---- own operations ----
  virtual int IsDynamic() { return dynamic_; }
  // The close-up options dialog is not part of this edition: nothing opens.
  virtual void OpenCloseUpOptions() {}
  // Re-centres on the design point under the client centre and, unless the
  // factor is -1, rescales to the factor (only while the owner is active).
  virtual void SetCloseUpZoom(int width, int height, float factor);
  virtual void ZoomOutCloseUp();
  virtual float GetCloseUpZoom() { return zoom_; }
  // Repaints the close-up at once; nothing without an owner.
  void RedrawCloseUp();
  // The owner forgets the close-up (its view is closing).
  void DetachOwner() { owner_ = nullptr; }
  int IsKept() const { return keep_; }
  // Ends a middle-button pan inside the close-up (the close-up maker's
  // release over it).
  void EndMiddlePan();

  // ---- graphics part ----
  CQNView* GetWnd() override { return owner_; }
  CCadView* GetCadView() override;
  CWnd* GetView() override { return this; }
  engine::EngineContext* GetWorkspace() override;
  engine::EngineView* GetPlotContext() override;
  int IsEmbedded() override { return 1; }

  // The point in this close-up's client pixels converted into the owner's
  // client pixels through design coordinates; over a 3D view, whose
  // pictures have no design coordinates, through the screen (so that the
  // owner's IsScreenPointInView gives the close-up's pixel back).
  CPoint ToOwnerPixels(const CPoint& point);
  // Over a 3D view: the close-up's own camera (the view's magnified by the
  // close-up's zoom about the view point under its centre, the close-up's
  // picture size), with which it is drawn and picks in it are measured in
  // its own pixels. False (nothing written) over a 2D view or without a
  // placed view camera.
  bool Get3DCamera(engine::Camera* camera);

  // ---- message handlers ----
  void paintWindow() override;
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnMButtonDown(UINT nFlags, CPoint point);
  void OnMButtonUp(UINT nFlags, CPoint point);
  void OnRButtonDown(UINT nFlags, CPoint point);
  void OnRButtonUp(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnSize(UINT nType, int cx, int cy);
  void OnMove(int x, int y);
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  ~CZoomWnd() override;
  // Keeps the position and size and moves the transform with the window
  // (the window-position tracking of a move or resize).
  void trackWindowRect();
  // The design point of the owner under this close-up's client centre.
  bool ownerPointUnderCentre(CCoord& design);
  void centreOn(const CCoord& design, int clientWidth);
  bool ownerActive();
  void pressButton(bool middle, const CPoint& point);

  CQNView* owner_ = nullptr;
  int posX_ = 0, posY_ = 0;
  int sizeX_ = 0, sizeY_ = 0;
  float zoom_ = 1.0f;
  int keep_ = 0;
  int dynamic_ = 1;
  CPoint press_{0, 0};
  int middleDown_ = 0, rightDown_ = 0;
  bool shown_ = false;
};

}  // namespace views
