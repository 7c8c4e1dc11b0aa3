/*
 * Keeps file pages in a fixed ring of slots, ordered from most to least recently used, and runs
 * three cursors over them. Callers reach a page through fetchPage, which finds it in the ring or
 * empties the tail slot, writing it back first if dirty, and fills it from the file. The record,
 * workspace and I-code cursors keep their page, offset and slot in the FileLayer and call
 * fetchPage when they cross a page end. Page n starts at position n * kPageSize, although its
 * bytes lie at file offset (n - 1) * kPageSize. Errors gather in fl.status, which callers must
 * test after a call.
 */
#include "engine/files/page_cache.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/files/big_endian.h"
#include "engine/files/file_codes.h"
#include "platform/file_unit.h"
#include "platform/os_file.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Slots count from 1 to kCacheSlots, which leaves 0 free to mean that no page has been fetched
// yet, as in the record cursor.
PageSlot& slotAt(FileLayer& fl, int s) { return fl.cache.slots[s]; }

// Moves a slot that is in the ring to the head.
void makeHead(FileLayer& fl, std::int16_t s) {
  PageCache& c = fl.cache;
  if (s == c.head) return;
  if (s == c.tail) {
    // The ring is circular: the tail becomes the head by turning it.
    c.head = s;
    // No link changes here. After a reset, making slot 51 the head leaves slot 50 as the tail.
    c.tail = c.slots[s].prev;
    return;
  }
  // From here s is neither head nor tail, so it is unlinked and put between the two. Moving slot 3
  // in a fresh ring joins 2 to 4, sets 3 between 51 and 1 and keeps 51 as the tail.
  PageSlot& node = c.slots[s];
  c.slots[node.prev].next = node.next;
  c.slots[node.next].prev = node.prev;
  node.prev = c.tail;
  node.next = c.head;
  c.slots[c.tail].next = s;
  c.slots[c.head].prev = s;
  c.head = s;
}

void useLastOsError(FileLayer& fl, const std::string& name) {
  platform::osErrorToStatus(platform::kIoUseLastError, fl.status, name);
}

// A short read leaves the rest of the buffer zero, never stale bytes.
void finishRead(FileLayer& fl, const std::string& name, std::int64_t got, std::uint8_t* buffer) {
  // A failed read counts as zero bytes, so the memset below clears the whole page.
  if (got < 0) {
    useLastOsError(fl, name);
    got = 0;
  } else if (got < kPageSize) {
    fl.status.set(status::UIFEOF);
  }
  if (got < kPageSize) std::memset(buffer + got, 0, kPageSize - got);
}

// Pages read ahead at once when a file is read page after page: one read
// instead of one per page. Pages written anywhere in the process since end
// what was read ahead, so that a page is never older than the last write.
constexpr int kAheadPages = 32;
// Shared by all handles, because two handles may have the same file open. Each handle notes the
// value at its last read ahead, and a difference makes that data unusable.
std::uint64_t pagesWritten = 0;

// One page of a file opened for reading: from what was read ahead when it
// holds the whole page, else by a read of its own, which reads ahead when
// the page follows the one read last. Returns the bytes read (negative on
// failure), as a read of the page alone would.
std::int64_t readPageAhead(PagedFileHandle& handle, std::int32_t page, std::uint8_t* buffer) {
  const bool sequential = page == handle.lastPage + 1;
  handle.lastPage = page;
  if (handle.ahead && handle.aheadWrites == pagesWritten && page >= handle.aheadFirst) {
    const std::int64_t at = static_cast<std::int64_t>(page - handle.aheadFirst) * kPageSize;
    // Only a page held in full is served, so a partial page at the end of what was read goes on to
    // a read of its own. If pages 5 to 36 were read ahead, page 37 lies 32 pages in, fails this
    // test and, following 36, starts the next read ahead.
    if (at + kPageSize <= handle.aheadBytes) {
      std::memcpy(buffer, handle.ahead.get() + at, kPageSize);
      return kPageSize;
    }
  }
  const std::uint32_t offset = static_cast<std::uint32_t>(page - 1) * kPageSize;
  if (!sequential) return platform::readOsFileAt(handle.osHandle, offset, buffer, kPageSize);
  if (!handle.ahead) handle.ahead = std::make_unique<std::uint8_t[]>(kAheadPages * kPageSize);
  // The buffer is about to be overwritten while aheadFirst still names the old pages. With zero
  // bytes noted, a read that fails cannot leave the new contents to be served as those pages.
  handle.aheadBytes = 0;
  const int got = platform::readOsFileAt(handle.osHandle, offset, handle.ahead.get(), kAheadPages * kPageSize);
  if (got < kPageSize) {
    // The end of the file or a failure: the page is read alone, as always.
    return platform::readOsFileAt(handle.osHandle, offset, buffer, kPageSize);
  }
  handle.aheadFirst = page;
  handle.aheadBytes = got;
  handle.aheadWrites = pagesWritten;
  std::memcpy(buffer, handle.ahead.get(), kPageSize);
  return kPageSize;
}

}  // namespace

