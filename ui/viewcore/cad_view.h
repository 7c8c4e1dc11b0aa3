#pragma once
// CCadView: the common base of every CAD view (design, canvas and 3D views
// reach it through CQNView). It joins the graphics window (CGWnd) with ten
// small service interfaces. Tools, dialogs, stages and geometry managers
// never hold a concrete view: they hold a CCadView pointer, or one of its
// interface pointers, and call the view only through them. CCadView itself
// implements the view values, the logged command, the cursor point, graphic
// drawing and the message handler; the rest is pure here and implemented by
// the common view (ui/views), whose behaviour is the contract every view keeps.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/app/cad_app.h"
#include "ui/app/coord_values.h"
#include "ui/viewcore/gwnd.h"
#include "ui/viewcore/view_records.h"

namespace engine {
struct Item;
}

class CTool;
class CQNPlotHint;
class CResultDialogs;  // the floating measure and attributes dialogs (ui/tools/result_box.h)
struct ColouredItemList;
struct PointGroup;
struct TempText;

// A graphic object handed to the engine's graphic drawing entry.
struct CGraphicObject;

// ---- the ten interfaces (virtual operations only, in slot order) ----

class MToolMgr {
 public:
  virtual ~MToolMgr() = default;
  virtual void SelectTool(int commandId, int flag) = 0;
  virtual CTool* GetCurrentTool(int checkFinished) = 0;
  virtual int GetCurrentToolId() = 0;
  virtual int GetToolFlag() = 0;
  virtual void SetToolFlag(int value) = 0;
};

// The thirteen kind switches of a selection request, in the order of the
// engine's item filter kind flags (straight lines, arcs, Beziers,
// construction items, texts, dimensions, arrows, fills, strokes, images,
// masks, graphics, file windows).
using SelectionKindFlags = std::array<uint8_t, 13>;

// A click's selection request: the point (design coordinates), the pick
// radius (a design length), the group mode (0 normal, 1 groups ignored, 2
// connected lines stopping at junctions, 3 through them), the kind mode of
// the selection pane, the kind switches, the select option and whether the
// selection is replaced (else added to).
struct SelectPointRequest {
  CCoord point;
  double radius = 0.0;
  int groupMode = 0;
  int kindMode = 0;
  SelectionKindFlags kinds{};
  int option = 0;
  int flag = 1;
  int replace = 1;
};

// A box or polygon selection request: the box's corners (both the anchor
// for a polygon), the polygon's segment items (null for a box; borrowed),
// the modes, inside mode 0 crossing items or 1 items wholly inside, and the
// rest as for a click.
struct SelectBoxRequest {
  CCoord first;
  CCoord second;
  engine::Item* polygon = nullptr;
  int groupMode = 0;
  int kindMode = 0;
  int insideMode = 0;
  SelectionKindFlags kinds{};
  int option = 0;
  int flag = 1;
  int replace = 1;
};

class MSelectionMgr {
 public:
  virtual ~MSelectionMgr() = default;
  virtual CSelectionRecord* GetSelection() = 0;
  // Both answer non-zero when something was picked; the design and canvas
  // views do not pick and answer 0.
  virtual int SelectInBox(const SelectBoxRequest& request) = 0;
  virtual int SelectAtPoint(const SelectPointRequest& request) = 0;
  virtual void OnItemsCopied(int flag) = 0;
  virtual void ResetSelection(int flag) = 0;
  virtual void DrawSelection(CGWnd* window, CDC* dc) = 0;
  virtual void OnSelectionDoubleClick() = 0;
  virtual void SetSelectionMode(int mode) = 0;
  virtual int GetSelectionMode() = 0;  // 0: the paint does not draw the selection
};

class MFrameMgr {
 public:
  virtual ~MFrameMgr() = default;
  virtual void* GetFrameObject() = 0;
  virtual int SetStatusText(const std::string& text, int pane) = 0;
};

// The edits of a design, each one logged command line in one undo step of
// its own (the view's geometry manager, ui/viewcore/geometry_mgr.h). The
// undoable edits answer 1 when their body ran.
class MGeometryMgr {
 public:
  virtual ~MGeometryMgr() = default;
  virtual int RunUndoableGeometry(const std::string& line, int drawNow, int recolor, int* error) = 0;
  virtual int RunUndoableForPart(const std::string& line, int forPart) = 0;
  virtual int RunUndoable(const std::string& line, int forPart, int partFromLine) = 0;
  virtual int RunUndoableRecolor(const std::string& line, int forPart) = 0;
  virtual int RunUndoableLogged(const std::string& line, int forPart, int drawNow) = 0;
  virtual int RunUndoableWithItems(const std::string& line, int drawNow, int allViews) = 0;
  virtual int BeginUndoStep(CQNPlotHint* hint) = 0;
  virtual int EndUndoStep(CQNPlotHint* hint) = 0;
  virtual int LogGeometryCommand(CQNPlotHint* hint, const std::string& line, int* error) = 0;
  virtual int LogItemCommand(std::string* reference, CQNPlotHint* hint, const std::string& line, int forPart) = 0;
  virtual int Execute(CQNPlotHint* hint, const std::string& line, int forPart, int partFromLine) = 0;
  virtual int LogGeometryCommandQuoted(CQNPlotHint* hint, const std::string& line) = 0;
  virtual int RunCommandLine(const std::string& line, int* error) = 0;
  virtual int InertText(const std::string& text) = 0;  // answers 0
  virtual int DrawHintItems(CQNPlotHint* hint, int a, int b) = 0;
  virtual int RedrawHint(CQNPlotHint* hint) = 0;
  virtual void Inert() = 0;  // does nothing
  virtual int SetDesignSide(int side, int backSide, int negate) = 0;
  virtual int ReverseSide(int side, int negate) = 0;
  virtual int RotateForGrain(int grain, int rotate, int angle) = 0;
  virtual int RunLoggedCommand(const std::string& line) = 0;
};

