#include "ui/controls/icon_check_list.h"

#include <algorithm>
#include <string>

#include "pal/qt_wnd/system_colors.h"
#include "pal/qt_wnd/text_extent.h"

IMPLEMENT_DYNAMIC(CIconCheckList, CListBox)

BEGIN_MESSAGE_MAP(CIconCheckList, CListBox)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
END_MESSAGE_MAP()

namespace {
// Lines as tall as this or taller are cut short with "...".
constexpr int kTallestLine = 256;
// There is no ANSI code page on this system: the bold font takes the
// character set of the Western one.
constexpr UINT kSystemCodePage = 1252;
}  // namespace

BYTE IconCheckListCharSet(UINT codePage) {
  switch (codePage) {
    case 932:
      return 128;
    case 1255:
      return 177;
    case 1256:
      return 178;
    default:
      return 1;
  }
}

CIconCheckList::CIconCheckList() {
  // In the program's main frame the cells take the large toolbar images.
  if (dynamic_cast<CMDIFrameWndEx*>(AfxGetMainWnd()) != nullptr) {
    iconWidth_ = 24;
    iconHeight_ = 24;
  }
}

CIconCheckList::~CIconCheckList() = default;

int CIconCheckList::AddItem(const std::string& text, UINT toolbarId, COLORREF colour, bool checked,
                            bool bold) {
  const int index = static_cast<int>(texts_.size());
  texts_.push_back(text);
  ids_.push_back(toolbarId);
  if (colours_.capacity() == colours_.size()) colours_.reserve(colours_.size() + 10);
  colours_.push_back(colour);
  iconRects_.emplace_back();
  textRects_.emplace_back();
  checked_.push_back(checked ? 1 : 0);
  enabled_.push_back(1);
  bold_.push_back(bold ? 1 : 0);
  const int line = AddString(text);
  if (line >= 0) (void)SetItemData(line, static_cast<DWORD_PTR>(index));
  return line;
}

int CIconCheckList::lineOfData(int listLine) const {
  if (listLine < 0 || listLine >= GetCount()) return -1;
  const auto data = static_cast<size_t>(GetItemData(listLine));
  return data < texts_.size() ? static_cast<int>(data) : -1;
}

void CIconCheckList::SetEnabled(int line, bool enabled) {
  const int i = lineOfData(line);
  if (i < 0) return;
  enabled_[i] = enabled ? 1 : 0;
  if (!enabled) checked_[i] = 0;
  redrawLine(line);
}

bool CIconCheckList::IsEnabled(int line) const {
  const int i = lineOfData(line);
  return i >= 0 && enabled_[i] != 0;
}

bool CIconCheckList::IsChecked(int line) const {
  const int i = lineOfData(line);
  return i >= 0 && checked_[i] != 0;
}

bool CIconCheckList::IsBold(int line) const {
  const int i = lineOfData(line);
  return i >= 0 && bold_[i] != 0;
}

UINT CIconCheckList::GetToolbarId(int line) const {
  const int i = lineOfData(line);
  return i >= 0 ? ids_[i] : 0;
}

CRect CIconCheckList::GetIconRect(int line) const {
  const int i = lineOfData(line);
  return i >= 0 ? iconRects_[i] : CRect();
}

CRect CIconCheckList::GetTextRect(int line) const {
  const int i = lineOfData(line);
  return i >= 0 ? textRects_[i] : CRect();
}

void CIconCheckList::SetAllChecked(bool checked) {
  for (size_t i = 0; i < checked_.size(); ++i)
    if (enabled_[i] != 0) checked_[i] = checked ? 1 : 0;
  if (CWnd* parent = GetParent())
    (void)parent->SendMessage(kIconCheckListAllSet, reinterpret_cast<WPARAM>(this), checked ? 1 : 0);
  Invalidate();
}

void CIconCheckList::SetPalette(const pal::HPALETTE& palette) {
  palette_ = palette;
}

const pal::HFONT& CIconCheckList::boldFont() {
  if (boldFont_) return boldFont_;
  pal::HFONT base = GetFont();
  if (!base && GetParent() != nullptr) base = GetParent()->GetFont();
  pal::LOGFONTW logFont;
  if (base)
    logFont = base->logFont;
  else
    logFont.lfHeight = -pal::FontLineHeight(nullptr);
  logFont.lfWeight = 700;
  logFont.lfCharSet = IconCheckListCharSet(kSystemCodePage);
  boldFont_ = pal::CreateFontIndirectW(&logFont);
  return boldFont_;
}

