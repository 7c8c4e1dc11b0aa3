#include "pal/qt_print/printer_dc.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>
#include <vector>

#include "pal/printing.h"

namespace pal {

namespace {

QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

Qt::PenCapStyle capOf(DWORD style) {
  switch (style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: return Qt::SquareCap;
    case PS_ENDCAP_FLAT: return Qt::FlatCap;
    default: return Qt::RoundCap;
  }
}

Qt::PenJoinStyle joinOf(DWORD style) {
  switch (style & PS_JOIN_MASK) {
    case PS_JOIN_MITER: return Qt::MiterJoin;
    case PS_JOIN_BEVEL: return Qt::BevelJoin;
    default: return Qt::RoundJoin;
  }
}

bool usableDib(const void* bits, const BITMAPINFO* info) {
  if (!bits || !info) return false;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  return h.biCompression == BI_RGB && (h.biBitCount == 24 || h.biBitCount == 32) && h.biWidth > 0 &&
         h.biHeight != 0;
}

// The whole DIB as an image, top row first.
QImage dibImage(const void* bits, const BITMAPINFO* info) {
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const int rows = h.biHeight > 0 ? h.biHeight : -h.biHeight;
  const std::size_t rowBytes = dibRowBytes(h.biWidth, h.biBitCount);
  QImage image(h.biWidth, rows, QImage::Format_RGB32);
  const auto* base = static_cast<const BYTE*>(bits);
  for (int r = 0; r < rows; ++r) {
    const BYTE* row = base + static_cast<std::size_t>(h.biHeight > 0 ? rows - 1 - r : r) * rowBytes;
    for (int c = 0; c < h.biWidth; ++c) {
      const BYTE* p = row + static_cast<std::size_t>(c) * (h.biBitCount / 8);
      image.setPixel(c, r, qRgb(p[2], p[1], p[0]));
    }
  }
  return image;
}

}  // namespace

struct PrinterDc::State {
  std::string pdfPath;
  int dpi = 600;
  double widthMm = 210.0;
  double heightMm = 297.0;
  QPrinter printer{QPrinter::HighResolution};
  QPainter painter;
  bool inDoc = false;
  bool inPage = false;
  bool pageOpenedOnce = false;  // the first page is the one begin() opens
  int pages = 0;
  HPEN pen;
  HBRUSH brush;
  HFONT font;
  HBITMAP bitmap;
  int rop = R2_COPYPEN;
  int bkMode = OPAQUE;
  COLORREF bkColor = 0xFFFFFF;
  COLORREF textColor = 0;
  UINT textAlign = 0;
  POINT position;
  bool inPath = false;
  QPainterPath path;

  bool drawing() const { return inPage && painter.isActive(); }
  int pixelsX() const { return static_cast<int>(std::lround(widthMm / 25.4 * dpi)); }
  int pixelsY() const { return static_cast<int>(std::lround(heightMm / 25.4 * dpi)); }

