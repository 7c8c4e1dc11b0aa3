// The memory metafile device: drawing calls written as metafile records.
#include "engine/plot/metafile_dc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/plot/truetype_fonts.h"

namespace engine {

namespace {

using pal::POINT;

// Values outside -32768..32767 are clamped before the narrowing cast, so 40000 becomes 32767
// instead of wrapping to -25536. Negative values keep their two's complement pattern: -1 becomes
// 0xFFFF.
uint16_t word16(int32_t v) { return static_cast<uint16_t>(static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767))); }

void putWord(std::vector<uint8_t>& out, uint16_t w) {
  out.push_back(static_cast<uint8_t>(w & 0xFF));
  out.push_back(static_cast<uint8_t>(w >> 8));
}

// Low word first, each word low byte first: 0x00012345 is written as 45 23 01 00.
void putLong(std::vector<uint8_t>& out, uint32_t v) {
  putWord(out, static_cast<uint16_t>(v & 0xFFFF));
  putWord(out, static_cast<uint16_t>(v >> 16));
}

// A COLORREF is 0x00BBGGRR, so the first word holds green and red and the second blue alone.
// 0x00332211 gives 0x2211 and 0x0033; the top byte is masked off.
void addColour(std::vector<uint16_t>& words, pal::COLORREF c) {
  words.push_back(static_cast<uint16_t>(c & 0xFFFF));
  words.push_back(static_cast<uint16_t>((c >> 16) & 0xFF));
}

// Bytes as words, the last one padded with 0.
void addBytes(std::vector<uint16_t>& words, const uint8_t* bytes, size_t n) {
  // The earlier byte goes into the low half, because putWord writes that half first and the bytes
  // then come out in their old order. The bytes 41 42 43 give 0x4241 and 0x0043.
  for (size_t i = 0; i < n; i += 2)
    words.push_back(static_cast<uint16_t>(bytes[i] | (i + 1 < n ? bytes[i + 1] << 8 : 0)));
}

// The code page 1252 byte of a character, '?' when it has none.
uint8_t narrowChar(char16_t c) {
  // ASCII is the same in both sets. For the rest the table is searched backwards, for the byte
  // that maps to c. Each UTF-16 unit gives exactly one byte, so a surrogate pair ends as two
  // question marks.
  if (c < 128) return static_cast<uint8_t>(c);
  for (int b = 128; b < 256; ++b)
    if (cp1252ToWide(static_cast<unsigned char>(b)) == c) return static_cast<uint8_t>(b);
  return static_cast<uint8_t>('?');
}

// The pen record's words: style (the 16 bits that carry the style, end cap
// and join), width (cosmetic pens 0: one device pixel), 0, colour.
std::vector<uint16_t> penWords(pal::DWORD style, int32_t width, pal::COLORREF colour) {
  const bool cosmetic = (style & pal::PS_TYPE_MASK) == pal::PS_COSMETIC;
  // The width field of this record is a point; the 0 after the width is its unused y half.
  std::vector<uint16_t> w{static_cast<uint16_t>(style & 0xFFFF), word16(cosmetic ? 0 : width), 0};
  addColour(w, colour);
  return w;
}

// Style, two colour words and the hatch field, which is written as 0.
std::vector<uint16_t> brushWords(pal::UINT style, pal::COLORREF colour) {
  std::vector<uint16_t> w{static_cast<uint16_t>(style)};
  addColour(w, colour);
  w.push_back(0);
  return w;
}

}  // namespace

