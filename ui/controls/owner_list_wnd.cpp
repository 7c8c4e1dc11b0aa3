/*
 * Shows a list whose rows live in callbacks supplied by a dialog; the window keeps no row data.
 * Painting asks the model for count, selection and row height each time, so a change shows at the
 * next repaint. Input goes through RowAt to the model, and the window is then invalidated.
 * ReplaceDialogItem has to run first, since it stores the model and creates the window.
 */
#include "ui/controls/owner_list_wnd.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COwnerListWnd, CWnd)

BEGIN_MESSAGE_MAP(COwnerListWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kWindowColour = RGB(255, 255, 255);
constexpr COLORREF kTextColour = RGB(0, 0, 0);
constexpr COLORREF kHighlightColour = RGB(0, 120, 215);
constexpr COLORREF kHighlightTextColour = RGB(255, 255, 255);
constexpr COLORREF kFrameColour = RGB(130, 135, 144);

// The UTF-16 text of a UTF-8 one (a byte that starts no valid sequence stands for itself).
std::u16string wideText(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length; a stray continuation byte gets length 1 and later
    // stands for itself.
    const int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // The mask keeps the payload bits of the lead byte. For C3 A9 the length is 2, C3 & 1F gives
    // 3, and adding the six bits of A9 gives E9.
    char32_t code = length == 1 ? c : c & (0x7F >> length);
    bool valid = i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) code = c;
    if (code >= 0x10000) {
      // Codes beyond 16 bits become a surrogate pair: 1F600 less 10000 is F600, which gives D83D
      // and DE00.
      out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    // After a bad sequence only one byte is passed, so the bytes behind it are decoded afresh.
    i += valid ? static_cast<size_t>(length) : 1;
  }
  return out;
}
}  // namespace

COLORREF COwnerListWnd::TextColour(bool selected) { return selected ? kHighlightTextColour : kTextColour; }
COLORREF COwnerListWnd::BackColour(bool selected) { return selected ? kHighlightColour : kWindowColour; }

BOOL COwnerListWnd::ReplaceDialogItem(CWnd* dialog, UINT id, Model model, const RECT* place) {
  // A second call while the window exists is refused and leaves the model untouched.
  if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr || GetSafeHwnd() != nullptr) return FALSE;
  // The model is in place before CreateEx, so messages sent during creation already find it.
  model_ = std::move(model);
  CRect rect;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
  if (CWnd* item = dialog->GetDlgItem(id)) {
    item->GetWindowRect(&rect);
    POINT corner{rect.left, rect.top};
    dialog->ScreenToClient(&corner);
    // Only the corner is converted to dialog coordinates; width and height are the same in both
    // systems.
    rect = CRect(corner.x, corner.y, corner.x + rect.Width(), corner.y + rect.Height());
    // Before the dialog shows, its controls are not visible yet: the list
    // shows unless the dialog itself shows and the control does not.
    const bool shown = item->IsWindowVisible() || !dialog->IsWindowVisible();
    style = (item->GetStyle() & (WS_TABSTOP | WS_DISABLED)) | WS_CHILD | WS_BORDER | (shown ? WS_VISIBLE : 0);
    // Rectangle, visibility and style are read above, while the control still exists; its id is
    // then free for the list.
    item->DestroyWindow();
  }
  if (place != nullptr) rect = *place;
  return CreateEx(0, "OwnerList", "", style, rect, dialog, id);
}

void COwnerListWnd::Refresh() {
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

int COwnerListWnd::RowAt(CPoint point) const {
  // The lower bound of 1 keeps the division below from dividing by zero.
  const int height = model_.rowHeight ? std::max(1, model_.rowHeight()) : 16;
  const int count = model_.count ? model_.count() : 0;
  // Tested before dividing, because integer division rounds towards zero and would put y = -5 in
  // row 0. With height 20, y = 45 gives row 2.
  if (point.y < 0) return -1;
  const int row = point.y / height;
  return row < count ? row : -1;
}

void COwnerListWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  (void)dc.FillRect(client, pal::CreateSolidBrush(kWindowColour));
  const int height = model_.rowHeight ? std::max(1, model_.rowHeight()) : 16;
  const int count = model_.count ? model_.count() : 0;
  const int selected = model_.selected ? model_.selected() : -1;
  for (int row = 0; row < count && row * height < client.bottom; ++row) {
    const RECT rect{client.left + 1, row * height + 1, client.right - 1, (row + 1) * height + 1};
    if (model_.draw) {
      // A drawing callback paints the whole row, including the highlight; only the window colour
      // is under it.
      model_.draw(dc, row, rect, row == selected);
      continue;
    }
    (void)dc.FillRect(rect, pal::CreateSolidBrush(BackColour(row == selected)));
    dc.SetTextColor(TextColour(row == selected));
    dc.SetBkColor(BackColour(row == selected));
    const std::string text = model_.text ? model_.text(row) : std::string();
    const std::u16string wide = wideText(text);
    (void)dc.TextOutW(rect.left + 2, rect.top + 1, wide.c_str(), static_cast<int>(wide.size()));
  }
  // The sunken frame of a list.
  dc.SelectObject(pal::CreatePen(PS_SOLID, 1, kFrameColour));
  // The frame comes after the rows so that they cannot cover it. LineTo leaves out its end point,
  // which the next line then draws.
  dc.MoveToEx(client.left, client.bottom - 1, nullptr);
  dc.LineTo(client.left, client.top);
  dc.LineTo(client.right - 1, client.top);
  dc.LineTo(client.right - 1, client.bottom - 1);
  dc.LineTo(client.left, client.bottom - 1);
}

void COwnerListWnd::mouse(UINT message, UINT flags, CPoint point) {
  // The focus is what brings later key presses to OnKeyDown.
  if (message == WM_LBUTTONDOWN) SetFocus();
  if (model_.mouse) model_.mouse(message, flags, point, RowAt(point));
  Refresh();
}

void COwnerListWnd::OnLButtonDown(UINT flags, CPoint point) { mouse(WM_LBUTTONDOWN, flags, point); }
void COwnerListWnd::OnLButtonUp(UINT flags, CPoint point) { mouse(WM_LBUTTONUP, flags, point); }
void COwnerListWnd::OnLButtonDblClk(UINT flags, CPoint point) { mouse(WM_LBUTTONDBLCLK, flags, point); }

void COwnerListWnd::OnMouseMove(UINT flags, CPoint point) {
  if (model_.mouse) model_.mouse(WM_MOUSEMOVE, flags, point, RowAt(point));
  // Plain hovering reaches the model but repaints nothing; only a drag with the left button does.
  if (flags & MK_LBUTTON) Refresh();
}

void COwnerListWnd::OnKeyDown(UINT key, UINT, UINT) {
  if (model_.key) model_.key(key);
  Refresh();
}
