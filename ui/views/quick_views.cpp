/*
 * Offers named 3D view angles in a popup list opened from a button in the slider, and turns the
 * view to the one picked. A click makes the button element create the popup, which loads the
 * stored records, lists them and hands the angles of the selected row to the angle tool. The
 * element and the popup point at each other, and whichever goes first has to clear the other's
 * pointer. List rows hold bare pointers to items owned by the popup's two vectors, so those items
 * must outlive the rows. Closing with OK writes the user's own entries back.
 */
#include "ui/views/quick_views.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "defaults/quick_view_defaults.h"
#include "pal/c_locale.h"
#include "pal/qt_wnd/text_extent.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"
#include "ui/views/view_angle_tool.h"

namespace views {

namespace {

float readNumber(const std::string& token) {
  // strtod's reading: the number at the front of the token, 0 for none,
  // with a point for the decimals whatever the user's locale.
  pal::CLocaleScope cNumbers;
  return static_cast<float>(std::strtod(token.c_str(), nullptr));
}

// Runs of blanks produce no empty tokens, so "  30  45" gives "30" and "45". Only the blank
// separates; a tab stays inside its token.
std::vector<std::string> blankTokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string::npos) break;
    const std::size_t end = text.find(' ', start);
    tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    at = end == std::string::npos ? text.size() : end;
  }
  return tokens;
}

}  // namespace

// The order is azimuth, elevation, roll. Angles missing from the text keep the item's defaults and
// further tokens are ignored: "30 -15" sets the first two and leaves the roll alone.
std::shared_ptr<QuickViewItem> MakeQuickViewItem(const std::string& name, const std::string& angles) {
  auto item = std::make_shared<QuickViewItem>();
  item->name = name;
  const std::vector<std::string> tokens = blankTokens(angles);
  if (tokens.size() > 0) item->azimuth = readNumber(tokens[0]);
  if (tokens.size() > 1) item->elevation = readNumber(tokens[1]);
  if (tokens.size() > 2) item->roll = readNumber(tokens[2]);
  return item;
}

// Writes the form MakeQuickViewItem reads: 30, -15 and 0 become "30.000000 -15.000000 0.000000".
// The C locale is needed because with a decimal comma the reader would stop at the comma and lose
// the fraction.
std::string FormatQuickViewAngles(float azimuth, float elevation, float roll) {
  char text[128];
  pal::CLocaleScope cNumbers;
  std::snprintf(text, sizeof text, "%f %f %f", static_cast<double>(azimuth), static_cast<double>(elevation),
                static_cast<double>(roll));
  return text;
}

// ---- the button element ----

CQuickViewButtonInSlider::~CQuickViewButtonInSlider() {
  // The popup is detached before it is closed, so that it does not call ForgetPopup on an element
  // being destroyed. Close may delete the popup, so the pointer is not used after it.
  if (popup_ != nullptr) {
    popup_->DetachElement();
    popup_->Close();
  }
}

// Places the element at point and moves point on for the next one: x by the width plus the gap, y
// back to 0. An owner that is not a C3DViewAngTool leaves tool_ null; the popup still opens then,
// but picking a row changes nothing.
bool CQuickViewButtonInSlider::Create(CPoint& point, CSliderTool* owner, CWnd* parent) {
  if (parent == nullptr) return false;
  SetOwner(owner);
  tool_ = dynamic_cast<C3DViewAngTool*>(owner);
  if (!parent->IsWindowVisible()) parent->ShowWindow(SW_SHOW);
  if (!CWnd::Create(nullptr, "CONTROL", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0)) return false;
  if (!button_.Create(std::string(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(12, 3, 39, 24), this,
                      kButtonId)) {
    // Undoes the half-built window while keeping the object, which still belongs to the caller.
    pal::destroyWindowNoDelete(this);
    return false;
  }
  (void)button_.LoadBitmaps(kUpBitmap, kDownBitmap, kUpBitmap, kDisabledBitmap);
  button_.SizeToContent();
  button_.SetToolTipText(LoadResourceString(kToolTip));
  const int textHeight = static_cast<int>(pal::windowTextExtent(this, "A").cy);
  // Subtracting point.y from the height keeps the bottom edge at the same place however far down
  // the element starts.
  MoveWindow(point.x, point.y, kWidth, textHeight + 6 + SliderLayoutWidth() / 256 - point.y);
  point.x += kWidth + GetGap();
  point.y = 0;
  return true;
}

void CQuickViewButtonInSlider::Show(bool show) {
  if (GetSafeHwnd() != nullptr) ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CQuickViewButtonInSlider::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The low word is the control's id and the high word its notification code; anything other than
  // a click on this button goes to the base class.
  if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
    OpenQuickViews();
    return TRUE;
  }
  return CSlider::OnCommand(wParam, lParam);
}

