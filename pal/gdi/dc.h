#pragma once
// The device context: the one drawing interface of the platform layer. The
// engine and the user interface draw through a pal::Dc and never see what is
// behind it: a raster image (pal/qt_gdi RasterDc), a printer or a metafile,
// or a RecordingDc in tests.
//
// The calls keep the Windows names and meanings:
// - Coordinates are device pixels, y growing downwards.
// - One pen, one brush, one font and one bitmap are selected at a time;
//   SelectObject answers the object it displaced (of the same kind), which
//   the caller deletes or puts back.
// - Lines are drawn with the selected pen under the raster operation
//   (R2_COPYPEN or R2_XORPEN); LineTo and Polyline leave out the last pixel.
// - Paths collect MoveToEx and LineTo between BeginPath and EndPath;
//   FillPath fills them with the selected brush (alternate filling) without
//   stroking them, and forgets them.
// - Results follow Windows: TRUE / nonzero on success.
//
// A Dc belongs to whoever made it; drawing code borrows it.
#include <memory>
#include <vector>

#include "pal/gdi/gdi_objects.h"
#include "pal/win_types.h"

namespace pal {

// Raster operations (SetROP2).
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_MASKPEN = 9;
inline constexpr int R2_COPYPEN = 13;
inline constexpr int R2_MERGEPEN = 15;
inline constexpr int R2_WHITE = 16;

// Background modes (SetBkMode).
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Text alignment flags (SetTextAlign).
inline constexpr UINT TA_LEFT = 0;
inline constexpr UINT TA_TOP = 0;
inline constexpr UINT TA_BASELINE = 24;

// Block transfer raster operations (BitBlt).
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCINVERT = 0x00660046;

// Device capabilities (GetDeviceCaps).
inline constexpr int HORZSIZE = 4;  // millimetres
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int RC_BITBLT = 1;
inline constexpr int RC_PALETTE = 0x0100;
// Device technologies (GetDeviceCaps TECHNOLOGY).
inline constexpr int DT_PLOTTER = 0;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int DT_METAFILE = 5;

// Logical palettes (CreatePalette): entries of red, green, blue and flags.
struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};
struct LOGPALETTE {
  WORD palVersion = 0x300;
  std::vector<PALETTEENTRY> palPalEntry;
};
using HPALETTE = std::shared_ptr<const LOGPALETTE>;
// A palette object of the entries; null for an empty palette. The last
// holder deletes it.
HPALETTE CreatePalette(const LOGPALETTE& palette);

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Vertex types of PolyDraw.
inline constexpr BYTE PT_LINETO = 2;
inline constexpr BYTE PT_MOVETO = 6;

// Polygon fill modes (SetPolyFillMode).
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

class Dc {
 public:
  virtual ~Dc() = default;

  // --- objects and modes ---
  // Selects a pen, brush, font or bitmap; answers the displaced object of
  // that kind (null when none was selected, or when obj is null: nothing
  // changes then).
  virtual HGDIOBJ SelectObject(HGDIOBJ obj) = 0;
  virtual int SetROP2(int mode) = 0;  // answers the previous mode
  virtual int GetROP2() const = 0;
  virtual int SetBkMode(int mode) = 0;
  virtual COLORREF SetBkColor(COLORREF colour) = 0;
  virtual COLORREF SetTextColor(COLORREF colour) = 0;
  virtual UINT SetTextAlign(UINT align) = 0;

  // --- lines ---
  virtual BOOL MoveToEx(int x, int y, POINT* previous) = 0;
  virtual BOOL LineTo(int x, int y) = 0;
  virtual BOOL Polyline(const POINT* points, int count) = 0;

  // --- areas ---
  virtual BOOL BeginPath() = 0;
  virtual BOOL EndPath() = 0;
  virtual BOOL CloseFigure() = 0;
  virtual BOOL FillPath() = 0;
  virtual BOOL StrokePath() = 0;
  virtual BOOL StrokeAndFillPath() = 0;
  // Fills left..right-1, top..bottom-1 with the brush (not the selected one).
  virtual int FillRect(const RECT& rect, const HBRUSH& brush) = 0;
  // Outline with the pen, inside with the brush; right and bottom excluded.
  virtual BOOL Rectangle(int left, int top, int right, int bottom) = 0;
  virtual BOOL Polygon(const POINT* points, int count) = 0;

