#pragma once
// CQNView: the common base of the document views. It owns its own engine
// output object (the plot context), bound to the document's workspace at the
// first update, and draws the document's current section through the front
// end's plotting entry onto the view's device context.
//
// What is shown is kept as a design area fitted into the client rectangle
// (one scale for both axes, centred): either the design's extents (with a
// small pixel margin) or an explicit area. A resize keeps the design fitted
// while it is wholly visible, and otherwise keeps the area that was in view.
//
// Everything here runs on the user-interface thread; the engine lock is taken
// inside the front-end entries and by the extents reader below.
#include <array>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/transform2d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "pal/qt_wnd/afx.h"
#include "ui/app/cad_app.h"

namespace documents {
class CQNDoc;
}

namespace views {

// Millimetres of design a pixel stands for at scale 1.
inline constexpr double kMillimetresPerPixel = 0.29;
// Pixels kept free around the design when it is fitted to its extents.
inline constexpr float kFitMarginPixels = 8.0f;
// The zoom-out factor when the settings hold none that can be used.
inline constexpr float kDefaultRectScale = 1.25f;
// The wheel step in percent when the settings hold none that can be used.
inline constexpr float kDefaultWheelZoomPercent = 10.0f;
// Tools that are never kept from input by the current layer (zoom and view tools).
inline constexpr std::array<int, 8> kUnfilteredToolIds{25521, 25597, 25603, 25643, 25865, 25866, 25867, 25868};

// The zoom-out factor from the stored RectScale: the stored value when it is a
// finite number above 0, else the default (a factor of 0 or less, or one
// that is not a number, would divide by 0 or turn the picture over).
float ZoomOutFactor(float rectScale);
// The scale factor of one wheel notch (delta 120): 1 + step for a positive
// delta, 1 / (1 + step) for a negative one, 1 for 0, with step = percent / 100.
// A percent of 0 (or below 0.5 in magnitude) means 10 %; a step that would
// give a factor of 0 or less, or no finite factor, falls back to 10 %.
double WheelZoomFactor(float percent, int delta);
// Whether the current layer refuses input: the flag of layer `currentLayer`
// (rounded); a layer outside the table counts as layer 0, so the table is
// never read past its end.
bool CurrentLayerRefusesInput(const std::array<uint8_t, engine::kOverlaySlots>& flags, float currentLayer);

// The new position of a scroll bar for a request (SB_ codes): line steps move
// by range / 100, page steps by range / 10 (range = maximum - minimum, whole
// pixels), SB_THUMBTRACK goes to the thumb, top and bottom go to the range's
// ends, any other request keeps the position; the result stays in the range.
int ScrollRequestPosition(UINT code, int position, int thumb, int minimum, int maximum);

// The scroll bars of a view whose design is designWidth x designHeight pixels
// with its top-left corner at (left, top) in client pixels: the positions are
// -left and -top; each range reaches 80 % of the client size beyond the
// design on either side. False (bars left as they are) when a position lies
// outside its range.
struct ScrollBars {
  int hMin = 0, hMax = 0, vMin = 0, vMax = 0;
  int hPos = 0, vPos = 0;
};
[[nodiscard]] bool ComputeScrollBars(const CRect& client, double designWidth, double designHeight, double left,
                                     double top, ScrollBars& bars);

// Writes a view setting by its string id into the application's view-tool
// and snap settings; 1 when the id is one of them, 0 otherwise. 21487 (the
// default number of decimals, fixed at 2) answers 1 and writes nothing.
int SetViewValue(CCadApp& app, int id, float value);

class CQNView : public CView {
  DECLARE_DYNCREATE(CQNView)
 public:
  CQNView();
  ~CQNView() override;
  CQNView(const CQNView&) = delete;
  CQNView& operator=(const CQNView&) = delete;

  // ---- the framework's operations ----
  void OnInitialUpdate() override;
  void OnDraw(CDC* pDC) override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

  // ---- services ----
  documents::CQNDoc* GetQNDocument() const;
  // The document's workspace (null without a document).
  engine::EngineContext* GetWorkspace() const;
  // The view's own plot context.
  engine::EngineView* GetPlotContext() { return plotContext_.get(); }
  bool IsInitialised() const { return initialised_; }
  bool IsActive() const { return active_; }

  // The design's extents as the view shows them; false when it has none.
  bool GetDesignExtents(engine::BoundingBox& box) const;
  // The client area in design coordinates under the current fit; false
  // before the view has a size.
  bool GetVisibleArea(engine::BoundingBox& box) const;
  // Design to client pixels, y up from the bottom edge (the plotter's picture).
  const engine::Transform2D& Placement() const { return placement_; }

  // Fits the whole design into the window (command 27791 for a 2D view).
  void ZoomToFit();
  // Zooms out about the window centre by the stored RectScale.
  void ZoomOut();
  // Scales the view by `factor` about the design point at the window centre;
  // a factor of 0 or less, or not finite, changes nothing.
  void ScaleAboutCentre(double factor);

  // Input filter: non-zero when input must not reach the current tool.
  int FilterInput();
  virtual int RefusesTool(int toolId) { (void)toolId; return 0; }
  int CurrentToolId() const { return currentToolId_; }
  void SetCurrentToolId(int id) { currentToolId_ = id; }

 protected:
  void OnSize(UINT nType, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  // Fits `box` (void: the design's extents) into the current pixel size.
  void fitBox(const engine::BoundingBox& box, float margin);
  void fitToExtents();
  void refresh();

  engine::EngineViewPtr plotContext_;
  bool initialised_ = false;
  bool active_ = false;
  int currentToolId_ = 0;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  engine::BoundingBox shownBox_{};  // void: the design's extents
  float shownMargin_ = kFitMarginPixels;
  engine::Transform2D placement_ = engine::identityTransform();
};

}  // namespace views
