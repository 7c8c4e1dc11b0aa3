#include "ui/app/play_mouse_log_dlg.h"

#include "ui/app/main_frame.h"

IMPLEMENT_DYNAMIC(CPlayMouseLogDlg, CDialog)

BOOL CPlayMouseLogDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The two texts fill the upper and lower halves of the window.
  CRect client;
  GetClientRect(&client);
  const int half = client.Height() / 2;
  (void)upper_.Create("", WS_VISIBLE, CRect(8, 8, client.right - 8, half - 4), this, kUpperText);
  (void)lower_.Create("", WS_VISIBLE, CRect(8, half, client.right - 8, client.bottom - 8), this, kLowerText);
  return TRUE;
}

void CPlayMouseLogDlg::showNow(CStatic& text, const std::string& value) {
  if (text.GetSafeHwnd() == nullptr) return;
  text.SetWindowText(value);
  text.RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

void CPlayMouseLogDlg::ShowRunningLog(const std::string& path) {
  showNow(upper_, path.empty() ? std::string() : "Running log file: " + path);
}

void CPlayMouseLogDlg::SetLowerText(const std::string& text) { showNow(lower_, text); }

void CPlayMouseLogDlg::OnOK() {
  CDialog::OnOK();
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->DestroyPlayMouseLogDialog();
}

void CPlayMouseLogDlg::OnCancel() {
  CDialog::OnCancel();
  if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) frame->DestroyPlayMouseLogDialog();
}
