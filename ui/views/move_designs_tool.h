#pragma once
// The move-designs tools of the 3D view (commands 25571, and 25778 in x, y
// and z): while one is current the scene shows the axis manipulator at the
// selected designs (all designs when none is selected). A press on an axis
// handle selects that axis (View > Show Ruler then lays the ruler along
// it), a drag moves the designs along it and the release ends the move, one
// undo step. The manipulator goes when the tool ends.
#include "ui/tools/drag_tool.h"

namespace views {

inline constexpr int k3DMoveDesignsToolId = 25571;
inline constexpr int k3DMoveDesignsXyzToolId = 25778;

class C3DMoveDesignsTool : public CDragTool {
 public:
  explicit C3DMoveDesignsTool(int commandId) : commandId_(commandId) {}
  ~C3DMoveDesignsTool() override;
  C3DMoveDesignsTool(const C3DMoveDesignsTool&) = delete;
  C3DMoveDesignsTool& operator=(const C3DMoveDesignsTool&) = delete;

  int GetCommandId() override { return commandId_; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  int Start(CCadView* view) override;
  void End() override;
  void Refresh() override;
  void ShowControls(int) override {}
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }
  void AfterSnap() override {}
  void OnLButtonDown(CCadView* view, UINT flags, CPoint point) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;

  bool IsMoving() const { return moving_; }

 private:
  void showManipulator(bool on);
  void redraw(bool modified);

  int commandId_;
  bool moving_ = false;
  bool moved_ = false;
};

}  // namespace views
