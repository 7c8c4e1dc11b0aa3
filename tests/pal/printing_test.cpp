#include "pal/printing.h"

#include <gtest/gtest.h>

#include "pal/file_api.h"

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <sstream>

#include "pal/process.h"
#include "pal/win_error.h"
#include "testkit/loaded_files.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;

namespace {
namespace printing_test {

using testkit::readWholeFile;

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-print-");
    fs::create_directories(dir);
    sink = std::make_shared<pal::FileSinkPrintBackend>(
        dir.string(), std::vector<pal::PrinterInfo>{{"", "Cutter", ""}, {"\\\\srv", "\\\\srv\\Plotter", "plot"}});
    pal::setPrintBackend(sink);
  }
  void TearDown() override {
    pal::setPrintBackend(nullptr);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::shared_ptr<pal::FileSinkPrintBackend> sink;
};

TEST_F(Printing, RawJobReachesTheBackEndUnchangedWhenTheDocumentEnds) {
  pal::HANDLE p = nullptr;
  ASSERT_TRUE(pal::OpenPrinter("cutter", &p));
  EXPECT_GT(pal::StartDocPrinter(p, {"Job A", "", "RAW"}), 0u);
  EXPECT_TRUE(pal::StartPagePrinter(p));
  const std::string data("PU0,0;\r\n\0\xff", 10);
  pal::DWORD put = 0;
  EXPECT_TRUE(pal::WritePrinter(p, data.data(), static_cast<pal::DWORD>(data.size()), &put));
  EXPECT_EQ(put, data.size());
  EXPECT_TRUE(sink->jobs().empty());
  EXPECT_TRUE(pal::EndPagePrinter(p));
  EXPECT_TRUE(pal::EndDocPrinter(p));
  EXPECT_TRUE(pal::ClosePrinter(p));
  auto jobs = sink->jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].job.printer, "cutter");
  EXPECT_EQ(jobs[0].job.documentName, "Job A");
  EXPECT_EQ(jobs[0].job.dataType, "RAW");
  EXPECT_EQ(readWholeFile(jobs[0].job.spoolFile), data);
}

TEST_F(Printing, RefusalsCarryTheWindowsErrors) {
  pal::HANDLE p = nullptr;
  EXPECT_FALSE(pal::OpenPrinter("Nobody", &p));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_INVALID_PRINTER_NAME);
  ASSERT_TRUE(pal::OpenPrinter("\\\\SRV\\plot", &p));  // by share name on its server
  pal::DWORD put = 0;
  EXPECT_FALSE(pal::WritePrinter(p, "x", 1, &put));
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_SPL_NO_STARTDOC);
  EXPECT_EQ(pal::StartDocPrinter(p, {"d", "", "EMF"}), 0u);
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_INVALID_DATATYPE);
  // Closing with a document open still sends it.
  EXPECT_GT(pal::StartDocPrinter(p, {"d", "", "RAW"}), 0u);
  EXPECT_TRUE(pal::WritePrinter(p, "xy", 2, &put));
  EXPECT_TRUE(pal::ClosePrinter(p));
  ASSERT_EQ(sink->jobs().size(), 1u);
  EXPECT_EQ(sink->jobs()[0].job.server, "SRV");
  EXPECT_EQ(readWholeFile(sink->jobs()[0].job.spoolFile), "xy");
}

TEST_F(Printing, EnumerationFailureGivesAnEmptyList) {
  std::vector<pal::PrinterInfo> list;
  EXPECT_TRUE(pal::EnumPrinters(list));
  EXPECT_EQ(list.size(), 2u);
  sink->setListFails(true);
  EXPECT_FALSE(pal::EnumPrinters(list));
  EXPECT_TRUE(list.empty());
}

