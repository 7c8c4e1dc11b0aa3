#pragma once
// The Qt side of PainterDc, for the pal/qt* back ends only: the selection
// state and the conversions from GDI objects to Qt's pens, brushes, fonts
// and images.
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>

#include "pal/gdi/dc.h"

namespace pal {

QColor toQColor(COLORREF c);
// A 24- or 32-bit BI_RGB bitmap with a non-empty size.
bool usableDib(const void* bits, const BITMAPINFO* info);
// The whole bitmap as an image, top row first; usableDib must hold.
QImage dibImage(const void* bits, const BITMAPINFO* info);
// The face, pixel height, slant and weight of a logical font; Qt's default
// font without one.
QFont fontOf(const HFONT& font);

struct PainterState {
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  HBRUSH brush = CreateSolidBrush(0xFFFFFF);
  HFONT font;
  HBITMAP bitmap;
  int rop = R2_COPYPEN;
  int bkMode = OPAQUE;
  COLORREF bkColor = 0xFFFFFF;
  COLORREF textColor = 0;
  UINT textAlign = 0;
  POINT position;
  bool inPath = false;
  QPainterPath path;
  int thinPenWidth = 0;

  QPen qpen() const;
  QBrush qbrush() const;
};

}  // namespace pal
