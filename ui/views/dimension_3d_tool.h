#pragma once
// The 3D dimension tool: the user picks a first line or point, optionally
// a direction, a second line or point, and then where the dimension line
// goes; the engine builds the dimension with the scene's dimension style
// and adds it in one undo step (frontend/tool_pick_entries.h). The pane in
// the tool bar holds the "Set direction" box that adds the direction step;
// its value is kept per 3D document.
#include <cstdint>

#include "pal/qt_wnd/button.h"
#include "ui/controls/dialog_bar.h"
#include "ui/tools/drag_tool.h"
#include "ui/tools/select_tool.h"

namespace views {

inline constexpr int k3DDimensionToolId = 25582;
inline constexpr int k3DDimSelectToolId = 25583;

class C3DDimensionTool;

class C3DDimControls : public CControlsWindow {
 public:
  static constexpr int kDirectionBoxId = 1004;

  C3DDimControls() = default;
  ~C3DDimControls() override;
  C3DDimControls(const C3DDimControls&) = delete;
  C3DDimControls& operator=(const C3DDimControls&) = delete;

  void SetView(CCadView* view) { view_ = view; }
  CCadView* GetView() const { return view_; }
  // The box in the bar's font, its text measured in that font; answers
  // the pane's width (the box's right edge and 4), 0 when it cannot be made.
  int CreateControls() override;
  // The box's state into the check value (toValue) or back.
  void ExchangeCheck(bool toValue);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int GetCheckValue() const { return checkValue_; }
  void SetCheckValue(int value) { checkValue_ = value; }
  CButton& DirectionBox() { return directionBox_; }
  // The set-direction value of the view's document (-1 without one).
  int DocumentValue() const;

 private:
  CCadView* view_ = nullptr;
  CButton directionBox_;
  pal::HFONT font_;
  int checkValue_ = 1;
};

class C3DDimensionTool : public CDragTool {
 public:
  C3DDimensionTool();
  ~C3DDimensionTool() override;
  int GetCommandId() override { return k3DDimensionToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int Start(CCadView* view) override;
  void End() override;
  void Refresh() override;
  void UpdateStatusText() override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void ShowControls(int show) override;
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override;
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  int GetSnapFlags() override;
  // The click of the current step at the release point.
  void AfterSnap() override;

  // 0 first reference, 1 direction, 2 second reference, 3 dimension line.
  virtual void SetStep(int32_t step);
  int32_t GetStep() const { return step_; }
  C3DDimControls& Controls() { return *controls_; }

 protected:
  // The engine's pick, placement and direction switch; overridable so that
  // the step machine can be driven alone.
  virtual bool pickAt(int32_t engineStep, CPoint point);
  virtual bool placeAt(CPoint point);
  virtual void setDirectionMode(bool on);

 private:
  void dropPicks();

  int32_t step_ = 0;
  std::unique_ptr<C3DDimControls> controls_;
};

// The select-dimensions tool: the selection tool, its clicks picking the
// scene's 3D dimensions (C3DView::SelectAtPoint). The application shows no
// property sheet for the selected dimensions.
class C3DDimSelectTool : public CSelectTool {
 public:
  int GetCommandId() override { return k3DDimSelectToolId; }
};

}  // namespace views
