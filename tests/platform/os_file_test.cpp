#include "platform/os_file.h"

#include <gtest/gtest.h>

#include "pal/file_api.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pal/printing.h"
#include "pal/win_error.h"
#include "platform/win_files.h"
#include "testkit/loaded_files.h"
#include "testkit/scratch_folder.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {
namespace os_file_test {

using testkit::readWholeFile;

class OsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-osfile-");
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(OsFile, OpenModesCreateTruncateOrRequireTheFile) {
  EXPECT_EQ(openOsFile(path("new.txt"), kOsOpenRead), kNoOsHandle);
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(openOsFile(path("new.txt"), kOsOpenAppend), kNoOsHandle);
  EXPECT_EQ(openOsFile(path("new.txt"), 1), kNoOsHandle);  // not a mode of the channels

  OsHandle w = openOsFile(path("new.txt"), kOsCreateWrite);
  ASSERT_NE(w, kNoOsHandle);
  EXPECT_EQ(writeOsFile(w, "hello world", 11), 11);
  EXPECT_EQ(seekOsFile(w, 6, 0), 6);
  EXPECT_EQ(writeOsFile(w, "WORLD", 5), 5);
  EXPECT_EQ(seekOsFile(w, -1, 0), -1);  // before the start
  EXPECT_EQ(closeOsFile(w), 0);
  EXPECT_EQ(readWholeFile(dir / "new.txt"), "hello WORLD");

  OsHandle r = openOsFile(path("new.txt"), kOsOpenRead);
  ASSERT_NE(r, kNoOsHandle);
  char buf[32];
  EXPECT_EQ(readOsFileAt(r, 6, buf, 5), 5);
  EXPECT_EQ(std::string(buf, 5), "WORLD");
  EXPECT_EQ(readOsFile(r, buf, 5), 5);  // positioned reads leave the position alone
  EXPECT_EQ(std::string(buf, 5), "hello");
  EXPECT_EQ(seekOsFile(r, -2, 2), 9);
  EXPECT_EQ(readOsFile(r, buf, sizeof buf), 2);
  EXPECT_EQ(readOsFile(r, buf, sizeof buf), 0);  // end of file
  EXPECT_EQ(osFileSize(r), 11);
  EXPECT_EQ(writeOsFile(r, "x", 1), -1);  // opened for reading only
  EXPECT_EQ(closeOsFile(r), 0);
  EXPECT_EQ(closeOsFile(r), -1);

  // 770 truncates an existing file and allows reading back.
  OsHandle u = openOsFile(path("new.txt"), kOsCreateUpdate);
  EXPECT_EQ(osFileSize(u), 0);
  EXPECT_EQ(writeOsFile(u, "ab", 2), 2);
  EXPECT_EQ(seekOsFile(u, 0, 0), 0);
  EXPECT_EQ(readOsFile(u, buf, sizeof buf), 2);
  EXPECT_EQ(closeOsFile(u), 0);

  EXPECT_NE(deleteFileUtf8(path("new.txt")), 0);
  EXPECT_EQ(deleteFileUtf8(path("new.txt")), 0);
}

TEST_F(OsFile, AppendHandlesWriteAtTheEndEvenAfterAnotherWriterGrewTheFile) {
  std::ofstream(dir / "log.txt") << "start;";
  OsHandle a = openOsFile(path("log.txt"), kOsOpenAppend);
  OsHandle b = openOsFile(path("log.txt"), kOsOpenAppendUpdate);
  ASSERT_NE(a, kNoOsHandle);
  ASSERT_NE(b, kNoOsHandle);
  EXPECT_EQ(writeOsFile(a, "a1;", 3), 3);
  EXPECT_EQ(writeOsFile(b, "b1;", 3), 3);
  EXPECT_EQ(seekOsFile(a, 0, 0), 0);  // a seek does not take the handle off the list
  EXPECT_EQ(writeOsFile(a, "a2;", 3), 3);
  EXPECT_EQ(closeOsFile(a), 0);
  EXPECT_EQ(closeOsFile(b), 0);
  EXPECT_EQ(readWholeFile(dir / "log.txt"), "start;a1;b1;a2;");
  // A handle value reused after closing is not treated as an append handle.
  OsHandle w = openOsFile(path("log.txt"), kOsCreateUpdate);
  EXPECT_EQ(writeOsFile(w, "xyz", 3), 3);
  EXPECT_EQ(seekOsFile(w, 0, 0), 0);
  EXPECT_EQ(writeOsFile(w, "Q", 1), 1);
  EXPECT_EQ(closeOsFile(w), 0);
  EXPECT_EQ(readWholeFile(dir / "log.txt"), "Qyz");
}

TEST_F(OsFile, BackslashPathsReachTheSameFile) {
  fs::create_directories(dir / "Sub");
  std::string p = toBackslashes(path("sub/F.txt"));
  OsHandle h = openOsFile(p, kOsCreateWrite);
  ASSERT_NE(h, kNoOsHandle);
  EXPECT_EQ(closeOsFile(h), 0);
  EXPECT_TRUE(fs::exists(dir / "Sub" / "F.txt"));
}

class PrinterUnits : public OsFile {
 protected:
  void SetUp() override {
    OsFile::SetUp();
    sink = std::make_shared<pal::FileSinkPrintBackend>(
        dir.string(), std::vector<pal::PrinterInfo>{{"", "Cutter", ""},
                                                    {"\\\\srv1", "\\\\srv1\\Cutter", "cut"},
                                                    {"\\\\srv2", "\\\\srv2\\Plotter", "cut"}});
    pal::setPrintBackend(sink);
    releasePrinterCache();
  }
  void TearDown() override {
    pal::setPrintBackend(nullptr);
    releasePrinterCache();
    OsFile::TearDown();
  }
  std::shared_ptr<pal::FileSinkPrintBackend> sink;
};

TEST_F(PrinterUnits, UnitsNamingOnePrinterShareOneJobUntilTheLastCloses) {
  OsHandle a = openPrinterUnit("cut", "srv1");
  OsHandle b = openPrinterUnit("cut", "srv2");  // keyed by the printer part of the name
  ASSERT_NE(a, kNoOsHandle);
  EXPECT_EQ(b, a);
  EXPECT_EQ(writePrinterUnit(a, "one;", 4), 4);
  EXPECT_EQ(writePrinterUnit(b, "two;", 4), 4);
  EXPECT_EQ(closePrinterUnit(a), 0);
  EXPECT_TRUE(sink->jobs().empty());
  EXPECT_EQ(closeOsFile(b), 0);  // the file close drops the last share as well
  auto jobs = sink->jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].job.server, "srv1");
  EXPECT_EQ(jobs[0].job.printer, "cut");
  EXPECT_EQ(jobs[0].job.documentName, "Trevan CAM Driver Output");
  EXPECT_EQ(jobs[0].job.dataType, "RAW");
  EXPECT_EQ(readWholeFile(jobs[0].job.spoolFile), "one;two;");

  // A new unit after the job ended starts a new job.
  OsHandle c = openPrinterUnit("Cutter", "");
  ASSERT_NE(c, kNoOsHandle);
  EXPECT_NE(c, a);
  EXPECT_EQ(closePrinterUnit(c), 0);
  EXPECT_EQ(sink->jobs().size(), 2u);
  EXPECT_EQ(openPrinterUnit("Nobody", ""), kNoOsHandle);
}

