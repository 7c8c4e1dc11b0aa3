#pragma once
// The printer device context: a pal::Dc over Qt's print support, which
// writes each page into a PDF file; the finished file goes to a printer
// through the spooler calls of pal/printing (spoolPdf).
//
// Order of use, as with a Windows printer context: StartDoc, then per page
// StartPage ... EndPage, then EndDoc. Drawing outside a page draws nothing.
// Device pixels are dots at the resolution given, y growing downwards from
// the top of the page. PDF has no raster operations: XOR modes draw as copy.
//
// The header shows no Qt type. Text needs a QGuiApplication (Qt's fonts).
#include <memory>
#include <string>
#include <string_view>

#include "pal/qt_gdi/painter_dc.h"

namespace pal {

class PrinterDc : public PainterDc {
 public:
  // A page of widthMm × heightMm at dotsPerInch, written to pdfPath.
  PrinterDc(std::string pdfPath, int dotsPerInch = 600, double widthMm = 210.0, double heightMm = 297.0);
  ~PrinterDc() override;
  PrinterDc(const PrinterDc&) = delete;
  PrinterDc& operator=(const PrinterDc&) = delete;

  const std::string& pdfPath() const;
  // The document's title is docName. > 0 on success, as the job number.
  int StartDoc(std::string_view docName);
  int StartPage();
  int EndPage();
  // Finishes the PDF; > 0 when it was written.
  int EndDoc();
  int pagesDone() const;

  int FillRect(const RECT& rect, const HBRUSH& brush) override;
  int SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc, UINT startScan, UINT lines,
                        const void* bits, const BITMAPINFO* info, UINT usage) override;
  int StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth, int srcHeight,
                    const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) override;
  COLORREF SetPixel(int x, int y, COLORREF colour) override;
  COLORREF GetPixel(int x, int y) const override;  // CLR_INVALID: a printer keeps no pixels
  BOOL TextOutW(int x, int y, const char16_t* text, int count) override;
  // HORZRES, VERTRES, LOGPIXELSX/Y, HORZSIZE, VERTSIZE (mm), RASTERCAPS.
  int GetDeviceCaps(int index) const override;

 private:
  QPainter* painterFor() override;
  struct State;
  std::unique_ptr<State> state_;
};

// Sends a finished PDF to a printer as one job named docName (a document of
// data type "PDF", which the print system converts) through
// OpenPrinter, StartDocPrinter, WritePrinter and EndDocPrinter; false when
// the printer cannot be opened, the file cannot be read or the spooler
// refuses the job.
bool spoolPdf(std::string_view printer, std::string_view docName, const std::string& pdfPath);

}  // namespace pal