void readOsPage(FileLayer& fl, std::intptr_t osHandle, const std::string& name, std::int32_t page,
                std::uint8_t* buffer) {
  const std::uint32_t offset = static_cast<std::uint32_t>(page - 1) * kPageSize;
  finishRead(fl, name, platform::readOsFileAt(osHandle, offset, buffer, kPageSize), buffer);
}

// Nothing is written back and no file code is released here, so changes still wanted must be
// flushed before the call.
void resetPageCache(FileLayer& fl) {
  for (int i = 1; i <= kCacheSlots; ++i) {
    PageSlot& s = slotAt(fl, i);
    s.fileCode = 0;
    s.page = 0;
    s.dirty = 0;
    s.next = static_cast<std::int16_t>(i == kCacheSlots ? 1 : i + 1);
    s.prev = static_cast<std::int16_t>(i == 1 ? kCacheSlots : i - 1);
  }
  fl.cache.head = 1;
  fl.cache.tail = kCacheSlots;
}

void fetchPage(FileLayer& fl, int code, std::int32_t page, std::int16_t& slot) {
  PageCache& c = fl.cache;
  if (page < 1) {
    // A position before the first page, from a damaged table: nothing to read.
    fl.status.set(status::UIFEOF);
    return;
  }
  // The search starts at the most recently used slot, so repeated access to the same few pages
  // ends after a few steps.
  std::int16_t s = c.head;
  for (int i = 0; i < kCacheSlots; ++i) {
    if (c.slots[s].fileCode == code && c.slots[s].page == page) {
      makeHead(fl, s);
      slot = s;
      return;
    }
    s = c.slots[s].next;
  }

  const std::int16_t victim = c.tail;
  slot = victim;
  PageSlot& v = c.slots[victim];
  if (v.dirty) {
    v.dirty = 0;
    // The dirty page may belong to another file than the one asked for, so that file is opened
    // before its page is written.
    if (v.fileCode >= 1) {
      openFileCode(fl, v.fileCode);
      if (fl.status.isBlank()) writeCodePage(fl, v.fileCode, v.page, slotBuffer(fl, victim));
      if (!fl.status.isBlank()) return;
    }
  }
  // A cached page counts as one use of its file code, added when the page is loaded below and
  // given back here when it leaves the slot.
  if (v.fileCode != 0) {
    const int old = v.fileCode;
    v.fileCode = 0;
    releaseFileCode(fl, old);
  }
  // The victim was the tail, so turning the ring is enough to make it the head, as in makeHead.
  c.head = victim;
  c.tail = v.prev;

  FileCodeEntry& e = fl.codes[code];
  // A page beyond the highest one known of a file being written has no stored contents yet. It
  // starts as zeros, where a read would only meet the end of the file.
  if (page > e.highestPage && isWriteKind(e.kind)) {
    std::memset(slotBuffer(fl, victim), 0, kPageSize);
  } else {
    openFileCode(fl, code);
    if (fl.status.isBlank()) readCodePage(fl, code, page, slotBuffer(fl, victim));
  }
  // The slot is left without a file code, so a later search cannot take its contents for the page
  // that failed to load.
  if (!fl.status.isBlank()) {
    v.fileCode = 0;
    v.dirty = 0;
    return;
  }
  ++e.useCount;
  e.highestPage = std::max(e.highestPage, page);
  v.fileCode = static_cast<std::uint8_t>(code);
  v.page = page;
  v.dirty = 0;
}

void flushDirtyPages(FileLayer& fl, int code) {
  openFileCode(fl, code);
  if (!fl.status.isBlank()) return;
  std::vector<int> dirty;
  for (int s = 1; s <= kCacheSlots; ++s) {
    if (fl.cache.slots[s].dirty && fl.cache.slots[s].fileCode == code) dirty.push_back(s);
  }
  // Ascending pages let the file grow in order instead of being written in the order of the slots.
  std::stable_sort(dirty.begin(), dirty.end(),
                   [&](int a, int b) { return fl.cache.slots[a].page < fl.cache.slots[b].page; });
  for (int s : dirty) {
    // Pages after a failed write keep their dirty mark.
    if (!fl.status.isBlank()) break;
    fl.cache.slots[s].dirty = 0;
    writeCodePage(fl, code, fl.cache.slots[s].page, slotBuffer(fl, s));
  }
}