// The sides are limited to 0..32767, so the window extent cannot turn negative. A unitsPerMm that
// is not above 0 becomes 1, because GetDeviceCaps divides by it.
MetafileDc::MetafileDc(int32_t width, int32_t height, double unitsPerMm)
    : width_(std::clamp<int32_t>(width, 0, 32767)),
      height_(std::clamp<int32_t>(height, 0, 32767)),
      unitsPerMm_(unitsPerMm > 0.0 ? unitsPerMm : 1.0) {
  // Room for the header, filled in by close(): the total size, the object count and the largest
  // record are known only then. Records are appended behind it.
  bytes_.resize(kMetafileHeaderBytes);
  record(kMetaSetWindowOrg, {0, 0});
  // Metafile parameters run in reverse of the call's arguments, so y comes before x here, as in
  // the move, line, rectangle, pixel and text records.
  record(kMetaSetWindowExt, {word16(height_), word16(width_)});
  record(kMetaSetPolyFillMode, {1});  // alternate
  // The state of a new device context: a black one-pixel pen, a white brush.
  recordPen(selection().pen.get());
  // With an empty table the pen has taken slot 0 and the brush takes slot 1. From here on penSlot_
  // and brushSlot_ are valid, which withNullPen and FillRect rely on when they select the old
  // object again. fontSlot_ stays -1 until a font is selected.
  recordBrush(selection().brush.get());
}

// The size counts 16-bit words and includes its own two and the function's one, so a line record
// with two parameters has size 5. After close() the record is dropped silently, which lets the
// simple drawing calls go without a check of their own.
void MetafileDc::record(uint16_t function, const std::vector<uint16_t>& words) {
  if (closed_) return;
  const uint32_t size = static_cast<uint32_t>(3 + words.size());
  putLong(bytes_, size);
  putWord(bytes_, function);
  for (uint16_t w : words) putWord(bytes_, w);
  largestRecord_ = std::max(largestRecord_, size);
  if (function != kMetaEof) ++records_;
}

// The count must fit the record's 16-bit field; the callers keep it at 32767 or below. Unlike
// single coordinates, points in a list are written x before y.
void MetafileDc::recordPoints(uint16_t function, const POINT* points, int count) {
  std::vector<uint16_t> w{static_cast<uint16_t>(count)};
  for (int i = 0; i < count; ++i) {
    w.push_back(word16(points[i].x));
    w.push_back(word16(points[i].y));
  }
  record(function, w);
}

// A create record does not say which slot it fills: a player puts the new object into the lowest
// free entry of its table. The search here must follow the same rule, or later select and delete
// records would name the wrong object. slots_ grows only when all entries are taken, so its length
// is the largest number of objects alive at once, which close() writes into the header.
uint16_t MetafileDc::takeSlot() {
  auto free = std::find(slots_.begin(), slots_.end(), false);
  if (free == slots_.end()) {
    slots_.push_back(true);
    return static_cast<uint16_t>(slots_.size() - 1);
  }
  *free = true;
  return static_cast<uint16_t>(free - slots_.begin());
}

// The order is create, select, delete, so the old object is no longer selected when it is deleted.
// Both exist for a moment, so slot numbers alternate: with pen 0 and brush 1, a new pen takes 2
// and frees 0, and the next pen takes 0 and frees 2.
void MetafileDc::selectRecorded(const std::vector<uint16_t>& create, uint16_t function, int32_t& slotOfKind) {
  if (closed_) return;
  const uint16_t slot = takeSlot();
  record(function, create);
  record(kMetaSelectObject, {slot});
  if (slotOfKind >= 0) {
    record(kMetaDeleteObject, {static_cast<uint16_t>(slotOfKind)});
    slots_[static_cast<size_t>(slotOfKind)] = false;
  }
  slotOfKind = slot;
}

void MetafileDc::recordPen(const pal::GdiPen* pen) {
  selectRecorded(penWords(pen->style, pen->width, pen->colour), kMetaCreatePenIndirect, penSlot_);
}

void MetafileDc::recordBrush(const pal::GdiBrush* brush) {
  selectRecorded(brushWords(brush->style, brush->colour), kMetaCreateBrushIndirect, brushSlot_);
}

