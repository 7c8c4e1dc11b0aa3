#pragma once
// The modeless window that follows a click-log replay: the upper text names
// the running log, the lower text the current tool and the gold result. The
// main frame makes it on the first replay and keeps it until its OK or
// Cancel button, which closes and deletes it. It keeps its placement.
#include <string>

#include "pal/qt_wnd/afx.h"
#include "ui/controls/resize_base_dlg.h"

class CPlayMouseLogDlg : public CResizeBaseDlg {
  DECLARE_DYNAMIC(CPlayMouseLogDlg)
 public:
  static constexpr UINT IDD = 13139;
  static constexpr UINT kUpperText = 6072;
  static constexpr UINT kLowerText = 6074;

  explicit CPlayMouseLogDlg(CWnd* parent = nullptr) : CResizeBaseDlg(IDD, parent) {}

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  BOOL ApplySavedPlacement() override { return RestorePlacement(); }
  void OnOK() override;
  void OnCancel() override;

  // Upper text "Running log file: <path>", or empty for an empty path,
  // repainted at once.
  void ShowRunningLog(const std::string& path);
  // The lower text, repainted at once.
  void SetLowerText(const std::string& text);
  std::string UpperText() const { return upper_.GetWindowText(); }
  std::string LowerText() const { return lower_.GetWindowText(); }

 private:
  static void showNow(CStatic& text, const std::string& value);
  CStatic upper_;
  CStatic lower_;
};
