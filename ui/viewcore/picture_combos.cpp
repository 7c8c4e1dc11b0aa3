/*
 * Draws combo box lines as pictures picked by each line's item data. The control asks for height,
 * order and drawing through MeasureItem, CompareItem and DrawItem; DrawItem hands the type to
 * DrawPicture, which gets the bitmap id from the virtual GetBitmapId and the scaled pixels from
 * LoadBitmapToFit. The derived classes differ only in that id. The display scale given at
 * construction sets the line height and the frame's inset.
 */
#include "ui/viewcore/picture_combos.h"

#include <algorithm>
#include <cmath>

#include "pal/qt_wnd/button.h"
#include "ui/viewcore/screen.h"

IMPLEMENT_DYNAMIC(CDimTextPosComboBox, CComboBox)
IMPLEMENT_DYNAMIC(C3DArrowSizeComboBox, CDimTextPosComboBox)
IMPLEMENT_DYNAMIC(C3DArrowWidthComboBox, CDimTextPosComboBox)
IMPLEMENT_DYNAMIC(C3DThicknessComboBox, CDimTextPosComboBox)

HBITMAP LoadBitmapToFit(UINT bitmapId, const RECT& rect) {
  const HBITMAP natural = pal::LoadBitmapResource(bitmapId);
  if (!natural || natural->width <= 0 || natural->height <= 0) return nullptr;
  // The smaller ratio wins so that both sides fit: a 40 by 20 bitmap in a 100 by 30 rectangle
  // takes 1.5, not 2.5, and becomes 60 by 30.
  const double scale = std::min(static_cast<double>(rect.bottom - rect.top) / natural->height,
                                static_cast<double>(rect.right - rect.left) / natural->width);
  const int width = static_cast<int>(scale * natural->width);
  const int height = static_cast<int>(scale * natural->height);
  // Truncation can bring a side to 0, as for an empty rectangle.
  if (width <= 0 || height <= 0) return nullptr;
  return pal::LoadBitmapResource(bitmapId, width, height);
}

CDimTextPosComboBox::CDimTextPosComboBox(double dpiScale) : dpiScale_(dpiScale) {}

int CDimTextPosComboBox::LineHeight() const {
  return ScaleByDpi(dpiScale_, 20);
}

BOOL CDimTextPosComboBox::SubclassDlgItem(UINT id, CWnd* parent) {
  // The height can be set only once the control is attached; index -1 means the selection field,
  // not a line of the list.
  if (!CComboBox::SubclassDlgItem(id, parent)) return FALSE;
  (void)SetItemHeight(-1, static_cast<UINT>(LineHeight()));
  return TRUE;
}

UINT CDimTextPosComboBox::GetBitmapId(int type) const {
  switch (type) {
    case 1:
      return 636;
    case 2:
      return 637;
    default:
      return 635;
  }
}

namespace {

// The table of a picture family: the bitmap of types 1 to 4, the first id
// for any other type.
UINT familyBitmap(UINT base, int type) {
  // With base 12206, type 3 gives 12209, and types 0 and 5 both give 12206. The bases in use lie 5
  // apart, so the ids of two families never meet.
  return type >= 1 && type <= 4 ? base + static_cast<UINT>(type) : base;
}

}  // namespace

UINT C3DArrowSizeComboBox::GetBitmapId(int type) const {
  return familyBitmap(12206, type);
}
UINT C3DArrowWidthComboBox::GetBitmapId(int type) const {
  return familyBitmap(12211, type);
}
UINT C3DThicknessComboBox::GetBitmapId(int type) const {
  return familyBitmap(12216, type);
}

void CDimTextPosComboBox::MeasureItem(MEASUREITEMSTRUCT* measure) {
  if (measure != nullptr) measure->itemHeight = static_cast<UINT>(LineHeight());
}

int CDimTextPosComboBox::CompareItem(COMPAREITEMSTRUCT* compare) {
  if (compare == nullptr) return 0;
  const auto a = static_cast<long long>(compare->itemData1);
  const auto b = static_cast<long long>(compare->itemData2);
  return a < b ? -1 : a > b ? 1 : 0;
}

void CDimTextPosComboBox::DrawItem(DRAWITEMSTRUCT* draw) {
  // An empty combo box sends item -1, which the cast turns back from unsigned, so nothing is drawn
  // for it.
  if (draw == nullptr || draw->hDC == nullptr || static_cast<int>(draw->itemID) < 0) return;
  pal::Dc& dc = *pal::DcFromHandle(draw->hDC);
  const int type = static_cast<int>(draw->itemData);
  const bool selected = (draw->itemState & pal::ODS_SELECTED) != 0;
  if (draw->itemAction & pal::ODA_DRAWENTIRE) DrawPicture(dc, type, draw->rcItem, false);
  if (selected && (draw->itemAction & (pal::ODA_DRAWENTIRE | pal::ODA_SELECT))) {
    DrawPicture(dc, type, draw->rcItem, true);
    return;
  }
  // A line that loses the selection is painted plain again, so that the white fill and the picture
  // cover the old frame.
  if (!selected && (draw->itemAction & pal::ODA_SELECT)) DrawPicture(dc, type, draw->rcItem, false);
}

void CDimTextPosComboBox::DrawPicture(pal::Dc& dc, int type, const RECT& rect, bool selected) {
  // The right and bottom edges of a rectangle lie just outside it, so the frame is drawn this far
  // inside them; a scale of 1.5 gives 2.
  const int lineWidth = ScaleByDpi(dpiScale_, 1);
  // Without a bitmap the fill and the picture are skipped, but a selected line still gets its
  // frame.
  if (HBITMAP picture = LoadBitmapToFit(GetBitmapId(type), rect)) {
    (void)dc.FillRect(rect, pal::CreateSolidBrush(RGB(255, 255, 255)));
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The picture from the line's top-left corner, cut to the line.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture->width;
    info.bmiHeader.biHeight = -picture->height;  // rows top down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const int shownHeight = std::min<int>(height, picture->height);
    (void)dc.SetDIBitsToDevice(rect.left, rect.top, static_cast<DWORD>(std::min<int>(width, picture->width)),
                               static_cast<DWORD>(shownHeight), 0, 0, 0, static_cast<UINT>(picture->height),
                               picture->pixels.data(), &info, DIB_RGB_COLORS);
  }
  if (!selected) return;
  const HPEN pen = pal::CreatePen(pal::PS_SOLID, 1, RGB(0, 0, 255));
  const pal::HGDIOBJ previous = dc.SelectObject(pen);
  (void)dc.MoveToEx(rect.left, rect.top, nullptr);
  (void)dc.LineTo(rect.right - lineWidth, rect.top);
  (void)dc.LineTo(rect.right - lineWidth, rect.bottom - lineWidth);
  (void)dc.LineTo(rect.left, rect.bottom - lineWidth);
  (void)dc.LineTo(rect.left, rect.top);
  if (previous) (void)dc.SelectObject(previous);
}
