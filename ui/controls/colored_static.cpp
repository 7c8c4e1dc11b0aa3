#include "ui/controls/colored_static.h"

#include "pal/qt_wnd/colour_dialog.h"
#include "pal/qt_wnd/paint_dc.h"
#include "pal/qt_wnd/text_extent.h"

namespace {

// One line of text centred in the client area, over what lies under it.
void drawCentredText(CWnd* wnd, CPaintDC& dc, const CRect& client, COLORREF colour) {
  const std::string text = wnd->GetWindowText();
  if (text.empty()) return;
  const SIZE size = pal::windowTextExtent(wnd, text);
  dc.SetTextColor(colour);
  dc.SetBkMode(TRANSPARENT);
  const std::u16string wide = pal::windowTextUtf16(text);
  const int x = client.left + (client.Width() - static_cast<int>(size.cx)) / 2;
  const int y = client.top + (client.Height() - static_cast<int>(size.cy)) / 2;
  (void)dc.TextOutW(x > client.left ? x : client.left + 1, y, wide.c_str(), static_cast<int>(wide.size()));
}

}  // namespace

IMPLEMENT_DYNAMIC(CColoredTextStatic, CWnd)

BEGIN_MESSAGE_MAP(CColoredTextStatic, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CColoredTextStatic::Create(const std::string& text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (parent == nullptr) return FALSE;
  return CreateEx(0, "ColoredTextStatic", text.c_str(), style | WS_CHILD, rect, parent, id);
}

void CColoredTextStatic::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // No fill: the parent's background shows through.
  drawCentredText(this, dc, client, text_);
}

bool ChooseColorValue(COLORREF* colour, CWnd* parent) {
  if (colour == nullptr) return false;
  pal::CColorDialog prompt(*colour, pal::CC_RGBINIT | pal::CC_FULLOPEN, parent);
  if (prompt.DoModal() != IDOK) return false;
  *colour = prompt.GetColor();
  return true;
}

bool ChooseColorComponents(int* red, int* green, int* blue, CWnd* parent) {
  if (red == nullptr || green == nullptr || blue == nullptr) return false;
  COLORREF colour = RGB(static_cast<BYTE>(*red), static_cast<BYTE>(*green), static_cast<BYTE>(*blue));
  if (!ChooseColorValue(&colour, parent)) return false;
  *red = static_cast<int>(colour & 0xFFu);
  *green = static_cast<int>((colour >> 8) & 0xFFu);
  *blue = static_cast<int>((colour >> 16) & 0xFFu);
  return true;
}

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
  drawCentredText(this, dc, client, text_);
}