// The platform's PDF file printer ends every list, whatever the spooler
// answers, and is the default only where the spooler has no printer of its
// own; it takes no spooled job (its documents go to the file they name).
TEST_F(Printing, ThePdfFilePrinterIsAlwaysListedLastAndDefaultOnlyAlone) {
  struct Case {
    std::vector<pal::PrinterInfo> spooled;
    bool listFails;
    std::vector<std::string> listed;
    std::string defaultName;
  };
  const std::string pdf(pal::kPdfFilePrinter);
  const Case cases[] = {
      {{{"", "Cutter", ""}, {"", "Plotter", ""}}, false, {"Cutter", "Plotter", pdf}, "Cutter"},
      {{}, false, {pdf}, pdf},
      {{{"", "Cutter", ""}}, true, {pdf}, pdf},  // the spooler cannot be asked
      {{{"", "print to pdf file", ""}}, false, {pdf}, pdf},  // one printer of that name
  };
  for (const Case& c : cases) {
    auto spooler = std::make_shared<pal::FileSinkPrintBackend>(dir.string(), c.spooled);
    spooler->setListFails(c.listFails);
    pal::setPrintBackend(std::make_shared<pal::PlatformPrintBackend>(spooler));
    std::vector<pal::PrinterInfo> list;
    EXPECT_TRUE(pal::EnumPrinters(list));
    std::vector<std::string> names;
    for (const auto& p : list) names.push_back(p.printerName);
    EXPECT_EQ(names, c.listed);
    std::string name;
    EXPECT_TRUE(pal::GetDefaultPrinter(name));
    EXPECT_EQ(name, c.defaultName);
  }

  auto spooler = std::make_shared<pal::FileSinkPrintBackend>(dir.string(), std::vector<pal::PrinterInfo>{{"", "Cutter", ""}});
  pal::setPrintBackend(std::make_shared<pal::PlatformPrintBackend>(spooler));
  pal::HANDLE p = nullptr;
  ASSERT_TRUE(pal::OpenPrinter("PRINT TO PDF FILE", &p));
  EXPECT_EQ(pal::StartDocPrinter(p, {"d", "", "PDF"}), 0u);
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_NOT_SUPPORTED);
  EXPECT_TRUE(pal::ClosePrinter(p));
  EXPECT_FALSE(pal::OpenPrinter("\\\\srv\\Print to PDF File", &p));  // only on this computer
  // The spooler's own printers are its own.
  ASSERT_TRUE(pal::OpenPrinter("Cutter", &p));
  EXPECT_GT(pal::StartDocPrinter(p, {"d", "", "RAW"}), 0u);
  EXPECT_TRUE(pal::ClosePrinter(p));
  EXPECT_EQ(spooler->jobs().size(), 1u);
}

TEST(Process, RunsWithoutAShellAndReportsTheExitStatus) {
  std::string out;
  // A shell would expand the variable and split the words; here they arrive as one argument.
  EXPECT_EQ(pal::runProcess({"echo", "$HOME; false"}, &out), 0);
  EXPECT_EQ(out, "$HOME; false\n");
  EXPECT_EQ(pal::runProcess({"false"}), 1);
  EXPECT_EQ(pal::runProcess({"zoreza-no-such-program"}), -1);
}

}  // namespace printing_test
}  // namespace

namespace {
namespace printing_test {

// The CUPS back end with stand-ins for "lp" and "lpstat" first on PATH: they
// record what they were given, so the test sees the exact arguments, and
// that a program was started at all. The spooler is a socket nobody serves.
class CupsBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-cups-stub-");
    write("lpstat", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + (dir / "lpstat-args").string() + "\"\nexit 0\n");
    write("lp",
          "#!/bin/sh\n"
          "printf '%s\\n' \"$@\" > \"" + (dir / "lp-args").string() + "\"\n"
          "for last; do :; done\n"
          "[ \"$2\" = Jammed ] && exit 1\n"
          "cp \"$last\" \"" + (dir / "lp-data").string() + "\"\n");
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    ::setenv("CUPS_SERVER", (dir / "no-spooler.sock").c_str(), 1);
    backend = pal::makeCupsPrintBackend();
    pal::setPrintBackend(backend);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath.c_str(), 1);
    ::unsetenv("CUPS_SERVER");
    pal::setPrintBackend(nullptr);
    fs::remove_all(dir);
  }
  void write(const char* name, const std::string& script) {
    std::ofstream(dir / name) << script;
    fs::permissions(dir / name, fs::perms::owner_all);
  }
  fs::path dir;
  std::string oldPath;
  std::shared_ptr<pal::PrintBackend> backend;
};

