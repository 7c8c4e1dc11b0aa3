/*
 * Sets and repaints both texts through one helper, and has the main frame destroy the dialog after
 * either button closes it.
 */
#include "ui/app/play_mouse_log_dlg.h"

#include "ui/app/main_frame.h"

IMPLEMENT_DYNAMIC(CPlayMouseLogDlg, CResizeBaseDlg)

void CPlayMouseLogDlg::DoDataExchange(CDataExchange* pDX) {
  CResizeBaseDlg::DoDataExchange(pDX);
  DDX_Control(pDX, kUpperText, upper_);
  DDX_Control(pDX, kLowerText, lower_);
}

BOOL CPlayMouseLogDlg::OnInitDialog() {
  CResizeBaseDlg::OnInitDialog();
  (void)RestorePlacement();
  return TRUE;
}

void CPlayMouseLogDlg::showNow(CStatic& text, const std::string& value) {
  // Text sent before the control has a window is dropped, not kept for later.
  if (text.GetSafeHwnd() == nullptr) return;
  text.SetWindowText(value);
  // RDW_UPDATENOW paints before the call returns, without waiting for the message loop.
  text.RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CPlayMouseLogDlg::ShowRunningLog(const std::string& path) {
  showNow(upper_, path.empty() ? std::string() : "Running log file: " + path);
}

void CPlayMouseLogDlg::SetLowerText(const std::string& text) { showNow(lower_, text); }

void CPlayMouseLogDlg::OnOK() {
  // The base close comes first: the frame's call ends this dialog, so use no member after it.
  CResizeBaseDlg::OnOK();
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->DestroyPlayMouseLogDialog();
}

void CPlayMouseLogDlg::OnCancel() {
  CResizeBaseDlg::OnCancel();
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->DestroyPlayMouseLogDialog();
}
