// Opens arbitrary bytes as a workspace file through a stream and walks its
// page-1 table, design directory and design tables.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/files/file_codes.h"
#include "engine/files/icode_container.h"
#include "engine/files/page_cache.h"
#include "engine/files/workspace_file.h"
#include "testkit/memory_stream.h"

using BytesStream = testkit::ReadOnlyPageStream;

// Opens the input as a workspace file and follows it from the page-1 table to the design
// directory, then to the variable records of each design. One file layer carries the status and
// the read cursor through every call, so each stage first checks that the status is blank. The
// table lookups hand their ranges on through start and end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BytesStream stream(data, size);
  engine::FileLayer fl;
  platform::SearchPathEntry found;
  std::unique_ptr<engine::WorkspaceFile> file;
  engine::openWorkspaceFile2D(fl, "", false, &stream, found, file, false);
  if (file) {
    std::int32_t start = 0, end = 0;
    engine::lookupAddressTable(fl, file->fileCode, engine::kPage1TablePosition, engine::kEntryDesignDirectory,
                               start, end);
    std::vector<engine::DirectoryRecord> designs;
    if (fl.status.isBlank()) engine::readDirectoryRecords(fl, file->fileCode, start, end, designs);
    for (const engine::DirectoryRecord& d : designs) {
      // A failure left by the previous design would otherwise end this one before its first
      // record.
      fl.status.clear();
      engine::lookupAddressTable(fl, file->fileCode, d.tablePosition, engine::kEntryVariables, start, end);
      if (!fl.status.isBlank() || start < 1024) continue;
      file->sections[engine::kEntryVariables] = {start, end};
      engine::placeWorkspaceCursor(fl, start);
      // The cap of 64 ends the walk even when damaged records never report an end.
      for (int i = 0; i < 64 && fl.status.isBlank() && engine::nextVariableRecord(fl, *file) != 0; ++i) {
        std::string text;
        engine::readCursorString(fl, *file, text);
      }
    }
    engine::closeWorkspaceFile(fl, file);
  }
  return 0;
}
