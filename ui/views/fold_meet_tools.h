#pragma once
// The fold-to-meet tools of the 3D view: they fold a design until two of
// its lines meet. C3DChange1FoldTool turns one crease: the user picks the
// first line, the crease, then the second line. C3DChange2FoldTool turns
// two: first line, first crease, second crease, second line. The tools
// only count the picks and report; the engine keeps the picks, works out
// the angles and folds in one undo step (frontend/tool_pick_entries.h).
//
// A pick runs on button-up at the release point, with the view's snap
// tolerance. A failed pick keeps the step and says why in the status bar;
// the last pick folds, reports and starts again at step 0.
#include <cstdint>

#include "ui/tools/drag_tool.h"

namespace views {

inline constexpr int k3DChange1FoldToolId = 25580;
inline constexpr int k3DChange2FoldToolId = 25581;

class C3DFoldMeetTool : public CDragTool {
 public:
  ~C3DFoldMeetTool() override;
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int Start(CCadView* view) override;
  void Refresh() override;
  void UpdateStatusText() override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void ShowControls(int) override {}
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  // The pick of the current step at the release point.
  void AfterSnap() override;

  virtual CCadView* GetToolView() { return viewBase_; }
  // Stores the step and shows its prompt; a new step makes only the picks
  // made so far count, and the views show them.
  virtual void SetStep(int32_t step);

  int32_t GetStep() const { return step_; }
  bool IsDragging() const { return false; }

 protected:
  // The engine's pick (mode 1 or 2, pick number) at the point, and the
  // fold; overridable so that the step machine can be driven alone.
  virtual int32_t pickAt(int32_t number, CPoint point);
  virtual int32_t applyMeet();
  virtual int32_t meetMode() const = 0;
  // The last step's pick: fold on success and report; false when the pick
  // itself failed (the step stays).
  bool pickAndFold(int32_t number, CPoint point, UINT doneMessage);
  void showMessage(UINT id);
  virtual UINT promptOf(int32_t step) const = 0;
  virtual UINT cursorOf(int32_t step) const = 0;

  int32_t step_ = 0;
};

class C3DChange1FoldTool : public C3DFoldMeetTool {
 public:
  int GetCommandId() override { return k3DChange1FoldToolId; }
  void AfterSnap() override;

 protected:
  int32_t meetMode() const override { return 1; }
  UINT promptOf(int32_t step) const override;
  UINT cursorOf(int32_t step) const override;
};

class C3DChange2FoldTool : public C3DFoldMeetTool {
 public:
  int GetCommandId() override { return k3DChange2FoldToolId; }
  void AfterSnap() override;

 protected:
  int32_t meetMode() const override { return 2; }
  UINT promptOf(int32_t step) const override;
  UINT cursorOf(int32_t step) const override;
};

}  // namespace views
