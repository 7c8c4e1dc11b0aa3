#pragma once
// Quick views: named camera directions (azimuth, elevation and roll in
// degrees) kept in the defaults, shared and the user's. The view-angle tool
// shows a small button left of its sliders; it opens a popup list of the
// quick views, and choosing one turns the 3D view's camera to it at once.
// The popup lists and applies quick views but names none (names are edited
// in the defaults editor); Enter in it writes the user's quick views back
// to the user defaults file.
//
// Ownership: items are shared by the popup's two lists; the popup deletes
// itself when it closes; the button element closes a popup still open when
// it goes. The owner tool and the view are borrowed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/button.h"
#include "pal/qt_wnd/common_controls.h"
#include "ui/controls/resize_base_dlg.h"
#include "ui/views/fold_angle_slider.h"

namespace views {

class C3DViewAngTool;
class CQuickViewsSelPopupDlg;

struct QuickViewItem {
  uint8_t readOnly = 0;
  std::string name;
  float azimuth = 30.0f;
  float elevation = 30.0f;
  float roll = 0.0f;
  std::string anglesText;  // the stored form; empty until the item is saved
};

// An item from a name and an angles text: the text is split at runs of
// blanks; the first three numbers are the azimuth, elevation and roll (a
// missing one keeps its default, a token that is no number reads 0, later
// tokens are ignored). The angles text member stays empty.
std::shared_ptr<QuickViewItem> MakeQuickViewItem(const std::string& name, const std::string& angles);
// The stored form of three angles: "%f %f %f".
std::string FormatQuickViewAngles(float azimuth, float elevation, float roll);

// The quick-views button of the view-angle tool's pane.
class CQuickViewButtonInSlider : public CSlider {
 public:
  static constexpr UINT kButtonId = 7957;
  static constexpr UINT kUpBitmap = 12335;
  static constexpr UINT kDownBitmap = 12336;
  static constexpr UINT kDisabledBitmap = 12227;
  static constexpr UINT kToolTip = 25043;
  static constexpr int kWidth = 54;

  ~CQuickViewButtonInSlider() override;
  bool HasQuickViewButton() override { return true; }
  int GetMin() override { return 0; }
  int GetMax() override { return 0; }
  std::string GetLeftLabel() override { return {}; }
  std::string GetRightLabel() override { return {}; }
  UINT GetControlId() override { return 0; }
  int GetGap() override { return 3; }
  int GetIndent() override { return 15; }
  int GetTopOffset() override { return SliderLayoutWidth() / 256; }
  int GetFullScrollWidth() override { return 0; }
  // The element and its picture button at the point of the pane; the
  // point moves on by 57 and to the top. False when a window cannot be
  // made.
  bool Create(CPoint& point, CSliderTool* owner, CWnd* parent) override;
  void Show(bool show) override;
  // The popup of quick views above the button (command 7957).
  void OpenQuickViews();
  void ForgetPopup(CQuickViewsSelPopupDlg* popup);
  CQuickViewsSelPopupDlg* Popup() const { return popup_; }
  CBitmapButton& Button() { return button_; }

  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  C3DViewAngTool* tool_ = nullptr;
  CBitmapButton button_;
  CQuickViewsSelPopupDlg* popup_ = nullptr;
};

class CQuickViewListCtrl : public CListCtrl {
 public:
  // The tip of a cell: for a read-only item where its name is changed,
  // else the cell's text.
  std::string GetItemToolTipText(int row, int column) const;
};

class CQuickViewsSelPopupDlg : public CResizeBaseDlg {
 public:
  static constexpr UINT kTemplateId = 12997;
  static constexpr UINT kListId = 1002;
  static constexpr UINT kAddId = 1004;
  static constexpr UINT kReadOnlyTip = 25045;
  static constexpr UINT kAddTip = 25048;
  static constexpr UINT kColumnTitle = 25043;
  static constexpr COLORREF kReadOnlyBackground = RGB(211, 211, 211);

  CQuickViewsSelPopupDlg(C3DViewAngTool* owner, CCadView* view, CQuickViewButtonInSlider* element);
  ~CQuickViewsSelPopupDlg() override;

  BOOL OnInitDialog() override;
  // Enter: the user's quick views are written back, then the popup ends.
  void OnOK() override;
  // The close button: the popup goes (and deletes itself).
  void OnCancel() override;
  // Writes the user's quick views to the user defaults file; a failure is
  // shown in a message box. False when nothing was written.
  bool SaveUserQuickViews();
  // All rows made again: the shared items first, then the user's; with
  // select, the first row is selected and the list takes the focus.
  void FillList(bool select);
  // With one row selected: the owner tool, while it works, turns the
  // camera to that row's quick view.
  void ApplySelectedItem();
  // The owner's element forgets the popup (it is going anyway).
  void DetachElement() { element_ = nullptr; }
  // Closes the window and deletes the popup.
  void Close();

  CQuickViewListCtrl& List() { return list_; }
  const std::vector<std::shared_ptr<QuickViewItem>>& SharedItems() const { return shared_; }
  const std::vector<std::shared_ptr<QuickViewItem>>& UserItems() const { return user_; }
  bool deleteOnClose = true;

 protected:
  void OnSize(UINT type, int cx, int cy);
  void OnItemChanged(NMHDR* header, LRESULT* result);
  void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  void loadItems();

  C3DViewAngTool* owner_;
  bool initialised_ = false;
  CQuickViewListCtrl list_;
  CButton add_;
  CCadView* view_;
  CQuickViewButtonInSlider* element_;
  std::vector<std::shared_ptr<QuickViewItem>> shared_;
  std::vector<std::shared_ptr<QuickViewItem>> user_;
};

}  // namespace views