// The spooler's library comes in with the first question to the spooler,
// not with the program (in a process of its own, where no other test has
// asked one).
TEST_F(CupsBackend, TheSpoolerLibraryIsLoadedByTheFirstQuestion) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool before = testkit::isFileMapped("/libcups.so.");
        const bool known = backend->hasPrinter("", "Nowhere");
        std::_Exit(!before && !known && testkit::isFileMapped("/libcups.so.") ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// The spooler's queues are named without slashes: a file's path is no
// printer's, answered without the library (a name without a slash may be a
// queue's, and the PDF file printer is one whatever the spooler says).
TEST_F(CupsBackend, APathNamesNoQueueWithoutLoadingTheLibrary) {
  const pal::PlatformPrintBackend platform(backend);
  const std::pair<const char*, bool> names[] = {
      {"/work/designs/box.xrq", false}, {"designs/box.xrq", false}, {"C:\\data\\Cutter", false},
      {"\\\\srv\\Cutter", false},    {"Cutter", true},            {"TRVNIXSTARTUP", true},
      {"print to pdf file", true}};
  for (const auto& [name, may] : names) EXPECT_EQ(platform.mayNamePrinter(name), may) << name;
  // Answered in a process of its own, where nothing has loaded the library.
  const auto answerAll = [&] {
    for (const auto& entry : names) (void)platform.mayNamePrinter(entry.first);
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT((answerAll(), std::_Exit(testkit::isFileMapped("/libcups.so.") ? 1 : 0)), testing::ExitedWithCode(0), "");
}

// Opening a file asks whether its name is a printer's: asking starts no
// program, and a spooler that cannot be reached lists no printers and knows
// none, instead of answering for one found on PATH.
TEST_F(CupsBackend, PrinterQueriesStartNoProgram) {
  std::vector<pal::PrinterInfo> list{{"", "stale", ""}};
  EXPECT_FALSE(pal::EnumPrinters(list));
  EXPECT_TRUE(list.empty());
  pal::HANDLE p = nullptr;
  EXPECT_FALSE(pal::OpenPrinter("Cutter", &p));
  EXPECT_FALSE(pal::OpenPrinter("\\\\127.0.0.1:1\\Plotter_2", &p));
  EXPECT_FALSE(fs::exists(dir / "lpstat-args"));
}

TEST_F(CupsBackend, RawJobsGoToLpWithTheirArguments) {
  const std::string spool = (dir / "job.prn").string();
  std::ofstream(spool) << "IN;PU0,0;";
  ASSERT_TRUE(backend->submit({"", "Cutter", "Job; with $(words)", "RAW", spool}));
  std::string args = readWholeFile((dir / "lp-args").string());
  EXPECT_EQ(args, "-d\nCutter\n-o\nraw\n-t\nJob; with $(words)\n--\n" + spool + "\n");
  EXPECT_EQ(readWholeFile((dir / "lp-data").string()), "IN;PU0,0;");

  // A printer on a server is sent to on that server.
  ASSERT_TRUE(backend->submit({"srv", "Plotter_2", "d", "RAW", spool}));
  EXPECT_EQ(readWholeFile((dir / "lp-args").string()).substr(0, 20), "-h\nsrv\n-d\nPlotter_2\n");

  // A PDF document is left to CUPS to convert for the printer.
  ASSERT_TRUE(backend->submit({"", "Cutter", "Plot", "PDF", spool}));
  const std::string pdfArgs = "-d\nCutter\n-t\nPlot\n--\n";
  EXPECT_EQ(readWholeFile((dir / "lp-args").string()).substr(0, pdfArgs.size()), pdfArgs);
  // The default printer is the spooler's own answer: no program is run to ask.
  std::string name;
  (void)pal::GetDefaultPrinter(name);
  EXPECT_FALSE(fs::exists(dir / "lpstat-args"));

  // A job the spooler refuses is a failure, not a success.
  EXPECT_FALSE(backend->submit({"", "Jammed", "d", "RAW", spool}));
}

}  // namespace printing_test
}  // namespace
