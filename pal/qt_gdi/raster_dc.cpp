#include "pal/qt_gdi/raster_dc.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

namespace pal {

namespace {

QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF fromQRgb(QRgb c) { return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qBlue(c))); }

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

QPainter::CompositionMode compositionOf(int rop) {
  switch (rop) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    default: return QPainter::CompositionMode_Source;
  }
}

// One pixel of a BI_RGB row (blue, green, red[, unused]).
COLORREF dibPixel(const BYTE* row, int column, WORD bitCount) {
  const BYTE* p = row + static_cast<std::size_t>(column) * (bitCount / 8);
  return RGB(p[2], p[1], p[0]);
}

bool usableDib(const void* bits, const BITMAPINFO* info) {
  if (!bits || !info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  return h.biCompression == BI_RGB && (h.biBitCount == 24 || h.biBitCount == 32) && h.biWidth > 0 &&
         h.biHeight != 0;
}

}  // namespace

struct RasterDc::State {
  QImage image;
  HPEN pen;
  HBRUSH brush;
  HFONT font;
  HBITMAP bitmap;
  int rop = R2_COPYPEN;
  int bkMode = OPAQUE;
  COLORREF bkColor = 0xFFFFFF;
  COLORREF textColor = 0;
  UINT textAlign = 0;
  POINT position;
  bool inPath = false;
  bool pathClosed = false;
  QPainterPath path;

  // A painter on the image with the raster operation in force.
  void begin(QPainter& painter) const {
    painter.begin(&image_ref());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(compositionOf(rop));
  }
  QImage& image_ref() const { return const_cast<QImage&>(image); }

  QPen qpen() const {
    if (!pen || (pen->style & PS_STYLE_MASK) == PS_NULL) return QPen(Qt::NoPen);
    const bool geometric = (pen->style & PS_TYPE_MASK) == PS_GEOMETRIC && pen->width > 1;
    QPen q(toQColor(pen->colour));
    q.setWidth(geometric ? pen->width : 0);
    // A one-pixel line leaves out its last pixel, as LineTo does.
    q.setCapStyle(geometric ? capOf(pen->style) : Qt::FlatCap);
    q.setJoinStyle(geometric ? joinOf(pen->style) : Qt::MiterJoin);
    if ((pen->style & PS_STYLE_MASK) == PS_DASH) q.setStyle(Qt::DashLine);
    if ((pen->style & PS_STYLE_MASK) == PS_DOT) q.setStyle(Qt::DotLine);
    return q;
  }
  QBrush qbrush() const {
    if (!brush || brush->style == BS_NULL) return QBrush(Qt::NoBrush);
    return QBrush(toQColor(brush->colour));
  }

  void strokeLine(int x1, int y1, int x2, int y2) {
    QPainter painter;
    begin(painter);
    painter.setPen(qpen());
    painter.drawLine(x1, y1, x2, y2);
  }
  void drawPath(bool stroke, bool fill) {
    QPainter painter;
    begin(painter);
    QPainterPath p = path;
    p.setFillRule(Qt::OddEvenFill);
    if (fill) painter.fillPath(p, qbrush());
    if (stroke) painter.strokePath(p, qpen());
    path = QPainterPath();
  }
};

RasterDc::RasterDc(int width, int height, COLORREF fill) : state_(std::make_unique<State>()) {
  state_->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  state_->image.fill(toQColor(fill));
  state_->pen = CreatePen(PS_SOLID, 1, 0);
  state_->brush = CreateSolidBrush(0xFFFFFF);
}

RasterDc::~RasterDc() = default;

int RasterDc::width() const { return state_->image.width(); }
int RasterDc::height() const { return state_->image.height(); }
const QImage& RasterDc::image() const { return state_->image; }
bool RasterDc::savePng(const std::string& path) const {
  return state_->image.save(QString::fromStdString(path), "PNG");
}

