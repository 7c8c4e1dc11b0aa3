#pragma once
// Shared helpers of the file-layer tests: a scratch folder, a page stream in
// memory that counts its calls, and files written by the container writer.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/file_layer.h"
#include "testkit/icode_writer.h"
#include "testkit/memory_stream.h"

namespace filestest {

using MemoryStream = testkit::MemoryPageStream;

// A scratch folder per test, removed afterwards.
class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Writes bytes to a file in the scratch folder; returns its path.
  std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
  std::string path(const std::string& name) const { return (dir / name).string(); }

  std::filesystem::path dir;
  std::unique_ptr<engine::FileLayer> fl = std::make_unique<engine::FileLayer>();
};

// Pages whose first four bytes hold their page number.
std::vector<std::uint8_t> numberedPages(int pages);

}  // namespace filestest
