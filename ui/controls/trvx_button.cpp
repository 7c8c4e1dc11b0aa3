/*
 * The button paints itself from two fields, the pressed flag and the icon id; the setters store a
 * value and invalidate, and paintWindow reads both. A left release comes through the message map
 * to OnLButtonUp and on to Click, which may take the focus and then sends WM_COMMAND to the
 * parent. A click leaves the pressed look alone, so whoever wants a button to stay down calls
 * SetPressedLook.
 */
#include "ui/controls/trvx_button.h"

#include "pal/gdi/icons.h"
#include "pal/qt_wnd/icon_resources.h"
#include "pal/qt_wnd/paint_dc.h"

IMPLEMENT_DYNAMIC(CTrvxButton, CWnd)
IMPLEMENT_DYNAMIC(CTrvxButtonNoKillFocus, CTrvxButton)

BEGIN_MESSAGE_MAP(CTrvxButton, CWnd)
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kFace = 0xF0F0F0;
constexpr COLORREF kPressedFace = 0xE8C89A;  // the highlight of a pushed button
constexpr COLORREF kLight = 0xFFFFFF;
constexpr COLORREF kShadow = 0xA0A0A0;
constexpr COLORREF kDark = 0x404040;
constexpr COLORREF kText = 0x000000;
constexpr COLORREF kGreyText = 0xA0A0A0;

}  // namespace

BOOL CTrvxButton::CreateButton(const std::string& caption, DWORD style, const RECT& rect, CWnd* parent,
                               UINT id, UINT iconId) {
  // Stored before the window is made, so a paint during creation already finds the icon.
  iconId_ = iconId;
  return Create(nullptr, caption.c_str(), style | WS_CHILD, rect, parent, id);
}

void CTrvxButton::SetPressedLook(int pressed) {
  // Every nonzero value counts as 1, so going from 1 to 5 changes nothing and causes no repaint.
  if (pressed_ == (pressed != 0 ? 1 : 0)) return;
  pressed_ = pressed != 0 ? 1 : 0;
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void CTrvxButton::SetIcon(UINT iconId) {
  iconId_ = iconId;
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

LRESULT CTrvxButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kButtonGetState) {
    LRESULT state = pressed_ ? kButtonStatePushed : 0;
    // Both bits can be set together: a pressed button with the focus answers 0x000C.
    if (CWnd::GetFocus() == this) state |= kButtonStateFocus;
    return state;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CTrvxButton::Click(UINT) {
  if (GetSafeHwnd() == nullptr || !IsWindowEnabled()) return;
  // The focus moves before the parent is told, so its command handler already runs with the new
  // focus.
  if (TakesFocus()) (void)SetFocus();
  if (CWnd* parent = GetParent())
    (void)parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), 0),
                              reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void CTrvxButton::OnLButtonUp(UINT flags, CPoint) {
  Click(flags);
}

void CTrvxButton::paintWindow() {
  CPaintDC dc(this);
  RECT client{};
  GetClientRect(&client);
  const bool enabled = IsWindowEnabled() != FALSE;
  dc.FillRect(client, pal::CreateSolidBrush(pressed_ ? kPressedFace : kFace));
  // A raised edge, sunken while pushed.
  const COLORREF topLeft = pressed_ ? kDark : kLight, bottomRight = pressed_ ? kLight : kShadow;
  const HGDIOBJ oldPen = dc.SelectObject(pal::CreatePen(pal::PS_SOLID, 1, topLeft));
  dc.MoveToEx(client.left, client.bottom - 1, nullptr);
  dc.LineTo(client.left, client.top);
  dc.LineTo(client.right - 1, client.top);
  // The second pen goes on from the top right corner, where the first one stopped.
  dc.SelectObject(pal::CreatePen(pal::PS_SOLID, 1, bottomRight));
  dc.LineTo(client.right - 1, client.bottom - 1);
  dc.LineTo(client.left, client.bottom - 1);
  if (oldPen) dc.SelectObject(oldPen);
  const pal::HICON icon = iconId_ != 0 ? pal::LoadIconResource(iconId_) : pal::HICON{};
  if (icon) {
    const int inset = 3;
    // A 30 by 24 client gives a side of 24 - 6 = 18 at x 6, y 3, or at 7, 4 while pressed. A
    // client of 6 pixels or less leaves no side and the icon is not drawn.
    const int side = std::min(client.right - client.left, client.bottom - client.top) - 2 * inset;
    const int x = (client.right - client.left - side) / 2 + (pressed_ ? 1 : 0);
    const int y = (client.bottom - client.top - side) / 2 + (pressed_ ? 1 : 0);
    if (side > 0) (void)pal::DrawIconEx(dc, x, y, icon, side, side, 0, pal::HBRUSH{}, pal::DI_NORMAL);
    return;
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(enabled ? kText : kGreyText);
  const std::string caption = GetWindowText();
  const std::u16string text(caption.begin(), caption.end());
  dc.TextOutW(3, 3, text.c_str(), static_cast<int>(text.size()));
}
