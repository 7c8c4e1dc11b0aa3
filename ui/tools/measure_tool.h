#pragma once
// CMeasureTool: reads geometry off a design without changing it. In measure
// mode a result box next to the cursor shows the measures of what the cursor
// snaps to (a line, an arc, a construction line or circle, a point, or the
// vector from a first point), and a click leaves a floating measure dialog
// on screen; in attributes mode the box shows the die-making attributes of
// the line or arc under the cursor, and a click leaves an attributes dialog.
// The mode is chosen with two radio buttons of the tool's control pane, or
// switched with TAB, LEFT and RIGHT.
//
// The drag tool supplies cursor tracking, snapping and the exclusive-or
// feedback; this tool decides what to measure and how to show it.
//
// Ownership: the tool owns its control pane, the saved pixels under the
// result box and both subtype catalogs. The floating dialogs belong to the
// view (CCadView::GetResultDialogs) and outlive the tool.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/tools/drag_tool.h"
#include "ui/tools/item_attributes.h"
#include "ui/tools/measure_values.h"
#include "ui/tools/result_box.h"

class CMeasureTool;

inline constexpr int kMeasureToolId = 25603;

// Control ids of the pane.
inline constexpr UINT kMeasureModeButton = 3075;
inline constexpr UINT kAttributesModeButton = 3056;
inline constexpr UINT kDeleteMeasurementsButton = 3080;
inline constexpr UINT kExitMeasureButton = 3181;

// A push or radio button of the pane: a child window with a caption that
// reports a click to its parent as a command.
class CPaneButton : public CWnd {
 public:
  BOOL CreateButton(const std::string& caption, const RECT& rect, CWnd* parent, UINT id);
  void SetCheck(int checked) { checked_ = checked; }
  int GetCheck() const { return checked_; }
  void paintWindow() override;

 protected:
  void OnLButtonUp(UINT flags, CPoint point);

 private:
  int checked_ = 0;
  DECLARE_MESSAGE_MAP()
};

// The tool's control pane in the frame's tool bar: the two mode radio
// buttons, the button that deletes the measurements and the exit button.
class CMeasureToolControls : public CWnd {
 public:
  static constexpr UINT kTemplateId = 194;

  // Creates the pane as a child of the frame window at the x offset; false
  // when the pane or one of its buttons cannot be made.
  bool CreatePane(CWnd* frame, int x);
  // Creates the four buttons from left to right; answers the pane's width
  // (the right edge of the last button plus 4), 0 when a button fails.
  int CreateControls();
  // The radio group and the mode: from the buttons into the mode, or the
  // other way (only while the first radio button exists).
  void DoDataExchange(bool fromControls);
  void EnableModeButtons(bool enable);
  CPaneButton* Button(UINT id);

  // Commands of the pane.
  void OnModeChanged(UINT id);
  void OnDeleteMeasurements();
  void OnExitTool();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int32_t mode = 0;  // 0 measure, 1 attributes
  CMeasureTool* tool = nullptr;
  CCadView* view = nullptr;

 private:
  std::vector<std::unique_ptr<CPaneButton>> buttons_;
};

class CMeasureTool : public CDragTool {
 public:
  CMeasureTool();
  ~CMeasureTool() override;

  // ---- CTool ----
  int GetCommandId() override { return kMeasureToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return exitFlag_; }
  int Start(CCadView* view) override;
  void Refresh() override;
  int GetInitialMode(CCadView* view) override;
  void SetView(CCadView* view) override;
  void Suspend(int flag) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnKeyDown(CCadView* view, UINT key, UINT repeat, UINT flags) override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void UpdateStatusText() override;
  void ShowControls(int show) override;

  // ---- CDragTool ----
  void DrawToolFeedback(CDC* dc) override;
  int PrepareDrag() override;
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 1; }
  void AfterSnap() override;
  int GetSnapFlags() override;
  void ResetAlignmentLocks() override;
  int IsCoordinateAlignmentOn() override { return 0; }

  // ---- the tool's own ----
  virtual void SetState(int state);

  // What the cursor is over: a measure kind, or -1 for nothing to show.
  int GetHoverKind();
  void ShowHoverMeasure(int kind, POINT screen);
  void ShowItemAttributes(int kind, bool asBox, POINT point);
  void MeasureLineOrVector();
  void MeasureArc();
  void MeasureConstructionLine();
  void MeasureConstructionCircle();
  // The result box (screen point of the cursor) and its removal.
  void DrawResultBox(const MeasureTexts& texts, int kind, POINT screen);
  void DrawAttributeBox(const ItemAttributeTexts& texts, int kind, POINT screen);
  void EraseResultBox();
  static std::string GetMeasureLabel(int row, int kind) { return GetMeasureLabelText(row, kind); }
  static std::string GetAttributeLabel(int row) { return GetAttributeLabelText(row); }

  // ---- state for the pane and tests ----
  int GetState() const { return state_; }
  int GetShownMode() const { return shownMode_; }
  void SetExitFlag() { exitFlag_ = 1; }
  CMeasureToolControls* GetControls() { return controls_.get(); }
  const CCoord& GetFirstPoint() const { return firstPoint_; }
  const CCoord& GetMeasuredPoint() const { return currentPoint_; }
  bool HasResultBox() const { return boxBackground_ != nullptr; }
  const RECT& GetResultBoxRect() const { return boxRect_; }
  const CSubtypeCatalog* GetUserCatalog() const { return userCatalog_.get(); }
  const CSubtypeCatalog* GetSharedCatalog() const { return sharedCatalog_.get(); }
  // The mode changed on the pane or by key: erase what shows, follow it.
  void ApplyModeChange();

 private:
  void LoadCatalogs();
  CCadView* ResultView() const;
  POINT ClientToScreenPoint(POINT client) const;
  POINT ScreenToClientPoint(POINT screen) const;
  void ShowBoxRows(const std::vector<ResultBoxRow>& rows, POINT screen);
  void OpenMeasureDialog(const MeasureTexts& texts, int kind);
  POINT DeviceAnchor();
  void SetAppSnapMode(int mode);
  int AppSnapMode() const;
  int AppSnapOptions() const;
  float UnitFactor() const;

  int32_t state_ = 0;
  CCoord firstPoint_;
  CCoord currentPoint_;
  CCoord devicePoint_;
  std::unique_ptr<CMeasureToolControls> controls_;
  int32_t shownMode_ = 0;
  int32_t exitFlag_ = 0;
  HBITMAP boxBackground_;
  RECT boxRect_{};
  std::unique_ptr<CSubtypeCatalog> sharedCatalog_;
  std::unique_ptr<CSubtypeCatalog> userCatalog_;
  // The cursor of the last move, for the redraw after a mode switch, and
  // whether the control key was down then.
  CPoint lastCursor_{};
  int32_t lastControl_ = 0;
};