  QPen qpen() const {
    if (!pen || (pen->style & PS_STYLE_MASK) == PS_NULL) return QPen(Qt::NoPen);
    const bool geometric = (pen->style & PS_TYPE_MASK) == PS_GEOMETRIC && pen->width > 1;
    QPen q(toQColor(pen->colour));
    q.setWidth(geometric ? pen->width : 1);
    q.setCapStyle(geometric ? capOf(pen->style) : Qt::FlatCap);
    q.setJoinStyle(geometric ? joinOf(pen->style) : Qt::MiterJoin);
    if ((pen->style & PS_STYLE_MASK) == PS_DASH) q.setStyle(Qt::DashLine);
    if ((pen->style & PS_STYLE_MASK) == PS_DOT) q.setStyle(Qt::DotLine);
    return q;
  }
  QBrush qbrush() const {
    if (!brush || brush->style == BS_NULL) return QBrush(Qt::NoBrush);
    return QBrush(toQColor(brush->colour));
  }
  void drawPath(bool stroke, bool fill) {
    if (drawing()) {
      QPainterPath p = path;
      p.setFillRule(Qt::OddEvenFill);
      if (fill) painter.fillPath(p, qbrush());
      if (stroke) painter.strokePath(p, qpen());
    }
    path = QPainterPath();
  }
};

PrinterDc::PrinterDc(std::string pdfPath, int dotsPerInch, double widthMm, double heightMm)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.pdfPath = std::move(pdfPath);
  s.dpi = std::max(dotsPerInch, 72);
  s.widthMm = widthMm > 0.0 ? widthMm : 210.0;
  s.heightMm = heightMm > 0.0 ? heightMm : 297.0;
  s.printer.setOutputFormat(QPrinter::PdfFormat);
  s.printer.setOutputFileName(QString::fromStdString(s.pdfPath));
  s.printer.setResolution(s.dpi);
  s.printer.setFullPage(true);
  s.printer.setPageLayout(QPageLayout(QPageSize(QSizeF(s.widthMm, s.heightMm), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  s.pen = CreatePen(PS_SOLID, 1, 0);
  s.brush = CreateSolidBrush(0xFFFFFF);
}

PrinterDc::~PrinterDc() {
  if (state_->painter.isActive()) state_->painter.end();
}

const std::string& PrinterDc::pdfPath() const { return state_->pdfPath; }
int PrinterDc::pagesDone() const { return state_->pages; }

int PrinterDc::StartDoc(std::string_view docName) {
  State& s = *state_;
  if (s.inDoc) return 0;
  s.printer.setDocName(QString::fromUtf8(docName.data(), static_cast<qsizetype>(docName.size())));
  s.printer.setCreator(QStringLiteral("Zoreza"));
  if (!s.painter.begin(&s.printer)) return 0;
  s.painter.setRenderHint(QPainter::Antialiasing, false);
  // Device pixels at the context's resolution, whatever the printer's own.
  const double scale = static_cast<double>(s.printer.resolution()) / s.dpi;
  s.painter.scale(scale, scale);
  s.inDoc = true;
  s.pageOpenedOnce = false;
  s.pages = 0;
  return 1;
}

int PrinterDc::StartPage() {
  State& s = *state_;
  if (!s.inDoc || s.inPage) return 0;
  if (s.pageOpenedOnce && !s.printer.newPage()) return 0;
  s.pageOpenedOnce = true;
  s.inPage = true;
  return 1;
}

int PrinterDc::EndPage() {
  State& s = *state_;
  if (!s.inPage) return 0;
  s.inPage = false;
  ++s.pages;
  return 1;
}

int PrinterDc::EndDoc() {
  State& s = *state_;
  if (!s.inDoc) return 0;
  if (s.inPage) EndPage();
  s.inDoc = false;
  return s.painter.end() ? 1 : 0;
}

HGDIOBJ PrinterDc::SelectObject(HGDIOBJ obj) {
  if (!obj) return nullptr;
  State& s = *state_;
  switch (obj->kind) {
    case GdiObjectKind::Pen: return std::exchange(s.pen, std::static_pointer_cast<GdiPen>(obj));
    case GdiObjectKind::Brush: return std::exchange(s.brush, std::static_pointer_cast<GdiBrush>(obj));
    case GdiObjectKind::Font: return std::exchange(s.font, std::static_pointer_cast<GdiFont>(obj));
    case GdiObjectKind::Bitmap: return std::exchange(s.bitmap, std::static_pointer_cast<GdiBitmap>(obj));
  }
  return nullptr;
}

int PrinterDc::SetROP2(int mode) { return std::exchange(state_->rop, mode); }
int PrinterDc::GetROP2() const { return state_->rop; }
int PrinterDc::SetBkMode(int mode) { return std::exchange(state_->bkMode, mode); }
COLORREF PrinterDc::SetBkColor(COLORREF colour) { return std::exchange(state_->bkColor, colour); }
COLORREF PrinterDc::SetTextColor(COLORREF colour) { return std::exchange(state_->textColor, colour); }
UINT PrinterDc::SetTextAlign(UINT align) { return std::exchange(state_->textAlign, align); }

BOOL PrinterDc::MoveToEx(int x, int y, POINT* previous) {
  State& s = *state_;
  if (previous) *previous = s.position;
  s.position = {x, y};
  if (s.inPath) s.path.moveTo(x, y);
  return TRUE;
}

BOOL PrinterDc::LineTo(int x, int y) {
  State& s = *state_;
  if (s.inPath) {
    if (s.path.elementCount() == 0) s.path.moveTo(s.position.x, s.position.y);
    s.path.lineTo(x, y);
  } else if (s.drawing()) {
    s.painter.setPen(s.qpen());
    s.painter.drawLine(s.position.x, s.position.y, x, y);
  }
  s.position = {x, y};
  return TRUE;
}

BOOL PrinterDc::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  const POINT keep = state_->position;
  MoveToEx(points[0].x, points[0].y, nullptr);
  for (int i = 1; i < count; ++i) LineTo(points[i].x, points[i].y);
  state_->position = keep;  // Polyline leaves the current position alone
  return TRUE;
}

BOOL PrinterDc::BeginPath() {
  state_->inPath = true;
  state_->path = QPainterPath();
  return TRUE;
}
BOOL PrinterDc::EndPath() {
  state_->inPath = false;
  return TRUE;
}
BOOL PrinterDc::CloseFigure() {
  if (state_->inPath) state_->path.closeSubpath();
  return TRUE;
}
BOOL PrinterDc::FillPath() {
  state_->drawPath(false, true);
  return TRUE;
}
BOOL PrinterDc::StrokePath() {
  state_->drawPath(true, false);
  return TRUE;
}
BOOL PrinterDc::StrokeAndFillPath() {
  state_->drawPath(true, true);
  return TRUE;
}

int PrinterDc::FillRect(const RECT& rect, const HBRUSH& brush) {
  State& s = *state_;
  if (!s.drawing() || !brush) return 0;
  s.painter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), toQColor(brush->colour));
  return 1;
}

BOOL PrinterDc::Rectangle(int left, int top, int right, int bottom) {
  State& s = *state_;
  if (!s.drawing()) return TRUE;
  s.painter.setPen(s.qpen());
  s.painter.setBrush(s.qbrush());
  s.painter.drawRect(left, top, right - left - 1, bottom - top - 1);
  return TRUE;
}

