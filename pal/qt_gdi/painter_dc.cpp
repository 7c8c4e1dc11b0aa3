/*
 * Turns GDI line, path and shape calls into QPainter drawing, converting the selected pen and
 * brush anew for each call that draws. Between BeginPath and EndPath, MoveToEx, LineTo and
 * PolyDraw add to the stored path, while Polyline, Rectangle and Polygon draw at once. The fill
 * and stroke calls refuse an open path; after EndPath they go through drawPath, which empties it.
 * When painterFor gives null nothing is drawn, yet position, path and return value change as if it
 * had been.
 */
#include "pal/qt_gdi/painter_dc.h"

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <utility>

#include "pal/qt_gdi/painter_state.h"

namespace pal {

namespace {

Qt::PenCapStyle capOf(DWORD style) {
  switch (style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: return Qt::SquareCap;
    case PS_ENDCAP_FLAT: return Qt::FlatCap;
    default: return Qt::RoundCap;
  }
}

Qt::PenJoinStyle joinOf(DWORD style) {
  switch (style & PS_JOIN_MASK) {
    case PS_JOIN_MITER: return Qt::MiterJoin;
    case PS_JOIN_BEVEL: return Qt::BevelJoin;
    default: return Qt::RoundJoin;
  }
}

QPolygon polygonOf(const POINT* points, int count) {
  QPolygon polygon(count);
  for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].x, points[i].y);
  return polygon;
}

}  // namespace

QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// A negative height passes, since it marks a top-down bitmap; only zero is refused.
bool usableDib(const void* bits, const BITMAPINFO* info) {
  if (!bits || !info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  return h.biCompression == BI_RGB && (h.biBitCount == 24 || h.biBitCount == 32) && h.biWidth > 0 &&
         h.biHeight != 0;
}

// With biHeight 3, image row 0 is read from stored row 2; with -3 it is read from stored row 0.
QImage dibImage(const void* bits, const BITMAPINFO* info) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int rows = h.biHeight > 0 ? h.biHeight : -h.biHeight;
  const std::size_t rowBytes = dibRowBytes(h.biWidth, h.biBitCount);
  QImage image(h.biWidth, rows, QImage::Format_RGB32);
  const auto* base = static_cast<const BYTE*>(bits);
  for (int r = 0; r < rows; ++r) {
    // Bottom-up bitmaps store their last row first.
    const BYTE* row = base + static_cast<std::size_t>(h.biHeight > 0 ? rows - 1 - r : r) * rowBytes;
    for (int c = 0; c < h.biWidth; ++c) {
      // Pixels are stored blue, green, red; the fourth byte of a 32-bit pixel is skipped and qRgb
      // makes every pixel opaque.
      const BYTE* p = row + static_cast<std::size_t>(c) * (h.biBitCount / 8);
      image.setPixel(c, r, qRgb(p[2], p[1], p[0]));
    }
  }
  return image;
}

QFont fontOf(const HFONT& handle) {
  QFont font;
  if (!handle) return font;
  const LOGFONTW& lf = handle->logFont;
  const auto* face = lf.lfFaceName.data();
  // A name may fill all LF_FACESIZE units without a terminator, so the search ends at the array's
  // end.
  const auto faceLength = std::find(face, face + LF_FACESIZE, u'\0') - face;
  if (faceLength > 0) font.setFamily(QString::fromUtf16(face, faceLength));
  // The sign is dropped, so -12 and 12 both give 12 pixels; zero leaves Qt's default size.
  if (lf.lfHeight != 0) font.setPixelSize(std::max(1, static_cast<int>(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight)));
  font.setItalic(lf.lfItalic != 0);
  // A weight of zero leaves Qt's default; others are held to 1 to 1000, the range QFont takes.
  if (lf.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(static_cast<int>(lf.lfWeight), 1, 1000)));
  return font;
}

QPen PainterDc::qpen() const {
  const HPEN& pen = selection().pen;
  const int thinPenWidth = painterState_->thinPenWidth;
  if (!pen || (pen->style & PS_STYLE_MASK) == PS_NULL) return QPen(Qt::NoPen);
  // A geometric pen of width 1 or less is treated as a thin pen, so its own cap and join styles
  // are ignored.
  const bool geometric = (pen->style & PS_TYPE_MASK) == PS_GEOMETRIC && pen->width > 1;
  QPen q(toQColor(pen->colour));
  q.setWidth(geometric ? pen->width : thinPenWidth);
  // A one-pixel line leaves out its last pixel, as LineTo does.
  q.setCapStyle(geometric ? capOf(pen->style) : Qt::FlatCap);
  q.setJoinStyle(geometric ? joinOf(pen->style) : Qt::MiterJoin);
  // Qt measures the mitre from the join point, half of the device's mitre.
  if (geometric) q.setMiterLimit(GetMiterLimit() / 2.0);
  // Just these two patterns are carried over; any other style that reaches here is drawn solid.
  if ((pen->style & PS_STYLE_MASK) == PS_DASH) q.setStyle(Qt::DashLine);
  if ((pen->style & PS_STYLE_MASK) == PS_DOT) q.setStyle(Qt::DotLine);
  return q;
}

QBrush PainterDc::qbrush() const {
  const HBRUSH& brush = selection().brush;
  // Every style but BS_NULL becomes a solid fill in the brush's colour.
  if (!brush || brush->style == BS_NULL) return QBrush(Qt::NoBrush);
  return QBrush(toQColor(brush->colour));
}

