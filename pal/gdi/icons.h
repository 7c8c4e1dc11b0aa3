#pragma once
// Icons and image lists on any device context. An icon is a picture with
// transparency: 0xAARRGGBB pixels, rows top-down. DrawIcon draws it at its
// own size, DrawIconEx at a given size; pixels are blended onto what the
// device holds (a device that keeps no pixels gets the pixels that are at
// least half opaque). An image list keeps icons of one size by index.
//
// Icons from the resource library are made by LoadIcon (pal/qt_wnd), which
// decodes their pictures.
#include <cstdint>
#include <memory>
#include <vector>

#include "pal/gdi/dc.h"

namespace pal {

struct IconImage {
  LONG width = 0;
  LONG height = 0;
  std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, width x height, rows top-down
};
using HICON = std::shared_ptr<const IconImage>;

// An icon of the pixels; null for a size below 1, above 1024 on a side, or
// a pixel count that does not match.
HICON CreateIconFromPixels(LONG width, LONG height, std::vector<std::uint32_t> pixels);

// What the window system tells of an icon: its size (the mask's size).
struct ICONINFO {
  BOOL fIcon = TRUE;
  LONG width = 0;
  LONG height = 0;
};
// FALSE for a null icon.
BOOL GetIconInfo(const HICON& icon, ICONINFO* info);

// DrawIconEx flags: the picture through its mask (DI_NORMAL draws both).
inline constexpr UINT DI_MASK = 0x0001;
inline constexpr UINT DI_IMAGE = 0x0002;
inline constexpr UINT DI_NORMAL = 0x0003;
inline constexpr UINT DI_DEFAULTSIZE = 0x0008;

// The icon at its own size with its top-left corner at (x, y); FALSE for a
// null icon.
BOOL DrawIcon(Dc& dc, int x, int y, const HICON& icon);
// The icon scaled to width x height (0, or DI_DEFAULTSIZE: its own size),
// nearest pixel. The step and flicker-free brush of the window system are
// not used. DI_MASK alone draws the shape in black; DI_IMAGE alone draws
// every pixel opaque. FALSE for a null icon or no flags.
BOOL DrawIconEx(Dc& dc, int x, int y, const HICON& icon, int width, int height, UINT step, const HBRUSH& flicker,
                UINT flags);

// Image list styles (Create's flags and Draw's style).
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;

class CImageList {
 public:
  // Icons of width x height; the initial count and the growth only size the
  // store. FALSE for a size below 1.
  BOOL Create(int width, int height, UINT flags, int initial, int grow);
  // Adds the icon (scaled to the list's size when it differs); answers its
  // index, -1 for a null icon or a list not created.
  int Add(const HICON& icon);
  int GetImageCount() const { return static_cast<int>(images_.size()); }
  BOOL GetIconSize(int* width, int* height) const;
  // The icon at the index; null outside the list.
  HICON ExtractIcon(int index) const;
  // Draws image `index` with its top-left corner at the point; FALSE outside
  // the list.
  BOOL Draw(Dc* dc, int index, POINT point, UINT style) const;
  BOOL Remove(int index);
  void DeleteImageList() { images_.clear(); width_ = height_ = 0; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<HICON> images_;
};

}  // namespace pal