  // --- pixels and bitmaps ---
  // Draws rows of a BI_RGB bitmap (24 or 32 bits) with its top-left pixel
  // at (x, y): lines startScan..startScan+lines-1 of the source, counted
  // from its bottom row; answers the rows drawn.
  virtual int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                                UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) = 0;
  // Scales a BI_RGB bitmap's area onto the device area; answers the rows.
  virtual int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                            const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) = 0;
  virtual COLORREF SetPixel(int x, int y, COLORREF colour) = 0;
  // CLR_INVALID outside the device or where the device keeps no pixels.
  virtual COLORREF GetPixel(int x, int y) const = 0;

  // --- text (one line, the selected font) ---
  virtual BOOL TextOutW(int x, int y, const char16_t* text, int count) = 0;

  // --- device ---
  virtual int GetDeviceCaps(int index) const = 0;
  // Draws what is queued; answers TRUE.
  virtual BOOL GdiFlush() = 0;

  // --- curves, fill mode and memory contexts (dc_curves.cpp) ---
  // A device that draws them natively overrides these; the fallbacks below
  // draw the same figure with MoveToEx / LineTo (curves flattened to short
  // chords) and copy bitmaps pixel by pixel through GetPixel / SetPixel.
  //
  // Moves and lines by vertex type (PT_MOVETO, PT_LINETO); FALSE for another
  // type, which ends the call.
  virtual BOOL PolyDraw(const POINT* points, const BYTE* types, int count);
  // A line from the current position to the start of the arc, then the arc
  // about (x, y): angles in degrees, anticlockwise on the screen.
  virtual BOOL AngleArc(int x, int y, DWORD radius, float startDegrees, float sweepDegrees);
  // The anticlockwise arc of the ellipse in the box, from the ray towards
  // (xStart, yStart) to the ray towards (xEnd, yEnd); equal rays draw the
  // whole ellipse. The current position is left alone.
  virtual BOOL Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
  // Cubic Bezier curves from the current position: three points a curve.
  virtual BOOL PolyBezierTo(const POINT* points, int count);
  // Answers the previous mode; the fallback keeps the mode for the asking
  // only (path fills of a device without its own stay alternate).
  virtual int SetPolyFillMode(int mode);
  // The mitre limit of geometric pens with mitre joins (the longest mitre
  // as a multiple of the line width; 10 until set): the device keeps it for
  // the pens it strokes with. FALSE for a limit below 1, which is ignored.
  virtual BOOL SetMiterLimit(float limit, float* previous);
  float GetMiterLimit() const { return miterLimit_; }
  // A memory device context of the size, compatible with this one and
  // cleared to black; null where the device has none.
  virtual std::unique_ptr<Dc> CreateCompatibleDc(int width, int height);
  // Copies (SRCCOPY) or XORs (SRCINVERT) the source's area onto this one;
  // FALSE for another operation or a source without pixels.
  virtual BOOL BitBlt(int x, int y, int width, int height, const Dc& source, int xSource, int ySource, DWORD rop);
  // Copies (SRCCOPY) the source's area scaled onto this one's area, pixel
  // centre to nearest source pixel; a negative width or height mirrors it.
  // FALSE for another operation or a source without pixels.
  virtual BOOL StretchBlt(int x, int y, int width, int height, const Dc& source, int xSource, int ySource,
                          int sourceWidth, int sourceHeight, DWORD rop);
  // Selects a logical palette (a palette device maps colours through the
  // realised one); answers the palette selected before. The fallback keeps
  // the palette for a device that has no palette of its own.
  virtual HPALETTE SelectPalette(HPALETTE palette, BOOL forceBackground);
  // Maps the selected palette into the device's; answers the entries
  // mapped (0 on a device without a palette).
  virtual UINT RealizePalette();
  const HPALETTE& GetSelectedPalette() const { return palette_; }

 private:
  int polyFillMode_ = ALTERNATE;
  float miterLimit_ = 10.0f;
  HPALETTE palette_;
};

}  // namespace pal
