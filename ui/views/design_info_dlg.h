#pragma once
// The geometry information of the design in a view (dialog 13054): areas
// with and without holes and of the bridged holes, waste, blank size and
// area, rule lengths by kind, the length of the selected lines and the line
// types with their lengths. It changes nothing in the design. The dialog
// keeps the texts its fields show (`Text`) and the rows of its list. Areas
// show decimals by their size (FormatNumberSelf); the areas of holes as many
// as the gross area (FormatNumberAuto). The list and its group grow with
// the dialog, which keeps its placement.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/controls/resize_base_dlg.h"

namespace views {

class CQNView;

class CDesignInfoDlg : public CResizeBaseDlg {
  DECLARE_DYNAMIC(CDesignInfoDlg)
 public:
  static constexpr UINT IDD = 13054;
  static constexpr UINT kCalculateButton = 1004;
  static constexpr UINT kGeneralTypesCheck = 2456;
  static constexpr UINT kLineTypeList = 1002;
  // The bridged-hole areas are left for the button above this many lines.
  static constexpr int kBridgedAreaItemLimit = 4000;

  explicit CDesignInfoDlg(CQNView* view, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL ApplySavedPlacement() override { return RestorePlacement(); }
  void DoDataExchange(CDataExchange* pDX) override;
  // Button 1004: the bridged-hole areas without the item limit.
  void OnCalculateBridgedAreas();
  // Check box 2456 (m_showGeneralTypes set by the caller): the list again.
  void OnShowGeneralTypes();
  void FillLineTypeList();

  const std::string& Text(UINT id) const;
  bool IsCalculateShown() const { return calculateShown_; }
  int32_t m_showGeneralTypes = 0;
  // The line-type list: name and length.
  std::vector<std::pair<std::string, std::string>> m_rows;
  std::string m_caption;

 protected:
  void OnSize(UINT type, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  // The list's rows as the list view shows them.
  void showRows();
  void sizeColumns();
  bool inchDocument() const;
  // The value of the expression on the view's workspace, or false.
  bool evaluate(const char* expression, float& value) const;
  // The field's text, kept and shown.
  void setText(UINT id, std::string text);
  CQNView* view_;
  float grossArea_ = 0.0f;
  bool calculateShown_ = false;
  std::map<UINT, std::string> texts_;
};

}  // namespace views