BOOL PrinterDc::Polygon(const POINT* points, int count) {
  State& s = *state_;
  if (!points || count < 2) return FALSE;
  if (!s.drawing()) return TRUE;
  std::vector<QPoint> q;
  q.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) q.emplace_back(points[i].x, points[i].y);
  s.painter.setPen(s.qpen());
  s.painter.setBrush(s.qbrush());
  s.painter.drawPolygon(q.data(), count, Qt::OddEvenFill);
  return TRUE;
}

int PrinterDc::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                                 UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  State& s = *state_;
  if (!usableDib(bits, info)) return 0;
  const QImage image = dibImage(bits, info);
  const int rows = image.height();
  // Source rows counted from the bottom; keep the lines given.
  const int top = rows - static_cast<int>(startScan + lines);
  const int sy = std::max(top, rows - ySrc - static_cast<int>(height));
  if (s.drawing())
    s.painter.drawImage(QPoint(x, y), image, QRect(xSrc, sy, static_cast<int>(width), static_cast<int>(height)));
  return static_cast<int>(lines);
}

int PrinterDc::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                             const void* bits, const BITMAPINFO* info, UINT, DWORD) {
  State& s = *state_;
  if (!usableDib(bits, info)) return 0;
  if (s.drawing())
    s.painter.drawImage(QRect(x, y, width, height), dibImage(bits, info), QRect(xSrc, ySrc, srcWidth, srcHeight));
  return srcHeight;
}

COLORREF PrinterDc::SetPixel(int x, int y, COLORREF colour) {
  State& s = *state_;
  if (!s.drawing()) return CLR_INVALID;
  s.painter.fillRect(QRect(x, y, 1, 1), toQColor(colour));
  return colour;
}

COLORREF PrinterDc::GetPixel(int, int) const { return CLR_INVALID; }

BOOL PrinterDc::TextOutW(int x, int y, const char16_t* text, int count) {
  State& s = *state_;
  if (!text || count <= 0) return FALSE;
  if (!s.drawing()) return TRUE;
  QFont font;
  double angle = 0.0;
  if (s.font) {
    const LOGFONTW& lf = s.font->logFont;
    int faceLength = 0;
    while (faceLength < LF_FACESIZE && lf.lfFaceName[static_cast<size_t>(faceLength)]) ++faceLength;
    if (faceLength > 0) font.setFamily(QString::fromUtf16(lf.lfFaceName.data(), faceLength));
    if (lf.lfHeight != 0) font.setPixelSize(std::max(1, static_cast<int>(std::abs(lf.lfHeight))));
    font.setItalic(lf.lfItalic != 0);
    if (lf.lfWeight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(static_cast<int>(lf.lfWeight), 1, 1000)));
    angle = lf.lfEscapement / 10.0;
  }
  s.painter.save();
  s.painter.setFont(font);
  s.painter.setPen(toQColor(s.textColor));
  s.painter.translate(x, y);
  s.painter.rotate(-angle);  // escapement is anticlockwise, device y downwards
  const QString string = QString::fromUtf16(text, count);
  const int baseline = (s.textAlign & TA_BASELINE) == TA_BASELINE ? 0 : s.painter.fontMetrics().ascent();
  if (s.bkMode == OPAQUE) {
    const QFontMetrics m = s.painter.fontMetrics();
    s.painter.fillRect(QRect(0, baseline - m.ascent(), m.horizontalAdvance(string), m.height()), toQColor(s.bkColor));
  }
  s.painter.drawText(0, baseline, string);
  s.painter.restore();
  return TRUE;
}

int PrinterDc::GetDeviceCaps(int index) const {
  const State& s = *state_;
  switch (index) {
    case HORZRES: return s.pixelsX();
    case VERTRES: return s.pixelsY();
    case LOGPIXELSX:
    case LOGPIXELSY: return s.dpi;
    case HORZSIZE: return static_cast<int>(std::lround(s.widthMm));
    case VERTSIZE: return static_cast<int>(std::lround(s.heightMm));
    case RASTERCAPS: return RC_BITBLT;
    default: return 0;
  }
}

BOOL PrinterDc::GdiFlush() { return TRUE; }

bool spoolPdf(std::string_view printer, std::string_view docName, const std::string& pdfPath) {
  std::ifstream in(pdfPath, std::ios::binary);
  if (!in) return false;
  HANDLE handle = nullptr;
  if (!OpenPrinter(printer, &handle)) return false;
  DOC_INFO_1 doc;
  doc.docName = std::string(docName);
  doc.datatype = "RAW";
  bool ok = StartDocPrinter(handle, doc) > 0 && StartPagePrinter(handle);
  std::vector<char> buffer(64 * 1024);
  while (ok && in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<DWORD>(in.gcount());
    if (got == 0) break;
    DWORD written = 0;
    ok = WritePrinter(handle, buffer.data(), got, &written) && written == got;
  }
  if (ok) ok = EndPagePrinter(handle) && EndDocPrinter(handle);
  ClosePrinter(handle);
  return ok;
}

}  // namespace pal
