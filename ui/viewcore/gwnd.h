#pragma once
// CGWnd: the drawing half of every window that shows a design (the CAD
// views through CCadView, plot windows, close-up windows). It is mixed into a
// window class, holds the device area the engine draws into with the view
// transform, converts between design and window coordinates, and paints a
// view in a fixed order: the design, the selection, the current tool's
// feedback, the engine's overlay pass and the view's temporary items.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/context/device_area.h"
#include "pal/qt_wnd/afx.h"
#include "ui/app/coord_values.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct Item;
}  // namespace engine

namespace views {
class CQNView;
}

class CCadView;
struct ColouredItemList;
struct PointGroup;
struct TempText;

class CGWnd {
 public:
  CGWnd();
  CGWnd(const CGWnd&) = delete;
  CGWnd& operator=(const CGWnd&) = delete;

  // ---- the first eleven operations of CCadView ----
  // Stores the client size in pixels into the device area.
  virtual void SetWindowSize(int width, int height);
  // Fits the view to the design (with the close-up margin when the flag is set).
  virtual void ApplyCloseUpDefaults(engine::EngineContext* workspace, engine::EngineView* view, int marginFlag);
  virtual void SetFlatDraw(int flag);
  virtual engine::DeviceArea* GetDrawState();
  virtual views::CQNView* GetWnd() = 0;
  virtual CCadView* GetCadView() = 0;
  virtual CWnd* GetView() = 0;
  virtual engine::EngineContext* GetWorkspace() = 0;
  virtual engine::EngineView* GetPlotContext() = 0;
  virtual int IsEmbedded() = 0;
  virtual void SetDrawOption(int option);

  // ---- coordinates (each first refreshes a 3D view's projection) ----
  CCoord DesignToDevice(const CCoord& design);
  CCoord DeviceToDesign(const CCoord& pixel);
  void DesignToDeviceD(double x, double y, double& outX, double& outY);
  void DeviceToDesignD(double x, double y, double& outX, double& outY);
  float DesignLengthToDevice(float length);
  double DesignLengthToDeviceD(double length);
  float DeviceLengthToDesign(float pixels);
  double DeviceLengthToDesignD(double pixels);
  CRect DesignRectToDevice(const CFRect& rect);

  // ---- drawing ----
  void SetBackgroundColour(COLORREF colour);
  COLORREF GetBackgroundColour() const { return backgroundColour_; }
  // Draws the design into the device context; answers the device area.
  engine::DeviceArea* Draw(CDC* dc);
  // The whole paint of a view window.
  void Paint();
  // The paint's drawing on a context the caller opened and prepared: the
  // design, AfterDraw, the selection, the tool's feedback and, while the
  // view's display is on, the overlay pass and the temporary items.
  void PaintInto(CDC* dc);
  // The engine's overlay pass alone.
  engine::DeviceArea* DrawOverlay(CDC* dc);
  int GetLastDrawResult() const { return lastDrawResult_; }
  int GetDrawOption() const { return drawOption_; }
  int GetFlatDraw() const { return flatFlag_; }
  COLORREF GetRegionFillColour() const { return regionFillColour_; }

  // ---- feedback drawing of engine items straight onto the window ----
  // (gwnd_feedback.cpp) Each group selects a 1-pixel solid pen of its colour
  // with R2_COPYPEN and restores the previous pen and raster operation.
  void DrawItemList(CDC* dc, engine::Item* items, int connected, int includeStyle99, int explode);
  void DrawItems(CDC* dc, engine::Item* items, int explode);
  void DrawItemsInColour(CDC* dc, engine::Item* items, COLORREF colour);
  void DrawItemsAndPointMarks(CDC* dc, engine::Item* items, engine::Item* startList, engine::Item* endList);
  void DrawItemsWithEndMarks(CDC* dc, engine::Item* items);
  void DrawPointMarks(CDC* dc, const std::vector<std::unique_ptr<CCoord>>& points);
  void DrawPointGroups(CDC* dc, const PointGroup* groups);
  void DrawColouredLists(CDC* dc, const ColouredItemList* lists);
  void DrawOutlinedLists(CDC* dc, const ColouredItemList* lists);
  void DrawTexts(CDC* dc, const std::vector<std::unique_ptr<TempText>>& texts);
  void DrawRegion(CDC* dc);
  void DrawTextItems(CDC* dc, engine::Item* items);
  // The view's temporary items in the paint's order and colours (the last
  // steps of Paint), and the result dialogs when the output object asks.
  void DrawTemporaryItems(CDC* dc);

 protected:
  // The owner class destroys the graphics window; it frees the engine's
  // cached items of the device area.
  ~CGWnd();

  // A 3D view recomputes its projection into the device area before any
  // conversion; a 2D window has nothing to refresh.
  virtual void refreshProjection() {}
  // The margin, in percent, a fit with the close-up margin leaves: the tenth
  // value of the start-up close-up defaults, or 25 when they cannot be loaded.
  virtual float closeUpMarginPercent();
  // Before an engine draw: the pixel position of the design origin and the
  // device context into the device area.
  void beginDeviceDraw(CDC* dc);

  engine::DeviceArea deviceArea_{};
  COLORREF backgroundColour_ = 0xFFFFFF;
  COLORREF regionFillColour_ = 0xFF0000;
  int lastDrawResult_ = 0;
  int drawOption_ = 0;
  int flatFlag_ = 0;
};
