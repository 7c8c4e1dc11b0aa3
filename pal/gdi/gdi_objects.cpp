/*
 * Builds pens, brushes, fonts and bitmaps as fresh shared objects, each independent of the record
 * it was made from. Pen widths are clamped to 1..32767, whereas a bitmap size out of range is
 * refused with null.
 */
#include "pal/gdi/gdi_objects.h"

namespace pal {

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  if (!brush || brush->lbStyle != BS_SOLID || styleCount != 0 || styles) return nullptr;
  auto pen = std::make_shared<GdiPen>();
  pen->style = style;
  const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
  // A cosmetic pen ignores the width asked for. The limit is applied while the value is still
  // unsigned, so a huge width cannot turn negative in the cast.
  pen->width = geometric ? static_cast<LONG>(width > 0x7FFF ? 0x7FFF : width) : 1;
  if (pen->width < 1) pen->width = 1;
  pen->colour = brush->lbColor;
  return pen;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  auto pen = std::make_shared<GdiPen>();
  // The mask drops cap and join bits; their zero values mean round.
  pen->style = static_cast<DWORD>(style) & PS_STYLE_MASK;
  // A CreatePen pen wider than one pixel is a geometric pen with round ends.
  if (width > 1) pen->style |= PS_GEOMETRIC;
  pen->width = width < 1 ? 1 : (width > 0x7FFF ? 0x7FFF : width);
  pen->colour = colour;
  return pen;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  auto brush = std::make_shared<GdiBrush>();
  brush->colour = colour & 0x00FFFFFF;
  return brush;
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
  if (!logFont) return nullptr;
  auto font = std::make_shared<GdiFont>();
  font->logFont = *logFont;
  return font;
}

HBITMAP CreateBitmap32(LONG width, LONG height) {
  if (width < 1 || height < 1 || width > 32767 || height > 32767) return nullptr;
  auto bitmap = std::make_shared<GdiBitmap>();
  bitmap->width = width;
  bitmap->height = height;
  // Row-major: pixel (x, y) is at y * width + x.
  bitmap->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  return bitmap;
}

}  // namespace pal