// Five words of sizes and angles, eight one-byte fields packed into four words, then the face name
// at its full fixed length.
void MetafileDc::recordFont(const pal::GdiFont* font) {
  const pal::LOGFONTW& lf = font->logFont;
  std::vector<uint16_t> w{word16(lf.lfHeight), word16(lf.lfWidth), word16(lf.lfEscapement), word16(lf.lfOrientation),
                          word16(lf.lfWeight)};
  const uint8_t flags[8] = {lf.lfItalic,       lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                            lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
  addBytes(w, flags, sizeof flags);
  std::array<uint8_t, pal::LF_FACESIZE> face{};
  // The loop stops one short of the array's end, so the zero-filled array keeps at least one 0
  // byte to end the name.
  for (size_t i = 0; i + 1 < face.size() && lf.lfFaceName[i] != 0; ++i) face[i] = narrowChar(lf.lfFaceName[i]);
  addBytes(w, face.data(), face.size());
  selectRecorded(w, kMetaCreateFontIndirect, fontSlot_);
}

// Each selection is also written as a record, pens, brushes and fonts as
// metafile objects; a metafile has no bitmap of its own.
pal::HGDIOBJ MetafileDc::SelectObject(pal::HGDIOBJ obj) {
  // The base class selects first, so selection() already holds the new object when it is recorded
  // below.
  pal::HGDIOBJ previous = SelectionDc::SelectObject(obj);
  if (!obj) return previous;
  switch (obj->kind) {
    case pal::GdiObjectKind::Pen: recordPen(selection().pen.get()); break;
    case pal::GdiObjectKind::Brush: recordBrush(selection().brush.get()); break;
    case pal::GdiObjectKind::Font: recordFont(selection().font.get()); break;
    case pal::GdiObjectKind::Bitmap: break;
  }
  return previous;
}

// This setter and the four after it record the call and then pass it to the base class, whose
// answer is returned. After close() the record is dropped, but the base class is still called.
int MetafileDc::SetROP2(int mode) {
  record(kMetaSetRop2, {static_cast<uint16_t>(mode)});
  return SelectionDc::SetROP2(mode);
}

int MetafileDc::SetBkMode(int mode) {
  record(kMetaSetBkMode, {static_cast<uint16_t>(mode)});
  return SelectionDc::SetBkMode(mode);
}

pal::COLORREF MetafileDc::SetBkColor(pal::COLORREF colour) {
  std::vector<uint16_t> w;
  addColour(w, colour);
  record(kMetaSetBkColor, w);
  return SelectionDc::SetBkColor(colour);
}

pal::COLORREF MetafileDc::SetTextColor(pal::COLORREF colour) {
  std::vector<uint16_t> w;
  addColour(w, colour);
  record(kMetaSetTextColor, w);
  return SelectionDc::SetTextColor(colour);
}

pal::UINT MetafileDc::SetTextAlign(pal::UINT align) {
  record(kMetaSetTextAlign, {static_cast<uint16_t>(align)});
  return SelectionDc::SetTextAlign(align);
}

pal::BOOL MetafileDc::MoveToEx(int x, int y, POINT* previous) {
  if (previous) *previous = position_;
  position_ = POINT{x, y};
  // Inside a path a move writes no record; it opens a new figure that holds just its start point.
  // figureClosed_ has one flag for each figure, so the two lists must grow and be cleared
  // together.
  if (inPath_) {
    figures_.push_back({position_});
    figureClosed_.push_back(false);
  } else {
    record(kMetaMoveTo, {word16(y), word16(x)});
  }
  return pal::TRUE;
}

pal::BOOL MetafileDc::LineTo(int x, int y) {
  if (inPath_) {
    // With no figure yet, or after CloseFigure, there is nothing to extend, so a new figure starts
    // at the current position.
    if (figures_.empty() || figureClosed_.back()) {
      figures_.push_back({position_});
      figureClosed_.push_back(false);
    }
    figures_.back().push_back(POINT{x, y});
  } else {
    record(kMetaLineTo, {word16(y), word16(x)});
  }
  position_ = POINT{x, y};
  return pal::TRUE;
}

pal::BOOL MetafileDc::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return pal::FALSE;
  if (inPath_) {
    figures_.emplace_back(points, points + count);
    figureClosed_.push_back(false);
    return pal::TRUE;
  }
  // A record holds at most 32767 points; longer lines go in pieces that
  // share their end points.
  constexpr int kMaxPoints = 32767;
  // The step is one less than the piece length, so the last point of a piece is the first of the
  // next. 40000 points give points 0..32766 and then 32766..39999. The test on first + 1 avoids a
  // last piece of a single point.
  for (int first = 0; first + 1 < count; first += kMaxPoints - 1)
    recordPoints(kMetaPolyline, points + first, std::min(kMaxPoints, count - first));
  return pal::TRUE;
}

