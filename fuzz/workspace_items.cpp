// Reads a workspace design whose item stream, image data, bridge-set tables
// and stored texts come from the fuzzer's bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/item.h"
#include "engine/files/bridge_tables.h"
#include "engine/files/codepage.h"
#include "engine/files/item_records.h"
#include "engine/files/item_stream.h"
#include "engine/files/stored_images.h"
#include "engine/files/workspace_file.h"
#include "platform/search_path.h"
#include "testkit/icode_writer.h"
#include "testkit/memory_stream.h"

using BytesStream = testkit::ReadOnlyPageStream;

// Builds a well-formed workspace file around four slices of the input, so that the bytes reach the
// section readers instead of failing at the file's outer structure. The file is then opened, and
// its code page, bridge-set tables and design items are read in turn through one file layer and
// one item-stream state. The status is cleared between stages, so a failure in one doesn't keep
// the next from running.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // First byte: the format kind; the rest is split among four sections.
  const std::int16_t kinds[] = {1000, 1001, 1002, 1003, 1004, 1005, 1007, 1100};
  // A first byte of 11 gives index 3, so kind 1003.
  const std::int16_t kind = kinds[data[0] % 8];
  const std::uint8_t* p = data + 1;
  const std::size_t n = size - 1;
  const std::size_t q = n / 4;
  // The last part takes the remainder: 10 bytes give q = 2 and parts of 2, 2, 2 and 4 bytes. Below
  // 4 bytes the first three parts are empty.
  auto part = [&](std::size_t i) {
    const std::size_t from = i * q;
    const std::size_t to = i == 3 ? n : from + q;
    return std::vector<std::uint8_t>(p + from, p + to);
  };
  auto bytes = testkit::writeWorkspace({testkit::byteSection(11, part(0)), testkit::byteSection(16, part(1)),
                                        testkit::byteSection(21, part(2)), testkit::byteSection(33, part(3))},
                                       kind, 22010);
  engine::FileLayer fl;
  BytesStream stream(std::move(bytes));
  platform::SearchPathEntry found;
  std::unique_ptr<engine::WorkspaceFile> wf;
  engine::openWorkspaceFile2D(fl, "fuzz", false, &stream, found, wf, false);
  if (!wf) return 0;
  auto state = std::make_unique<engine::ItemStreamState>();
  engine::CodePageConverter converter;
  engine::initCodePageConverter(converter);
  engine::readWorkspaceCodePage(converter, fl, *wf, nullptr);
  fl.status.clear();
  engine::readBridgeSetTables(nullptr, fl, *wf, *state, 1);
  fl.status.clear();
  std::int32_t start = 0, end = 0;
  engine::lookupAddressTable(fl, wf->fileCode, engine::kPage1TablePosition, engine::kEntryDesignDirectory, start, end);
  // The item stream is started from the end of the design directory's range, so the lookup must
  // have succeeded first.
  if (fl.status.isBlank() && engine::startDesignItemStream(fl, *wf, *state, end)) {
    while (fl.status.isBlank() && fl.workspace.position < state->streamEnd) {
      engine::readNextRecord(fl, *state);
      if (!fl.status.isBlank()) break;
      engine::Item* item = nullptr;
      // Each item is freed as soon as it is built; no tree is put together here.
      if (engine::buildItemFromRecord(&item, fl, *state, converter)) engine::freeItem(&item);
    }
  }
  state.reset();
  engine::closeWorkspaceFile(fl, wf);
  engine::resetReaderGlobals();
  return 0;
}
