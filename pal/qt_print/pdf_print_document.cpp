#include "pal/qt_print/pdf_print_document.h"

#include <utility>

#include "pal/printing.h"
#include "pal/win_error.h"

namespace pal {

PdfPrintDocument::PdfPrintDocument(std::string printer, std::string pdfPath, int dotsPerInch, double widthMm,
                                   double heightMm)
    : printer_(std::move(printer)),
      pdfPath_(std::move(pdfPath)),
      dotsPerInch_(dotsPerInch),
      widthMm_(widthMm),
      heightMm_(heightMm),
      dc_(std::make_unique<PrinterDc>(pdfPath_, dotsPerInch, widthMm, heightMm)) {}

Dc& PdfPrintDocument::dc() { return *dc_; }

int PdfPrintDocument::StartDoc(std::string_view docName, std::string_view outputFile) {
  docName_ = std::string(docName);
  toFile_ = !outputFile.empty();
  // The PDF file printer has no spooler to take the pages: it needs the file.
  if (!toFile_ && IsPdfFilePrinter(printer_)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  // The PDF is written where it is to stay; a new context takes the path.
  if (toFile_) dc_ = std::make_unique<PrinterDc>(std::string(outputFile), dotsPerInch_, widthMm_, heightMm_);
  return dc_->StartDoc(docName);
}

int PdfPrintDocument::StartPage() { return dc_->StartPage(); }
int PdfPrintDocument::EndPage() { return dc_->EndPage(); }

int PdfPrintDocument::EndDoc() {
  if (dc_->EndDoc() <= 0) return 0;
  if (toFile_) return 1;
  return spoolPdf(printer_, docName_, dc_->pdfPath()) ? 1 : 0;
}

}  // namespace pal
