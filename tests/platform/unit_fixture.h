#pragma once
// A fresh temporary folder per test, with no printers installed and an empty
// search path, for the tests of file units and the search path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "pal/printing.h"
#include "platform/os_file.h"
#include "platform/search_path.h"
#include "testkit/scratch_folder.h"

namespace unit_test {

namespace fs = std::filesystem;
using testkit::readWholeFile;

inline void spit(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testkit::testScratchFolder("zoreza-unit-");
    fs::create_directories(dir / "jobs");
    sink = std::make_shared<pal::FileSinkPrintBackend>((dir / "jobs").string(), std::vector<pal::PrinterInfo>{});
    pal::setPrintBackend(sink);
    platform::releasePrinterCache();
    platform::setSearchPath({});
    savedCwd = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(savedCwd);
    platform::setSearchPath({});
    platform::releasePrinterCache();
    pal::setPrintBackend(nullptr);
    fs::remove_all(dir);
  }
  // Native path of a file in the folder.
  std::string path(const std::string& name) const { return (dir / name).string(); }

  fs::path dir;
  fs::path savedCwd;
  std::shared_ptr<pal::FileSinkPrintBackend> sink;
};

}  // namespace unit_test
