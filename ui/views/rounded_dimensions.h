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

  BOOL OnInitDialog() override;

  // The rows once initialised: the dimension's text as shown, then the same
  // text with the measured value.
  std::vector<std::pair<std::string, std::string>> m_rows;

 private:
  CQNView* view_;
  std::vector<const engine::DimensionItem*> dimensions_;
};

// The views' part of the open path's check (installed by CQNView): for a
// CQNView with rounded dimensions, fit the design with no margin, update
// the views, show the dialog, then restore the view's layer table and
// repaint.
void WarnRoundedDimensions(CDocument& doc, CView& firstView);

}  // namespace views