class MSnapMgr {
 public:
  virtual ~MSnapMgr() = default;
  virtual void SnapReserved1() = 0;  // does nothing
  virtual void SnapReserved2() = 0;  // does nothing
  virtual CCoord GetSnapPoint() = 0;
  virtual int GetSnapMode() = 0;
  virtual std::string GetSnapText() = 0;
  virtual void SetSnapText(const std::string& text) = 0;
};

// The keeper of temporarily displayed engine items (kinds 0-15).
class MItemMgr {
 public:
  virtual ~MItemMgr() = default;
  virtual void SetItems(int kind, engine::Item* items, int key) = 0;
  virtual engine::Item* GetItems(int kind, int key) = 0;
  virtual ColouredItemList* GetColouredLists(int kind) = 0;   // kind 15
  virtual ColouredItemList* GetColouredLists2(int kind) = 0;  // kind 14
  virtual void AddItems(int kind, engine::Item* items, int single, int key) = 0;
  virtual void ClearItems(int kind) = 0;
  virtual std::vector<std::unique_ptr<CCoord>>* GetPoints(int group) = 0;
  virtual std::vector<std::unique_ptr<TempText>>* GetTexts() = 0;
  virtual PointGroup* GetPointGroups(int group) = 0;
  virtual void AddPoint(int group, const CCoord& point, int key) = 0;
  virtual void ClearPoints(int group, CQNPlotHint* hint) = 0;
  virtual CCadView* SetHighlightColour(COLORREF colour) = 0;
  virtual COLORREF GetHighlightColour() = 0;
  virtual void DrawItems(const CCoord& point, CQNPlotHint* hint) = 0;
};

class MWndMgr {
 public:
  virtual ~MWndMgr() = default;
  virtual void InvalidateAll(int erase) = 0;
  virtual void InvalidateRect(const RECT* rect, int erase) = 0;
  virtual void SetFocus() = 0;
  virtual void SetCapture() = 0;
  virtual CFrameWnd* GetParentFrame() = 0;
  virtual UINT_PTR SetTimer(UINT_PTR id, UINT milliseconds, TIMERPROC procedure) = 0;
  virtual void KillTimer(UINT_PTR id) = 0;
  virtual void UpdateWindow() = 0;
  virtual void GetClientRect(RECT* rect) = 0;
  virtual void* UpdateOtherViews(CCadView* sender, LPARAM hint, CObject* object) = 0;
  virtual void UpdateAllViews(CCadView* sender, LPARAM hint, CObject* object) = 0;
  virtual void* NotifyDocument(CCadView* sender, CObject* flags) = 0;
  // 1 when the client point lies over this view (point unchanged) or over one
  // of its close-up windows (window set, point rewritten into its client).
  virtual int IsScreenPointInView(CGWnd** window, POINT* point) = 0;
  virtual void RefreshCloseUps() = 0;
  virtual HWND GetSafeHwnd() = 0;
  virtual void ClearPendingFlag() = 0;  // ends the wheel-zoom sequence
};

class MViewDataMgr {
 public:
  virtual ~MViewDataMgr() = default;
  virtual float GetViewValue(int stringId) = 0;
  virtual std::string GetViewText(int stringId) = 0;
  virtual float GetUnitFactor() = 0;
  virtual float GetUnitScale() = 0;
  virtual double EvaluateNumber(const std::string& text, int* error) = 0;
  virtual std::string EvaluateText(const std::string& text, int* error) = 0;
  virtual int EvaluateInt(const std::string& text, int* error) = 0;
  virtual CCoord GetCursorPoint() = 0;
};

class MEditMgr {
 public:
  virtual ~MEditMgr() = default;
  virtual int EditQuery1() = 0;  // 0 in every view
  virtual int EditQuery2() = 0;  // 0 in every view
  virtual int EditQuery3() = 0;  // 1 in every view
};

class MGraphicMgr {
 public:
  virtual ~MGraphicMgr() = default;
  virtual void GraphicReserved1() = 0;  // does nothing
  virtual void GraphicReserved2() = 0;  // does nothing
  virtual int DrawGraphic(const POINT& position, CGraphicObject* graphic, int inMemory, int option, int target,
                          int extra) = 0;
};

