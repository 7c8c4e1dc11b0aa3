/*
 * Draws pages into a PrinterDc, reads the PDF back from a scratch folder and hands finished PDFs
 * to a print backend that stores its jobs as files. A job runs StartDoc, StartPage, drawing,
 * EndPage, EndDoc, and spoolPdf takes the file only after that. PdfPrintDocument joins the two
 * halves: its EndDoc also delivers the result, unless StartDoc was given an output file. The print
 * backend is global state, set by the tests that spool and cleared in TearDown.
 */
#include <gtest/gtest.h>


#include <filesystem>
#include <memory>
#include <string>

#include "pal/printing.h"
#include "pal/qt_print/pdf_print_document.h"
#include "pal/qt_print/printer_dc.h"
#include "pal/qt_test/app_fixture.h"
#include "testkit/scratch_folder.h"

namespace pal {
namespace {
namespace printer_dc_test {

// Headless: Qt's offscreen platform, one application for the process.
void app() { pal_test::startHeadless(); }

class PrinterDcTest : public testing::Test {
 protected:
  void SetUp() override {
    app();
    folder = testkit::testScratchFolder("zoreza-printer-dc-");
  }
  void TearDown() override {
    // Cleared first, so the next test does not inherit a sink whose spool folder is about to be
    // removed.
    setPrintBackend(nullptr);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
};

// One page with lines, a filled path, a raster row and text.
void drawPage(PrinterDc& dc) {
  dc.SelectObject(CreatePen(PS_SOLID, 12, RGB(0, 0, 0)));
  dc.MoveToEx(100, 100, nullptr);
  dc.LineTo(2000, 1500);
  dc.SelectObject(CreateSolidBrush(RGB(255, 0, 0)));
  dc.BeginPath();
  dc.MoveToEx(300, 300, nullptr);
  dc.LineTo(900, 300);
  dc.LineTo(600, 900);
  // Adds the missing edge from (600, 900) back to (300, 300), so the outline is closed for the
  // stroke as well as the fill.
  dc.CloseFigure();
  dc.EndPath();
  dc.StrokeAndFillPath();
  BITMAPINFO info{};
  info.bmiHeader.biWidth = 2;
  info.bmiHeader.biHeight = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // Pixels are stored blue, green, red: one red, one blue. Two pixels take 6 bytes, and rows are
  // padded to a multiple of four, hence 8.
  const BYTE row[8] = {0, 0, 255, 255, 0, 0, 0, 0};
  // The answer counts source rows, so it is 1 although the row is stretched to a height of 10.
  EXPECT_EQ(dc.StretchDIBits(100, 2000, 400, 10, 0, 0, 2, 1, row, &info, 0, SRCCOPY), 1);
  LOGFONTW lf{};
  lf.lfHeight = 120;
  const std::u16string face = u"Liberation Sans";
  // Copies the name without a terminator; the zeroed lf supplies it.
  std::copy(face.begin(), face.end(), lf.lfFaceName.begin());
  dc.SelectObject(CreateFontIndirectW(&lf));
  dc.SetTextAlign(TA_BASELINE);
  const std::u16string text = u"Trevalnix Plot";
  EXPECT_TRUE(dc.TextOutW(200, 3000, text.data(), static_cast<int>(text.size())));
}

TEST_F(PrinterDcTest, PagesBecomeAPdfOfThePageSize) {
  const std::string path = (folder / "plot.pdf").string();
  PrinterDc dc(path, 600, 210.0, 297.0);
  // The device in pixels and millimetres, as the printer driver asks for it.
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 600);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 600);
  // 210 mm / 25.4 * 600 = 4960.6 and 297 mm / 25.4 * 600 = 7015.7, each rounded to the nearest
  // pixel.
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 4961);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 7016);
  EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 210);
  EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 297);
  EXPECT_EQ(dc.GetDeviceCaps(RASTERCAPS) & RC_BITBLT, RC_BITBLT);
  // A page being recorded has no pixels to read back.
  EXPECT_EQ(dc.GetPixel(10, 10), CLR_INVALID);

  EXPECT_EQ(dc.StartPage(), 0);  // no document yet
  ASSERT_GT(dc.StartDoc("Trevalnix Plot"), 0);
  // A second StartDoc is refused without harming the open job: the steps below still succeed on
  // it.
  EXPECT_EQ(dc.StartDoc("again"), 0);
  ASSERT_GT(dc.StartPage(), 0);
  drawPage(dc);
  ASSERT_GT(dc.EndPage(), 0);
  ASSERT_GT(dc.StartPage(), 0);
  dc.MoveToEx(0, 0, nullptr);
  dc.LineTo(100, 100);
  ASSERT_GT(dc.EndPage(), 0);
  ASSERT_GT(dc.EndDoc(), 0);
  // Counts finished pages only; the StartPage refused before StartDoc adds nothing.
  EXPECT_EQ(dc.pagesDone(), 2);

  const std::string pdf = testkit::readWholeFile(path);
  ASSERT_GT(pdf.size(), 500u);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
  // A4 in points: 595.3 × 841.9.
  EXPECT_NE(pdf.find("/MediaBox [0 0 595"), std::string::npos);
}

