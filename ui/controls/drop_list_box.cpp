#include "ui/controls/drop_list_box.h"

#include <algorithm>
#include <cstdio>

#include "pal/qt_wnd/menu.h"
#include "pal/qt_wnd/resource_table.h"
#include "platform/strings.h"
#include "ui/controls/window_fonts.h"

IMPLEMENT_DYNAMIC(CExtendListBox, CListBox)
IMPLEMENT_DYNAMIC(CDropListBox, CWnd)

namespace {

std::string allText() {
  std::string text;
  if (!pal::LoadStringResource(CDropListBox::kAllString, text)) text = "All";
  return text;
}

bool isAll(const std::string& text) {
  return platform::compareNoCase(text.c_str(), allText().c_str()) == 0;
}

bool modifierDown() {
  return (pal::GetKeyState(VK_SHIFT) & 0x8000) != 0 || (pal::GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

// ---- CExtendListBox ----

BEGIN_MESSAGE_MAP(CExtendListBox, CListBox)
  ON_WM_KEYUP()
  ON_WM_KILLFOCUS()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

BOOL CExtendListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CDropListBox* owner) {
  owner_ = owner;
  return CListBox::Create(style, rect, parent, id);
}

void CExtendListBox::OnKeyUp(UINT key, UINT, UINT) {
  if ((key == VK_SHIFT || key == VK_CONTROL) && owner_ != nullptr) (void)owner_->UpdateText();
  Default();
}

void CExtendListBox::OnKillFocus(CWnd* newWnd) {
  Default();
  if (owner_ == nullptr || !owner_->IsDropped()) return;
  if (newWnd != nullptr && newWnd->GetDlgCtrlID() == static_cast<int>(CDropListBox::kButtonId) &&
      newWnd->GetParent() == owner_)
    return;
  owner_->ToggleDrop();
}

void CExtendListBox::OnMouseMove(UINT flags, CPoint point) {
  Default();
  if ((flags & (MK_SHIFT | MK_CONTROL)) != 0 || GetSelCount() > 1 || GetCount() == 0) return;
  CRect client;
  GetClientRect(&client);
  if (point.x < client.left || point.x >= client.right || point.y < 0) return;
  const int height = std::max(1, GetItemHeight(0));
  const int line = std::min(GetTopIndex() + static_cast<int>(point.y) / height, GetCount() - 1);
  if (GetSel(line) > 0 && GetSelCount() == 1) return;
  for (int selected : selectedItems()) (void)SetSel(selected, FALSE);
  (void)SetSel(line, TRUE);
}

// ---- CDropListBox ----

BEGIN_MESSAGE_MAP(CDropListBox, CWnd)
  ON_BN_CLICKED(CDropListBox::kButtonId, &CDropListBox::OnDropButton)
END_MESSAGE_MAP()

CDropListBox::~CDropListBox() = default;

BOOL CDropListBox::Create(POINT& point, CWnd* parent, int kind, UINT id, int width, int editHeight) {
  const int w = width;
  const int h = editHeight;
  if (!CreateEx(0, nullptr, "CONTROL", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), parent, id)) {
    (void)MessageBox("CWnd control failed", "OOPS");
    return FALSE;
  }
  const CRect editRect(0, 0, w - h, h);
  if (!edit_.CreateEx(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, editRect, this,
                      kEditId)) {
    char text[160];
    std::snprintf(text, sizeof text, "rect.top %d, rect.left %d, rect.bottom, %d, rect.right, %d \n",
                  static_cast<int>(editRect.top), static_cast<int>(editRect.left), static_cast<int>(editRect.bottom),
                  static_cast<int>(editRect.right));
    char idText[32];
    std::snprintf(idText, sizeof idText, " %d", static_cast<int>(kEditId));
    (void)AfxMessageBox(std::string("CEdit failed") + text + idText);
    return FALSE;
  }
  if (!button_.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(w - 19, 0, w, h), this, kButtonId)) {
    (void)MessageBox("CBitmapButton failed", "OOPS");
    return FALSE;
  }
  // Without its pictures the button keeps its place and size.
  if (button_.LoadBitmaps(kButtonBitmap, kButtonPressedBitmap)) button_.SizeToContent();
  if (!list_.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_NOTIFY,
                    CRect(0, h, w - 1, h + 1), this, 0, this)) {
    (void)MessageBox("CList failed", "OOPS");
    return FALSE;
  }
  MoveWindow(point.x, point.y, w, h + 1, TRUE);
  dropHeight_ = 100;
  dropped_ = false;
  kind_ = kind;
  ApplyParentFont();
  point.x = w;
  point.y = h;
  return TRUE;
}

