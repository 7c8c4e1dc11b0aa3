#pragma once
// The gestures a view keeps for itself, as plain records that know nothing of
// windows: the middle button (press, drag beyond a few pixels, still click),
// the wheel-zoom sequence and the hover timer's numbers, the mouse settings
// that choose what a still click and a middle drag do, and the rules that
// enable the tool commands of a view's menus and toolbars.
//
// The view (qn_view_input.cpp) owns one MiddleButtonGesture and one
// WheelSequence, feeds them client pixels and the design points it converts
// through its graphics window, and applies what they answer to its device
// area. Everything here runs on the user-interface thread.
#include <cstdint>

#include "engine/context/device_area.h"
#include "pal/qt_wnd/afx.h"
#include "ui/app/coord_values.h"
#include "ui/app/ui_slacks.h"
#include "ui/viewcore/tool.h"

namespace views {

// ---- numbers of the gestures ----

// The hover timer: fires once this long after the last wheel notch or drag
// move and brings the tool's feedback and the full-quality picture back.
inline constexpr UINT_PTR kHoverTimerId = 5;
inline constexpr UINT kHoverTimerMilliseconds = 250;
// A middle drag starts once the pointer is more than 3 pixels from the press.
inline constexpr long kDragStartSquared = 9;
// A wheel notch more than 10 pixels from the sequence point starts a new one.
inline constexpr long kWheelRestartSquared = 100;
// A mouse move more than 20 pixels from the sequence point ends it.
inline constexpr long kWheelEndSquared = 400;
// A still click needs this many milliseconds since the last wheel event.
inline constexpr DWORD kStillClickWheelPause = 500;

// Actions of a still middle click.
inline constexpr int kActionCloseUp1 = 4;
inline constexpr int kActionRefresh = 6;
inline constexpr int kActionCloseUp2 = 7;
// Middle-drag modes.
inline constexpr int kDragZoom = 1;
inline constexpr int kDragPan = 2;
inline constexpr int kDragRotate = 3;  // 3D views only

// The mouse settings the gestures read ("Mouse Setting"). Without an
// application object the still clicks open close-ups of the first mode (no
// key), the second mode (Ctrl) or refresh (Shift), a middle drag pans and
// the wheel zooms.
struct MouseSettings {
  int upOption = kActionCloseUp1;       // MBUpOption
  int upCtrlOption = kActionCloseUp2;   // MBUpCtrlOption
  int upShiftOption = kActionRefresh;   // MBUpShiftOption
  int moveOption = kDragPan;            // MBMoveOption
  int move3DOption = kDragPan;          // MBMove3DOption
  int scrollOption = 1;                 // MBScrollOption: 0 switches wheel zoom off
};

// The still-click action for the keys held: Shift wins over Ctrl.
int StillClickAction(const MouseSettings& settings, bool shift, bool ctrl);

// The wheel step from the stored ScrollWheelZoomPercent: percent / 100, and
// 10 % when the stored value is 0 (or not a usable number).
double WheelStep(float percent);
// The zoom factor of one wheel event: (1 + sign(delta) * step) raised to
// |delta / 120|; 1 for a delta of 0; a step that would turn the picture over
// (a base of 0 or less) is replaced by the default step of 10 %.
double NotchFactor(double step, int delta);
// The middle-drag zoom factor: e^(4 * (press y - pointer y) / client height),
// so that moving up zooms in; 1 for a client without height.
double DragZoomFactor(int pressY, int pointerY, int clientHeight);
// The design point that a zoom by `factor` about `anchor` puts at the window
// centre, given the design point at the centre before: anchor * (1 - o) +
// centre * o with o = 1 / factor, squared when the factor is above 1 and
// the MoveCenter setting is on (zooming in then pulls the anchor towards the
// centre of the window).
CCoord ZoomCentre(const CCoord& anchor, const CCoord& viewCentre, double factor, bool moveCenter);
// The design point that stays under its pixel when the view is scaled by
// `factor` so that `newCentre` comes to the window centre, given the design
// point at the window centre before (`viewCentre`): the point a scale about
// it (engineScaleViewAbout) gives that result. With the centre of ZoomCentre
// and MoveCenter off it is the anchor itself.
CCoord ZoomFixedPoint(const CCoord& viewCentre, const CCoord& newCentre, double factor);
// Whether a zoom by `factor` is worth drawing (differs from 1 by more than 0.005).
bool ZoomWorthDrawing(double factor);
// The squared pixel distance between two client points.
long SquaredDistance(const CPoint& a, const CPoint& b);

// The transform part of a device area (design to plot units), kept while a
// gesture runs and put back before each step so that every step starts from
// the state at the gesture's start.
struct SavedTransform {
  float tx = 0, ty = 0, m11 = 1, m12 = 0, m21 = 0, m22 = 1;
  static SavedTransform Of(const engine::DeviceArea& area);
  void RestoreInto(engine::DeviceArea& area) const;
};

// ---- the middle button ----

// Press, drag and release of the middle button in one view. The view asks it
// what each message means and does the drawing itself.
class MiddleButtonGesture {
 public:
  // The press: remembers the point and the design point at the window centre.
  void Press(const CPoint& point, const CCoord& viewCentre);
  // A move with the button down: true when this move starts the drag (the
  // pointer went more than 3 pixels from the press); the caller then gives
  // the design point of the press and the transform to keep (BeginDrag).
  bool MoveStartsDrag(const CPoint& pointer) const;
  void BeginDrag(const CCoord& pressDesignPoint, const SavedTransform& transform);
  // The pixel step from the previous drag point (pan scrolls the window
  // contents by it) and the pointer as the new previous point.
  CPoint StepTo(const CPoint& pointer);
  // The release: true for a still click (within 3 pixels of the press, the
  // squared distance below 9, and more than 500 ms after the last wheel
  // event, counted as unsigned so that the tick counter's wrap is harmless).
  bool IsStillClick(const CPoint& release, DWORD now, DWORD lastWheelTick) const;
  // Button up: the gesture is over.
  void Release();

