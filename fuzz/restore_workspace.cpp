// Restores arbitrary bytes as a native workspace file into a workspace: the
// whole design, then the section ":FOLDED" alone, and walks the tree built.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/store/section_tree.h"
#include "engine/store/workspace.h"

namespace {

class BytesStream : public engine::PageStream {
 public:
  BytesStream(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}
  std::int64_t read(std::uint8_t* buffer, std::int64_t n) override {
    const std::int64_t left = std::max<std::int64_t>(0, static_cast<std::int64_t>(bytes_.size()) - pos_);
    const std::int64_t k = std::min(n, left);
    if (k > 0) std::memcpy(buffer, bytes_.data() + pos_, static_cast<std::size_t>(k));
    pos_ += k;
    return k;
  }
  std::int64_t write(const std::uint8_t*, std::int64_t) override { return -1; }
  void seek(std::int64_t offset, int, platform::StatusWord&) override { pos_ = offset; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::int64_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::resetReaderGlobals();
  for (const char* section : {"", ":FOLDED"}) {
    BytesStream stream(data, std::min<std::size_t>(size, 64 * 1024));
    engine::FileLayer fl;
    engine::EngineContext workspace;
    engine::constructWorkspace(&workspace);
    engine::RestoreOptions options;
    engine::RestoreRequest request;
    request.stream = &stream;
    request.sectionName = section;
    engine::restoreDesign(fl, &workspace, options, request);
    int entries = 0;
    engine::walkSectionTree(workspace.root, [&](const engine::ItemTreeNode&, int) { ++entries; });
    engine::releaseWorkspace(&workspace);
  }
  engine::resetReaderGlobals();
  return 0;
}
