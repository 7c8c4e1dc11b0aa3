#pragma once
// The tab priority tool of the 3D view (command 25918): where several tabs
// of a folded design lie in one plane, a click on one of them brings it on
// top. Each click is independent and the tool never finishes by itself;
// starting it with the mouse over the view already works at the mouse.
//
// The status line tells what the last click found (the engine's answer).
#include <cstdint>
#include <string>

#include "ui/tools/drag_tool.h"

namespace views {

inline constexpr int k3DFlapPriorityToolId = 25918;

// The string of a design's closure kind in the tool's messages.
UINT ClosureKindNameId(int32_t kind);
// The prompt after an answer of the engine (with the closure kind of 6).
std::string FlapPriorityPrompt(int32_t state, int32_t closureKind);

class CFlapPriorityTool : public CDragTool {
 public:
  static constexpr UINT kCursor = 153;
  // The application's snap mode while the tool is current.
  static constexpr int kSnapMode = 256;

  int GetCommandId() override { return k3DFlapPriorityToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  void Refresh() override;
  void UpdateStatusText() override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void OnLButtonUp(CCadView* view, UINT flags, CPoint point) override;
  void AfterSnap() override { (void)PickTab(); }
  int GetSnapFlags() override;
  void ShowControls(int) override {}
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }

  // Asks the engine to bring the tab at the stored point on top; true when
  // the order changed (the views are updated and the document told).
  bool PickTab();

  int32_t State() const { return state_; }
  int32_t ClosureKind() const { return closureKind_; }

 private:
  int32_t state_ = 0;
  int32_t closureKind_ = 0;
};

}  // namespace views
