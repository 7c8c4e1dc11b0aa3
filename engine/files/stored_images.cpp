/*
 * Finds, reads or passes over the stored picture that belongs to an image record. findSharedImage
 * first tries to answer from two lists that live as long as the process; when it gives neither an
 * image nor dataConsumed, readImagePixels reads the block, and keepReadImage puts a copy in the
 * list for later records. The stream state carries the place of the next block, the count of
 * shared images and the memory charged so far, so records have to be handled in file order.
 * Failures are left in the file layer's status.
 */
#include "engine/files/stored_images.h"

#include <algorithm>
#include <cstring>

#include "engine/base/chained_string.h"
#include "engine/base/workspace_reading.h"
#include "engine/base/item.h"
#include "engine/files/big_endian.h"
#include "engine/files/file_layer.h"
#include "engine/files/item_stream.h"
#include "engine/files/page_cache.h"
#include "engine/files/section_bytes.h"
#include "engine/images/packbits.h"
#include "engine/images/raster_image.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Images are items, so they go back through freeItem; a plain delete would bypass it.
struct ItemOwner {
  void operator()(ImageItem* item) const {
    Item* p = item;
    freeItem(&p);
  }
};
using OwnedImage = std::unique_ptr<ImageItem, ItemOwner>;

// Held by shared_ptr so that a matched entry can keep it alive. With sharedNumber 0 it can no
// longer be found by number, only by comparing its block.
struct ReadImage {
  std::int16_t sharedNumber = 0;
  OwnedImage image;
};
// equals is the read image that a lookup by this number returns; image is a copy made at the
// match.
struct MatchedImage {
  std::int16_t sharedNumber = 0;
  OwnedImage image;
  std::shared_ptr<ReadImage> equals;
};

struct ImageLists {
  std::vector<std::shared_ptr<ReadImage>> read;
  std::vector<MatchedImage> matched;
  bool interrupt = false;
};

ImageLists& lists() {
  static ImageLists l;
  return l;
}

OwnedImage copyImage(const ImageItem& image) {
  return OwnedImage(static_cast<ImageItem*>(copyItem(&image)));
}

void corrupt(FileLayer& fl) { fl.status.set(status::NICODW); }

// End of the bytes the image blocks may take.
std::int32_t blockEnd(const ItemStreamState& s) {
  return s.file.formatKind >= 1003 ? s.imageDataEnd : s.streamEnd;
}

// The sum is made in 64 bits because n can come from the file and overflow 32. A run may finish
// exactly at end: from position 100 with end 110, 10 bytes pass and 11 do not.
bool within(const FileLayer& fl, std::int32_t end, std::int64_t n) {
  return n >= 0 && static_cast<std::int64_t>(fl.workspace.position) + n <= end;
}

// A 16-bit word that never straddles a page.
bool readWord(FileLayer& fl, std::int32_t end, std::int32_t& value) {
  // The page fit comes first, since the bounds check has to see the position the word is really
  // read from.
  if (!fitInPage(fl, 2)) return false;
  if (!within(fl, end, 2)) return corrupt(fl), false;
  value = getBE16(cursorBytes(fl));
  advanceCursor(fl, 2);
  return true;
}

// n bytes of a run that may cross page ends, handed to take(bytes, count,
// done) page piece by page piece.
template <typename Take>
bool takeRun(FileLayer& fl, std::int32_t end, std::int32_t n, Take take) {
  // The whole run is checked before take sees a byte, but a page that fails later leaves the
  // earlier pieces handed over. With 10 bytes left in the page, a run of 25 arrives as 10 bytes at
  // done 0 and 15 at done 10.
  if (!within(fl, end, n)) return corrupt(fl), false;
  std::int32_t done = 0;
  while (done < n) {
    if (fl.workspace.offset >= kPageSize) {
      nextWorkspacePage(fl);
      if (!fl.status.isBlank()) return false;
    }
    const int step = std::min<std::int32_t>(n - done, bytesLeftInPage(fl));
    take(cursorBytes(fl), step, done);
    advanceCursor(fl, step);
    done += step;
  }
  return true;
}

// n bytes of a run into out.
bool readRun(FileLayer& fl, std::int32_t end, std::int32_t n, std::uint8_t* out) {
  return takeRun(fl, end, n, [out](const std::uint8_t* bytes, int step, std::int32_t done) {
    std::memcpy(out + done, bytes, static_cast<size_t>(step));
  });
}

// n bytes of a run appended to out as they are read: the memory grows only
// with the bytes the file holds, whatever size the record claims.
bool appendRun(FileLayer& fl, std::int32_t end, std::int32_t n, std::vector<std::uint8_t>& out) {
  return takeRun(fl, end, n, [&out](const std::uint8_t* bytes, int step, std::int32_t) {
    out.insert(out.end(), bytes, bytes + step);
  });
}

