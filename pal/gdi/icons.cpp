/*
 * Draws icons pixel by pixel through a device context's GetPixel and SetPixel, and keeps lists of
 * equally sized icons. Drawing from a list goes through DrawIcon to DrawIconEx, which samples the
 * nearest source pixel and blends it by its alpha. The same sampling resizes an icon added to a
 * list of another size. Icons are immutable once made, so lists and callers share them by handle.
 */
#include "pal/gdi/icons.h"

#include <utility>

namespace pal {

namespace {

constexpr LONG kLargestIcon = 1024;

// The byte order is reversed: a COLORREF keeps red in its lowest byte, so 0xFFFF8000 becomes
// 0x000080FF and the alpha is dropped.
COLORREF toColourRef(std::uint32_t argb) {
  return RGB(static_cast<BYTE>(argb >> 16), static_cast<BYTE>(argb >> 8), static_cast<BYTE>(argb));
}

// Source pixel of the icon for a destination pixel of a width x height draw.
std::uint32_t sample(const IconImage& icon, int dx, int dy, int width, int height) {
  // Multiplies before dividing, in 64 bits, to keep precision without overflow. A 16-pixel icon
  // drawn 32 wide maps column 31 to 31 * 16 / 32 = 15. The draw size must be above 0, and dx and
  // dy must lie inside it.
  const LONG sx = static_cast<LONG>(static_cast<long long>(dx) * icon.width / width);
  const LONG sy = static_cast<LONG>(static_cast<long long>(dy) * icon.height / height);
  return icon.pixels[static_cast<size_t>(sy) * static_cast<size_t>(icon.width) + static_cast<size_t>(sx)];
}

std::uint32_t blend(std::uint32_t argb, COLORREF under) {
  const std::uint32_t a = argb >> 24;
  // Adding 127 rounds to the nearest value. For 200 over 100 at alpha 128: (25600 + 12700 + 127) /
  // 255 = 150. Alpha 0 gives the lower colour and 255 the upper one exactly.
  const auto mix = [a](std::uint32_t over, std::uint32_t below) { return (over * a + below * (255 - a) + 127) / 255; };
  const std::uint32_t r = mix((argb >> 16) & 0xFF, GetRValue(under));
  const std::uint32_t g = mix((argb >> 8) & 0xFF, GetGValue(under));
  const std::uint32_t b = mix(argb & 0xFF, GetBValue(under));
  return RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b));
}

}  // namespace

HICON CreateIconFromPixels(LONG width, LONG height, std::vector<std::uint32_t> pixels) {
  if (width < 1 || height < 1 || width > kLargestIcon || height > kLargestIcon) return nullptr;
  // sample() indexes by width and height alone, so the pixel count must match them.
  if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return nullptr;
  auto icon = std::make_shared<IconImage>();
  icon->width = width;
  icon->height = height;
  icon->pixels = std::move(pixels);
  return icon;
}

BOOL GetIconInfo(const HICON& icon, ICONINFO* info) {
  if (!icon || info == nullptr) return FALSE;
  info->fIcon = TRUE;
  info->width = icon->width;
  info->height = icon->height;
  return TRUE;
}

BOOL DrawIcon(Dc& dc, int x, int y, const HICON& icon) {
  if (!icon) return FALSE;
  return DrawIconEx(dc, x, y, icon, icon->width, icon->height, 0, nullptr, DI_NORMAL);
}

BOOL DrawIconEx(Dc& dc, int x, int y, const HICON& icon, int width, int height, UINT /*step*/,
                const HBRUSH& /*flicker*/, UINT flags) {
  // DI_DEFAULTSIZE alone has neither picture bit and is refused.
  if (!icon || (flags & DI_NORMAL) == 0) return FALSE;
  // Each side falls back on its own, and both end up positive, as sample() needs for its division.
  if ((flags & DI_DEFAULTSIZE) != 0 || width <= 0) width = icon->width;
  if ((flags & DI_DEFAULTSIZE) != 0 || height <= 0) height = icon->height;
  const bool useMask = (flags & DI_MASK) != 0;
  const bool useImage = (flags & DI_IMAGE) != 0;
  for (int dy = 0; dy < height; ++dy) {
    for (int dx = 0; dx < width; ++dx) {
      std::uint32_t argb = sample(*icon, dx, dy, width, height);
      if (!useImage) argb &= 0xFF000000u;         // the mask alone: the shape in black
      if (!useMask) argb |= 0xFF000000u;          // the image alone: every pixel opaque
      const std::uint32_t alpha = argb >> 24;
      if (alpha == 0) continue;
      // Opaque pixels need no blending, so they skip the read and borrow CLR_INVALID to take the
      // direct branch below.
      const COLORREF under = alpha == 255 ? CLR_INVALID : dc.GetPixel(x + dx, y + dy);
      if (under == CLR_INVALID) {
        // A device without pixels to blend with takes the mostly opaque ones.
        if (alpha >= 128) dc.SetPixel(x + dx, y + dy, toColourRef(argb));
        continue;
      }
      dc.SetPixel(x + dx, y + dy, blend(argb, under));
    }
  }
  return TRUE;
}

BOOL CImageList::Create(int width, int height, UINT /*flags*/, int initial, int /*grow*/) {
  if (width < 1 || height < 1) return FALSE;
  width_ = width;
  height_ = height;
  // Creating again empties the list, so icons of the former size do not remain.
  images_.clear();
  if (initial > 0) images_.reserve(static_cast<size_t>(initial));
  return TRUE;
}

int CImageList::Add(const HICON& icon) {
  if (!icon || width_ < 1) return -1;
  if (icon->width == width_ && icon->height == height_) {
    // No copy is made: the list holds the caller's icon.
    images_.push_back(icon);
  } else {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) pixels[static_cast<size_t>(y * width_ + x)] = sample(*icon, x, y, width_, height_);
    images_.push_back(CreateIconFromPixels(width_, height_, std::move(pixels)));
  }
  return GetImageCount() - 1;
}

BOOL CImageList::GetIconSize(int* width, int* height) const {
  if (width_ < 1) return FALSE;
  if (width != nullptr) *width = width_;
  if (height != nullptr) *height = height_;
  return TRUE;
}

HICON CImageList::ExtractIcon(int index) const {
  if (index < 0 || index >= GetImageCount()) return nullptr;
  // The returned handle keeps the icon alive after it is removed from the list.
  return images_[static_cast<size_t>(index)];
}

BOOL CImageList::Draw(Dc* dc, int index, POINT point, UINT /*style*/) const {
  if (dc == nullptr || index < 0 || index >= GetImageCount()) return FALSE;
  return DrawIcon(*dc, point.x, point.y, images_[static_cast<size_t>(index)]);
}

BOOL CImageList::Remove(int index) {
  if (index < 0 || index >= GetImageCount()) return FALSE;
  // Later icons move down by one, so indexes held for them must be adjusted.
  images_.erase(images_.begin() + index);
  return TRUE;
}

}  // namespace pal
