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

namespace filestest {

class MemoryStream : public engine::PageStream {
 public:
  explicit MemoryStream(std::vector<std::uint8_t> bytes = {}) : data(std::move(bytes)) {}
  std::int64_t read(std::uint8_t* buffer, std::int64_t n) override {
    ++reads;
    const std::int64_t avail = std::max<std::int64_t>(0, static_cast<std::int64_t>(data.size()) - pos);
    const std::int64_t k = std::min(n, avail);
    std::copy_n(data.begin() + pos, k, buffer);
    pos += k;
    return k;
  }
  std::int64_t write(const std::uint8_t* buffer, std::int64_t n) override {
    ++writes;
    if (static_cast<std::int64_t>(data.size()) < pos + n) data.resize(pos + n);
    std::copy_n(buffer, n, data.begin() + pos);
    writtenPages.push_back(static_cast<std::int32_t>(pos / 1024 + 1));
    pos += n;
    return n;
  }
  void seek(std::int64_t offset, int, platform::StatusWord&) override { pos = offset; }

  std::vector<std::uint8_t> data;
  std::int64_t pos = 0;
  int reads = 0;
  int writes = 0;
  std::vector<std::int32_t> writtenPages;
};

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