pal::BOOL MetafileDc::BeginPath() {
  inPath_ = true;
  figures_.clear();
  figureClosed_.clear();
  return pal::TRUE;
}

pal::BOOL MetafileDc::EndPath() {
  if (!inPath_) return pal::FALSE;
  // The figures stay in place; FillPath, StrokePath and StrokeAndFillPath refuse to run until this
  // flag is off, and they use the figures up.
  inPath_ = false;
  return pal::TRUE;
}

pal::BOOL MetafileDc::CloseFigure() {
  if (!inPath_ || figures_.empty()) return pal::FALSE;
  // Just a flag: StrokePath turns it into a closing line. fillFigures does not look at it, since a
  // polygon record closes its polygons by itself.
  figureClosed_.back() = true;
  return pal::TRUE;
}

// The null pen is a temporary object beside the recorded pen, so penSlot_ stays as it is and names
// the pen to select again. That has to happen before the delete, so that the null pen is not
// deleted while selected.
template <class Draw>
void MetafileDc::withNullPen(Draw draw) {
  const uint16_t slot = takeSlot();
  record(kMetaCreatePenIndirect, penWords(pal::PS_NULL, 0, 0));
  record(kMetaSelectObject, {slot});
  draw();
  record(kMetaSelectObject, {static_cast<uint16_t>(penSlot_)});
  record(kMetaDeleteObject, {slot});
  slots_[slot] = false;
}

void MetafileDc::fillFigures(bool stroke) {
  // The record holds the number of polygons, then the point count of each, then all the
  // coordinates, so the points are gathered apart and appended last. Two triangles give 2, 3, 3
  // and twelve coordinate words.
  std::vector<uint16_t> w{0};
  std::vector<uint16_t> points;
  for (const auto& figure : figures_) {
    // A figure of one point, such as a move with no line after it, encloses nothing, and one above
    // 32767 points is left out too. The other figures are still drawn.
    if (figure.size() < 2 || figure.size() > 32767) continue;
    ++w[0];
    w.push_back(static_cast<uint16_t>(figure.size()));
    for (const POINT& p : figure) {
      points.push_back(word16(p.x));
      points.push_back(word16(p.y));
    }
  }
  // The path is used up even when no figure was fit to be written.
  figures_.clear();
  figureClosed_.clear();
  if (w[0] == 0) return;
  w.insert(w.end(), points.begin(), points.end());
  if (stroke) {
    record(kMetaPolyPolygon, w);
  } else {
    withNullPen([&] { record(kMetaPolyPolygon, w); });
  }
}

pal::BOOL MetafileDc::FillPath() {
  if (inPath_) return pal::FALSE;
  fillFigures(false);
  return pal::TRUE;
}

pal::BOOL MetafileDc::StrokeAndFillPath() {
  if (inPath_) return pal::FALSE;
  fillFigures(true);
  return pal::TRUE;
}

pal::BOOL MetafileDc::StrokePath() {
  if (inPath_) return pal::FALSE;
  for (size_t i = 0; i < figures_.size(); ++i) {
    std::vector<POINT> line = figures_[i];
    // The first point is repeated at the end to draw the closing side. Polyline writes records
    // here instead of collecting, because inPath_ is off, and it turns down an open figure of a
    // single point.
    if (figureClosed_[i] && !line.empty()) line.push_back(line.front());
    Polyline(line.data(), static_cast<int>(line.size()));
  }
  figures_.clear();
  figureClosed_.clear();
  return pal::TRUE;
}

