#pragma once
// The Qt side of PainterDc, for the pal/qt* back ends only: the position
// and path state and the conversions from GDI objects to Qt's fonts and
// images.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>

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
  POINT position;
  bool inPath = false;
  QPainterPath path;
  int thinPenWidth = 0;
};

}  // namespace pal
