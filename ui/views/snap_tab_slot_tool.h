#pragma once
// The tab-into-slot tool of the 3D view (command 25901): the first click
// takes a tab or slot, the second its partner on a design of the other side
// (selected or not), and the engine fits the designs together as one undo
// step. While the fit is shown a small floating dialog with a Next button
// steps through the other alignments (so do the Right and Left arrows in
// the view); the view's Undo takes the fit back.
//
// Modes: 0 waiting for the first tab or slot, 1 for the second, 2 fitted
// with the alignment dialog shown. Every engine answer is a status code
// whose message goes to the message pane; the cursor over the view follows
// the code of the last mouse move.
#include <cstdint>
#include <string>

#include "frontend/linked_design_entries.h"
#include "ui/tools/option_dialog_tool.h"

namespace views {

class C3DSnapTabSlot;

inline constexpr int k3DSnapTabSlotToolId = 25901;
inline constexpr UINT kSnapAlignmentDialogId = 12527;
inline constexpr UINT kSnapNextButtonId = 1004;
inline constexpr UINT kViewUndoCommand = 57643;

// The cursor of a mouse-move code in the mode (0 the standard cursor).
UINT SnapCursorForCode(int code, int mode);
// The string of a status code (0 for an empty message); the width codes
// take two values.
UINT SnapMessageStringId(int code, bool tooManyParallel);
// The prompt string of the mode.
UINT SnapPromptStringId(int mode);
// Whether a click in mode 0 or 2 took a first tab or slot, and whether a
// click in mode 1 fitted the pair.
bool SnapFirstPickTaken(int code);
bool SnapPairFitted(int code);
// A width as the width messages show it: the value over the unit factor in
// the current unit system, a blank and the unit word (inch above a factor
// of 1, else mm).
std::string FormatSnapWidth(float width, float unitFactor);

// The alignment dialog: its Next button (an arrow button) and the keys on
// it reach the owning tool.
class C3DSnapTabSlotOptDlg : public CToolOptDlg {
 public:
  explicit C3DSnapTabSlotOptDlg(C3DSnapTabSlot* owner);
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  CArrowButton& NextButton() { return next_; }

 private:
  C3DSnapTabSlot* owner_;
  CArrowButton next_;
};

class C3DSnapTabSlot : public CToolWithOptDlg {
 public:
  C3DSnapTabSlot() = default;
  ~C3DSnapTabSlot() override;

  int GetCommandId() override { return k3DSnapTabSlotToolId; }
  int GetLevel() override { return 0; }
  int IsFinished() override { return 0; }
  void ShowControls(int) override {}
  int Start(CCadView* view) override;
  void Refresh() override;
  // Covered (true) hides the alignment dialog of mode 2, current again
  // (false) shows it.
  virtual void SetActive(bool covered);
  void Suspend(int flag) override;
  void OnMouseMove(CCadView* view, UINT flags, CPoint point) override;
  void OnKeyDown(CCadView* view, UINT key, UINT repeat, UINT flags) override;
  int OnSetCursor(CCadView* view, UINT hitTest, UINT message) override;
  void UpdateStatusText() override;
  void AfterSnap() override;
  void ShowOptionDlg(POINT screen) override;
  void OnOptionDlgClosing() override;
  void DrawToolFeedback(CDC*) override {}
  int PrepareDrag() override { return 1; }
  void AfterFeedback() override {}
  int WantsSnapFeedback() override { return 0; }

  virtual void OnOptionDlgClosed();
  void SetMode(int mode) override;
  virtual void NextAlignment();
  virtual void PreviousAlignment();
  // The message of a status code for the message pane.
  virtual std::string GetSnapMessage(int code, bool tooManyParallel);

  int CursorId() const { return cursorId_; }

 private:
  void showMessage(int code, bool tooManyParallel);
  void refreshAfterAlignment();
  void updateAllViews();
  CCadView* pickView() const;

  int cursorId_ = 0;
  engine::LinkedDesignList linked_;
  bool closingDialog_ = false;
};

}  // namespace views
