#pragma once
// A printed document over the PDF printer device context: the pages are
// written into a PDF file, and when the document ends the file goes to the
// named printer as one job through the spooler calls (spoolPdf), unless the
// document was started with an output file, which then keeps it. A
// document for the PDF file printer must be started with its file.
#include <memory>
#include <string>

#include "pal/gdi/print_document.h"
#include "pal/qt_print/printer_dc.h"

namespace pal {

class PdfPrintDocument : public PrintDocument {
 public:
  // printer: the spooler's printer name; pdfPath: the working PDF file.
  PdfPrintDocument(std::string printer, std::string pdfPath, int dotsPerInch = 600, double widthMm = 210.0,
                   double heightMm = 297.0);
  Dc& dc() override;
  int StartDoc(std::string_view docName, std::string_view outputFile) override;
  int StartPage() override;
  int EndPage() override;
  int EndDoc() override;

 private:
  std::string printer_;
  std::string docName_;
  std::string pdfPath_;
  int dotsPerInch_;
  double widthMm_;
  double heightMm_;
  bool toFile_ = false;
  std::unique_ptr<PrinterDc> dc_;
};

}  // namespace pal
