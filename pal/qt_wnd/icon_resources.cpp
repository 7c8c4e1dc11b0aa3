/*
 * Turns an icon's resource bytes into an HICON by decoding them with QImage and copying the pixels
 * into a packed array, then caches the handle by id.
 */
#include "pal/qt_wnd/icon_resources.h"

#include <QImage>
#include <map>

#include "pal/resources/resource_chain.h"

namespace pal {

namespace {
std::map<UINT, HICON>& loadedIcons() {
  static std::map<UINT, HICON> icons;
  return icons;
}
}  // namespace

HICON LoadIconResource(UINT id) {
  auto& icons = loadedIcons();
  if (auto it = icons.find(id); it != icons.end()) return it->second;
  const res::Bytes* bytes = res::findIcon(id);
  if (bytes == nullptr || bytes->empty()) return nullptr;
  QImage image;
  if (!image.loadFromData(bytes->data(), static_cast<int>(bytes->size()))) return nullptr;
  // The copy below reads each pixel as one 32-bit word, so the picture must be in a 32-bit format
  // first.
  image = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<std::uint32_t> pixels(static_cast<size_t>(image.width()) * static_cast<size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
    std::copy(row, row + image.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width());
  }
  HICON icon = CreateIconFromPixels(image.width(), image.height(), std::move(pixels));
  // Failures are not cached, so a later call for the same id tries again.
  if (icon) icons[id] = icon;
  return icon;
}

}  // namespace pal
