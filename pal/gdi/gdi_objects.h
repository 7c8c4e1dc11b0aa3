#pragma once
// The drawing objects of a device context: pens, brushes, fonts and bitmaps,
// with the Windows names, style bits and records the drawing code uses.
//
// Objects are shared: a handle (HPEN, HBRUSH, HFONT, HBITMAP) is a shared
// pointer, so an object selected into a device context stays alive while it
// is selected even when its maker has "deleted" it, and nothing can be used
// after it is freed. A null handle is a failed or absent object.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pal/win_types.h"

namespace pal {

// --- pen styles (ExtCreatePen, CreatePen) ---
inline constexpr DWORD PS_SOLID = 0;
inline constexpr DWORD PS_DASH = 1;
inline constexpr DWORD PS_DOT = 2;
inline constexpr DWORD PS_NULL = 5;
inline constexpr DWORD PS_STYLE_MASK = 0x0000000F;
inline constexpr DWORD PS_ENDCAP_ROUND = 0x00000000;
inline constexpr DWORD PS_ENDCAP_SQUARE = 0x00000100;
inline constexpr DWORD PS_ENDCAP_FLAT = 0x00000200;
inline constexpr DWORD PS_ENDCAP_MASK = 0x00000F00;
inline constexpr DWORD PS_JOIN_ROUND = 0x00000000;
inline constexpr DWORD PS_JOIN_BEVEL = 0x00001000;
inline constexpr DWORD PS_JOIN_MITER = 0x00002000;
inline constexpr DWORD PS_JOIN_MASK = 0x0000F000;
inline constexpr DWORD PS_COSMETIC = 0x00000000;
inline constexpr DWORD PS_GEOMETRIC = 0x00010000;
inline constexpr DWORD PS_TYPE_MASK = 0x000F0000;

// --- brush styles ---
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  UINT_PTR lbHatch = 0;
};

// --- fonts ---
inline constexpr int LF_FACESIZE = 32;
// Font weights (LOGFONTW::lfWeight).
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_SEMIBOLD = 600;
inline constexpr LONG FW_BOLD = 700;

struct LOGFONTW {
  LONG lfHeight = 0;
  LONG lfWidth = 0;
  LONG lfEscapement = 0;  // tenths of a degree, anticlockwise
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  std::array<char16_t, LF_FACESIZE> lfFaceName{};
};

// --- device-independent bitmaps ---
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;  // positive: bottom-up rows; negative: top-down
  WORD biPlanes = 1;
  WORD biBitCount = 0;  // 24 or 32 (BI_RGB, blue first)
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
};

// Bytes of one row of a BI_RGB bitmap: rows are padded to 4 bytes. 0 for a
// bit count other than 24 or 32, or a negative width.
constexpr std::size_t dibRowBytes(LONG width, WORD bitCount) {
  if (width < 0 || (bitCount != 24 && bitCount != 32)) return 0;
  return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
}

// --- objects ---
enum class GdiObjectKind { Pen, Brush, Font, Bitmap };

struct GdiObject {
  explicit GdiObject(GdiObjectKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  const GdiObjectKind kind;
};

struct GdiPen : GdiObject {
  GdiPen() : GdiObject(GdiObjectKind::Pen) {}
  DWORD style = PS_SOLID;  // PS_ style, end-cap, join and type bits
  LONG width = 1;          // pixels; cosmetic pens are always 1 wide
  COLORREF colour = 0;
};

struct GdiBrush : GdiObject {
  GdiBrush() : GdiObject(GdiObjectKind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF colour = 0;
};

struct GdiFont : GdiObject {
  GdiFont() : GdiObject(GdiObjectKind::Font) {}
  LOGFONTW logFont;
};

// A 32-bit bitmap: pixels are 0x00RRGGBB, rows top-down.
struct GdiBitmap : GdiObject {
  GdiBitmap() : GdiObject(GdiObjectKind::Bitmap) {}
  LONG width = 0;
  LONG height = 0;
  std::vector<std::uint32_t> pixels;
};

using HGDIOBJ = std::shared_ptr<GdiObject>;
using HPEN = std::shared_ptr<GdiPen>;
using HBRUSH = std::shared_ptr<GdiBrush>;
using HFONT = std::shared_ptr<GdiFont>;
using HBITMAP = std::shared_ptr<GdiBitmap>;

// A pen of the style, width and the brush's colour. User dash arrays are not
// supported: a count above 0 or a brush that is not solid gives no pen.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HPEN CreatePen(int style, int width, COLORREF colour);
HBRUSH CreateSolidBrush(COLORREF colour);
HFONT CreateFontIndirectW(const LOGFONTW* logFont);
// A bitmap of the size, cleared to black; null for a size below 1 or above
// 32767 on a side.
HBITMAP CreateBitmap32(LONG width, LONG height);
// Lets go of the caller's reference; the object lives on while a device
// context still has it selected. FALSE for a null handle.
template <class T>
BOOL DeleteObject(std::shared_ptr<T>& object) {
  if (!object) return FALSE;
  object.reset();
  return TRUE;
}

}  // namespace pal
