#pragma once
// The toolbar dialogs of the views: one line per toolbar of the view's
// document kind, ticked when it shows. Ticking or unticking a line shows or
// hides the toolbar at once; the two buttons tick or untick every line.
// Nothing is undone on closing: each change was applied when it was made.
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/controls/icon_check_list.h"

class CMainFrame;

namespace views {

class CQNView;

// The fixed colours of the toolbar lists (48 entries).
pal::HPALETTE CreateToolbarColourPalette();

class CDesToolbarsDlg : public CDialog {
  DECLARE_DYNAMIC(CDesToolbarsDlg)
 public:
  static constexpr UINT IDD = 356;
  static constexpr UINT kList = 2001;
  static constexpr UINT kAllOn = 5844;
  static constexpr UINT kAllOff = 5845;

  explicit CDesToolbarsDlg(CQNView* view);
  ~CDesToolbarsDlg() override;

  BOOL OnInitDialog() override;
  CIconCheckList& List() { return list_; }

 protected:
  // The ids the list shows, in order.
  virtual std::vector<UINT> ToolbarIds();
  CMainFrame* MainFrame() const;
  CQNView* view_;

  LRESULT OnAllSet(WPARAM wParam, LPARAM lParam);
  LRESULT OnFlipped(WPARAM wParam, LPARAM lParam);
  void OnAllOn();
  void OnAllOff();
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
  void FitHeight();

  CIconCheckList list_;
  pal::HFONT font_;
  pal::HPALETTE palette_;
  bool paletteOwned_ = false;
};

// The 3D view's dialog: the 3D toolbars the command puts in its id list.
class C3DToolbarsDlg : public CDesToolbarsDlg {
  DECLARE_DYNAMIC(C3DToolbarsDlg)
 public:
  using CDesToolbarsDlg::CDesToolbarsDlg;
  std::vector<UINT> ids;

 protected:
  std::vector<UINT> ToolbarIds() override { return ids; }
};

}  // namespace views
