#pragma once
// The memory metafile device: a device context that draws nothing and writes
// every drawing call as a record of a Windows metafile (16-bit coordinates,
// little-endian words), and the 22-byte placeable header that goes in front
// of such a metafile in a picture file.
//
// The metafile starts with a window origin of (0, 0) and a window extent of
// the drawing area, so a reader that places it by the placeable header maps
// the drawing area onto the header's frame. Coordinates outside the 16-bit
// range are clamped to it (the caller chooses the units so that the plot's
// box fits). Pens, brushes and fonts become metafile objects when selected;
// the displaced object is deleted from the metafile at once, so the object
// table stays small. Paths are collected and written as polygons (fills),
// polylines (strokes) or both. Text is written in code page 1252 (characters
// it lacks as '?').
//
// Order of use: draw, then close() once, which answers the metafile's bytes;
// the device records nothing after that.
#include <array>
#include <cstdint>
#include <vector>

#include "pal/gdi/selection_dc.h"

namespace engine {

// Record functions of the metafile records written here.
inline constexpr uint16_t kMetaEof = 0x0000;
inline constexpr uint16_t kMetaSetBkMode = 0x0102;
inline constexpr uint16_t kMetaSetRop2 = 0x0104;
inline constexpr uint16_t kMetaSetPolyFillMode = 0x0106;
inline constexpr uint16_t kMetaSelectObject = 0x012D;
inline constexpr uint16_t kMetaSetTextAlign = 0x012E;
inline constexpr uint16_t kMetaDeleteObject = 0x01F0;
inline constexpr uint16_t kMetaSetBkColor = 0x0201;
inline constexpr uint16_t kMetaSetTextColor = 0x0209;
inline constexpr uint16_t kMetaSetWindowOrg = 0x020B;
inline constexpr uint16_t kMetaSetWindowExt = 0x020C;
inline constexpr uint16_t kMetaLineTo = 0x0213;
inline constexpr uint16_t kMetaMoveTo = 0x0214;
inline constexpr uint16_t kMetaCreatePenIndirect = 0x02FA;
inline constexpr uint16_t kMetaCreateFontIndirect = 0x02FB;
inline constexpr uint16_t kMetaCreateBrushIndirect = 0x02FC;
inline constexpr uint16_t kMetaPolygon = 0x0324;
inline constexpr uint16_t kMetaPolyline = 0x0325;
inline constexpr uint16_t kMetaRectangle = 0x041B;
inline constexpr uint16_t kMetaSetPixel = 0x041F;
inline constexpr uint16_t kMetaTextOut = 0x0521;
inline constexpr uint16_t kMetaPolyPolygon = 0x0538;
inline constexpr uint16_t kMetaStretchDib = 0x0F43;

// Bytes of the metafile header and of the placeable header.
inline constexpr size_t kMetafileHeaderBytes = 18;
inline constexpr size_t kPlaceableHeaderBytes = 22;
inline constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

class MetafileDc : public pal::SelectionDc {
 public:
  // A drawing area of width x height metafile units (clamped to 16 bits),
  // at unitsPerMm units per millimetre (what GetDeviceCaps reports).
  MetafileDc(int32_t width, int32_t height, double unitsPerMm);

  // Ends the metafile (the end record, the header's sizes) and answers its
  // bytes; an empty answer once closed before.
  std::vector<uint8_t> close();
  bool isClosed() const { return closed_; }
  // Records written so far, the header and end record not counted.
  int32_t recordCount() const { return records_; }

  pal::HGDIOBJ SelectObject(pal::HGDIOBJ obj) override;
  int SetROP2(int mode) override;
  int SetBkMode(int mode) override;
  pal::COLORREF SetBkColor(pal::COLORREF colour) override;
  pal::COLORREF SetTextColor(pal::COLORREF colour) override;
  pal::UINT SetTextAlign(pal::UINT align) override;
  pal::BOOL MoveToEx(int x, int y, pal::POINT* previous) override;
  pal::BOOL LineTo(int x, int y) override;
  pal::BOOL Polyline(const pal::POINT* points, int count) override;
  pal::BOOL BeginPath() override;
  pal::BOOL EndPath() override;
  pal::BOOL CloseFigure() override;
  pal::BOOL FillPath() override;
  pal::BOOL StrokePath() override;
  pal::BOOL StrokeAndFillPath() override;
  int FillRect(const pal::RECT& rect, const pal::HBRUSH& brush) override;
  pal::BOOL Rectangle(int left, int top, int right, int bottom) override;
  pal::BOOL Polygon(const pal::POINT* points, int count) override;
  // Only whole bitmaps (startScan 0, lines the bitmap's height) of 24 or 32
  // bits are written; anything else draws nothing and answers 0.
  int SetDIBitsToDevice(int x, int y, pal::DWORD width, pal::DWORD height, int xSrc, int ySrc, pal::UINT startScan,
                        pal::UINT lines, const void* bits, const pal::BITMAPINFO* info, pal::UINT usage) override;
  int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    const void* bits, const pal::BITMAPINFO* info, pal::UINT usage, pal::DWORD rop) override;
  pal::COLORREF SetPixel(int x, int y, pal::COLORREF colour) override;
  pal::COLORREF GetPixel(int, int) const override { return pal::CLR_INVALID; }
  pal::BOOL TextOutW(int x, int y, const char16_t* text, int count) override;
  int GetDeviceCaps(int index) const override;
  pal::BOOL GdiFlush() override { return pal::TRUE; }

 private:
  // One record: its function and its parameter words.
  void record(uint16_t function, const std::vector<uint16_t>& words);
  void recordPoints(uint16_t function, const pal::POINT* points, int count);
  // The lowest free object slot, taken.
  uint16_t takeSlot();
  // Writes the object, selects it and deletes the one it displaces; answers
  // its slot.
  void selectRecorded(const std::vector<uint16_t>& create, uint16_t function, int32_t& slotOfKind);
  void recordPen(const pal::GdiPen* pen);
  void recordBrush(const pal::GdiBrush* brush);
  void recordFont(const pal::GdiFont* font);
  // Draws with a null pen (fills without outline) and puts the pen back.
  template <class Draw>
  void withNullPen(Draw draw);
  void fillFigures(bool stroke);

  int32_t width_;
  int32_t height_;
  double unitsPerMm_;
  std::vector<uint8_t> bytes_;
  int32_t records_ = 0;
  uint32_t largestRecord_ = 0;
  std::vector<bool> slots_;
  int32_t penSlot_ = -1;
  int32_t brushSlot_ = -1;
  int32_t fontSlot_ = -1;
  pal::POINT position_;
  bool inPath_ = false;
  std::vector<std::vector<pal::POINT>> figures_;
  std::vector<bool> figureClosed_;
  bool closed_ = false;
};

// The 22-byte placeable header: the key, handle 0, the frame (0, 0)-(right,
// bottom) in units of 1/unitsPerInch inch, reserved 0 and the checksum (the
// XOR of the ten words before it).
std::array<uint8_t, kPlaceableHeaderBytes> placeableMetafileHeader(int16_t right, int16_t bottom,
                                                                   uint16_t unitsPerInch);

}  // namespace engine