HGDIOBJ RasterDc::SelectObject(HGDIOBJ obj) {
  if (!obj) return nullptr;
  HGDIOBJ previous;
  switch (obj->kind) {
    case GdiObjectKind::Pen:
      previous = std::exchange(state_->pen, std::static_pointer_cast<GdiPen>(obj));
      break;
    case GdiObjectKind::Brush:
      previous = std::exchange(state_->brush, std::static_pointer_cast<GdiBrush>(obj));
      break;
    case GdiObjectKind::Font:
      previous = std::exchange(state_->font, std::static_pointer_cast<GdiFont>(obj));
      break;
    case GdiObjectKind::Bitmap:
      previous = std::exchange(state_->bitmap, std::static_pointer_cast<GdiBitmap>(obj));
      break;
  }
  return previous;
}

int RasterDc::SetROP2(int mode) { return std::exchange(state_->rop, mode); }
int RasterDc::GetROP2() const { return state_->rop; }
int RasterDc::SetBkMode(int mode) { return std::exchange(state_->bkMode, mode); }
COLORREF RasterDc::SetBkColor(COLORREF colour) { return std::exchange(state_->bkColor, colour); }
COLORREF RasterDc::SetTextColor(COLORREF colour) { return std::exchange(state_->textColor, colour); }
UINT RasterDc::SetTextAlign(UINT align) { return std::exchange(state_->textAlign, align); }

BOOL RasterDc::MoveToEx(int x, int y, POINT* previous) {
  if (previous) *previous = state_->position;
  state_->position = POINT{x, y};
  if (state_->inPath) state_->path.moveTo(x, y);
  return TRUE;
}

BOOL RasterDc::LineTo(int x, int y) {
  if (state_->inPath) {
    if (state_->path.elementCount() == 0) state_->path.moveTo(state_->position.x, state_->position.y);
    state_->path.lineTo(x, y);
  } else {
    state_->strokeLine(state_->position.x, state_->position.y, x, y);
  }
  state_->position = POINT{x, y};
  return TRUE;
}

BOOL RasterDc::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  QPolygon polygon(count);
  for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].x, points[i].y);
  QPainter painter;
  state_->begin(painter);
  painter.setPen(state_->qpen());
  painter.drawPolyline(polygon);
  return TRUE;
}

BOOL RasterDc::BeginPath() {
  state_->path = QPainterPath();
  state_->inPath = true;
  return TRUE;
}

BOOL RasterDc::EndPath() {
  if (!state_->inPath) return FALSE;
  state_->inPath = false;
  return TRUE;
}

BOOL RasterDc::CloseFigure() {
  if (!state_->inPath) return FALSE;
  state_->path.closeSubpath();
  return TRUE;
}

BOOL RasterDc::FillPath() {
  if (state_->inPath) return FALSE;
  state_->drawPath(false, true);
  return TRUE;
}

BOOL RasterDc::StrokePath() {
  if (state_->inPath) return FALSE;
  state_->drawPath(true, false);
  return TRUE;
}

BOOL RasterDc::StrokeAndFillPath() {
  if (state_->inPath) return FALSE;
  state_->drawPath(true, true);
  return TRUE;
}

int RasterDc::FillRect(const RECT& rect, const HBRUSH& brush) {
  if (!brush) return 0;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return 1;
  QPainter painter(&state_->image);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), toQColor(brush->colour));
  return 1;
}

BOOL RasterDc::Rectangle(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return TRUE;
  QPainter painter;
  state_->begin(painter);
  painter.fillRect(QRect(left, top, right - left, bottom - top), state_->qbrush());
  painter.setPen(state_->qpen());
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
  return TRUE;
}

BOOL RasterDc::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  QPolygon polygon(count);
  for (int i = 0; i < count; ++i) polygon.setPoint(i, points[i].x, points[i].y);
  QPainter painter;
  state_->begin(painter);
  painter.setPen(state_->qpen());
  painter.setBrush(state_->qbrush());
  painter.drawPolygon(polygon, Qt::OddEvenFill);
  return TRUE;
}

