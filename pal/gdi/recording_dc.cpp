/*
 * Turns drawing calls into lines of text in `calls`, while keeping enough state to answer the way
 * a device context does. An override first turns away input it can't use, then records its line,
 * then updates its member and answers the old value or a success code. Because a refused call
 * returns before recording, tests can take a missing line as a refusal; CloseFigure and FillRect
 * are the exceptions, recording first and failing only in their result. Fill mode, miter limit and
 * palette live in the base Dc, so those overrides record and pass on. Tests compare the text, so
 * its exact format matters.
 */
#include "pal/gdi/recording_dc.h"

#include <cstdio>
#include <utility>

namespace pal {

namespace {

// Pads to at least six lower-case digits, so 0xFF reads "0x0000ff"; a larger value simply grows,
// and a full 32-bit one still fits the buffer.
std::string hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%06x", value);
  return text;
}

std::string pointText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// Copies the slot before overwriting it, so the displaced object stays alive in the returned
// pointer. The cast is unchecked: the caller must have matched obj->kind to T.
template <class T>
HGDIOBJ swapSelected(std::shared_ptr<T>& slot, const HGDIOBJ& obj) {
  HGDIOBJ previous = slot;
  slot = std::static_pointer_cast<T>(obj);
  return previous;
}

}  // namespace

// The kind tag alone decides the downcast, so an object's kind must agree with its real type. A
// solid black pen one pixel wide reads "pen style=0x000000 width=1 colour=0x000000".
std::string describeObject(const HGDIOBJ& obj) {
  if (!obj) return "none";
  switch (obj->kind) {
    case GdiObjectKind::Pen: {
      const auto& pen = static_cast<const GdiPen&>(*obj);
      return "pen style=" + hex(pen.style) + " width=" + std::to_string(pen.width) + " colour=" + hex(pen.colour);
    }
    case GdiObjectKind::Brush:
      return "brush colour=" + hex(static_cast<const GdiBrush&>(*obj).colour);
    case GdiObjectKind::Font:
      return "font height=" + std::to_string(static_cast<const GdiFont&>(*obj).logFont.lfHeight);
    case GdiObjectKind::Bitmap: {
      const auto& bitmap = static_cast<const GdiBitmap&>(*obj);
      return "bitmap " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height);
    }
  }
  return "none";
}

RecordingDc::RecordingDc(int width, int height) : width_(width), height_(height) {}

// A call shorter than the prefix doesn't match, and an empty prefix counts every call. "SetBk"
// counts both SetBkMode and SetBkColor, while "Arc" leaves out "AngleArc" because the match is at
// the start only.
int RecordingDc::count(const std::string& prefix) const {
  int n = 0;
  for (const auto& call : calls) n += call.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
  return n;
}

// The slots start empty, so the first selection of a kind answers null. Handing that null back to
// restore the old state does nothing: the object stays selected and no line is added.
HGDIOBJ RecordingDc::SelectObject(HGDIOBJ obj) {
  if (!obj) return nullptr;
  record("SelectObject " + describeObject(obj));
  switch (obj->kind) {
    case GdiObjectKind::Pen: return swapSelected(pen_, obj);
    case GdiObjectKind::Brush: return swapSelected(brush_, obj);
    case GdiObjectKind::Font: return swapSelected(font_, obj);
    case GdiObjectKind::Bitmap: return swapSelected(bitmap_, obj);
  }
  return nullptr;
}

// As with the other mode setters, the answer is the value replaced, which lets drawing code
// restore it afterwards; the restoring call is recorded too.
int RecordingDc::SetROP2(int mode) {
  record("SetROP2 " + std::to_string(mode));
  return std::exchange(rop_, mode);
}

int RecordingDc::SetBkMode(int mode) {
  record("SetBkMode " + std::to_string(mode));
  return std::exchange(bkMode_, mode);
}

COLORREF RecordingDc::SetBkColor(COLORREF colour) {
  record("SetBkColor " + hex(colour));
  return std::exchange(bkColor_, colour);
}

COLORREF RecordingDc::SetTextColor(COLORREF colour) {
  record("SetTextColor " + hex(colour));
  return std::exchange(textColor_, colour);
}

UINT RecordingDc::SetTextAlign(UINT align) {
  record("SetTextAlign " + std::to_string(align));
  return std::exchange(textAlign_, align);
}