void CIconCheckList::MeasureItem(pal::MEASUREITEMSTRUCT* measure) {
  if (measure == nullptr) return;
  const int i = static_cast<int>(measure->itemID);
  const std::string text = i >= 0 && i < static_cast<int>(texts_.size()) ? texts_[i] : GetText(i);
  CRect client;
  GetClientRect(&client);
  const int left = textLeft();
  const int room = std::max<int>(client.right - left, 1);
  RECT rect{left, 0, client.right, 0};
  int height = 0;
  for (;;) {
    rect.bottom = 0;
    const RECT asked = rect;
    RECT measured = asked;
    height = pal::CalcTextRect(GetFont(), text, measured, pal::DT_WORDBREAK | pal::DT_NOPREFIX);
    const int width = measured.right - measured.left;
    if (width <= room || height >= kTallestLine || rect.right - rect.left <= 1) {
      measure->itemWidth = static_cast<UINT>(width);
      break;
    }
    rect.right -= 1;
  }
  const int least = checkMode_ ? iconHeight_ + 4 : iconHeight_;
  height = std::max(height, least);
  if (height > kTallestLine - 1) {
    const int lineHeight = std::max(pal::FontLineHeight(GetFont()), 1);
    height = lineHeight * (kTallestLine / lineHeight - 1);
  }
  measure->itemHeight = static_cast<UINT>(height);
}

void CIconCheckList::DrawItem(pal::DRAWITEMSTRUCT* draw) {
  if (draw == nullptr || draw->hDC == nullptr) return;
  if (const int top = GetTopIndex(); top != topLine_) {
    topLine_ = top;
    RecalcIconRects();
  }
  if (draw->itemID >= 0xFFFF) return;
  const int line = static_cast<int>(draw->itemID);
  const int i = lineOfData(line);
  if (i < 0) return;
  if (draw->itemAction & (pal::ODA_DRAWENTIRE | pal::ODA_SELECT)) {
    DrawItemText(draw, enabled_[i] != 0, bold_[i] != 0);
    DrawItemIcon(*pal::DcFromHandle(draw->hDC), line, iconRects_[i], checked_[i] != 0);
  }
  if (draw->itemAction == pal::ODA_FOCUS) pal::DrawFocusRect(*pal::DcFromHandle(draw->hDC), textRects_[i]);
}

void CIconCheckList::DrawItemText(pal::DRAWITEMSTRUCT* draw, bool enabled, bool bold) {
  CDC& dc = *pal::DcFromHandle(draw->hDC);
  const int line = static_cast<int>(draw->itemID);
  const int i = lineOfData(line);
  SetIconRect(i, draw->rcItem.left, draw->rcItem.top);
  const bool selected = (draw->itemState & pal::ODS_SELECTED) != 0;
  const COLORREF text =
      selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  const COLORREF background = GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW);
  const COLORREF oldText = dc.SetTextColor(text);
  const COLORREF oldBack = dc.SetBkColor(background);
  const int oldMode = dc.SetBkMode(pal::TRANSPARENT);
  CRect rect(draw->rcItem);
  rect.left = draw->rcItem.left + textLeft();
  (void)dc.FillRect(rect, pal::CreateSolidBrush(background));
  pal::HFONT font = bold ? boldFont() : GetFont();
  pal::HGDIOBJ oldFont = font ? dc.SelectObject(font) : nullptr;
  const std::u16string utf16 = pal::windowTextUtf16(texts_[i]);
  // Text is drawn on one line: at the top of a list of fixed heights,
  // vertically centred otherwise.
  const int lineHeight = pal::FontLineHeight(font);
  int y = rect.top;
  if ((GetStyle() & LBS_OWNERDRAWFIXED) == 0) y = rect.top + std::max(0, (rect.Height() - lineHeight) / 2);
  (void)dc.TextOutW(rect.left, y, utf16.c_str(), static_cast<int>(utf16.size()));
  RECT drawn{rect.left, y, rect.right, y + lineHeight};
  (void)pal::CalcTextRect(font, texts_[i], drawn, pal::DT_SINGLELINE | pal::DT_NOPREFIX);
  drawn.right = std::min<LONG>(drawn.right, rect.right);
  textRects_[i] = CRect(drawn);
  if (drawn.bottom - drawn.top > kTallestLine) DrawEllipsis(dc, rect, background);
  if (draw->itemState & pal::ODS_FOCUS) pal::DrawFocusRect(dc, textRects_[i]);
  if (oldFont) (void)dc.SelectObject(oldFont);
  (void)dc.SetBkMode(oldMode);
  (void)dc.SetBkColor(oldBack);
  (void)dc.SetTextColor(oldText);
}

void CIconCheckList::DrawEllipsis(CDC& dc, const CRect& rect, COLORREF background) {
  const int lineHeight = std::max(pal::FontLineHeight(GetFont()), 1);
  const int y = rect.top + lineHeight * (kTallestLine / lineHeight - 2);
  (void)dc.FillRect(CRect(rect.left, y, rect.right, rect.bottom), pal::CreateSolidBrush(background));
  const std::u16string dots = u"...";
  (void)dc.TextOutW(rect.left, y, dots.c_str(), 3);
}