// ---- the view base ----

class CCadView : public CGWnd,
                 public MToolMgr,
                 public MSelectionMgr,
                 public MFrameMgr,
                 public MGeometryMgr,
                 public MSnapMgr,
                 public MItemMgr,
                 public MWndMgr,
                 public MViewDataMgr,
                 public MEditMgr,
                 public MGraphicMgr {
 public:
  CCadView();
  ~CCadView() override;
  CCadView(const CCadView&) = delete;
  CCadView& operator=(const CCadView&) = delete;

  // ---- further virtual operations of the primary part ----
  // Called by the paint right after the design is drawn; nothing in every view.
  virtual void AfterDraw(CGWnd* window, CDC* dc);
  // Whether the current layer blocks the current tool.
  virtual int IsToolInputBlocked() = 0;
  // The mode a tool starts in; 0 in every view.
  virtual int GetDefaultToolMode();
  // Whether the view is a 3D view (its coordinate conversions refresh the
  // projection, and some tools act differently there).
  virtual bool Is3DView() const { return false; }
  // What a 3D view offers the navigation tools: the motion drawing mode of
  // its draw state (how the scene is drawn while the camera moves), its
  // camera history, and discarding the render caches of the view and its
  // close-ups (non-zero when something was discarded). A 2D view has no
  // motion mode, records no camera and has no caches to discard.
  virtual int16_t GetMotionDrawMode() { return 0; }
  virtual void SetMotionDrawMode(int16_t mode) { (void)mode; }
  virtual void RecordCameraHistory() {}
  virtual int DiscardRenderCaches() { return 0; }
  // Whether the view's tool handling is on: input reaches the current tool
  // only then (a view is on while it is the active view of its frame).
  virtual bool IsToolHandlingOn() { return true; }
  // The view's floating measure and attributes dialogs; null for a view that
  // keeps none (no dialog then opens).
  virtual CResultDialogs* GetResultDialogs() { return nullptr; }
  // A device context on the view window's client area, for tool feedback
  // drawn straight onto the screen; borrowed. Null when the view has no
  // window to draw on.
  virtual CDC* GetClientDC() { return nullptr; }
  // Redraws the view's floating result dialogs whose windows touch the
  // screen rectangle, measure dialogs first; nothing for a view without.
  virtual void RedrawResultDialogs(const RECT& screen) { (void)screen; }
  // Close-up windows. Input in a close-up reaches the owner's tool with the
  // owner as the view and the point in the owner's pixels; while the tool
  // handles it, GetInputCloseUp answers that close-up (null otherwise).
  virtual CGWnd* GetInputCloseUp() { return nullptr; }
  // Creates a close-up of mode 1 or 2 over the client point and adds it to
  // the view; 0 (and nothing made) for a view that keeps no close-ups.
  virtual int MakeCloseUp(CPoint point, int mode, float factor, int multiply) {
    (void)point; (void)mode; (void)factor; (void)multiply;
    return 0;
  }
  // Ends the middle-button pan of one of the view's close-ups.
  virtual void EndCloseUpPan(CGWnd* closeUp) { (void)closeUp; }
  // The dimension-text mode of the view's document (0 change, 1 extend the
  // text position), which the text-position tool reads and writes; 0 and
  // nothing kept for a view without a document.
  virtual int16_t GetDimensionTextMode() { return 0; }
  virtual void SetDimensionTextMode(int16_t mode) { (void)mode; }
  // The selection scope of the view's document (0 normal, 1 groups
  // ignored, 2 and 3 connected lines), which the selection pane reads and
  // its group buttons write; 0 and nothing kept without a document.
  virtual int16_t GetSelectionScope() { return 0; }
  virtual void SetSelectionScope(int16_t scope) { (void)scope; }
  // Whether the view shows a canvas (the selection pane then offers part
  // elements, and usage events take the canvas category).
  virtual bool IsCanvasView() const { return false; }
  // The layer check before the tool of that id starts: 1 lets it start, 0
  // refuses (the view has then selected its default tool). Views without a
  // layer rule let every tool start.
  virtual int CheckLayerForTool(int toolId) { (void)toolId; return 1; }

  // ---- implemented here ----
  float GetViewValue(int stringId) override;
  std::string GetViewText(int stringId) override;
  CCoord GetCursorPoint() override;
  int DrawGraphic(const POINT& position, CGraphicObject* graphic, int inMemory, int option, int target,
                  int extra) override;
  int RunLoggedCommand(const std::string& line) override;
  // Mode 1 gives the mode-1 handler, any other mode the mode-0 handler (only
  // the lowest byte of the mode counts).
  CMessageHandler* GetMessageHandler(int mode);

 protected:
  CSelectionRecord selection_{};
  std::unique_ptr<LastSnapRecord> snap_;
  CMessageHandler* handlerMode1_ = nullptr;
  CMessageHandler* handlerMode0_ = nullptr;
};