int RasterDc::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                                UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  if (!usableDib(bits, info)) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const bool bottomUp = h.biHeight > 0;
  const std::size_t rowBytes = dibRowBytes(h.biWidth, h.biBitCount);
  const auto* base = static_cast<const BYTE*>(bits);
  QImage& image = state_->image;
  for (DWORD j = 0; j < height; ++j) {
    // The source row, counted from the bottom for a bottom-up bitmap.
    const long long row = bottomUp ? ySrc + static_cast<long long>(height - 1 - j) : ySrc + static_cast<long long>(j);
    if (row < startScan || row >= static_cast<long long>(startScan) + lines) continue;
    const BYTE* source = base + static_cast<std::size_t>(row - startScan) * rowBytes;
    const long long dy = y + static_cast<long long>(j);
    if (dy < 0 || dy >= image.height()) continue;
    for (DWORD i = 0; i < width; ++i) {
      const long long column = xSrc + static_cast<long long>(i);
      const long long dx = x + static_cast<long long>(i);
      if (column < 0 || column >= h.biWidth || dx < 0 || dx >= image.width()) continue;
      image.setPixel(static_cast<int>(dx), static_cast<int>(dy), toQColor(dibPixel(source, static_cast<int>(column), h.biBitCount)).rgb());
    }
  }
  return static_cast<int>(lines);
}

int RasterDc::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                            const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
  if (!usableDib(bits, info)) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int rows = h.biHeight > 0 ? h.biHeight : -h.biHeight;
  const std::size_t rowBytes = dibRowBytes(h.biWidth, h.biBitCount);
  QImage source(h.biWidth, rows, QImage::Format_RGB32);
  const auto* base = static_cast<const BYTE*>(bits);
  for (int r = 0; r < rows; ++r) {
    const BYTE* row = base + static_cast<std::size_t>(h.biHeight > 0 ? rows - 1 - r : r) * rowBytes;
    for (int c = 0; c < h.biWidth; ++c) source.setPixel(c, r, toQColor(dibPixel(row, c, h.biBitCount)).rgb());
  }
  // As on GDI, a negative destination width or height mirrors the picture.
  QImage part = source.copy(QRect(xSrc, ySrc, srcWidth, srcHeight));
  if (width < 0 || height < 0) {
    part = part.mirrored(width < 0, height < 0);
    if (width < 0) {
      x += width;
      width = -width;
    }
    if (height < 0) {
      y += height;
      height = -height;
    }
  }
  QPainter painter(&state_->image);
  painter.setCompositionMode(rop == SRCINVERT ? QPainter::RasterOp_SourceXorDestination
                                              : QPainter::CompositionMode_Source);
  painter.drawImage(QRect(x, y, width, height), part);
  return srcHeight;
}

COLORREF RasterDc::SetPixel(int x, int y, COLORREF colour) {
  if (!state_->image.rect().contains(x, y)) return CLR_INVALID;
  state_->image.setPixel(x, y, toQColor(colour).rgb());
  return colour;
}

COLORREF RasterDc::GetPixel(int x, int y) const {
  if (!state_->image.rect().contains(x, y)) return CLR_INVALID;
  return fromQRgb(state_->image.pixel(x, y));
}

BOOL RasterDc::TextOutW(int x, int y, const char16_t* text, int count) {
  if (!text || count < 0) return FALSE;
  // Qt finds fonts only inside a GUI application; without one no text.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return FALSE;
  QFont font;
  if (state_->font) {
    const LOGFONTW& lf = state_->font->logFont;
    const auto* face = lf.lfFaceName.data();
    const auto faceLength = std::find(face, face + LF_FACESIZE, u'\0') - face;
    if (faceLength > 0) font.setFamily(QString::fromUtf16(face, faceLength));
    if (lf.lfHeight != 0) font.setPixelSize(std::max(1, static_cast<int>(lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight)));
    font.setItalic(lf.lfItalic != 0);
    if (lf.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(static_cast<int>(lf.lfWeight), 1, 1000)));
  }
  font.setStyleStrategy(QFont::NoAntialias);
  QPainter painter;
  state_->begin(painter);
  painter.setFont(font);
  painter.setPen(toQColor(state_->textColor));
  const QString string = QString::fromUtf16(text, count);
  const int baseline = (state_->textAlign & TA_BASELINE) == TA_BASELINE ? y : y + painter.fontMetrics().ascent();
  painter.drawText(x, baseline, string);
  return TRUE;
}

int RasterDc::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZRES: return state_->image.width();
    case VERTRES: return state_->image.height();
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

BOOL RasterDc::GdiFlush() { return TRUE; }

}  // namespace pal
