#pragma once
// A page stream over bytes in memory, for tests and fuzz targets that hand
// workspace files to the file layer without touching the disk. Writes grow the
// buffer; the counters let tests see how the layer used the stream.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/files/file_layer.h"

namespace testkit {

class MemoryPageStream : public engine::PageStream {
 public:
  explicit MemoryPageStream(std::vector<std::uint8_t> bytes = {}) : data(std::move(bytes)) {}
  MemoryPageStream(const std::uint8_t* bytes, std::size_t size) : data(bytes, bytes + size) {}

  std::int64_t read(std::uint8_t* buffer, std::int64_t n) override {
    ++reads;
    const std::int64_t avail = std::max<std::int64_t>(0, static_cast<std::int64_t>(data.size()) - pos);
    const std::int64_t k = std::min(n, avail);
    if (k > 0) std::copy_n(data.begin() + pos, k, buffer);
    if (k > 0) pos += k;
    return std::max<std::int64_t>(k, 0);
  }
  std::int64_t write(const std::uint8_t* buffer, std::int64_t n) override {
    ++writes;
    if (!writable || n < 0 || pos < 0) return -1;
    if (static_cast<std::int64_t>(data.size()) < pos + n) data.resize(static_cast<std::size_t>(pos + n));
    std::copy_n(buffer, n, data.begin() + pos);
    writtenPages.push_back(static_cast<std::int32_t>(pos / 1024 + 1));
    pos += n;
    return n;
  }
  void seek(std::int64_t offset, int, platform::StatusWord&) override { pos = offset; }

  std::vector<std::uint8_t> data;
  std::int64_t pos = 0;
  bool writable = true;
  int reads = 0;
  int writes = 0;
  std::vector<std::int32_t> writtenPages;
};

// The same over bytes that must not change: every write fails.
struct ReadOnlyPageStream : MemoryPageStream {
  explicit ReadOnlyPageStream(std::vector<std::uint8_t> bytes) : MemoryPageStream(std::move(bytes)) { writable = false; }
  ReadOnlyPageStream(const std::uint8_t* bytes, std::size_t size) : MemoryPageStream(bytes, size) { writable = false; }
};

}  // namespace testkit
