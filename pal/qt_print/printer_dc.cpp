/*
 * Turns GDI-style drawing calls into a PDF file through one QPainter and can feed the finished
 * file to the spooler. The methods share a State record: StartDoc opens the painter on the writer,
 * StartPage and EndPage switch drawing on and off, and EndDoc closes the file. Outside a page the
 * bitmap and text calls still report success, while FillRect and SetPixel report failure. spoolPdf
 * reads the file from disk, so it must come after EndDoc.
 */
#include "pal/qt_print/printer_dc.h"

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>
#include <vector>

#include "pal/printing.h"
#include "pal/qt_gdi/painter_state.h"

namespace pal {

struct PrinterDc::State {
  // Members are initialised in declaration order: pdfPath must stay ahead of printer, which reads
  // it after path has been moved from.
  explicit State(std::string path) : pdfPath(std::move(path)), printer(QString::fromStdString(pdfPath)) {}
  std::string pdfPath;
  int dpi = 600;
  double widthMm = 210.0;
  double heightMm = 297.0;
  QPdfWriter printer;  // the whole page, no margins
  // Declared after printer so that it is destroyed first; a painter must not outlive its device.
  QPainter painter;
  bool inDoc = false;
  bool inPage = false;
  bool pageOpenedOnce = false;  // the first page is the one begin() opens
  int pages = 0;

  bool drawing() const { return inPage && painter.isActive(); }
  // A4 at 600 dots per inch: 210 / 25.4 * 600 = 4960.6, so 4961 pixels.
  int pixelsX() const { return static_cast<int>(std::lround(widthMm / 25.4 * dpi)); }
  int pixelsY() const { return static_cast<int>(std::lround(heightMm / 25.4 * dpi)); }
};

PrinterDc::PrinterDc(std::string pdfPath, int dotsPerInch, double widthMm, double heightMm)
    : PainterDc(1), state_(std::make_unique<State>(std::move(pdfPath))) {
  State& s = *state_;
  // The floor of 72 also keeps the scale in StartDoc from dividing by zero.
  s.dpi = std::max(dotsPerInch, 72);
  s.widthMm = widthMm > 0.0 ? widthMm : 210.0;
  s.heightMm = heightMm > 0.0 ? heightMm : 297.0;
  s.printer.setResolution(s.dpi);
  // The orientation stays Portrait because a landscape sheet arrives with its sides already
  // swapped, and Landscape would swap them again.
  s.printer.setPageLayout(QPageLayout(QPageSize(QSizeF(s.widthMm, s.heightMm), QPageSize::Millimeter),
                                      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

PrinterDc::~PrinterDc() {
  if (state_->painter.isActive()) state_->painter.end();
}

const std::string& PrinterDc::pdfPath() const { return state_->pdfPath; }
int PrinterDc::pagesDone() const { return state_->pages; }

int PrinterDc::StartDoc(std::string_view docName) {
  State& s = *state_;
  if (s.inDoc) return 0;
  s.printer.setTitle(QString::fromUtf8(docName.data(), static_cast<qsizetype>(docName.size())));
  s.printer.setCreator(QStringLiteral("Zoreza"));
  // begin() fails when the file cannot be opened; inDoc is still false then, so StartDoc can be
  // tried again.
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
  // The writer has its first page after begin(), so three pages take two newPage() calls; one more
  // at the start would leave a blank sheet in front.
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

// The page's painter while a page is open; PDF has no raster operations.
QPainter* PrinterDc::painterFor() { return state_->drawing() ? &state_->painter : nullptr; }

int PrinterDc::FillRect(const RECT& rect, const HBRUSH& brush) {
  State& s = *state_;
  if (!s.drawing() || !brush) return 0;
  // right and bottom lie outside the filled area: 10 to 20 covers ten pixels, 10 through 19.
  s.painter.fillRect(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), toQColor(brush->colour));
  return 1;
}

int PrinterDc::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan,
                                 UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  State& s = *state_;
  if (!usableDib(bits, info)) return 0;
  const QImage image = dibImage(bits, info);
  const int rows = image.height();
  // Source rows counted from the bottom; keep the lines given.
  const int top = rows - static_cast<int>(startScan + lines);
  // With 100 rows, all given, ySrc 10 and height 30, this is max(0, 60) = 60: rows 60 to 89 from
  // the top are 10 to 39 from the bottom.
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
  const QFont font = fontOf(selection().font);
  const double angle = selection().font ? selection().font->logFont.lfEscapement / 10.0 : 0.0;
  s.painter.save();
  s.painter.setFont(font);
  s.painter.setPen(toQColor(selection().textColor));
  // Moving the origin first makes the text turn about (x, y). An escapement of 900 is 90 degrees,
  // and the text runs upwards.
  s.painter.translate(x, y);
  s.painter.rotate(-angle);  // escapement is anticlockwise, device y downwards
  const QString string = QString::fromUtf16(text, count);
  // Without TA_BASELINE, y is the top of the text and the baseline lies one ascent below.
  // TA_BASELINE has more than one bit, so the masked value is compared whole.
  const int baseline = (selection().textAlign & TA_BASELINE) == TA_BASELINE ? 0 : s.painter.fontMetrics().ascent();
  if (selection().bkMode == OPAQUE) {
    const QFontMetrics m = s.painter.fontMetrics();
    // Painted before the text and in the turned coordinates, so the background lies under the text
    // at any escapement.
    s.painter.fillRect(QRect(0, baseline - m.ascent(), m.horizontalAdvance(string), m.height()), toQColor(selection().bkColor));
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

bool spoolPdf(std::string_view printer, std::string_view docName, const std::string& pdfPath) {
  std::ifstream in(pdfPath, std::ios::binary);
  if (!in) return false;
  HANDLE handle = nullptr;
  if (!OpenPrinter(printer, &handle)) return false;
  DOC_INFO_1 doc;
  doc.docName = std::string(docName);
  doc.datatype = "PDF";
  // The whole file goes as one spooler page, however many pages the PDF has.
  bool ok = StartDocPrinter(handle, doc) > 0 && StartPagePrinter(handle);
  std::vector<char> buffer(64 * 1024);
  while (ok && in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<DWORD>(in.gcount());
    // A short last read ends the loop only after its bytes are written: 150000 bytes go as 65536,
    // 65536 and 18928. A file that ends on a full buffer stops here with 0.
    if (got == 0) break;
    DWORD written = 0;
    ok = WritePrinter(handle, buffer.data(), got, &written) && written == got;
  }
  // After a failure the end calls are skipped, but ClosePrinter still runs for the opened handle.
  if (ok) ok = EndPagePrinter(handle) && EndDocPrinter(handle);
  ClosePrinter(handle);
  return ok;
}

}  // namespace pal