int MetafileDc::FillRect(const pal::RECT& r, const pal::HBRUSH& brush) {
  // The check on closed_ comes before takeSlot, so a closed device does not change its slot table
  // here.
  if (!brush || closed_) return 0;
  // The brush is a temporary object and brushSlot_ is left alone. With pen 0 and brush 1 recorded,
  // this brush takes slot 2 and the null pen inside takes 3; both are free again at the end.
  const uint16_t slot = takeSlot();
  record(kMetaCreateBrushIndirect, brushWords(brush->style, brush->colour));
  record(kMetaSelectObject, {slot});
  // Without an outline a rectangle leaves out its right and bottom edges
  // once more; one unit wider gives the area left..right-1, top..bottom-1.
  withNullPen([&] { record(kMetaRectangle, {word16(r.bottom + 1), word16(r.right + 1), word16(r.top), word16(r.left)}); });
  record(kMetaSelectObject, {static_cast<uint16_t>(brushSlot_)});
  record(kMetaDeleteObject, {slot});
  slots_[slot] = false;
  return 1;
}

pal::BOOL MetafileDc::Rectangle(int left, int top, int right, int bottom) {
  record(kMetaRectangle, {word16(bottom), word16(right), word16(top), word16(left)});
  return pal::TRUE;
}

pal::BOOL MetafileDc::Polygon(const POINT* points, int count) {
  // A polygon cannot be split into pieces as Polyline does, since each piece would be closed and
  // filled by itself; one with too many points is refused.
  if (!points || count < 2 || count > 32767) return pal::FALSE;
  recordPoints(kMetaPolygon, points, count);
  return pal::TRUE;
}

int MetafileDc::SetDIBitsToDevice(int x, int y, pal::DWORD width, pal::DWORD height, int xSrc, int ySrc,
                                  pal::UINT startScan, pal::UINT lines, const void* bits, const pal::BITMAPINFO* info,
                                  pal::UINT usage) {
  // The height is negative for a bitmap with top-down rows, so its absolute value is compared with
  // the number of lines.
  if (!info || startScan != 0 || static_cast<int64_t>(lines) != std::abs(static_cast<int64_t>(info->bmiHeader.biHeight)))
    return 0;
  // Source and destination get the same size, so the stretch record serves for an unscaled copy
  // too.
  const int drawn = StretchDIBits(x, y, static_cast<int>(width), static_cast<int>(height), xSrc, ySrc,
                                  static_cast<int>(width), static_cast<int>(height), bits, info, usage, pal::SRCCOPY);
  return drawn;
}

int MetafileDc::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                              const void* bits, const pal::BITMAPINFO* info, pal::UINT usage, pal::DWORD rop) {
  if (!bits || !info || closed_) return 0;
  const pal::BITMAPINFOHEADER& h = info->bmiHeader;
  const size_t rowBytes = pal::dibRowBytes(h.biWidth, h.biBitCount);
  // Taken in 64 bits, so that even the lowest 32-bit height has an absolute value. The sign itself
  // is kept in the header written below, where it tells the row order.
  const int64_t rows = std::abs(static_cast<int64_t>(h.biHeight));
  // A record's size is counted in 32 bits of words.
  if (rowBytes == 0 || h.biCompression != pal::BI_RGB || rows == 0 ||
      static_cast<int64_t>(rowBytes) * rows > int64_t{1} << 30)
    return 0;
  std::vector<uint16_t> w;
  w.push_back(static_cast<uint16_t>(rop & 0xFFFF));
  w.push_back(static_cast<uint16_t>(rop >> 16));
  w.push_back(static_cast<uint16_t>(usage));
  // The call's arguments in reverse, from the source height to the destination x.
  for (int v : {srcHeight, srcWidth, ySrc, xSrc, height, width, y, x}) w.push_back(word16(v));
  std::vector<uint8_t> dib;
  // The 40-byte bitmap header is written field by field: its size, width, height, one plane, bit
  // count, compression and image bytes, then four fields of 0. The pixel rows follow directly.
  putLong(dib, 40);
  putLong(dib, static_cast<uint32_t>(h.biWidth));
  putLong(dib, static_cast<uint32_t>(h.biHeight));
  putWord(dib, 1);
  putWord(dib, h.biBitCount);
  putLong(dib, pal::BI_RGB);
  putLong(dib, static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)));
  for (int i = 0; i < 4; ++i) putLong(dib, 0);
  const auto* source = static_cast<const uint8_t*>(bits);
  dib.insert(dib.end(), source, source + rowBytes * static_cast<size_t>(rows));
  addBytes(w, dib.data(), dib.size());
  record(kMetaStretchDib, w);
  // The answer is the number of rows in the bitmap, not the height drawn.
  return static_cast<int>(rows);
}