// Takes n bytes of pixel memory for the images of the reading. They may
// hold what their stored bytes can unpack to, beyond a small allowance,
// and never more than the cap: past that the file is refused ("NICODW").
bool takePixelBytes(FileLayer& fl, ItemStreamState& s, std::int64_t n) {
  // The limit grows with the stored bytes counted so far and covers all images together: 100,000
  // stored bytes allow 16,777,216 + 110,000,000 = 126,777,216 bytes of pixels.
  const std::int64_t allowed =
      std::min(kMaxReadPixelBytes, kFreePixelBytes + kPixelBytesPerStoredByte * s.imageBytesRead);
  if (n < 0 || s.pixelBytes + n > allowed) return corrupt(fl), false;
  s.pixelBytes += n;
  return true;
}

// Row r of a candidate's pixels; null when its buffer does not hold it (an
// image whose reading stopped).
const std::uint8_t* storedRow(const ImagePixels& p, std::int32_t r) {
  // Row r needs r + 1 full rows in the buffer: with 10 bytes per row, row 2 needs 30.
  const size_t rowBytes = static_cast<size_t>(p.bytesPerRow);
  if (p.bytesPerRow <= 0 || p.pixels.size() < rowBytes * (static_cast<size_t>(r) + 1)) return nullptr;
  return p.pixels.data() + rowBytes * static_cast<size_t>(r);
}

// One row entry: its length word and bytes, into buf. False at a status.
bool readRowEntry(FileLayer& fl, std::int32_t end, std::vector<std::uint8_t>& buf,
                  std::int32_t& length) {
  if (!readWord(fl, end, length)) return false;
  // An empty entry succeeds and leaves buf as it was, so the caller must test length before using
  // the bytes.
  if (length <= 0) return true;
  if (length > kScanBufferBytes) return corrupt(fl), false;
  buf.resize(static_cast<size_t>(length));
  return readRun(fl, end, length, buf.data());
}

// The four length bytes are passed unread; the callers take the size from the image record.
bool skipCompressedLength(FileLayer& fl, std::int32_t end) {
  if (!fitInPage(fl, 4)) return false;
  if (!within(fl, end, 4)) return corrupt(fl), false;
  advanceCursor(fl, 4);
  return true;
}

std::string nameOf(const ImageItem& image) { return stringToStd(image.name); }

// A cheap test before any block is read: an image without pixels, or with one differing record
// field, cannot be a candidate.
bool sameRecord(const ImageItem& c, const ImageRecordInfo& info) {
  const ImagePixels* p = c.pixels.get();
  return p && p->height == info.height && p->width == info.width &&
         p->bitsPerPixel == info.bitsPerPixel && p->photometric == info.encoding &&
         p->storedKind == info.storageKind && p->storedSize == info.storedSize &&
         nameOf(c) == info.name;
}

}  // namespace

// The list gets its own copy, so the caller still owns image.
void keepReadImage(const ImageItem& image, std::int16_t sharedNumber) {
  auto entry = std::make_shared<ReadImage>();
  entry->sharedNumber = sharedNumber;
  entry->image = copyImage(image);
  lists().read.push_back(std::move(entry));
}

// The images themselves stay, so a later design can still match them by content.
void clearSharedImageNumbers() {
  for (auto& e : lists().read) e->sharedNumber = 0;
}

void clearMatchedImages() { lists().matched.clear(); }

size_t readImageCount() { return lists().read.size(); }
size_t matchedImageCount() { return lists().matched.size(); }

void setImageReadInterrupt(bool on) { lists().interrupt = on; }
bool imageReadInterrupted() { return lists().interrupt; }

// Pointers handed out by findSharedImage must not be used after this, since the lists own those
// images.
void resetReaderGlobals() {
  setWorkspaceFileBeingRead(false);
  lists().matched.clear();
  lists().read.clear();
}

