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

// The dialog of a manufacturing view: list 5848 the manufacturing toolbars
// that are no design toolbars, list 5849 the toolbars shared by the design
// and manufacturing kinds, each list with its own two buttons.
class CMfgToolbarsDlg : public CDialog {
  DECLARE_DYNAMIC(CMfgToolbarsDlg)
 public:
  static constexpr UINT IDD = 951;
  static constexpr UINT kOwnList = 5848;
  static constexpr UINT kSharedList = 5849;
  static constexpr UINT kOwnAllOn = 5846;
  static constexpr UINT kOwnAllOff = 5847;
  static constexpr UINT kSharedAllOn = 5850;
  static constexpr UINT kSharedAllOff = 1200;

  explicit CMfgToolbarsDlg(CQNView* view);
  ~CMfgToolbarsDlg() override;

  BOOL OnInitDialog() override;
  CIconCheckList& OwnList() { return own_; }
  CIconCheckList& SharedList() { return shared_; }

 protected:
  LRESULT OnAllSet(WPARAM wParam, LPARAM lParam);
  LRESULT OnFlipped(WPARAM wParam, LPARAM lParam);
  void OnOwnAllOn() { own_.SetAllChecked(true); }
  void OnOwnAllOff() { own_.SetAllChecked(false); }
  void OnSharedAllOn() { shared_.SetAllChecked(true); }
  void OnSharedAllOff() { shared_.SetAllChecked(false); }
  DECLARE_MESSAGE_MAP()

 private:
  CQNView* view_;
  CIconCheckList own_;
  CIconCheckList shared_;
  pal::HFONT font_;
  pal::HPALETTE palette_;
  bool paletteOwned_ = false;
};

}  // namespace views