BOOL RecordingDc::MoveToEx(int x, int y, POINT* previous) {
  record("MoveToEx " + pointText(x, y));
  // The old position has to be handed out before it is overwritten; callers that don't want it
  // pass null.
  if (previous) *previous = position_;
  position_ = POINT{x, y};
  return TRUE;
}

BOOL RecordingDc::LineTo(int x, int y) {
  record("LineTo " + pointText(x, y));
  position_ = POINT{x, y};
  return TRUE;
}

// Leaves the current position alone, unlike LineTo. Null or fewer than two points answers FALSE
// and adds no line.
BOOL RecordingDc::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  std::string line = "Polyline";
  for (int i = 0; i < count; ++i) line += " " + pointText(points[i].x, points[i].y);
  record(std::move(line));
  return TRUE;
}

BOOL RecordingDc::BeginPath() {
  record("BeginPath");
  inPath_ = true;
  return TRUE;
}

BOOL RecordingDc::EndPath() {
  record("EndPath");
  inPath_ = false;
  return TRUE;
}

// The call is recorded even with no path open; only the FALSE result tells the difference. This is
// the one place inPath_ is read.
BOOL RecordingDc::CloseFigure() {
  record("CloseFigure");
  return inPath_ ? TRUE : FALSE;
}

BOOL RecordingDc::FillPath() {
  record("FillPath");
  return TRUE;
}

BOOL RecordingDc::StrokePath() {
  record("StrokePath");
  return TRUE;
}

BOOL RecordingDc::StrokeAndFillPath() {
  record("StrokeAndFillPath");
  return TRUE;
}

int RecordingDc::FillRect(const RECT& rect, const HBRUSH& brush) {
  record("FillRect " + pointText(rect.left, rect.top) + " " + pointText(rect.right, rect.bottom) + " " +
         describeObject(brush));
  // A null brush still leaves a line, ending in "none", but answers 0 for failure.
  return brush ? 1 : 0;
}

BOOL RecordingDc::Rectangle(int left, int top, int right, int bottom) {
  record("Rectangle " + pointText(left, top) + " " + pointText(right, bottom));
  return TRUE;
}

BOOL RecordingDc::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  std::string line = "Polygon";
  for (int i = 0; i < count; ++i) line += " " + pointText(points[i].x, points[i].y);
  record(std::move(line));
  return TRUE;
}

// Reads no pixels: only the bit count comes from the header. The source offset, start scan and
// usage stay out of the text, so a test can't tell calls apart by them. Success is the number of
// scan lines, as GDI answers it.
int RecordingDc::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int, int, UINT, UINT lines,
                                   const void* bits, const BITMAPINFO* info, UINT) {
  if (!bits || !info) return 0;
  record("SetDIBitsToDevice " + pointText(x, y) + " " + std::to_string(width) + "x" + std::to_string(height) +
         " bits=" + std::to_string(info->bmiHeader.biBitCount));
  return static_cast<int>(lines);
}

// Records the source size but not its offset or the raster operation, and answers the source
// height as the lines copied.
int RecordingDc::StretchDIBits(int x, int y, int width, int height, int, int, int srcWidth, int srcHeight,
                               const void* bits, const BITMAPINFO* info, UINT, DWORD) {
  if (!bits || !info) return 0;
  record("StretchDIBits " + pointText(x, y) + " " + std::to_string(width) + "x" + std::to_string(height) +
         " from " + std::to_string(srcWidth) + "x" + std::to_string(srcHeight));
  return srcHeight;
}

COLORREF RecordingDc::SetPixel(int x, int y, COLORREF colour) {
  record("SetPixel " + pointText(x, y) + " " + hex(colour));
  return colour;
}

// Only the length is recorded, as passed in; the characters are never read.
BOOL RecordingDc::TextOutW(int x, int y, const char16_t*, int count) {
  record("TextOutW " + pointText(x, y) + " " + std::to_string(count));
  return TRUE;
}

int RecordingDc::GetDeviceCaps(int index) const {
  // An entry in `caps` wins over the built-in answers, even over the size: with caps[HORZRES] =
  // 100 a 640 wide context answers 100. Queries are not recorded, so they don't disturb a
  // comparison of `calls`.
  if (const auto it = caps.find(index); it != caps.end()) return it->second;
  switch (index) {
    case HORZRES: return width_;
    case VERTRES: return height_;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
  }
}

BOOL RecordingDc::GdiFlush() {
  record("GdiFlush");
  return TRUE;
}

