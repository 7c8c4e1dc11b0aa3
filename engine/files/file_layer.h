#pragma once
// State of the engine's paged file layer: the page cache of 51 slots with its
// least-recently-used ring, the compile buffer (buffers 52..64), the three
// cursors, the file-code table of 112 codes and the 16 open channels.
//
// Paged files are sequences of 1024-byte pages; a position is
// page * 1024 + offset with pages counted from 1. The layer is one instance
// of engine state used under the engine lock; it reports through the engine's
// six-letter status word, which it holds by reference.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/cloud_docs.h"
#include "platform/status_word.h"

namespace platform {
struct FileUnit;
}

namespace engine {

inline constexpr int kPageSize = 1024;
inline constexpr int kCacheSlots = 51;        // slots 1..51 form the ring
inline constexpr int kFirstCompileSlot = 52;  // buffers 52..64 hold compiled I-code
inline constexpr int kLastCompileSlot = 64;
inline constexpr int kFileCodes = 112;        // codes 1..112
inline constexpr int kChannels = 16;          // channels 1..16

using PageBuffer = std::array<std::uint8_t, kPageSize>;

// One cache slot. Slots link into one circular ring by slot number.
struct PageSlot {
  std::uint8_t fileCode = 0;  // 0 = empty
  std::int32_t page = 0;
  std::uint8_t dirty = 0;
  std::int16_t next = 0;
  std::int16_t prev = 0;
};

struct PageCache {
  std::array<PageSlot, kCacheSlots + 1> slots{};  // index 0 unused
  std::int16_t head = 1;                          // most recently used
  std::int16_t tail = kCacheSlots;                // least recently used
};

// Cursor over a table of fixed-size records.
struct RecordCursor {
  std::uint8_t fileCode = 0;
  std::int16_t size = 0;
  std::int16_t words = 0;
  std::int32_t page = 0;
  std::int16_t slot = 0;  // 0 = no page fetched yet
  std::int16_t offset = 0;
  std::int32_t position = 0;
  std::int16_t header = 0;
  std::int32_t firstWord = 0;
};

// Cursor with which the workspace readers walk a section byte by byte.
struct WorkspaceCursor {
  std::int32_t position = 0;
  std::int32_t page = 0;
  std::int16_t offset = 0;  // 0-based within the page
  std::int16_t slot = 0;
  std::int32_t recordStart = 0;
};

// Cursor into which the command compiler appends I-code items.
struct IcodeOutputCursor {
  std::uint8_t fileCode = 0;  // 0 = the in-memory compile buffer
  std::int32_t page = 0;
  std::int16_t slot = 0;
  std::int16_t startOffset = 0;
  std::int16_t endOffset = 0;
  std::int32_t startPosition = 0;
  std::int32_t position = 0;
};

// A caller's stream through which the pages of a file are read or written.
class PageStream {
 public:
  virtual ~PageStream() = default;
  // Counts of bytes moved; negative on failure.
  virtual std::int64_t read(std::uint8_t* buffer, std::int64_t n) = 0;
  virtual std::int64_t write(const std::uint8_t* buffer, std::int64_t n) = 0;
  // origin 0 = from the start; a failure sets the status.
  virtual void seek(std::int64_t offset, int origin, platform::StatusWord& status) = 0;
};

// A raw open of a paged file: an OS file or a caller's stream.
struct PagedFileHandle {
  std::string path;
  std::intptr_t osHandle = -1;
  PageStream* stream = nullptr;  // not owned
  std::unique_ptr<platform::CINetDocContext> cloud;  // a repository document's local copy
  // An OS file opened for reading: a run of page reads in ascending order is
  // served from one larger read of the pages that follow (page_cache.cpp).
  bool readOnly = false;
  std::unique_ptr<std::uint8_t[]> ahead;
  std::int32_t aheadFirst = 0;     // the page at the start of ahead
  std::int32_t aheadBytes = 0;     // bytes ahead holds
  std::int32_t lastPage = 0;       // the page read last
  std::uint64_t aheadWrites = 0;   // pages written in the process when ahead was read
};

// Program index of a program library: packed names and table positions.
struct ProgramIndexEntry {
  std::array<std::int32_t, 4> name{};
  std::int32_t position = 0;
};
struct ProgramIndexBlock {
  std::array<ProgramIndexEntry, 31> entries{};
  std::int16_t count = 0;
  std::unique_ptr<ProgramIndexBlock> next;
};

// File kinds; 0 and 1 are read kinds, 2 and 3 write kinds.
enum FileKind : std::int32_t {
  CFILEREAD = 0,
  CFILEWSREAD = 1,
  CFILEWRITE = 2,
  CFILEWSWRITE = 3,
};
inline bool isWriteKind(std::int32_t kind) { return kind == CFILEWRITE || kind == CFILEWSWRITE; }

// Open states of a file code.
enum FileOpenState : std::int32_t {
  kOpenUnit = 1,      // read through a file unit found along the search path
  kOpenRawI = 2,      // raw open of the name with ".I" appended
  kOpenRaw = 3,       // raw open of the name unchanged
  kOpenPending = 4,   // not open yet, or the last open failed
};

struct FileCodeEntry {
  std::string name;
  std::int32_t openState = kOpenPending;
  std::int32_t kind = CFILEREAD;
  std::uint8_t channel = 0;  // 0 = not open
  std::int32_t highestPage = 0;
  std::int16_t useCount = 0;
  std::uint16_t legacyCharset = 0;
  std::unique_ptr<ProgramIndexBlock> programIndex;
  PageStream* stream = nullptr;  // not owned
};

// Closes nothing: deletes a file unit that was closed before.
struct FileUnitDeleter {
  void operator()(platform::FileUnit* unit) const;
};

struct FileChannel {
  std::uint8_t fileCode = 0;  // 0 = free
  std::int32_t stamp = 0;
  std::unique_ptr<platform::FileUnit, FileUnitDeleter> unit;  // open state 1
  std::unique_ptr<PagedFileHandle> handle;       // open states 2 and 3
  // Fields of the engine's line-by-line text-file readers.
  std::int32_t lineNumber = 0;
  std::int32_t linesRead = 0;
  std::array<char, 4096> lineBuffer{};
  std::int16_t lineLength = 0;
};

struct FileLayer {
  // The engine's status word, shared with the rest of the engine.
  platform::StatusWord& status;