void CIconCheckList::DrawItemIcon(CDC& dc, int line, const CRect& rect, bool checked) {
  const int i = lineOfData(line);
  if (i < 0 || rect.IsRectEmpty()) return;
  if (palette_) {
    (void)dc.SelectPalette(palette_, FALSE);
    (void)dc.RealizePalette();
  }
  const COLORREF colour = colours_[i];
  if (checkMode_) {
    const CRect cell(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    (void)dc.FillRect(cell, pal::CreateSolidBrush(colour));
    // The framework keeps no shared toolbar images: the cell shows no icon.
    (void)pal::DrawEdge(dc, cell, checked ? pal::EDGE_SUNKEN : pal::BDR_RAISEDOUTER, pal::BF_RECT);
  } else {
    (void)dc.FillRect(rect, pal::CreateSolidBrush(colour));
  }
}

void CIconCheckList::SetIconRect(int i, int x, int y) {
  if (i < 0 || i >= static_cast<int>(iconRects_.size())) return;
  const int grow = checkMode_ ? 4 : 0;
  iconRects_[i] = CRect(x + 4, y, x + iconWidth_ + 4 + grow, y + iconHeight_ + grow);
}

void CIconCheckList::RecalcIconRects() {
  std::fill(iconRects_.begin(), iconRects_.end(), CRect());
  std::fill(textRects_.begin(), textRects_.end(), CRect());
  CRect client;
  GetClientRect(&client);
  for (int line = GetTopIndex(); line >= 0 && line < GetCount(); ++line) {
    RECT item;
    if (GetItemRect(line, &item) != 0 || item.bottom > client.bottom) break;
    SetIconRect(lineOfData(line), item.left, item.top);
  }
}

void CIconCheckList::OnLButtonDown(UINT nFlags, CPoint point) {
  if (checkMode_) {
    pressedLine_ = -1;
    const int line = lineAt(point);
    const int i = lineOfData(line);
    if (i >= 0 && enabled_[i] != 0 && iconRects_[i].PtInRect(point)) {
      pressedLine_ = line;
      pressing_ = true;
      (void)SetCapture();
    }
  }
  Default();
  (void)nFlags;
}

void CIconCheckList::OnLButtonDblClk(UINT nFlags, CPoint point) {
  OnLButtonDown(nFlags, point);
}

void CIconCheckList::OnLButtonUp(UINT nFlags, CPoint point) {
  if (checkMode_ && pressing_) {
    pressing_ = false;
    if (GetCapture() == this) (void)ReleaseCapture();
    const int i = lineOfData(pressedLine_);
    if (i >= 0 && iconRects_[i].PtInRect(point)) flip(pressedLine_);
    pressedLine_ = -1;
  }
  Default();
  (void)nFlags;
}

void CIconCheckList::flip(int line) {
  const int i = lineOfData(line);
  if (i < 0) return;
  checked_[i] = checked_[i] != 0 ? 0 : 1;
  redrawLine(line);
  if (CWnd* parent = GetParent())
    (void)parent->SendMessage(kIconCheckListFlipped, reinterpret_cast<WPARAM>(this), 0);
}

void CIconCheckList::OnKeyDown(UINT nChar, UINT, UINT) {
  if (!checkMode_) return;
  if (nChar == VK_SPACE) return;
  if (nChar == VK_NEXT && (GetStyle() & LBS_OWNERDRAWVARIABLE) != 0) {
    const int selected = GetCurSel();
    if (selected >= 0 && selected < GetCount() - 1) {
      pageDown();
      return;
    }
  }
  Default();
}

void CIconCheckList::pageDown() {
  const int selected = GetCurSel();
  CRect client;
  GetClientRect(&client);
  int height = 0;
  int lastFitting = -1;
  for (int line = selected; line < GetCount(); ++line) {
    height += GetItemHeight(line);
    if (height > client.Height()) break;
    lastFitting = line;
  }
  if (lastFitting > selected) {
    (void)SetCurSel(lastFitting);
    (void)SetTopIndex(selected);
  } else {
    (void)SetCurSel(selected + 1);
    (void)SetTopIndex(selected + 1);
  }
  Invalidate();
  if (GetStyle() & LBS_NOTIFY)
    if (CWnd* parent = GetParent())
      (void)parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), LBN_SELCHANGE),
                                reinterpret_cast<LPARAM>(m_hWnd));
}

void CIconCheckList::OnKeyUp(UINT nChar, UINT, UINT) {
  if (!checkMode_) return;
  if (nChar == VK_SPACE) {
    const int selected = GetCurSel();
    if (selected >= 0) flip(selected);
  }
  Default();
}