  bool IsDown() const { return down_; }
  bool IsDragging() const { return dragging_; }
  const CPoint& PressPoint() const { return press_; }
  const CCoord& PressViewCentre() const { return pressViewCentre_; }
  const CCoord& DragDesignPoint() const { return dragDesignPoint_; }
  const SavedTransform& DragTransform() const { return dragTransform_; }

 private:
  bool down_ = false;
  bool dragging_ = false;
  CPoint press_{0, 0};
  CPoint previous_{0, 0};
  CCoord pressViewCentre_;
  CCoord dragDesignPoint_;
  SavedTransform dragTransform_;
};

// ---- the wheel sequence ----

// Wheel notches close together form one sequence: each notch zooms from the
// state at the start of the sequence by the product of all its notches, about
// the design point under the pointer at its start.
class WheelSequence {
 public:
  // Accumulates one wheel event (delta, step) into the factor: a delta of 0
  // puts it back to 1. Call before NeedsRestart/Start, as the view does.
  void Accumulate(int delta, double step);
  // Whether this pointer needs a new sequence: none runs, or the pointer is
  // more than 10 pixels from the sequence point.
  bool NeedsRestart(const CPoint& pointer) const;
  // Starts a sequence at the pointer: the factor is set from this event
  // alone; the anchor (design point under the pointer), the design point at
  // the window centre and the transform are kept.
  void Start(const CPoint& pointer, int delta, double step, const CCoord& anchor, const CCoord& viewCentre,
             const SavedTransform& transform);
  // The design point the zoom puts at the window centre (see ZoomCentre).
  CCoord Centre(bool moveCenter) const;
  // Whether a mouse move to `pointer` ends the running sequence (more than
  // 20 pixels from its point).
  bool MoveEnds(const CPoint& pointer) const;
  // Ends the sequence; the factor goes back to rest.
  void End();

  bool IsRunning() const { return running_; }
  double Factor() const { return factor_; }
  const CPoint& Point() const { return point_; }
  const CCoord& Anchor() const { return anchor_; }
  const CCoord& ViewCentre() const { return viewCentre_; }
  const SavedTransform& Transform() const { return transform_; }