  PageCache cache;
  std::array<PageBuffer, kLastCompileSlot + 1> buffers{};  // index 0 unused
  // Of each compile slot, how many bytes from its start the code last put
  // there may have left non-zero (the rest of the page is zero).
  std::array<std::int16_t, kLastCompileSlot + 1> compiledBytes{};
  RecordCursor record;
  WorkspaceCursor workspace;
  IcodeOutputCursor icodeOut;

  std::array<FileCodeEntry, kFileCodes + 1> codes{};  // index 0 unused
  std::array<FileChannel, kChannels + 1> channels{};  // index 0 unused
  std::int32_t stampCounter = 0;
  std::string nameInError;  // name of the file whose table lookup failed
  std::uint8_t failingFileCode = 0;  // the code whose statement reading last failed

  // The workspace file being read.
  std::uint8_t workspaceCode = 0;
  std::uint8_t workspaceOpen = 0;

  // Where the listing printed on taking the last file code goes.
  std::ostream* console = nullptr;  // null = standard output

  // With a status word of its own, or bound to the engine's.
  FileLayer();
  explicit FileLayer(platform::StatusWord& engineStatus);
  FileLayer(const FileLayer&) = delete;
  FileLayer& operator=(const FileLayer&) = delete;
  // Closes what is still open, writing nothing.
  ~FileLayer();

 private:
  platform::StatusWord ownStatus_;
};

// The engine's one file layer, reporting through the engine's status word.
FileLayer& engineFiles();

// Page buffer of a slot (1..64).
inline std::uint8_t* slotBuffer(FileLayer& fl, int slot) { return fl.buffers[slot].data(); }
inline const std::uint8_t* slotBuffer(const FileLayer& fl, int slot) { return fl.buffers[slot].data(); }

}  // namespace engine
