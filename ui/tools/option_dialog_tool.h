#pragma once
// Dragging tools with a small floating dialog of options next to the
// pointer. CToolWithOptDlg adds the dialog's life to the drag tool: made on
// the first show, hidden and shown again while the tool runs, destroyed when
// the tool ends or goes, or when the user closes it (the tool then makes a
// new one at the next show). CToolOptDlg is the base of such dialogs;
// CArrowButton is a push button inside them that turns arrow keys, Esc and
// Ctrl+Z into messages to the dialog, so that the user nudges the tool's
// result from the keyboard.
//
// Ownership: the tool owns its dialog; a dialog closed by the user is
// deleted by itself after the tool has forgotten it.
#include "ui/tools/drag_tool.h"

class CToolWithOptDlg;

// Messages an arrow button sends its parent (wParam the button's id).
inline constexpr UINT kArrowRightMessage = 1182;
inline constexpr UINT kArrowLeftMessage = 1183;
inline constexpr UINT kArrowUpMessage = 1184;
inline constexpr UINT kArrowDownMessage = 1185;
inline constexpr UINT kArrowEscapeMessage = 1186;
inline constexpr UINT kArrowUndoMessage = 1187;

class CToolOptDlg : public CDialog {
 public:
  static constexpr UINT kTemplateId = 12323;
  explicit CToolOptDlg(CToolWithOptDlg* tool = nullptr, UINT templateId = kTemplateId)
      : CDialog(templateId), tool_(tool) {}
  CToolWithOptDlg* GetOwningTool() const { return tool_; }
  // WM_CLOSE: the owning tool hears of it, the window goes, and the tool's
  // dialog (this one) is forgotten and deleted.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  CToolWithOptDlg* tool_;
};

class CArrowButton : public CButton {
 public:
  // WM_GETDLGCODE: the button wants the arrow keys and every other key;
  // WM_KEYUP of an arrow, Esc or Ctrl+Z: its message to the parent.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CToolWithOptDlg : public CDragTool {
 public:
  CToolWithOptDlg() = default;
  ~CToolWithOptDlg() override;

  // The drag tool's end, then the dialog destroyed.
  void End() override;

  virtual CToolOptDlg* GetOptionDlg() { return optionDlg_; }
  // Stores the dialog (the one it held is not deleted).
  virtual void SetOptionDlg(CToolOptDlg* dialog) { optionDlg_ = dialog; }
  // Destroys the dialog's window when it has one and deletes the dialog.
  virtual void DestroyOptionDlg();
  // Shows the dialog with its top-left corner at the screen point; the base
  // makes a dialog from template 12323 when there is none.
  virtual void ShowOptionDlg(POINT screen);
  // Called before the dialog is hidden or closed.
  virtual void OnOptionDlgClosing() {}
  virtual void HideOptionDlg();

  // Places the dialog window (its size kept) at the point, moved into the
  // work area of the monitor that holds the view's window, and shows it.
  void ShowOptionDlgAt(POINT screen);

 protected:
  CToolOptDlg* optionDlg_ = nullptr;
};