TEST_F(PrinterUnits, FindPrinterMatchesWithoutCaseAndSplitsTheServer) {
  std::string name = "\\\\SRV1\\Cut", server;
  EXPECT_TRUE(findPrinter(name, server));
  EXPECT_EQ(server, "SRV1");
  EXPECT_EQ(name, "Cut");

  name = "cutter";
  server = "kept";
  EXPECT_TRUE(findPrinter(name, server));
  EXPECT_EQ(name, "cutter");
  EXPECT_EQ(server, "kept");

  name = "\\\\srv3\\cut";
  EXPECT_FALSE(findPrinter(name, server));
  EXPECT_EQ(name, "\\\\srv3\\cut");
  name = "C:\\data\\cutter";
  EXPECT_FALSE(findPrinter(name, server));
}

TEST_F(PrinterUnits, ThePrinterListIsCachedUntilReleased) {
  std::string name = "cutter", server;
  EXPECT_TRUE(findPrinter(name, server));
  sink->setListFails(true);
  EXPECT_TRUE(findPrinter(name, server));  // still the cached list
  releasePrinterCache();
  EXPECT_FALSE(findPrinter(name, server));  // a failed listing leaves no printers
}

// Under the spooler's back end a file's path is told from a printer's name
// without listing the printers: the spooler's library stays out of the
// process until a name that could be a queue's is looked up (in a process
// of its own, where nothing has loaded the library).
TEST(PrinterNames, APathIsNoPrinterWithoutAskingTheSpooler) {
  const auto lookUp = [] {
    ::setenv("CUPS_SERVER", "/nonexistent/no-spooler.sock", 1);
    pal::setPrintBackend(std::make_shared<pal::PlatformPrintBackend>(pal::makeCupsPrintBackend()));
    releasePrinterCache();
    int failures = 0;
    for (const std::string path : {"/work/designs/box.xrq", "C:\\data\\cutter", "designs\\TRVNIXSTARTUP"}) {
      std::string name = path, server;
      failures += findPrinter(name, server) || name != path;
    }
    const bool libraryAfterPaths = testkit::isFileMapped("/libcups.so.");
    std::string bare = "Cutter", server;
    const bool found = findPrinter(bare, server);
    return failures == 0 && !libraryAfterPaths && !found && testkit::isFileMapped("/libcups.so.");
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::_Exit(lookUp() ? 0 : 1), testing::ExitedWithCode(0), "");
}

}  // namespace os_file_test
}  // namespace