 private:
  bool running_ = false;
  CPoint point_{0, 0};
  CCoord anchor_;
  CCoord viewCentre_;
  SavedTransform transform_;
  double factor_ = 1.0;
};

// ---- routing ----

// The tool that may take mouse input in a parts layout even while the
// current layer refuses input.
inline constexpr int kPartsLayoutToolId = 25932;

// Whether a mouse message reaches the current tool: the view is active and
// its input filter lets it through, or (for the buttons and moves) the
// workspace is a layout of several parts and the current tool is 25932.
bool InputReachesTool(bool active, int filtered, bool partsLayout, int toolId);

// ---- the input router ----

enum class WheelTarget { None, View, DynamicCloseUp, OtherWindow };

// What the input router needs of its view. The common view implements it
// over its window, graphics part and tool manager; tests implement it with a
// device area and a recording tool.
class ViewInputHost {
 public:
  virtual ~ViewInputHost() = default;
  // The view as tools know it (passed to their callbacks).
  virtual CCadView* InputCadView() = 0;
  virtual engine::DeviceArea* InputArea() = 0;
  virtual CCoord PixelToDesign(const CCoord& pixel) = 0;
  // The current tool: with `ensure` the tool manager first makes sure one exists.
  virtual CTool* InputTool(int ensure) = 0;
  virtual bool InputActive() = 0;
  virtual int InputFiltered() = 0;
  virtual bool InputPartsLayout() = 0;
  virtual int InputToolId() = 0;
  virtual MouseSettings InputMouseSettings() = 0;
  virtual float InputViewValue(int id) = 0;
  virtual DWORD InputTicks() = 0;
  // The plot context's high-graphics switch.
  virtual bool HighGraphics() = 0;
  virtual void SetHighGraphics(bool on) = 0;
  // Invalidate (erase) and, with `now`, update at once.
  virtual void RedrawView(bool now) = 0;
  // Paints what is invalid now (the window's update).
  virtual void UpdateNow() = 0;
  // A pan step of `delta` pixels: the scroll positions move back by it (the
  // design moved that way) and the window contents are scrolled by it.
  virtual void ScrollContents(const CPoint& delta) = 0;
  // What lies under the pointer of a wheel event (a screen point): nothing,
  // this view, one of its close-ups that follows the wheel (dynamic), or
  // some other window.
  virtual WheelTarget WheelTargetAt(const CPoint& screen) = 0;
  // Zooms the dynamic close-up under the screen point by one wheel event:
  // its factor times (1 + delta * step / 120), drawn at once.
  virtual void ZoomCloseUpAt(const CPoint& screen, int delta, double step) = 0;
  virtual void StartHoverTimer() = 0;
  virtual void StopHoverTimer() = 0;
  virtual bool HoverTimerRunning() = 0;
  virtual void TakeCapture() = 0;
  virtual void DropCapture() = 0;
  virtual bool HoldsCapture() = 0;
  // Set while a close-up window forwards its mouse moves to the view: the
  // view then neither takes nor releases the capture itself.
  virtual bool MovesForwarded() = 0;
  virtual void FocusView() = 0;
  virtual void RunStillClick(int action, const CPoint& point) = 0;
  // After a wheel notch: scroll bars and close-ups refreshed, temporary
  // items of kind 2 cleared, and the close-ups kept from repainting for it.
  virtual void AfterWheelNotch() = 0;
};

// Routes a view's mouse, key and timer messages: keeps the middle-button and
// wheel gestures and passes the rest to the current tool while the view is
// active and its filter lets input through.
class ViewInputRouter {
 public:
  explicit ViewInputRouter(ViewInputHost& host) : host_(host) {}
  void LButtonDown(UINT flags, const CPoint& point);
  void LButtonUp(UINT flags, const CPoint& point);
  void LButtonDblClk(UINT flags, const CPoint& point);
  void MouseMove(UINT flags, const CPoint& point);
  void MButtonDown(const CPoint& point);
  void MButtonUp(UINT flags, const CPoint& point);
  // A wheel event at a client point (`screen`: the same point on the screen).
  void Wheel(int delta, const CPoint& client, const CPoint& screen);
  // Keys and characters: true when the view processes them (the framework's
  // default first, then the tool's OnKeyDown); an inactive or filtered view
  // swallows them.
  bool KeyDown(UINT key, UINT repeat, UINT flags);
  bool TakesCharacters();
  void Timer(UINT_PTR id);
  // The hover step: the tool's feedback back on the new picture (it is
  // given the view again); the hover timer stops unless a middle drag runs.
  void HoverStep();
  // Ends the wheel sequence (activation, fitting, zooming out, tool refresh).
  void EndWheelSequence() { wheel_.End(); }

  const WheelSequence& Sequence() const { return wheel_; }
  const MiddleButtonGesture& Middle() const { return middle_; }
  DWORD LastWheelTick() const { return lastWheelTick_; }
  const CCoord& CursorPoint() const { return cursorPoint_; }

 private:
  bool reachesTool();
  CCoord windowCentre();
  void zoomTo(double factor, const CCoord& viewCentre, const CCoord& newCentre);
  void startDrag();
  void dragStep(const CPoint& pointer);

  ViewInputHost& host_;
  MiddleButtonGesture middle_;
  WheelSequence wheel_;
  DWORD lastWheelTick_ = 0;
  bool savedHighGraphics_ = false;
  CCoord cursorPoint_{-1, -1};
};

// ---- the tool-command update rules ----

// What the update rules of the tool commands look at. Views fill what they
// know; a 2D view leaves the 3D fields at rest.
struct ToolUpdateState {
  bool is3D = false;
  int foldMode = 0;                 // F: the 3D mode when the fold view is folded, else 0
  bool foldSecondSwitch = false;    // the fold view's second switch
  bool singleDesignSelected = false;  // 3D: one design selected; 2D: one item of kind 1 in the selection
  int animationFrames = 0;
  int viewStackCount = 0;
  bool cameraInStack = false;
  int sceneDesignCount = 0;
  // The scene's model is still to be built (engineFoldStateReady answered 0):
  // the fold commands wait.
  bool foldModelPending = false;
  int foldableDesigns = 0;
  int foldQuery = 0;                // the fold selection query's answer (0: it found nothing)
  int foldKind = 0;
  int foldFirstCount = 0;
  int foldSecondCount = 0;
};

// The first and last ids of the tool-command range, and the 3D normals command.
inline constexpr int kFirstToolCommand = 25500;
inline constexpr int kLastToolCommand = 25965;
inline constexpr int kNormalsCommand = 28170;

// Whether the tool command `id` is enabled.
bool ToolCommandEnabled(int id, const ToolUpdateState& state);
// The group and kind of the fold label a fold command shows (25946: group 1,
// 25947: 2, 25948: 5, 25961: 4, 25962: 3); the kind is the query's, or 2 when
// the query did not run (or, for 25946, gave 1, 9 or 12). False for other ids.
bool FoldLabelChoice(int id, const ToolUpdateState& state, int& group, int& kind);

}  // namespace views