void readPage(FileLayer& fl, PagedFileHandle& handle, std::int32_t page, std::uint8_t* buffer) {
  const std::uint32_t offset = static_cast<std::uint32_t>(page - 1) * kPageSize;
  std::int64_t got;
  if (handle.stream) {
    handle.stream->seek(offset, 0, fl.status);
    if (!fl.status.isBlank()) return;
    got = handle.stream->read(buffer, kPageSize);
  } else if (handle.readOnly) {
    // Only handles opened for reading read ahead. The others go to the file for each page.
    got = readPageAhead(handle, page, buffer);
  } else {
    got = platform::readOsFileAt(handle.osHandle, offset, buffer, kPageSize);
  }
  finishRead(fl, handle.path, got, buffer);
}

void writePage(FileLayer& fl, PagedFileHandle& handle, std::int32_t page, const std::uint8_t* buffer) {
  // Counted before anything can fail, so even an unsuccessful or partial write ends what was read
  // ahead.
  ++pagesWritten;
  const std::uint32_t offset = static_cast<std::uint32_t>(page - 1) * kPageSize;
  std::int64_t put;
  if (handle.stream) {
    handle.stream->seek(offset, 0, fl.status);
    if (!fl.status.isBlank()) return;
    put = handle.stream->write(buffer, kPageSize);
  } else {
    if (platform::seekOsFile(handle.osHandle, static_cast<std::int32_t>(offset), 0) < 0) {
      useLastOsError(fl, handle.path);
      return;
    }
    put = platform::writeOsFile(handle.osHandle, buffer, kPageSize);
    if (put < 0) put = 0;
  }
  if (put < kPageSize) useLastOsError(fl, handle.path);
}

// None of these six functions checks pos: the whole number must lie in the page, so pos ends at
// kPageSize - 1 for 16 bits and kPageSize - 3 for 32 bits. The writing ones do not mark the slot
// dirty. The caller must, or the change is lost when the slot is reused.
std::int16_t readBE16(const FileLayer& fl, int slot, int pos) { return getBE16(slotBuffer(fl, slot) + pos - 1); }
std::int32_t readBE32(const FileLayer& fl, int slot, int pos) { return getBE32(slotBuffer(fl, slot) + pos - 1); }
float readBE32Float(const FileLayer& fl, int slot, int pos) { return getBE32Float(slotBuffer(fl, slot) + pos - 1); }
void writeBE16(FileLayer& fl, int slot, int pos, std::int16_t value) { putBE16(slotBuffer(fl, slot) + pos - 1, value); }
void writeBE32(FileLayer& fl, int slot, int pos, std::int32_t value) { putBE32(slotBuffer(fl, slot) + pos - 1, value); }
void writeBE32Float(FileLayer& fl, int slot, int pos, float value) {
  putBE32Float(slotBuffer(fl, slot) + pos - 1, value);
}

// ---- record cursor ----

void beginRecordRead(FileLayer& fl, int code, std::int32_t position, std::int16_t size) {
  RecordCursor& r = fl.record;
  r.fileCode = static_cast<std::uint8_t>(code);
  r.size = size;
  r.words = static_cast<std::int16_t>(size / 4);
  r.position = position;
  r.page = position / kPageSize;
  r.offset = static_cast<std::int16_t>(position % kPageSize);
  // Slot 0 tells nextRecordHeader to fetch the page and read the record at position itself,
  // without stepping over it first.
  r.slot = 0;
}

void nextRecordHeader(FileLayer& fl) {
  RecordCursor& r = fl.record;
  if (r.size <= 0 || r.size > kPageSize) {
    // A record that cannot fit in a page would never advance.
    fl.status.set(status::NICODW);
    return;
  }
  if (r.slot == 0) {
    fetchPage(fl, r.fileCode, r.page, r.slot);
  } else {
    // While records stay on one page it is not fetched again, so r.slot must still hold that page
    // when the next call comes.
    r.offset = static_cast<std::int16_t>(r.offset + r.size);
    if (r.offset + r.size > kPageSize) {
      ++r.page;
      r.offset = 0;
      fetchPage(fl, r.fileCode, r.page, r.slot);
    }
  }
  if (!fl.status.isBlank()) return;
  if (r.offset + r.size > kPageSize) {
    // Records never cross a page end: a table placed so is corrupt.
    fl.status.set(status::NICODW);
    return;
  }
  r.position = r.page * kPageSize + r.offset;
  const std::uint8_t* p = slotBuffer(fl, r.slot) + r.offset;
  // A 4-byte record is a single number without a header. Longer ones have a 16-bit header with the
  // number right behind it, at byte 2.
  if (r.size == 4) {
    r.firstWord = getBE32(p);
    return;
  }
  r.header = getBE16(p);
  if (r.words > 0) r.firstWord = getBE32(p + 2);
}

