/*
 * Decodes pictures from memory or a file into a QImage, then copies the pixels out as a bitmap
 * without alpha or as an array with it. A failed decode travels on as a null QImage, which the
 * last step turns into null or false. Fitting to a wanted size happens for files only.
 */
#include "pal/qt_gdi/picture_decode.h"

#include <algorithm>
#include <climits>
#include <cstddef>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

namespace pal {
namespace {

const QColor kPictureBackground(192, 192, 192);

QImage decoded(const void* bytes, size_t size) {
  QImage picture;
  // The size is cast to int for Qt below, so anything above INT_MAX is refused here.
  if (bytes == nullptr || size == 0 || size > static_cast<size_t>(INT_MAX)) return picture;
  if (!picture.loadFromData(static_cast<const uchar*>(bytes), static_cast<int>(size))) return QImage();
  return picture;
}

// The picture as a bitmap; null for an empty picture.
HBITMAP bitmapOf(const QImage& image) {
  if (image.isNull()) return nullptr;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  HBITMAP bitmap = CreateBitmap32(rgb.width(), rgb.height());
  if (!bitmap) return nullptr;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // The mask clears the top byte, which RGB32 keeps at 0xFF: 0xFF102030 is stored as 0x00102030.
    for (int x = 0; x < rgb.width(); ++x)
      bitmap->pixels[static_cast<size_t>(y) * static_cast<size_t>(rgb.width()) + static_cast<size_t>(x)] =
          row[x] & 0xFFFFFFu;
  }
  return bitmap;
}

// The picture on the wanted size: each axis keeps the picture's size,
// centred, where the wanted size holds it, else is squeezed to it.
QImage fitted(const QImage& picture, const SIZE& wanted) {
  QImage canvas(static_cast<int>(wanted.cx), static_cast<int>(wanted.cy), QImage::Format_RGB32);
  canvas.fill(kPictureBackground);
  // A 40 by 50 picture wanted at 100 by 20 gets w 40, h 20, x 30 and y 0: centred across, squeezed
  // down.
  const int w = wanted.cx >= picture.width() ? picture.width() : static_cast<int>(wanted.cx);
  const int h = wanted.cy >= picture.height() ? picture.height() : static_cast<int>(wanted.cy);
  const int x = wanted.cx >= picture.width() ? static_cast<int>(wanted.cx - picture.width()) / 2 : 0;
  const int y = wanted.cy >= picture.height() ? static_cast<int>(wanted.cy - picture.height()) / 2 : 0;
  QPainter painter(&canvas);
  // Drawn over the ground by QPainter's default mode, so the grey shows through transparent parts.
  painter.drawImage(QRect(x, y, w, h), picture);
  return canvas;
}

}  // namespace

HBITMAP decodePictureBitmap(const void* bytes, size_t size) { return bitmapOf(decoded(bytes, size)); }

HBITMAP readPictureFileBitmap(const std::string& nativePath, const SIZE* wanted) {
  QImage picture;
  if (!picture.load(QString::fromStdString(nativePath))) return nullptr;
  // One equal side is enough to skip the fitting: a 40 by 50 picture wanted at 40 by 20 stays 40
  // by 50.
  if (wanted != nullptr && wanted->cx > 0 && wanted->cy > 0 && wanted->cx != picture.width() &&
      wanted->cy != picture.height())
    picture = fitted(picture, *wanted);
  return bitmapOf(picture);
}

bool decodePicturePixels(const void* bytes, size_t size, PicturePixels& out) {
  // Converting a null image gives a null image, so one check covers both steps, and out is not
  // touched before it.
  const QImage picture = decoded(bytes, size).convertToFormat(QImage::Format_ARGB32);
  if (picture.isNull()) return false;
  out.width = picture.width();
  out.height = picture.height();
  out.argb.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (int y = 0; y < out.height; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    // Rows are packed without padding: pixel (x, y) lands at y * width + x.
    std::copy(row, row + out.width, out.argb.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
  }
  return true;
}

}  // namespace pal
