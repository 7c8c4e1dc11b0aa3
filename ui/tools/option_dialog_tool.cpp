// The option dialog of dragging tools, and its arrow button.
#include "ui/tools/option_dialog_tool.h"

#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"

// ---- the dialog ----

LRESULT CToolOptDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CLOSE) return CDialog::WindowProc(message, wParam, lParam);
  // Copied to a local because the dialog may be deleted below, after which no member may be read.
  CToolWithOptDlg* tool = tool_;
  // The tool is told while the window still exists, so an override can still read its controls.
  if (tool) tool->OnOptionDlgClosing();
  if (IsWindow(GetSafeHwnd())) destroyWindowNoDelete(this);
  if (tool) {
    // The tool forgets its dialog, this one, which goes with it.
    CToolOptDlg* dialog = tool->GetOptionDlg();
    // Forgotten before the delete, so that a later DestroyOptionDlg finds no pointer and cannot
    // delete the dialog a second time.
    tool->SetOptionDlg(nullptr);
    delete dialog;
  }
  // Returns without calling the base class, since this object may already be gone.
  return 0;
}

// ---- the arrow button ----

LRESULT CArrowButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The arrow keys (0x1) and every other key (0x4).
  if (message == WM_GETDLGCODE) return 0x1 | 0x4;
  // Acting on the release gives one message per key press, however long the key is held and
  // repeats.
  if (message == WM_KEYUP) {
    UINT sent = 0;
    switch (static_cast<UINT>(wParam)) {
      case VK_RIGHT: sent = kArrowRightMessage; break;
      case VK_LEFT: sent = kArrowLeftMessage; break;
      case VK_UP: sent = kArrowUpMessage; break;
      case VK_DOWN: sent = kArrowDownMessage; break;
      case VK_ESCAPE: sent = kArrowEscapeMessage; break;
      case 'Z':
        // The high bit means Ctrl is down, so it must still be held when Z is released; a plain Z
        // sends nothing.
        if (GetKeyState(VK_CONTROL) & 0x8000) sent = kArrowUndoMessage;
        break;
      default: break;
    }
    if (sent != 0) {
      // The button's id travels along so that the parent can tell several arrow buttons apart.
      if (CWnd* parent = GetParent()) parent->SendMessage(sent, static_cast<WPARAM>(GetDlgCtrlID()), 0);
    }
    return 0;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

// ---- the tool ----

CToolWithOptDlg::~CToolWithOptDlg() { DestroyOptionDlg(); }

void CToolWithOptDlg::End() {
  CDragTool::End();
  DestroyOptionDlg();
}

// Reached from both End and the destructor; the second call finds a null pointer and does nothing.
// The member is cleared first, so code that runs while the window is destroyed sees no dialog.
void CToolWithOptDlg::DestroyOptionDlg() {
  if (!optionDlg_) return;
  CToolOptDlg* dialog = optionDlg_;
  optionDlg_ = nullptr;
  if (IsWindow(dialog->GetSafeHwnd())) destroyWindowNoDelete(dialog);
  delete dialog;
}

void CToolWithOptDlg::ShowOptionDlg(POINT screen) {
  if (!optionDlg_) {
    CWnd* parent = viewBase_ ? viewBase_->GetView() : nullptr;
    auto* dialog = new CToolOptDlg(this);
    // The dialog is stored only once its window exists; after a failure the member stays null and
    // the next show tries again.
    if (!dialog->Create(CToolOptDlg::kTemplateId, parent)) {
      delete dialog;
      return;
    }
    optionDlg_ = dialog;
  }
  ShowOptionDlgAt(screen);
}

// Keeps the object and its window for the next show, unlike DestroyOptionDlg.
void CToolWithOptDlg::HideOptionDlg() {
  if (!optionDlg_) return;
  OnOptionDlgClosing();
  if (IsWindow(optionDlg_->GetSafeHwnd())) optionDlg_->ShowWindow(SW_HIDE);
}

void CToolWithOptDlg::ShowOptionDlgAt(POINT screen) {
  if (!optionDlg_ || !IsWindow(optionDlg_->GetSafeHwnd())) return;
  RECT current{};
  optionDlg_->GetWindowRect(&current);
  // Moves the corner and keeps the size: a 200 by 100 window shown at (500, 300) gets the
  // rectangle (500, 300, 700, 400) before it is fitted to the monitor.
  RECT placed{screen.x, screen.y, screen.x + (current.right - current.left), screen.y + (current.bottom - current.top)};
  CWnd* viewWindow = viewBase_ ? viewBase_->GetView() : nullptr;
  const HWND monitorWindow = viewWindow ? viewWindow->GetSafeHwnd() : optionDlg_->GetSafeHwnd();
  (void)KeepRectOnMonitor(monitorWindow, placed);
  // Shown first, so that the window's frame is known when it is placed.
  optionDlg_->ShowWindow(SW_SHOW);
  optionDlg_->MoveWindow(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top, TRUE);
}