// The record at the cursor counts as the first, so n = 1 stays in place. No fields are read, and a
// following nextRecordHeader moves one record further.
void skipRecords(FileLayer& fl, std::int32_t n) {
  RecordCursor& r = fl.record;
  if (r.size <= 0 || r.size > kPageSize || n < 1) {
    fl.status.set(status::NICODW);
    return;
  }
  // per is the number of records from the cursor to the page end. With 10 records to a page and
  // the cursor on the third, per is 8, and n = 12 leaves m = 4: the fourth record of the next
  // page.
  const std::int32_t per = (kPageSize - r.offset) / r.size;
  if (n <= per) {
    r.offset = static_cast<std::int16_t>(r.offset + (n - 1) * r.size);
  } else {
    const std::int32_t m = n - per;
    const std::int32_t pp = kPageSize / r.size;
    r.offset = static_cast<std::int16_t>(((m - 1) % pp) * r.size);
    r.page += (m - 1) / pp + 1;
  }
  fetchPage(fl, r.fileCode, r.page, r.slot);
  if (fl.status.isBlank()) r.position = r.page * kPageSize + r.offset;
}

// ---- workspace cursor ----

void placeWorkspaceCursor(FileLayer& fl, std::int32_t position) {
  WorkspaceCursor& w = fl.workspace;
  w.position = position;
  w.page = position / kPageSize;
  w.offset = static_cast<std::int16_t>(position % kPageSize);
  fetchPage(fl, fl.workspaceCode, w.page, w.slot);
}

void nextWorkspacePage(FileLayer& fl) {
  WorkspaceCursor& w = fl.workspace;
  ++w.page;
  w.offset = 0;
  w.position = w.page * kPageSize;
  fetchPage(fl, fl.workspaceCode, w.page, w.slot);
}

// Steps before it reads, so the first call after placeWorkspaceCursor returns the byte behind the
// placed position. A 0 may be data or a failure, and only the status tells them apart.
std::uint8_t nextWorkspaceByte(FileLayer& fl) {
  WorkspaceCursor& w = fl.workspace;
  ++w.offset;
  ++w.position;
  if (w.offset >= kPageSize) {
    nextWorkspacePage(fl);
    if (!fl.status.isBlank()) return 0;
  }
  return slotBuffer(fl, w.slot)[w.offset];
}

// ---- I-code output cursor ----

void resetRecordCursor(FileLayer& fl) {
  IcodeOutputCursor& o = fl.icodeOut;
  // File code 0 means output kept in the compile slots, one after another, instead of in pages of
  // a file.
  o.fileCode = 0;
  o.page = 1;
  o.slot = kFirstCompileSlot;
  o.position = kPageSize;
  o.endOffset = 0;
}

// Reserves n bytes for one item, from startOffset to endOffset, and leaves filling them to the
// caller. An item is never split: one that would cross the page end moves whole to the next page.
void advanceRecordCursor(FileLayer& fl, int n) {
  IcodeOutputCursor& o = fl.icodeOut;
  if (n < 0 || n > kPageSize) {
    // No page can hold such an item.
    fl.status.set(status::EXPLNG);
    return;
  }
  const IcodeOutputCursor before = o;
  o.startOffset = o.endOffset;
  o.startPosition = o.position;
  o.endOffset = static_cast<std::int16_t>(o.endOffset + n);
  o.position += n;
  if (o.endOffset <= kPageSize) return;

  if (o.fileCode == 0) {
    std::memset(slotBuffer(fl, o.slot) + o.startOffset, 0, kPageSize - o.startOffset);
    if (o.slot >= kLastCompileSlot) {
      fl.status.set(status::EXPLNG);
      // With the last compile slot used up, the cursor returns to where it stood before the call.
      o = before;
      return;
    }
    ++o.slot;
    ++o.page;
    o.startOffset = 0;
    o.endOffset = static_cast<std::int16_t>(n);
    // Rounds up to the start of the next page. A position already on a page start, after an
    // exactly full page, stays as it is.
    o.startPosition = (o.startPosition + kPageSize - 1) / kPageSize * kPageSize;
    o.position = o.startPosition + n;
    return;
  }
  ++o.page;
  fetchPage(fl, o.fileCode, o.page, o.slot);
  if (!fl.status.isBlank()) return;
  o.startOffset = 0;
  o.endOffset = static_cast<std::int16_t>(n);
  o.startPosition = o.page * kPageSize;
  o.position = o.startPosition + n;
  // fetchPage delivers the slot clean, so without this mark the item would be lost when the slot
  // is reused.
  fl.cache.slots[o.slot].dirty = 1;
}

}  // namespace engine
