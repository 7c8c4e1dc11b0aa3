#pragma once
// The panel mate tool of the 3D view: the user points at a panel of one
// design and a nearby panel of another; a click joins them, laid face to
// face (a panel mate) or along an edge (an edge mate). The pane in the tool
// bar chooses between the two and the document remembers the choice. The
// engine keeps the first panel between calls (enginePanelMate) and the
// tool's end lets it go.
//
// Ownership: the tool owns its pane and its list of linked designs.
#include <memory>
#include <string>

#include "frontend/linked_design_entries.h"
#include "ui/controls/dialog_bar.h"
#include "ui/tools/drag_tool.h"

namespace views {

inline constexpr int k3DPanelMateToolId = 25942;

// The string of the prompt for an answer of the pick (25240 for any code
// without its own).
UINT PanelMatePromptId(int code);
// The cursor over the tool's own view for an answer: 12521 where a click
// does nothing, 12801 where it mates in 3D only or cannot reuse mates, else
// 194.
UINT PanelMateCursorId(int code);

class C3DPanelMateTool;

// Two radio buttons: panel mate (1004) and edge mate (1198); the radio
// value 0 or 1.
class C3DPanelMateCtrl : public CControlsWindow {
 public:
  static constexpr int kPanelMateButtonId = 1004;
  static constexpr int kEdgeMateButtonId = 1198;

  C3DPanelMateCtrl() = default;
  ~C3DPanelMateCtrl() override;
  C3DPanelMateCtrl(const C3DPanelMateCtrl&) = delete;
  C3DPanelMateCtrl& operator=(const C3DPanelMateCtrl&) = delete;

  void SetView(CCadView* view) { view_ = view; }
  CCadView* GetView() const { return view_; }
  // The two buttons side by side from a gap of 6 times the display scale,
  // each as wide as its check mark and text, over the bar's height;
  // answers the gap plus the second button's right edge, 0 when a button
  // cannot be made.
  int CreateControls() override;
  CButton* Button(int id);
  int GetRadioValue() const { return radio_; }
  // Sets the value and shows it in the buttons.
  void SetRadioValue(int value);
  // A click on a button: the value read from the buttons goes into the
  // document's panel-mate mode.
  void OnModeCommand(int id);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CCadView* view_ = nullptr;
  CButton panelButton_;
  CButton edgeButton_;
  int radio_ = 0;
};

class C3DPanelMateTool : public CDragTool {
 public:
  C3DPanelMateTool();
  ~C3DPanelMateTool() override;

  int GetCommandId() override { return k3DPanelMateToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int Start(CCadView* view) override;
  void End() override;
  void Refresh() override;
  void UpdateStatusText() override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void ShowControls(int show) override;
  void BeforeMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override;
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  int Wants3DPick() override { return 0; }
  void AfterSnap() override;

  // The pick at a mouse position over a view (each move).
  void TrackDrag(CCadView* view, CPoint point);
  void ShowPrompt();
  std::string GetPrompt() const;

  int GetCode() const { return code_; }
  C3DPanelMateCtrl* GetControls() const { return controls_.get(); }
  const engine::LinkedDesignList& LinkedDesigns() const { return linked_; }

 private:
  // The document's remembered mode (0 without a document).
  int documentMode() const;

  std::unique_ptr<C3DPanelMateCtrl> controls_;
  engine::LinkedDesignList linked_;
  CCoord lastTracked_;
  bool tracked_ = false;
  int code_ = 0;
};

}  // namespace views
