#include "ui/controls/colored_static.h"

#include "pal/qt_wnd/paint_dc.h"
#include "pal/qt_wnd/text_extent.h"

IMPLEMENT_DYNAMIC(CColoredBkTextStatic, CWnd)

BEGIN_MESSAGE_MAP(CColoredBkTextStatic, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CColoredBkTextStatic::Create(const std::string& text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (parent == nullptr) return FALSE;
  return CreateEx(0, "ColoredStatic", text.c_str(), style | WS_CHILD, rect, parent, id);
}

void CColoredBkTextStatic::SetColors(COLORREF text, COLORREF background) {
  text_ = text;
  background_ = background;
  if (GetSafeHwnd() != nullptr) Invalidate(TRUE);
}

void CColoredBkTextStatic::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  (void)dc.FillRect(client, pal::CreateSolidBrush(background_));
  const std::string text = GetWindowText();
  if (text.empty()) return;
  const SIZE size = pal::windowTextExtent(this, text);
  dc.SetTextColor(text_);
  dc.SetBkMode(TRANSPARENT);
  const std::u16string wide = pal::windowTextUtf16(text);
  const int x = client.left + (client.Width() - static_cast<int>(size.cx)) / 2;
  const int y = client.top + (client.Height() - static_cast<int>(size.cy)) / 2;
  (void)dc.TextOutW(x > client.left ? x : client.left + 1, y, wide.c_str(), static_cast<int>(wide.size()));
}
