#pragma once
// CSelectToolControls: the strip of icon buttons the selection tool shows in
// the frame's tool bar: how groups are treated, which item kinds may be
// picked, whether a box picks crossing or inside items, polygon selection,
// select all, and the three nudge modes. Each button carries the tip of the
// string with its id; the pane tells the tool what the user chose and keeps
// the nudge switches in the application's nudge settings.
//
// Layout, left to right: the label, then the groups of buttons (groups;
// kinds; more kinds; crossing/inside; polygon; select all; nudges), square,
// a small gap within a group and a button's width between groups. Without
// the selection buttons only the nudge buttons show, from the left margin.
//
// Ownership: the tool owns the pane; the pane owns its controls and borrows
// the tool and the view.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/controls/dialog_bar.h"
#include "ui/controls/trvx_buttons.h"
#include "ui/viewcore/cad_view.h"

class CSelectTool;

// Control ids of the pane.
inline constexpr UINT kSelectLabelId = 4860;
inline constexpr UINT kGroupsNormalButton = 5340;
inline constexpr UINT kGroupsIgnoredButton = 5341;
inline constexpr UINT kConnectedThroughButton = 5342;
inline constexpr UINT kConnectedStopButton = 5343;
inline constexpr UINT kDesignLinesButton = 7002;
inline constexpr UINT kConstructionLinesButton = 7003;
inline constexpr UINT kDesignAndConstructionButton = 7004;
inline constexpr UINT kSelectAllButtonId = 7005;
inline constexpr UINT kTextsButton = 7009;
inline constexpr UINT kDimensionsButton = 7010;
inline constexpr UINT kGraphicsButton = 7011;
inline constexpr UINT kCrossingButton = 7033;
inline constexpr UINT kInsideButton = 7034;
inline constexpr UINT kPolygonButton = 7035;
inline constexpr UINT kUndoPolygonLineButton = 7127;
inline constexpr UINT kStretchNudgeButton = 7546;
inline constexpr UINT kFixedNudgeButton = 7547;
inline constexpr UINT kAlongLineNudgeButton = 7548;
inline constexpr UINT kPartElementsButton = 7889;

// Icons of the stretch-nudge button: with a selection to stretch, and
// without one.
inline constexpr UINT kStretchIcon = 13125;
inline constexpr UINT kNoStretchIcon = 13128;

// The thirteen kind switches of a kind mode (0 design lines, 1 construction
// lines, 2 both, 3 texts, 4 dimensions, 5 graphics, 6 part elements; any
// other none).
SelectionKindFlags KindFlagsOfMode(int kindMode);

// The select-all button: it keeps the key flags of the last left-button
// release on it, stored before the button's own release handling clicks it.
class CSelectAllButton : public CTrvxButton {
  DECLARE_DYNAMIC(CSelectAllButton)
 public:
  UINT GetKeyFlags() const { return keyFlags_; }

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  UINT keyFlags_ = 0;
};

// The pane's label: a static text that paints itself in the font it was
// measured in.
class CPaneLabel : public CStatic {
 public:
  void paintWindow() override;
};

class CSelectToolControls : public CControlsWindow {
  DECLARE_DYNAMIC(CSelectToolControls)
 public:
  CSelectToolControls();
  ~CSelectToolControls() override;

  // ---- CControlsWindow ----
  // The label and buttons (hidden until EnableControls shows the nudges and
  // the selection buttons show); the pane's width, 0 on failure.
  int CreateControls() override;
  // Enables or disables the label, the group, kind and nudge buttons; on
  // enabling, takes the nudge switches from the application and shows the
  // nudge buttons that are available.
  virtual void EnableControls(int enable);

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // ---- the commands ----
  void OnGroupMode(UINT id);
  void OnKindMode(UINT id);
  void OnInsideMode(UINT id);
  void OnPolygon();
  void OnUndoPolygonLine();
  void OnSelectAll();
  void OnNudgeSwitch(UINT id);
  // The polygon switched off from the tool (its button released, 7127
  // disabled).
  void SetPolygonOff();

  CTrvxButton* Button(UINT id);
  CWnd* Label() { return label_.get(); }
  int ControlCount() const { return controlCount_; }
  // The tip of the fixed-nudge button with the four distances.
  std::string FixedNudgeTip() const;

  // ---- the pane's state (the tool reads it) ----
  int32_t groupMode = 0;
  int32_t kindMode = 0;
  int32_t insideMode = 0;
  int32_t polygonOn = 0;
  int32_t stretch = 1;
  int32_t fixed = 1;
  int32_t alongLine = 1;
  int32_t showNudges = 0;
  int32_t stretchAvailable = 0;
  int32_t fixedAvailable = 0;
  int32_t alongLineAvailable = 0;
  int32_t selectionButtons = 0;
  CSelectTool* tool = nullptr;
  CCadView* view = nullptr;

 private:
  // Releases every button of the group and presses the chosen one.
  void PressOne(std::initializer_list<UINT> group, UINT chosen);
  // The "Start tool" usage event of a click on a pushed and focused button.
  void TrackClick(UINT id, const char* value);
  // Switches the display kinds of the view on that a kind button needs.
  void ShowKindsFor(UINT id);
  void FocusView();

  std::unique_ptr<CPaneLabel> label_;
  std::vector<std::unique_ptr<CTrvxButton>> buttons_;
  int32_t controlCount_ = 0;
};