int CDropListBox::AddString(const std::string& text) {
  return list_.AddString(text);
}

void CDropListBox::SetItemData(int line, DWORD_PTR value) {
  (void)list_.SetItemData(line, value);
}

DWORD_PTR CDropListBox::GetItemData(int line) {
  return list_.GetItemData(line);
}

void CDropListBox::ApplyParentFont() {
  font_ = CreateFontLikeWindow(GetParent());
  if (!font_) return;
  edit_.SetFont(font_);
  list_.SetFont(font_);
}

std::string CDropListBox::UpdateWith(bool shortTexts) {
  std::string indexes;
  std::string shown;
  for (int line : list_.selectedItems()) {
    indexes += std::to_string(line) + " ";
    std::string text = list_.GetText(line);
    if (shortTexts) text = trimmed(text.substr(0, 5));
    if (!shown.empty()) shown += ",";
    shown += text;
  }
  edit_.SetWindowText(shown);
  if (dropped_) ToggleDrop();
  return indexes;
}

std::string CDropListBox::UpdateText() {
  return UpdateWith(false);
}

std::string CDropListBox::UpdateShortText() {
  return UpdateWith(true);
}

void CDropListBox::SetEditText(const std::string& text) {
  edit_.SetWindowText(text);
}

void CDropListBox::SelectLine(int line) {
  (void)list_.SetSel(line, TRUE);
}

std::string CDropListBox::GetSelectedIndexes() {
  std::string indexes;
  for (int line : list_.selectedItems()) {
    if (isAll(list_.GetText(line))) return std::string();
    indexes += std::to_string(line) + " ";
  }
  return indexes;
}

std::string CDropListBox::GetSelectedItemData() {
  std::string values;
  for (int line : list_.selectedItems()) {
    if (isAll(list_.GetText(line))) return std::string();
    values += std::to_string(static_cast<long long>(list_.GetItemData(line))) + " ";
  }
  return values;
}

std::string CDropListBox::GetSelection(int* count) {
  std::string indexes;
  const std::vector<int> lines = list_.selectedItems();
  for (int line : lines) indexes += std::to_string(line) + " ";
  if (count != nullptr) *count = static_cast<int>(lines.size());
  return indexes;
}

void CDropListBox::SelectNone() {
  for (int line : list_.selectedItems()) (void)list_.SetSel(line, FALSE);
  edit_.SetWindowText(allText());
}

void CDropListBox::SetReadOnly() {
  (void)edit_.SetReadOnly(TRUE);
}

std::string CDropListBox::GetEditText() {
  const std::string text = edit_.GetWindowText();
  return isAll(text) ? std::string() : text;
}

void CDropListBox::FocusEdit() {
  edit_.SetFocus();
}

void CDropListBox::ToggleDrop() {
  const bool opening = !dropped_;
  const int change = opening ? dropHeight_ : -dropHeight_;
  OnDropStateChanged(opening);
  CRect own;
  GetWindowRect(&own);
  CRect listRect;
  list_.GetWindowRect(&listRect);
  SetWindowPos(nullptr, 0, 0, own.Width(), own.Height() + change, SWP_NOMOVE | SWP_NOZORDER);
  list_.SetWindowPos(nullptr, 0, 0, listRect.Width(), listRect.Height() + change, SWP_NOMOVE | SWP_SHOWWINDOW);
  list_.SetActiveWindow();
  dropped_ = opening;
  if (opening)
    list_.SetFocus();
  else
    edit_.SetFocus();
}

BOOL CDropListBox::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A choice without Shift or Ctrl is the whole selection: it is written
  // out and the list closes.
  if (HIWORD(wParam) == LBN_SELCHANGE && reinterpret_cast<HWND>(lParam) == list_.m_hWnd && !modifierDown())
    (void)UpdateText();
  return CWnd::OnCommand(wParam, lParam);
}