TEST_F(PrinterDcTest, FinishedPdfGoesToThePrinterThroughTheSpooler) {
  auto sink = std::make_shared<FileSinkPrintBackend>((folder / "spool").string(),
                                                     std::vector<PrinterInfo>{{"", "Plotter", ""}});
  // The folder has to exist before the first job, because the sink keeps its copies there.
  std::filesystem::create_directories(folder / "spool");
  setPrintBackend(sink);
  const std::string path = (folder / "job.pdf").string();
  {
    PrinterDc dc(path, 300, 100.0, 50.0);
    ASSERT_GT(dc.StartDoc("Trevalnix Plot"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    drawPage(dc);
    // The page is still open here: EndDoc without EndPage must also leave a complete file.
    ASSERT_GT(dc.EndDoc(), 0);
  }
  ASSERT_TRUE(spoolPdf("Plotter", "Trevalnix Plot", path));
  const auto jobs = sink->jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].job.printer, "Plotter");
  EXPECT_EQ(jobs[0].job.documentName, "Trevalnix Plot");
  // The spooled copy must match the PDF byte for byte.
  EXPECT_EQ(testkit::readWholeFile(jobs[0].job.spoolFile), testkit::readWholeFile(path));

  // No such printer, or no such file: nothing is sent.
  EXPECT_FALSE(spoolPdf("Nowhere", "Trevalnix Plot", path));
  EXPECT_FALSE(spoolPdf("Plotter", "Trevalnix Plot", (folder / "missing.pdf").string()));
  EXPECT_EQ(sink->jobs().size(), 1u);
}

TEST_F(PrinterDcTest, PrintDocumentSpoolsItsPdfOrKeepsItInTheOutputFile) {
  auto sink = std::make_shared<FileSinkPrintBackend>((folder / "spool").string(),
                                                     std::vector<PrinterInfo>{{"", "Plotter", ""}});
  std::filesystem::create_directories(folder / "spool");
  setPrintBackend(sink);
  {
    PdfPrintDocument doc("Plotter", (folder / "work.pdf").string(), 300, 100.0, 50.0);
    // With an empty output name, the PDF goes to the printer when EndDoc is called.
    ASSERT_GT(doc.StartDoc("Trevalnix Plot", ""), 0);
    ASSERT_GT(doc.StartPage(), 0);
    doc.dc().MoveToEx(0, 0, nullptr);
    doc.dc().LineTo(100, 100);
    ASSERT_GT(doc.EndPage(), 0);
    ASSERT_GT(doc.EndDoc(), 0);
  }
  ASSERT_EQ(sink->jobs().size(), 1u);
  EXPECT_EQ(sink->jobs()[0].job.documentName, "Trevalnix Plot");
  EXPECT_EQ(testkit::readWholeFile(sink->jobs()[0].job.spoolFile).substr(0, 5), "%PDF-");

  // An output file keeps the document: nothing goes to the printer.
  const std::string kept = (folder / "kept.pdf").string();
  PdfPrintDocument toFile("Plotter", (folder / "work2.pdf").string(), 300, 100.0, 50.0);
  ASSERT_GT(toFile.StartDoc("Trevalnix Plot", kept), 0);
  ASSERT_GT(toFile.StartPage(), 0);
  ASSERT_GT(toFile.EndDoc(), 0);
  EXPECT_EQ(testkit::readWholeFile(kept).substr(0, 5), "%PDF-");
  // Still the one job from the first document.
  EXPECT_EQ(sink->jobs().size(), 1u);

  // A printer the spooler does not know: the document is not delivered.
  PdfPrintDocument lost("Nowhere", (folder / "work3.pdf").string(), 300, 100.0, 50.0);
  ASSERT_GT(lost.StartDoc("Trevalnix Plot", ""), 0);
  ASSERT_GT(lost.StartPage(), 0);
  // An unknown printer shows up only here, since StartDoc and StartPage succeed; a caller has to
  // check what EndDoc returns.
  EXPECT_EQ(lost.EndDoc(), 0);
}

}  // namespace printer_dc_test
}  // namespace
}  // namespace pal