pal::COLORREF MetafileDc::SetPixel(int x, int y, pal::COLORREF colour) {
  std::vector<uint16_t> w;
  addColour(w, colour);
  w.push_back(word16(y));
  w.push_back(word16(x));
  record(kMetaSetPixel, w);
  return colour;
}

pal::BOOL MetafileDc::TextOutW(int x, int y, const char16_t* text, int count) {
  if (!text || count < 0 || count > 32767) return pal::FALSE;
  std::vector<uint8_t> narrow(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) narrow[static_cast<size_t>(i)] = narrowChar(text[i]);
  // The count is the true length in bytes; addBytes may pad the text behind it. Three characters
  // give a count of 3 and two words of text.
  std::vector<uint16_t> w{static_cast<uint16_t>(count)};
  addBytes(w, narrow.data(), narrow.size());
  w.push_back(word16(y));
  w.push_back(word16(x));
  record(kMetaTextOut, w);
  return pal::TRUE;
}

int MetafileDc::GetDeviceCaps(int index) const {
  switch (index) {
    case pal::HORZRES: return width_;
    case pal::VERTRES: return height_;
    // Units divided by units per millimetre: a width of 2540 at 10 units per mm answers 254 mm,
    // and the units per inch below are 10 * 25.4 = 254.
    case pal::HORZSIZE: return static_cast<int>(std::lround(width_ / unitsPerMm_));
    case pal::VERTSIZE: return static_cast<int>(std::lround(height_ / unitsPerMm_));
    case pal::LOGPIXELSX:
    case pal::LOGPIXELSY: return static_cast<int>(std::lround(unitsPerMm_ * 25.4));
    default: return 0;
  }
}

std::vector<uint8_t> MetafileDc::close() {
  if (closed_) return {};
  // The end record must go in before closed_ is set, because record() refuses everything
  // afterwards. It counts towards the largest record but not towards recordCount().
  record(kMetaEof, {});
  closed_ = true;
  std::vector<uint8_t> out = std::move(bytes_);
  bytes_.clear();
  // The header: memory metafile, 9 words, version 3.0, the size in words,
  // the objects the table needs, the largest record, no parameters.
  std::vector<uint8_t> header;
  putWord(header, 1);
  putWord(header, 9);
  putWord(header, 0x0300);
  // The size covers the header as well. The division is exact, because the header has 18 bytes and
  // everything after it was written in whole words.
  putLong(header, static_cast<uint32_t>(out.size() / 2));
  putWord(header, static_cast<uint16_t>(slots_.size()));
  putLong(header, largestRecord_);
  putWord(header, 0);
  // The nine words replace the zeros the constructor put in front of the first record.
  std::memcpy(out.data(), header.data(), kMetafileHeaderBytes);
  return out;
}

std::array<uint8_t, kPlaceableHeaderBytes> placeableMetafileHeader(int16_t right, int16_t bottom,
                                                                   uint16_t unitsPerInch) {
  const std::array<uint16_t, 10> words{static_cast<uint16_t>(kPlaceableKey & 0xFFFF),
                                       static_cast<uint16_t>(kPlaceableKey >> 16),
                                       0,
                                       0,
                                       0,
                                       static_cast<uint16_t>(right),
                                       static_cast<uint16_t>(bottom),
                                       unitsPerInch,
                                       0,
                                       0};
  std::array<uint8_t, kPlaceableHeaderBytes> out{};
  // Each of the ten words is folded in as it is written, so the XOR of all eleven words, checksum
  // included, is 0.
  uint16_t checksum = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    out[2 * i] = static_cast<uint8_t>(words[i] & 0xFF);
    out[2 * i + 1] = static_cast<uint8_t>(words[i] >> 8);
    checksum ^= words[i];
  }
  out[20] = static_cast<uint8_t>(checksum & 0xFF);
  out[21] = static_cast<uint8_t>(checksum >> 8);
  return out;
}

}  // namespace engine
