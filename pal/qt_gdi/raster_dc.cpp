#include "pal/qt_gdi/raster_dc.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>

#include "pal/qt_gdi/painter_state.h"

namespace pal {

namespace {

COLORREF fromQRgb(QRgb c) { return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qBlue(c))); }

QPainter::CompositionMode compositionOf(int rop) {
  switch (rop) {
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    default: return QPainter::CompositionMode_Source;
  }
}

// One pixel of a BI_RGB row (blue, green, red[, unused]).
COLORREF dibPixel(const BYTE* row, int column, WORD bitCount) {
  const BYTE* p = row + static_cast<std::size_t>(column) * (bitCount / 8);
  return RGB(p[2], p[1], p[0]);
}

}  // namespace

// The painter of the pen and shape calls stays open on the image from one
// call to the next (beginning a painter costs more than drawing a short line
// with it); everything else that touches the image, or hands it out, ends it
// first: a Qt image takes one painter at a time.
struct RasterDc::State {
  QImage image;
  QPainter painter;  // after the image: it ends before the image goes
  QImage& settled() {
    if (painter.isActive()) painter.end();
    return image;
  }
};

namespace {

void beginOn(QPainter& painter, QImage& image) {
  painter.begin(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
}

}  // namespace

RasterDc::RasterDc(int width, int height, COLORREF fill) : PainterDc(0), state_(std::make_unique<State>()) {
  state_->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  state_->image.fill(toQColor(fill));
}

RasterDc::~RasterDc() = default;

int RasterDc::width() const { return state_->image.width(); }
int RasterDc::height() const { return state_->image.height(); }
const QImage& RasterDc::image() const { return state_->settled(); }
QImage& RasterDc::image() { return state_->settled(); }
bool RasterDc::savePng(const std::string& path) const {
  return state_->settled().save(QString::fromStdString(path), "PNG");
}

// The open painter on the image with the raster operation in force.
QPainter* RasterDc::painterFor() {
  QPainter& painter = state_->painter;
  if (!painter.isActive()) beginOn(painter, state_->image);
  painter.setCompositionMode(compositionOf(selection().rop));
  return &painter;
}

int RasterDc::FillRect(const RECT& rect, const HBRUSH& brush) {
  if (!brush) return 0;
  if (rect.right <= rect.left || rect.bottom <= rect.top) return 1;
  QPainter painter(&state_->settled());
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), toQColor(brush->colour));
  return 1;
}

int RasterDc::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                                UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  if (!usableDib(bits, info)) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const bool bottomUp = h.biHeight > 0;
  const std::size_t rowBytes = dibRowBytes(h.biWidth, h.biBitCount);
  const auto* base = static_cast<const BYTE*>(bits);
  QImage& image = state_->settled();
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
  const QImage source = dibImage(bits, info);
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
  QPainter painter(&state_->settled());
  painter.setCompositionMode(rop == SRCINVERT ? QPainter::RasterOp_SourceXorDestination
                                              : QPainter::CompositionMode_Source);
  painter.drawImage(QRect(x, y, width, height), part);
  return srcHeight;
}

BOOL RasterDc::BitBlt(int x, int y, int width, int height, const Dc& source, int xSource, int ySource, DWORD rop) {
  const auto* raster = dynamic_cast<const RasterDc*>(&source);
  const QRect area(xSource, ySource, width, height);
  if (rop != SRCCOPY || raster == nullptr || raster == this || width <= 0 || height <= 0 ||
      !raster->image().rect().contains(area))
    return Dc::BitBlt(x, y, width, height, source, xSource, ySource, rop);
  QPainter painter(&state_->settled());
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPoint(x, y), raster->image(), area);
  return TRUE;
}

COLORREF RasterDc::SetPixel(int x, int y, COLORREF colour) {
  QImage& image = state_->settled();
  if (!image.rect().contains(x, y)) return CLR_INVALID;
  image.setPixel(x, y, toQColor(colour).rgb());
  return colour;
}

COLORREF RasterDc::GetPixel(int x, int y) const {
  const QImage& image = state_->settled();
  if (!image.rect().contains(x, y)) return CLR_INVALID;
  return fromQRgb(image.pixel(x, y));
}

namespace {
// Text below this pixel size is drawn so that every pixel its glyphs touch
// shows.
constexpr int kSmallTextPixels = 5;
}  // namespace

BOOL RasterDc::TextOutW(int x, int y, const char16_t* text, int count) {
  if (!text || count < 0) return FALSE;
  // Qt finds fonts only inside a GUI application; without one no text.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return FALSE;
  QFont font = fontOf(selection().font);
  font.setStyleStrategy(QFont::NoAntialias);
  // Aliased glyphs keep the outline's own shapes: the faces' hinting programs
  // pull some of them (the zeros of Liberation Sans) into each other.
  font.setHintingPreference(QFont::PreferNoHinting);
  // Text is drawn in the text colour whatever the line mix mode: the mix
  // mode (R2_XORPEN of feedback pens among them) applies to pens only.
  QPainter painter;
  beginOn(painter, state_->settled());
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setFont(font);
  painter.setPen(toQColor(selection().textColor));
  const QString string = QString::fromUtf16(text, count);
  const int baseline = (selection().textAlign & TA_BASELINE) == TA_BASELINE ? y : y + painter.fontMetrics().ascent();
  if (font.pixelSize() > 0 && font.pixelSize() < kSmallTextPixels) {
    // Glyphs this small can lose every pixel to a rasterizer without
    // antialiasing: they are drawn antialiased, and every pixel they touch
    // takes the text colour (as a font rasterizer's dropout control keeps
    // strokes thinner than a pixel), so that a text never vanishes.
    painter.end();
    QFont soft = font;
    soft.setStyleStrategy(QFont::PreferAntialias);
    // The hinting keeps the glyphs of a text this small apart: without it
    // two glyphs of a one-pixel text fall on one pixel.
    soft.setHintingPreference(QFont::PreferDefaultHinting);
    const QRect box = QFontMetrics(soft).boundingRect(string).translated(x, baseline).adjusted(-1, -1, 1, 1);
    QImage mask(box.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    QPainter marks(&mask);
    marks.setFont(soft);
    marks.setPen(Qt::black);
    marks.drawText(x - box.left(), baseline - box.top(), string);
    marks.end();
    const QRgb colour = toQColor(selection().textColor).rgb();
    for (int row = 0; row < mask.height(); ++row)
      for (int column = 0; column < mask.width(); ++column)
        if (qAlpha(mask.pixel(column, row)) > 0 && state_->image.rect().contains(box.left() + column, box.top() + row))
          state_->image.setPixel(box.left() + column, box.top() + row, colour);
    return TRUE;
  }
  painter.drawText(x, baseline, string);
  return TRUE;
}

int RasterDc::GetDeviceCaps(int index) const {
  switch (index) {
    case HORZRES: return state_->image.width();
    case VERTRES: return state_->image.height();
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case RASTERCAPS: return RC_BITBLT;
    default: return 0;
  }
}

std::unique_ptr<Dc> RasterDc::CreateCompatibleDc(int width, int height) {
  if (width < 1 || height < 1) return nullptr;
  return std::make_unique<RasterDc>(width, height, 0x000000);
}

}  // namespace pal