// Null has three meanings: with dataConsumed set there was nothing to compare, with a status set
// the lookup failed, otherwise the block is new and still to be read. An answer found by number
// leaves the cursor untouched.
ImageItem* findSharedImage(FileLayer& fl, ItemStreamState& s, const ImageRecordInfo& info,
                           bool& dataConsumed) {
  auto& l = lists();
  dataConsumed = false;
  // Only numbers already given are looked up: with imageCount 3, a record naming 4 goes on to the
  // comparison, as does one whose number is in neither list.
  if (info.sharedNumber > 0 && info.sharedNumber <= s.imageCount) {
    for (auto& e : l.read)
      if (e->sharedNumber == info.sharedNumber) return e->image.get();
    for (auto& m : l.matched)
      if (m.sharedNumber == info.sharedNumber) return m.equals->image.get();
  }
  const WorkspaceCursor saved = fl.workspace;
  const bool sectioned = s.file.formatKind >= 1003;
  if (sectioned && !seekCursor(fl, s.imageDataPosition)) return nullptr;
  const std::int32_t end = blockEnd(s);

  std::vector<std::shared_ptr<ReadImage>> candidates;
  for (auto& e : l.read)
    if (sameRecord(*e->image, info)) candidates.push_back(e);

  bool compared = false;
  if (!candidates.empty()) {
    if (info.storageKind < 2) {
      // Rows of colour models below 4 are packed; the last candidate's model decides for all of
      // them.
      const bool unpack = candidates.back()->image->pixels->colourModel < 4;
      std::vector<std::uint8_t> entry, row;
      for (std::int32_t r = 0; r < info.height && !candidates.empty(); ++r) {
        std::int32_t length = 0;
        if (!readRowEntry(fl, end, entry, length)) return nullptr;
        compared = true;
        const std::uint8_t* bytes = entry.data();
        size_t count = length > 0 ? static_cast<size_t>(length) : 0;
        // Each row is read once and tested against every candidate still left. An empty row entry
        // drops them all, so a block that ends early matches nothing.
        std::erase_if(candidates, [&](const std::shared_ptr<ReadImage>& c) {
          const ImagePixels& p = *c->image->pixels;
          const size_t rowBytes = static_cast<size_t>(p.bytesPerRow);
          const std::uint8_t* have = storedRow(p, r);
          if (length <= 0 || !have) return true;
          if (unpack) {
            // Zeros first, so that a packed row that ends early is not compared with leftovers of
            // the one before.
            row.assign(rowBytes, 0);
            unpackPackBitsRow(bytes, count, rowBytes, row.data());
            return std::memcmp(row.data(), have, rowBytes) != 0;
          }
          return count != rowBytes || std::memcmp(bytes, have, rowBytes) != 0;
        });
      }
    } else {
      if (!skipCompressedLength(fl, end)) return nullptr;
      if (!within(fl, end, info.storedSize)) return corrupt(fl), nullptr;
      for (std::int32_t i = 0; i < info.storedSize && !candidates.empty(); ++i) {
        std::uint8_t byte = 0;
        if (!takeRunByte(fl, byte)) return nullptr;
        compared = true;
        std::erase_if(candidates, [&](const std::shared_ptr<ReadImage>& c) {
          const auto& data = c->image->pixels->storedData;
          return static_cast<size_t>(i) >= data.size() || data[static_cast<size_t>(i)] != byte;
        });
      }
    }
  }

  ImageItem* answer = nullptr;
  if (!candidates.empty() && !compared) {
    dataConsumed = true;  // nothing to compare (no rows or bytes)
  } else if (!candidates.empty()) {
    // A match takes the next number itself: with imageCount 4 it becomes 5, and a later record
    // naming 5 is answered through equals.
    s.imageCount = static_cast<std::int16_t>(s.imageCount + 1);
    MatchedImage m;
    m.sharedNumber = s.imageCount;
    m.image = copyImage(*candidates.back()->image);
    m.equals = candidates.back();
    l.matched.push_back(std::move(m));
    answer = candidates.back()->image.get();
  }
  // In a sectioned file the cursor goes back to the item stream either way, and without a match
  // the image position stays at the block's start, where readImagePixels begins. In older files
  // the block lies in the item stream, so the cursor goes back only without an answer.
  if (sectioned) {
    if (answer) s.imageDataPosition = fl.workspace.position;
    restoreCursor(fl, saved);
  } else if (!answer) {
    restoreCursor(fl, saved);
  }
  return answer;
}

// A block of rows has no total length, so it is walked entry by entry from the current cursor,
// which is not put back.
void skipImageBlock(FileLayer& fl, ItemStreamState& s, const ImageRecordInfo& info,
                    std::int32_t depthWord) {
  const std::int32_t end = blockEnd(s);
  if (info.storageKind >= 2) {
    if (!skipCompressedLength(fl, end)) return;
    if (!within(fl, end, info.storedSize)) return corrupt(fl);
    skipRunBytes(fl, info.storedSize);
    return;
  }
  for (std::int32_t r = 0; r < info.height; ++r) {
    std::int32_t length = 0;
    if (!readWord(fl, end, length) || length <= 0) break;
    if (!within(fl, end, length)) return corrupt(fl);
    if (!skipRunBytes(fl, length)) return;
  }
  // A palette follows the rows only for storage kind 0 with model 5 or 6. It is read into a
  // scratch image just to move the cursor past it.
  const std::uint16_t model = colourModelOfDepth(depthWord);
  if (!fl.status.isBlank() || info.storageKind != 0 || (model != 5 && model != 6)) return;
  ImagePixels scratch;
  scratch.colourModel = model;
  readImagePalette(fl, s, scratch);
}

