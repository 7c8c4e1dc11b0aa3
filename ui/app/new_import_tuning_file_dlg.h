#pragma once
// The choice of the import format when a new import tuning file is added:
// a drop-down list of the formats, the first selected; OK gives the chosen
// line's format code.
#include <cstdint>
#include <optional>

#include "pal/qt_wnd/afx.h"

class CNewImportTuningFileDlg : public CDialog {
  DECLARE_DYNAMIC(CNewImportTuningFileDlg)
 public:
  static constexpr UINT IDD = 593;
  static constexpr UINT kFormatList = 2972;

  // One line of the list: its string id, its text and its format code.
  struct FormatLine {
    UINT stringId;
    const char* text;
    std::int32_t formatCode;
  };
  // The lines in list order, ended by a line whose id is 0.
  static const FormatLine kFormats[];

  explicit CNewImportTuningFileDlg(CWnd* parent = nullptr);
  ~CNewImportTuningFileDlg() override;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Set only when the user confirmed.
  const std::optional<std::int32_t>& ChosenFormat() const { return chosenFormat_; }
  CComboBox& FormatList() { return formatList_; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  CComboBox formatList_;
  std::optional<std::int32_t> chosenFormat_;
};