BOOL RecordingDc::PolyDraw(const POINT* points, const BYTE* types, int count) {
  if (!points || !types || count < 0) return FALSE;
  std::string line = "PolyDraw";
  for (int i = 0; i < count; ++i) {
    // The type is compared whole, so a Bezier point, or a line point that also carries the close
    // flag, shows as "?".
    line += types[i] == PT_MOVETO ? " m" : types[i] == PT_LINETO ? " l" : " ?";
    line += pointText(points[i].x, points[i].y);
  }
  record(std::move(line));
  // A count of 0 is accepted and records the bare name; the test keeps points[-1] from being read.
  if (count > 0) position_ = points[count - 1];
  return TRUE;
}

BOOL RecordingDc::AngleArc(int x, int y, DWORD radius, float startDegrees, float sweepDegrees) {
  char text[64];
  // Two fixed decimals hide small rounding differences between runs: a sweep of 359.999 reads
  // "360.00".
  std::snprintf(text, sizeof text, " %u %.2f %.2f", static_cast<unsigned>(radius), startDegrees, sweepDegrees);
  record("AngleArc " + pointText(x, y) + text);
  return TRUE;
}

BOOL RecordingDc::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
  record("Arc " + pointText(left, top) + " " + pointText(right, bottom) + " " + pointText(xStart, yStart) + " " +
         pointText(xEnd, yEnd));
  return TRUE;
}

// Each curve takes two control points and an end point, its start being the current position, so
// the count must be a multiple of three: 6 records two curves, 4 is refused, 0 records the bare
// name.
BOOL RecordingDc::PolyBezierTo(const POINT* points, int count) {
  if (!points || count < 0 || count % 3 != 0) return FALSE;
  std::string line = "PolyBezierTo";
  for (int i = 0; i < count; ++i) line += " " + pointText(points[i].x, points[i].y);
  record(std::move(line));
  if (count > 0) position_ = points[count - 1];
  return TRUE;
}

int RecordingDc::SetPolyFillMode(int mode) {
  record("SetPolyFillMode " + std::to_string(mode));
  return Dc::SetPolyFillMode(mode);
}

BOOL RecordingDc::SetMiterLimit(float limit, float* previous) {
  // The text drops the fraction, so 10.5 reads "10", but the base class gets the full value.
  record("SetMiterLimit " + std::to_string(static_cast<int>(limit)));
  return Dc::SetMiterLimit(limit, previous);
}

// The new context has its own empty `calls` and default state, and inherits neither the selection
// nor `caps`. What is drawn into it doesn't show up here.
std::unique_ptr<Dc> RecordingDc::CreateCompatibleDc(int width, int height) {
  record("CreateCompatibleDc " + std::to_string(width) + "x" + std::to_string(height));
  return std::make_unique<RecordingDc>(width, height);
}

// Neither the source context nor its offset appears in the text, whereas StretchBlt does write the
// source rectangle. SRCCOPY reads "0xcc0020".
BOOL RecordingDc::BitBlt(int x, int y, int width, int height, const Dc&, int, int, DWORD rop) {
  record("BitBlt " + pointText(x, y) + " " + std::to_string(width) + "x" + std::to_string(height) + " " + hex(rop));
  return TRUE;
}

BOOL RecordingDc::StretchBlt(int x, int y, int width, int height, const Dc&, int xSource, int ySource,
                             int sourceWidth, int sourceHeight, DWORD rop) {
  record("StretchBlt " + pointText(x, y) + " " + std::to_string(width) + "x" + std::to_string(height) + " from " +
         pointText(xSource, ySource) + " " + std::to_string(sourceWidth) + "x" + std::to_string(sourceHeight) + " " +
         hex(rop));
  return TRUE;
}

HPALETTE RecordingDc::SelectPalette(HPALETTE palette, BOOL forceBackground) {
  // The entry count must be read before the palette is moved into the base call below.
  record("SelectPalette " + (palette ? std::to_string(palette->palPalEntry.size()) : std::string("none")) +
         (forceBackground ? " background" : " foreground"));
  return Dc::SelectPalette(std::move(palette), forceBackground);
}

// Answers as if every entry had been newly mapped, and 0 with no palette selected.
UINT RecordingDc::RealizePalette() {
  record("RealizePalette");
  const HPALETTE& palette = GetSelectedPalette();
  return palette ? static_cast<UINT>(palette->palPalEntry.size()) : 0;
}

}  // namespace pal