// The image gets its palette only after every entry was read, so a failure leaves the old one in
// place.
void readImagePalette(FileLayer& fl, ItemStreamState& s, ImagePixels& image) {
  if (image.colourModel != 5 && image.colourModel != 6) return;
  const std::int32_t end = blockEnd(s);
  std::int32_t count = image.colourModel == 5 ? 16 : 256;
  // Before format kind 1005 the model alone gives the count; later files store it.
  if (s.file.formatKind >= 1005 && !readWord(fl, end, count)) return;
  // An entry takes six bytes, so 256 entries need 1536. Testing this before takePalette keeps a
  // false count from claiming memory.
  if (count < 0 || static_cast<std::int64_t>(count) * 6 > end - fl.workspace.position)
    return corrupt(fl);
  auto palette = takePalette(count);
  for (auto& entry : palette->entries) {
    for (auto& value : entry) {
      std::int32_t v = 0;
      if (!readWord(fl, end, v)) return;
      value = static_cast<std::uint16_t>(v);
    }
  }
  image.palette = std::move(palette);
}

void readImagePixels(FileLayer& fl, ItemStreamState& s, ImageItem& item) {
  ImagePixels& image = *item.pixels;
  const WorkspaceCursor saved = fl.workspace;
  const bool sectioned = s.file.formatKind >= 1003;
  if (sectioned && !seekCursor(fl, s.imageDataPosition)) return;
  const std::int32_t end = blockEnd(s);
  if (image.storedKind < 2) {
    auto& buffer = getImageScanBuffers()[0];
    // These rows are inverted byte by byte, 0x0F becoming 0xF0, and photometric has to change with
    // them to fit the new values.
    const bool complement = image.colourModel == 4 && image.photometric == 0;
    if (complement) image.photometric = 2;
    for (std::int32_t r = 0; r < image.height; ++r) {
      std::int32_t length = 0;
      if (!readWord(fl, end, length)) break;
      // An empty entry ends the picture early without an error.
      if (length <= 0) break;
      if (length > kScanBufferBytes) {
        corrupt(fl);
        break;
      }
      if (!readRun(fl, end, length, buffer.data())) break;
      // Counted before the charge, so a row's own stored bytes already raise the limit it is
      // tested against.
      s.imageBytesRead += 2 + length;
      if (!takePixelBytes(fl, s, image.bytesPerRow)) break;
      if (complement)
        for (std::int32_t i = 0; i < length; ++i) buffer[i] = static_cast<std::uint8_t>(~buffer[i]);
      storeImageRow(image, r, buffer.data(), static_cast<size_t>(length));
      // Asked after the row is stored, so a stopped reading leaves whole rows.
      if (lists().interrupt) {
        fl.status.set(status::ZZSTOP);
        break;
      }
    }
    // Rows that ended early leave the rest of the picture zero.
    const std::int64_t missing = fullPixelBytes(image) - static_cast<std::int64_t>(image.pixels.size());
    // The zero rows are charged before they are made: with 100 rows of 50 bytes of which 40 came,
    // 3000 more bytes.
    if (fl.status.isBlank() && takePixelBytes(fl, s, missing)) completeImageRows(image);
  } else {
    if (skipCompressedLength(fl, end)) {
      if (image.storedSize < 0) {
        corrupt(fl);
      } else {
        image.storedData.clear();
        if (appendRun(fl, end, image.storedSize, image.storedData)) {
          s.imageBytesRead += image.storedSize;
          image.pixelsValid = false;
          // Only kind 2 is unpacked here; higher kinds keep just their compressed bytes. The
          // unpacked size is known only afterwards, so pixels over the limit are thrown away
          // again.
          if (image.storedKind == 2) decodeStoredImage(image, fl.status);
          if (fl.status.isBlank() && !takePixelBytes(fl, s, static_cast<std::int64_t>(image.pixels.size()))) {
            image.pixels.clear();
            image.pixelsValid = false;
          }
        }
      }
    }
  }
  // Must come before the cursor is restored, because the palette lies directly behind the rows.
  if (fl.status.isBlank() && image.storedKind == 0) readImagePalette(fl, s, image);
  if (sectioned) {
    // The next record's block starts where this one ended. After a failure the cursor is not put
    // back.
    s.imageDataPosition = fl.workspace.position;
    if (fl.status.isBlank()) restoreCursor(fl, saved);
  }
}

}  // namespace engine