PainterDc::PainterDc(int thinPenWidth) : painterState_(std::make_unique<PainterState>()) {
  painterState_->thinPenWidth = thinPenWidth;
}

PainterDc::~PainterDc() = default;

BOOL PainterDc::MoveToEx(int x, int y, POINT* previous) {
  PainterState& s = *painterState_;
  // Saved before the position is overwritten, so the caller can go back to it.
  if (previous) *previous = s.position;
  s.position = POINT{x, y};
  if (s.inPath) s.path.moveTo(x, y);
  return TRUE;
}

BOOL PainterDc::LineTo(int x, int y) {
  PainterState& s = *painterState_;
  if (s.inPath) {
    // A path begun without MoveToEx starts at the current position; QPainterPath alone would start
    // at (0, 0).
    if (s.path.elementCount() == 0) s.path.moveTo(s.position.x, s.position.y);
    s.path.lineTo(x, y);
  } else {
    if (QPainter* painter = painterFor()) {
      painter->setPen(qpen());
      painter->drawLine(s.position.x, s.position.y, x, y);
    }
  }
  // Moves on inside a path and without a painter too, so that the next LineTo joins on.
  s.position = POINT{x, y};
  return TRUE;
}

BOOL PainterDc::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  if (QPainter* painter = painterFor()) {
    painter->setPen(qpen());
    painter->drawPolyline(polygonOf(points, count));
  }
  return TRUE;
}

BOOL PainterDc::PolyDraw(const POINT* points, const BYTE* types, int count) {
  if (!points || !types || count < 0) return FALSE;
  // Checked before anything is drawn or moved, so a refused call changes nothing. The match is
  // exact: PT_LINETO combined with PT_CLOSEFIGURE is refused.
  for (int i = 0; i < count; ++i)
    if (types[i] != PT_MOVETO && types[i] != PT_LINETO) return FALSE;
  PainterState& s = *painterState_;
  if (s.inPath) {
    for (int i = 0; i < count; ++i)
      types[i] == PT_MOVETO ? MoveToEx(points[i].x, points[i].y, nullptr) : LineTo(points[i].x, points[i].y);
    return TRUE;
  }
  QPainter* painter = painterFor();
  if (painter) painter->setPen(qpen());
  QPolygon run;
  // Seeded with the current position so that a leading line-to joins it; a leading move-to drops
  // it, as one point makes no run.
  run << QPoint(s.position.x, s.position.y);
  const auto drawRun = [&] {
    if (painter && run.size() >= 2) painter->drawPolyline(run);
  };
  // Move a, line b, line c, move d, line e draws a-b-c on reaching d, and d-e after the loop.
  for (int i = 0; i < count; ++i) {
    if (types[i] == PT_MOVETO) {
      drawRun();
      run.clear();
    }
    run << QPoint(points[i].x, points[i].y);
  }
  drawRun();
  if (count > 0) s.position = points[count - 1];
  return TRUE;
}

// Discards a path left unused; the current position is kept.
BOOL PainterDc::BeginPath() {
  painterState_->path = QPainterPath();
  painterState_->inPath = true;
  return TRUE;
}

BOOL PainterDc::EndPath() {
  if (!painterState_->inPath) return FALSE;
  painterState_->inPath = false;
  return TRUE;
}

BOOL PainterDc::CloseFigure() {
  if (!painterState_->inPath) return FALSE;
  painterState_->path.closeSubpath();
  return TRUE;
}

// Fills first so that the outline lies on top. The path is emptied even without a painter, so a
// second fill or stroke finds nothing to draw.
void PainterDc::drawPath(bool stroke, bool fill) {
  PainterState& s = *painterState_;
  if (QPainter* painter = painterFor()) {
    QPainterPath p = s.path;
    p.setFillRule(Qt::OddEvenFill);
    if (fill) painter->fillPath(p, qbrush());
    if (stroke) painter->strokePath(p, qpen());
  }
  s.path = QPainterPath();
}

BOOL PainterDc::FillPath() {
  if (painterState_->inPath) return FALSE;
  drawPath(false, true);
  return TRUE;
}

BOOL PainterDc::StrokePath() {
  if (painterState_->inPath) return FALSE;
  drawPath(true, false);
  return TRUE;
}

BOOL PainterDc::StrokeAndFillPath() {
  if (painterState_->inPath) return FALSE;
  drawPath(true, true);
  return TRUE;
}

BOOL PainterDc::Rectangle(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return TRUE;
  if (QPainter* painter = painterFor()) {
    painter->fillRect(QRect(left, top, right - left, bottom - top), qbrush());
    painter->setPen(qpen());
    // The painter may still hold the brush of an earlier Polygon, with which drawRect would fill
    // again.
    painter->setBrush(Qt::NoBrush);
    // Qt's outline reaches one pixel beyond the given size. From 10 to 20, the fill covers pixels
    // 10 to 19, and a one-pixel outline of size 9 also ends on 19.
    painter->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
  }
  return TRUE;
}

BOOL PainterDc::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  if (QPainter* painter = painterFor()) {
    painter->setPen(qpen());
    painter->setBrush(qbrush());
    painter->drawPolygon(polygonOf(points, count), Qt::OddEvenFill);
  }
  return TRUE;
}

BOOL PainterDc::GdiFlush() { return TRUE; }

}  // namespace pal