void CQuickViewButtonInSlider::OpenQuickViews() {
  // Keeps one popup per element: Close reaches ForgetPopup, which clears popup_ before the new one
  // is made.
  if (popup_ != nullptr) popup_->Close();
  CRect button;
  if (button_.GetSafeHwnd() != nullptr) button_.GetWindowRect(&button);
  auto* popup = new CQuickViewsSelPopupDlg(tool_, GetView(), this);
  // From here Close deletes the object, which is valid only because it came from new. If Create
  // fails, Close is never reached, so it is deleted by hand, and popup_ is set only once the
  // window exists.
  popup->deleteOnClose = true;
  if (!popup->Create(CQuickViewsSelPopupDlg::kTemplateId, nullptr)) {
    delete popup;
    return;
  }
  popup_ = popup;
  (void)popup->RestorePlacement();
  // Only the size of the restored placement is kept. With the button's top at 600 and a height of
  // 200, the popup's top goes to 400.
  CRect placed;
  popup->GetWindowRect(&placed);
  // Its left edge at the button's, its bottom on the button's top.
  popup->MoveWindow(button.left, button.top - placed.Height(), placed.Width(), placed.Height());
  popup->ShowWindow(SW_SHOW);
}

void CQuickViewButtonInSlider::ForgetPopup(CQuickViewsSelPopupDlg* popup) {
  // The comparison keeps a popup that goes away late from clearing the pointer to a newer one.
  if (popup_ == popup) popup_ = nullptr;
}

// ---- the list ----

std::string CQuickViewListCtrl::GetItemToolTipText(int row, int column) const {
  const auto* item = reinterpret_cast<const QuickViewItem*>(GetItemData(row));
  if (item != nullptr && item->readOnly != 0) return LoadResourceString(CQuickViewsSelPopupDlg::kReadOnlyTip);
  return GetItemText(row, column);
}

// ---- the popup ----

BEGIN_MESSAGE_MAP(CQuickViewsSelPopupDlg, CResizeBaseDlg)
ON_WM_SIZE()
ON_WM_CLOSE()
ON_NOTIFY(LVN_ITEMCHANGED, CQuickViewsSelPopupDlg::kListId, &CQuickViewsSelPopupDlg::OnItemChanged)
END_MESSAGE_MAP()

CQuickViewsSelPopupDlg::CQuickViewsSelPopupDlg(C3DViewAngTool* owner, CCadView* view,
                                               CQuickViewButtonInSlider* element)
    : CResizeBaseDlg(kTemplateId, nullptr), owner_(owner), view_(view), element_(element) {}

CQuickViewsSelPopupDlg::~CQuickViewsSelPopupDlg() {
  // Covers a popup destroyed without Close, which has already set element_ to null when it ran.
  if (element_ != nullptr) element_->ForgetPopup(this);
}

