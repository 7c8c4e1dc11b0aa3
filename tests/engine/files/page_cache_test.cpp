/*
 * Exercises the page cache and the cursors that read and write through it. A stream that counts
 * its calls, or a scratch file, is opened as a file code, and its pages of 1024 bytes are fetched
 * into slots. Slots 1 to 51 form a ring in order of use, with the latest at the head and the next
 * victim at the tail; slots from 52 on lie outside it and hold I-code kept in memory. Pages count
 * from 1 and file positions from 1024, so position 2048 is the start of page 2. Tests clear the
 * status between expected failures.
 */
#include <cstring>
#include <memory>

#include "engine/files/big_endian.h"
#include "engine/files/file_codes.h"
#include "engine/files/page_cache.h"
#include "files_fixture.h"

namespace filestest {
namespace {
namespace page_cache_test {

using namespace engine;

class PageCacheTest : public FilesTest {
 protected:
  // The default kind is for reading; tests that mark pages dirty pass a kind for writing.
  int streamCode(MemoryStream& s, std::int32_t kind = CFILEREAD) {
    const int code = openStreamFileCode(*fl, &s, kOpenRaw, kind);
    EXPECT_NE(code, 0);
    return code;
  }
  // Offsets in a slot count from 1, so this reads the first four bytes, where numberedPages puts
  // the page number.
  std::int32_t pageNumberIn(std::int16_t slot) { return readBE32(*fl, slot, 1); }
};

TEST_F(PageCacheTest, StartStateLinksAllSlotsInOneRing) {
  EXPECT_EQ(fl->cache.head, 1);
  EXPECT_EQ(fl->cache.tail, 51);
  int s = fl->cache.head;
  for (int i = 1; i <= 51; ++i) {
    EXPECT_EQ(s, i);
    // Checks each link in both directions; after 51 steps the walk must be back at slot 1.
    EXPECT_EQ(fl->cache.slots[fl->cache.slots[s].next].prev, s);
    s = fl->cache.slots[s].next;
  }
  EXPECT_EQ(s, 1);
}

TEST_F(PageCacheTest, SecondFetchOfAPageHitsWithoutReading) {
  MemoryStream s(numberedPages(3));
  const int code = streamCode(s);
  std::int16_t a = 0, b = 0;
  fetchPage(*fl, code, 2, a);
  const int readsAfterFirst = s.reads;
  fetchPage(*fl, code, 2, b);
  EXPECT_TRUE(fl->status.isBlank());
  EXPECT_EQ(a, b);
  EXPECT_EQ(s.reads, readsAfterFirst);
  EXPECT_EQ(pageNumberIn(a), 2);
  EXPECT_EQ(fl->cache.head, a);
}

TEST_F(PageCacheTest, FiftySecondPageTakesTheLeastRecentlyUsedSlot) {
  MemoryStream s(numberedPages(60));
  const int code = streamCode(s);
  // Indexed by page number, so entry 0 is unused.
  std::int16_t slots[53] = {};
  for (int p = 1; p <= 51; ++p) fetchPage(*fl, code, p, slots[p]);
  // Touch page 1 again: page 2 becomes the least recently used.
  std::int16_t again = 0;
  fetchPage(*fl, code, 1, again);
  EXPECT_EQ(again, slots[1]);
  EXPECT_EQ(fl->cache.tail, slots[2]);

  std::int16_t victim = 0;
  // All 51 slots are taken, so page 52 evicts page 2 and page 3 becomes the next victim.
  fetchPage(*fl, code, 52, victim);
  EXPECT_EQ(victim, slots[2]);
  EXPECT_EQ(pageNumberIn(victim), 52);
  EXPECT_EQ(fl->cache.head, victim);
  EXPECT_EQ(fl->cache.tail, slots[3]);
  // 51 pages cached plus the stream code's own use.
  EXPECT_EQ(fl->codes[code].useCount, 52);
}

TEST_F(PageCacheTest, DirtyVictimIsWrittenBackBeforeReuse) {
  MemoryStream s(numberedPages(60));
  const int code = streamCode(s, CFILEWSWRITE);
  std::int16_t first = 0;
  fetchPage(*fl, code, 1, first);  // above the highest page: zeros, file untouched
  EXPECT_EQ(s.reads, 0);
  // The stream holds a 1 here, so the 0 shows that its old content was not loaded.
  EXPECT_EQ(pageNumberIn(first), 0);
  writeBE32(*fl, first, 1, 777);
  fl->cache.slots[first].dirty = 1;
  std::int16_t slot = 0;
  // Pages 2 to 51 fill the other 50 slots, and page 52 then needs the slot of page 1, the oldest.
  for (int p = 2; p <= 52; ++p) fetchPage(*fl, code, p, slot);
  EXPECT_EQ(slot, first);
  ASSERT_EQ(s.writtenPages, std::vector<std::int32_t>{1});
  EXPECT_EQ(getBE32(s.data.data()), 777);
}

TEST_F(PageCacheTest, PagesBeyondTheEndOfAReadFileGiveEndOfFile) {
  std::vector<std::uint8_t> bytes = numberedPages(2);
  bytes.resize(1024 + 100);  // a short last page
  const std::string p = writeFile("short.bin", bytes);
  const int code = findOrOpenFileCode(*fl, p, kOpenRaw, CFILEREAD);
  ASSERT_NE(code, 0);
  std::int16_t slot = 0;
  fetchPage(*fl, code, 1, slot);
  EXPECT_TRUE(fl->status.isBlank());
  // Page 2 has only 100 of its 1024 bytes, which already counts as the end of the file although
  // the page starts inside it.
  fetchPage(*fl, code, 2, slot);
  EXPECT_EQ(fl->status, "UIFEOF");
  EXPECT_EQ(fl->cache.slots[slot].fileCode, 0);  // the slot is left empty
  fl->status.clear();
  fetchPage(*fl, code, 5, slot);
  EXPECT_EQ(fl->status, "UIFEOF");
  fl->status.clear();
  fetchPage(*fl, code, 0, slot);  // a position before the first page
  EXPECT_EQ(fl->status, "UIFEOF");
}

// Pages of a file opened for reading, read in order and out of order past
// what one read ahead holds, give the same bytes and statuses as reads of
// single pages; a page written meanwhile through another handle is read new.
TEST_F(PageCacheTest, PagesReadAheadMatchSinglePageReads) {
  std::vector<std::uint8_t> bytes = numberedPages(40);
  bytes.resize(39 * 1024 + 100);  // a short last page
  const std::string p = writeFile("ahead.bin", bytes);
  std::unique_ptr<PagedFileHandle> reader = openPagedHandle(*fl, p, false, 0, nullptr);
  ASSERT_TRUE(reader);
  PageBuffer page{};
  // The order mixes runs with a jump ahead to 7, a step back to 4 and a jump from 5 to 33.
  for (std::int32_t n : {1, 2, 3, 7, 4, 5, 33, 34, 35, 36, 37, 38, 39}) {
    readPage(*fl, *reader, n, page.data());
    EXPECT_TRUE(fl->status.isBlank()) << n;
    EXPECT_EQ(getBE32(page.data()), n);
  }
  readPage(*fl, *reader, 40, page.data());
  EXPECT_EQ(fl->status, "UIFEOF");
  // The 100 bytes that exist are delivered despite the end-of-file status, and the page number is
  // among them.
  EXPECT_EQ(getBE32(page.data()), 40);
  EXPECT_EQ(page[100], 0);  // zeros after the end, never stale bytes
  fl->status.clear();
  readPage(*fl, *reader, 41, page.data());
  EXPECT_EQ(fl->status, "UIFEOF");
  fl->status.clear();
  closePagedHandle(*fl, reader);

  const std::string q = path("written.bin");
  std::unique_ptr<PagedFileHandle> writer = openPagedHandle(*fl, q, true, 0, nullptr);
  ASSERT_TRUE(writer);
  const std::vector<std::uint8_t> six = numberedPages(6);
  for (std::int32_t n = 1; n <= 6; ++n) writePage(*fl, *writer, n, six.data() + (n - 1) * 1024);
  reader = openPagedHandle(*fl, q, false, 0, nullptr);
  ASSERT_TRUE(reader);
  readPage(*fl, *reader, 1, page.data());
  readPage(*fl, *reader, 2, page.data());  // reads ahead from page 2
  PageBuffer changed{};
  putBE32(changed.data(), 777);
  // Page 3 may already be in what the reader read ahead. If that copy were still used, the next
  // read would give 3 instead of 777.
  writePage(*fl, *writer, 3, changed.data());
  ASSERT_TRUE(fl->status.isBlank());
  readPage(*fl, *reader, 3, page.data());
  EXPECT_EQ(getBE32(page.data()), 777);
  readPage(*fl, *reader, 4, page.data());
  EXPECT_EQ(getBE32(page.data()), 4);
  EXPECT_TRUE(fl->status.isBlank());
  closePagedHandle(*fl, reader);
  closePagedHandle(*fl, writer);
}

TEST_F(PageCacheTest, FlushWritesDirtyPagesInAscendingOrder) {
  MemoryStream s;
  const int code = streamCode(s, CFILEWRITE);
  std::int16_t slot = 0;
  // Slots are taken from the tail down, so slot order is the reverse of page order.
  for (int p : {1, 2, 3}) {
    fetchPage(*fl, code, p, slot);
    writeBE32(*fl, slot, 1, p * 10);
    fl->cache.slots[slot].dirty = 1;
  }
  flushDirtyPages(*fl, code);
  EXPECT_TRUE(fl->status.isBlank());
  EXPECT_EQ(s.writtenPages, (std::vector<std::int32_t>{1, 2, 3}));
  ASSERT_EQ(s.data.size(), 3072u);
  EXPECT_EQ(getBE32(s.data.data() + 2048), 30);
  // The marks must be cleared too, or the next flush would write the same pages again.
  for (int i = 1; i <= 51; ++i) EXPECT_EQ(fl->cache.slots[i].dirty, 0);
}

TEST_F(PageCacheTest, BigEndianNumbersInPlace) {
  // Slot 52 is outside the ring, so it can be written without fetching a page first.
  writeBE16(*fl, 52, 1, -2);
  writeBE32(*fl, 52, 3, 0x01020304);
  writeBE32Float(*fl, 52, 7, 1.5f);
  writeBE32Float(*fl, 52, 11, 5e-11f);  // below 1e-10: stored as 0
  const std::uint8_t* b = slotBuffer(*fl, 52);
  EXPECT_EQ(b[0], 0xFF);
  // -2 is 0xFFFE in 16 bits, stored high byte first; offset 1 is b[0] and offset 3 is b[2].
  EXPECT_EQ(b[1], 0xFE);
  EXPECT_EQ(b[2], 0x01);
  EXPECT_EQ(b[5], 0x04);
  EXPECT_EQ(readBE16(*fl, 52, 1), -2);
  EXPECT_EQ(readBE32(*fl, 52, 3), 0x01020304);
  EXPECT_EQ(readBE32Float(*fl, 52, 7), 1.5f);
  EXPECT_EQ(readBE32(*fl, 52, 11), 0);
}

// Records of 35 bytes: 29 fit in a page.
TEST_F(PageCacheTest, RecordCursorKeepsRecordsWithinPages) {
  std::vector<std::uint8_t> bytes(3 * 1024, 0);
  for (int page = 0; page < 3; ++page) {
    for (int r = 0; r < 29; ++r) {
      std::uint8_t* rec = bytes.data() + page * 1024 + r * 35;
      // The header tells where a record came from: 100 is the first record of the second page, as
      // page counts from 0 here.
      putBE16(rec, static_cast<std::int16_t>(page * 100 + r));
      putBE32(rec + 2, 7000 + r);
    }
  }
  MemoryStream s(bytes);
  const int code = streamCode(s);

  beginRecordRead(*fl, code, 1024, 35);
  EXPECT_EQ(fl->record.slot, 0);  // nothing fetched yet
  for (int r = 0; r < 29; ++r) {
    nextRecordHeader(*fl);
    EXPECT_EQ(fl->record.header, r);
  }
  EXPECT_EQ(fl->record.offset, 28 * 35);
  // The first 29 records take 29 * 35 = 1015 bytes. Another would end at 1050, past 1024, so the
  // cursor leaves the last 9 bytes and goes to the next page.
  nextRecordHeader(*fl);
  EXPECT_EQ(fl->record.page, 2);
  EXPECT_EQ(fl->record.offset, 0);
  EXPECT_EQ(fl->record.position, 2048);
  EXPECT_EQ(fl->record.header, 100);
  EXPECT_EQ(fl->record.firstWord, 7000);

  beginRecordRead(*fl, code, 1024, 35);
  skipRecords(*fl, 30);
  EXPECT_EQ(fl->record.page, 2);
  EXPECT_EQ(fl->record.offset, 0);
  skipRecords(*fl, 29 + 3);  // from record 1 of page 2 to record 3 of page 3
  EXPECT_EQ(fl->record.page, 3);
  EXPECT_EQ(fl->record.offset, 2 * 35);
  EXPECT_TRUE(fl->status.isBlank());
}

TEST_F(PageCacheTest, FourByteRecordsAreBareWords) {
  std::vector<std::uint8_t> bytes(1024, 0);
  putBE32(bytes.data(), 0x11223344);
  putBE16(bytes.data() + 4, 9);
  putBE32(bytes.data() + 6, -5);
  MemoryStream s(bytes);
  const int code = streamCode(s);
  // With a size of 4 the whole record is the first word, and the header stays 0.
  beginRecordRead(*fl, code, 1024, 4);
  nextRecordHeader(*fl);
  EXPECT_EQ(fl->record.firstWord, 0x11223344);
  EXPECT_EQ(fl->record.header, 0);
  // Position 1028 is byte 4 of page 1. Six bytes split into a two-byte header and a four-byte
  // word.
  beginRecordRead(*fl, code, 1028, 6);
  nextRecordHeader(*fl);
  EXPECT_EQ(fl->record.header, 9);
  EXPECT_EQ(fl->record.firstWord, -5);
}

TEST_F(PageCacheTest, RecordCrossingAPageEndIsRefused) {
  MemoryStream s(numberedPages(2));
  const int code = streamCode(s);
  // The record starts at offset 1020 of page 1 and would end at 1026. A start given by the caller
  // is refused, not moved to the next page.
  beginRecordRead(*fl, code, 1024 + 1020, 6);
  nextRecordHeader(*fl);
  EXPECT_EQ(fl->status, "NICODW");
}

TEST_F(PageCacheTest, WorkspaceCursorRunsOverPageEnds) {
  std::vector<std::uint8_t> bytes(2048, 0);
  bytes[1023] = 'a';
  bytes[1024] = 'b';
  MemoryStream s(bytes);
  fl->workspaceCode = static_cast<std::uint8_t>(streamCode(s));
  // The cursor is placed one byte before the first one wanted, because each read steps forward
  // before it takes its byte: from offset 1022 to 1023, then to offset 0 of page 2.
  placeWorkspaceCursor(*fl, 1024 + 1022);
  EXPECT_EQ(nextWorkspaceByte(*fl), 'a');
  EXPECT_EQ(nextWorkspaceByte(*fl), 'b');
  EXPECT_EQ(fl->workspace.page, 2);
  EXPECT_EQ(fl->workspace.offset, 0);
  EXPECT_EQ(fl->workspace.position, 2048);
}

TEST_F(PageCacheTest, InMemoryIcodeHoldsThirteenPagesThenExplng) {
  resetRecordCursor(*fl);
  EXPECT_EQ(fl->icodeOut.slot, 52);
  EXPECT_EQ(fl->icodeOut.position, 1024);
  // The 0xEE filling makes it visible which bytes are zeroed later.
  std::memset(slotBuffer(*fl, 52), 0xEE, 1024);
  advanceRecordCursor(*fl, 1000);
  // 1000 + 30 exceeds 1024, so the record starts at position 2048 and ends at 2048 + 30 = 2078.
  advanceRecordCursor(*fl, 30);  // does not fit: next buffer, rest of this one zeroed
  EXPECT_EQ(fl->icodeOut.slot, 53);
  EXPECT_EQ(fl->icodeOut.startOffset, 0);
  EXPECT_EQ(fl->icodeOut.startPosition, 2048);
  EXPECT_EQ(fl->icodeOut.position, 2078);
  // Byte 999 is the last of the first record and must survive; zeroing starts right after it.
  EXPECT_EQ(slotBuffer(*fl, 52)[999], 0xEE);
  EXPECT_EQ(slotBuffer(*fl, 52)[1000], 0);
  EXPECT_EQ(slotBuffer(*fl, 52)[1023], 0);
  while (fl->status.isBlank()) advanceRecordCursor(*fl, 200);
  EXPECT_EQ(fl->status, "EXPLNG");
  // Slots 52 to 64 are the thirteen buffers; on overflow the cursor stays in the last one.
  EXPECT_EQ(fl->icodeOut.slot, 64);
  EXPECT_LE(fl->icodeOut.endOffset, 1024);
}

TEST_F(PageCacheTest, IcodeToAFileMarksItsPagesDirty) {
  MemoryStream s;
  const int code = streamCode(s, CFILEWRITE);
  resetRecordCursor(*fl);
  // With a file code set, output goes to cached pages of that file; the first one is fetched by
  // hand before the cursor moves.
  fl->icodeOut.fileCode = static_cast<std::uint8_t>(code);
  fetchPage(*fl, code, 1, fl->icodeOut.slot);
  advanceRecordCursor(*fl, 1020);
  // 1020 + 10 does not fit in 1024, so the cursor itself moves on to page 2.
  advanceRecordCursor(*fl, 10);
  EXPECT_EQ(fl->icodeOut.page, 2);
  EXPECT_EQ(fl->icodeOut.startPosition, 2048);
  EXPECT_EQ(fl->cache.slots[fl->icodeOut.slot].dirty, 1);
  EXPECT_EQ(fl->cache.slots[fl->icodeOut.slot].page, 2);
}

}  // namespace page_cache_test
}  // namespace
}  // namespace filestest
