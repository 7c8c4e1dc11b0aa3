#pragma once
// The warning about rounded dimensions after a design opens: the design is
// fitted to its first view, the dialog lists each dimension whose shown
// value is rounded beside its measured value, and the view's layer display
// is put back as it was.
#include <string>
#include <utility>
#include <vector>

#include "pal/qt_wnd/afx.h"

namespace engine {
struct DimensionItem;
}

namespace views {

class CQNView;

class CWarningRoundDimDlg : public CDialog {
  DECLARE_DYNAMIC(CWarningRoundDimDlg)
 public:
  static constexpr UINT IDD = 626;
  CWarningRoundDimDlg(CQNView* view, std::vector<const engine::DimensionItem*> dimensions);

  static constexpr UINT kList = 1002;
  static constexpr UINT kResetPicked = 1004;
  static constexpr UINT kResetAll = 1198;

  BOOL OnInitDialog() override;

  // Picking rows of the list: the view's selection becomes the picked rows'
  // dimensions, and every view redraws so that they show highlighted.
  void PickRows(const std::vector<int>& rows);
  // Reset picked (1004): the view's selection loses its rounding, as one
  // undo step. Reset all (1198): every listed dimension does. The rows stay.
  void OnResetPicked();
  void OnResetAll();
  // The command that resets the rounding of the items of an item-list text.
  static std::string ResetCommand(const std::string& itemList);

  // The rows once initialised: the dimension's text as shown, then the same
  // text with the measured value; the first row starts picked.
  std::vector<std::pair<std::string, std::string>> m_rows;
  std::vector<int> m_picked;

 private:
  // The rows in the list view, the first one picked.
  void showRows();
  void OnListChanged(NMHDR* header, LRESULT* result);
  bool showingRows_ = false;
  // The item-list text of the listed dimensions at the given rows (all rows
  // when null).
  std::string itemListText(const std::vector<int>* rows) const;
  void runReset(const std::string& itemList);

  CQNView* view_;
  std::vector<const engine::DimensionItem*> dimensions_;

  DECLARE_MESSAGE_MAP()
};

// The views' part of the open path's check (installed by CQNView): for a
// CQNView with rounded dimensions, fit the design with no margin, update
// the views, show the dialog, then restore the view's layer table and
// repaint.
void WarnRoundedDimensions(CDocument& doc, CView& firstView);

}  // namespace views