// Clearing the vectors frees the items that list rows point to, so once the list is filled a
// reload must be followed by FillList. Each loaded item is marked read-only, the user's own
// included, which gives it the grey background and the read-only tip. An error is shown after the
// records that did arrive are stored.
void CQuickViewsSelPopupDlg::loadItems() {
  user_.clear();
  shared_.clear();
  std::string error;
  for (const defaults::QuickViewRecord& record : defaults::collectQuickViews(&error)) {
    std::shared_ptr<QuickViewItem> item = MakeQuickViewItem(record.name, record.angles);
    item->readOnly = 1;
    (record.level == defaults::kQuickViewUser ? user_ : shared_).push_back(std::move(item));
  }
  if (!error.empty()) (void)AppMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CQuickViewsSelPopupDlg::OnInitDialog() {
  CResizeBaseDlg::OnInitDialog();
  CRect client;
  GetClientRect(&client);
  SetLayoutSize(client.Width(), client.Height());
  loadItems();
  (void)list_.SubclassDlgItem(kListId, this);
  (void)add_.SubclassDlgItem(kAddId, this);
  if (list_.GetSafeHwnd() != nullptr) {
    (void)list_.SetExtendedStyle(list_.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect listClient;
    list_.GetClientRect(&listClient);
    (void)list_.InsertColumn(0, LoadResourceString(kColumnTitle), LVCFMT_LEFT, listClient.Width());
    // Filled without a selection, so opening the popup does not turn the view.
    FillList(false);
  }
  if (add_.GetSafeHwnd() != nullptr) {
    add_.SetToolTipText(LoadResourceString(kAddTip));
    add_.ShowWindow(SW_HIDE);
  }
  AddAnchor(kListId, 0, 0, 100, 100);
  AddAnchor(IDCANCEL, 100, 100, 0, 0);
  AddAnchor(kAddId, 0, 100, 0, 0);
  CreateSizeGrip(client);
  SetFocus();
  // Set at the end because size messages can arrive while the dialog is still being built; until
  // then OnSize leaves the list alone.
  initialised_ = true;
  return TRUE;
}

void CQuickViewsSelPopupDlg::FillList(bool select) {
  if (list_.GetSafeHwnd() == nullptr) return;
  (void)list_.DeleteAllItems();
  // Each user item at its index, then each shared item at its index: the
  // shared ones stand above.
  for (std::size_t i = 0; i < user_.size(); ++i) {
    const int row = list_.InsertItem(static_cast<int>(i), user_[i]->name);
    (void)list_.SetItemData(row, reinterpret_cast<DWORD_PTR>(user_[i].get()));
  }
  // Inserting at 0, 1 and so on pushes the user's rows down: with user rows A, B and shared items
  // C, D the list becomes C, D, A, B.
  for (std::size_t i = 0; i < shared_.size(); ++i) {
    const int row = list_.InsertItem(static_cast<int>(i), shared_[i]->name);
    (void)list_.SetItemData(row, reinterpret_cast<DWORD_PTR>(shared_[i].get()));
  }
  // Names that cannot be edited here stand on grey.
  for (int row = 0; row < list_.GetItemCount(); ++row) {
    const auto* item = reinterpret_cast<const QuickViewItem*>(list_.GetItemData(row));
    if (item != nullptr && item->readOnly != 0) (void)list_.SetItemBkColor(row, kReadOnlyBackground);
  }
  // Selecting the row raises the same notification as a click, so passing true also applies the
  // first view.
  if (select && list_.GetItemCount() > 0) {
    (void)list_.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    (void)list_.SetFocus();
  }
}

void CQuickViewsSelPopupDlg::OnItemChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  // The notification comes for lost selections and focus changes too, so the selection is read
  // afresh instead of trusting the message.
  ApplySelectedItem();
}

void CQuickViewsSelPopupDlg::ApplySelectedItem() {
  // While the selection moves from one row to another, a notice can come with no row selected;
  // only a single selected row is applied.
  if (list_.GetSafeHwnd() == nullptr || list_.GetSelectedCount() != 1) return;
  const int row = list_.GetNextItem(-1, LVNI_SELECTED);
  const auto* item = row >= 0 ? reinterpret_cast<const QuickViewItem*>(list_.GetItemData(row)) : nullptr;
  // The popup can stay open after the tool has ended, so a finished tool is left alone.
  if (item == nullptr || owner_ == nullptr || owner_->IsFinished()) return;
  owner_->ApplyQuickView(item->azimuth, item->elevation, item->roll);
}

void CQuickViewsSelPopupDlg::OnSize(UINT type, int cx, int cy) {
  if (initialised_ && list_.GetSafeHwnd() != nullptr) {
    (void)list_.SetColumnWidth(0, cx - 20);
    (void)list_.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  CResizeBaseDlg::OnSize(type, cx, cy);
}

// Saves only the user's entries; shared ones are never written. An item's angle text is built from
// its numbers when empty and then kept in the item, so code that changes the angles must also
// clear anglesText, or the old text is saved.
bool CQuickViewsSelPopupDlg::SaveUserQuickViews() {
  std::vector<defaults::QuickViewRecord> records;
  for (const std::shared_ptr<QuickViewItem>& item : user_) {
    if (item->anglesText.empty())
      item->anglesText = FormatQuickViewAngles(item->azimuth, item->elevation, item->roll);
    records.push_back({item->name, item->anglesText, defaults::kQuickViewUser});
  }
  std::string error;
  if (defaults::saveUserQuickViews(records, &error)) return true;
  (void)AppMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The popup closes even when saving fails; the message box has reported the error by then.
void CQuickViewsSelPopupDlg::OnOK() {
  (void)SaveUserQuickViews();
  Close();
}

// Nothing is saved, and a view already applied from the list stays as it is.
void CQuickViewsSelPopupDlg::OnCancel() {
  Close();
}

void CQuickViewsSelPopupDlg::OnClose() {
  Close();
}

// The element is told first so that it keeps no pointer to a dead popup, and element_ is cleared
// so the destructor does not tell it again. With deleteOnClose set the object is gone on return,
// so callers must not touch a member afterwards.
void CQuickViewsSelPopupDlg::Close() {
  if (element_ != nullptr) element_->ForgetPopup(this);
  element_ = nullptr;
  if (IsWindow(GetSafeHwnd())) (void)DestroyWindow();
  if (deleteOnClose) delete this;
}

}  // namespace views
