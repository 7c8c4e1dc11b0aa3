#include "ui/app/picture_files.h"

#include <QImage>
#include <QPainter>

#include <filesystem>
#include <string>

#include "frontend/app_entries.h"
#include "pal/native_path.h"
#include "pal/resources/resource_chain.h"
#include "platform/win_files.h"

namespace {

constexpr int kEngineFileKindPictures = 2;
const QColor kPictureBackground(192, 192, 192);

// The picture as a bitmap of this platform; null for an empty picture.
pal::HBITMAP bitmapOf(const QImage& image) {
  if (image.isNull()) return nullptr;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  pal::HBITMAP bitmap = pal::CreateBitmap32(rgb.width(), rgb.height());
  if (!bitmap) return nullptr;
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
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
  const int w = wanted.cx >= picture.width() ? picture.width() : static_cast<int>(wanted.cx);
  const int h = wanted.cy >= picture.height() ? picture.height() : static_cast<int>(wanted.cy);
  const int x = wanted.cx >= picture.width() ? static_cast<int>(wanted.cx - picture.width()) / 2 : 0;
  const int y = wanted.cy >= picture.height() ? static_cast<int>(wanted.cy - picture.height()) / 2 : 0;
  QPainter painter(&canvas);
  painter.drawImage(QRect(x, y, w, h), picture);
  return canvas;
}

}  // namespace

pal::HBITMAP LoadResourcePicture(UINT id) {
  const pal::res::Bytes* bytes = pal::res::findBitmap(id);
  if (bytes == nullptr || bytes->empty()) return nullptr;
  QImage picture;
  if (!picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size())))
    return nullptr;
  return bitmapOf(picture);
}

bool LoadPictureFile(std::string_view path, pal::HBITMAP& bitmap, const SIZE* wanted) {
  std::string file(path);
  std::string native = pal::resolveNativePath(file);
  if (file.find_first_of("/:\\") == std::string::npos || native.empty() || !platform::pathExists(native)) {
    std::string found;
    if (engine::engineFindFile(file, kEngineFileKindPictures, found)) native = pal::resolveNativePath(found);
  }
  // Only a regular file is read (a pipe or a device would never end).
  std::error_code error;
  if (native.empty() || !std::filesystem::is_regular_file(native, error)) return false;
  QImage picture;
  if (!picture.load(QString::fromStdString(native))) return false;
  if (wanted != nullptr && wanted->cx > 0 && wanted->cy > 0 && wanted->cx != picture.width() &&
      wanted->cy != picture.height())
    picture = fitted(picture, *wanted);
  pal::HBITMAP made = bitmapOf(picture);
  if (!made) return false;
  bitmap = std::move(made);
  return true;
}
