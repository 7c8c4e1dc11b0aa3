/*
 * Keeps the engine-wide list of shared picture records and counts the items using each.
 * registerImage either joins an item to a matching entry or adds its record as a new one, and the
 * item's holdsEntryUse flag records that it owes one release. Releases go through
 * dropImageEntryUse, which decides by count, current command and pin whether the entry leaves the
 * list. Between those points loadImagePixels decodes stored bytes into rows and
 * ensureStoredImageData encodes rows into stored bytes, both on the shared record, so the result
 * serves every item that shows it.
 */
#include "engine/images/image_registry.h"

#include <algorithm>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_placement.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"

namespace engine {

namespace {

struct Registry {
  // The list is an owner too: a registered record stays alive even when no item points to it.
  std::list<std::shared_ptr<ImagePixels>> entries;  // most recently used first
  int jpegQuality = 80;
  int command = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::list<std::shared_ptr<ImagePixels>>::iterator findEntry(const ImagePixels* entry) {
  auto& list = registry().entries;
  return std::find_if(list.begin(), list.end(), [entry](const auto& e) { return e.get() == entry; });
}

void moveToHead(const ImagePixels* entry) {
  auto& list = registry().entries;
  auto it = findEntry(entry);
  // splice relinks the node in place, so no record is copied and iterators stay valid.
  if (it != list.end()) list.splice(list.begin(), list, it);
}

bool hasStoredBytes(const ImagePixels& p) { return !p.storedData.empty(); }

// Match marks: 0 none, 1 compare rows, 2 compare stored bytes.
int matchMark(const ImagePixels& entry, const ImagePixels& image, const std::string& name) {
  if (entry.height != image.height || entry.width != image.width || entry.bitsPerPixel != image.bitsPerPixel ||
      entry.entryName != name)
    return 0;
  // When both sides hold stored bytes of the same kind, the bytes decide: different sizes rule out
  // a match even if both have valid rows.
  if (entry.storedKind == image.storedKind && image.storedKind > 0 && hasStoredBytes(entry) &&
      hasStoredBytes(image))
    return entry.storedSize == image.storedSize ? 2 : 0;
  return entry.pixelsValid && image.pixelsValid ? 1 : 0;
}

bool sameRows(const ImagePixels& a, const ImagePixels& b) {
  const int64_t n = fullPixelBytes(a);
  // The size checks come first because memcmp reads n bytes from both buffers.
  return a.bytesPerRow == b.bytesPerRow && n == fullPixelBytes(b) && static_cast<int64_t>(a.pixels.size()) >= n &&
         static_cast<int64_t>(b.pixels.size()) >= n &&
         std::memcmp(a.pixels.data(), b.pixels.data(), static_cast<size_t>(n)) == 0;
}

// The last entry (in registry order) of the given mark whose bytes or rows
// all agree with the image's.
std::shared_ptr<ImagePixels> findCandidate(const ImagePixels& image, const std::string& name) {
  std::shared_ptr<ImagePixels> candidate;
  // Valid rows ask for a row comparison, otherwise stored bytes ask for a byte comparison; an
  // image with neither matches nothing.
  const int wanted = image.pixelsValid ? 1 : (hasStoredBytes(image) ? 2 : 0);
  if (wanted == 0) return nullptr;
  for (const auto& e : registry().entries) {
    if (matchMark(*e, image, name) != wanted) continue;
    const bool agrees = wanted == 2 ? e->storedData == image.storedData : sameRows(*e, image);
    // The loop goes on after a match, so among several equal entries the one nearest the end of
    // the list is taken.
    if (agrees) candidate = e;
  }
  return candidate;
}

void addEntry(ImageItem& image, const std::string& name) {
  if (!image.pixels) image.pixels = std::make_shared<ImagePixels>();
  // A record has room for one name and one use count, so a registered one is copied before these
  // are set. Writing to it directly would reset the count that its other items rely on.
  if (image.pixels->registered) image.pixels = std::make_shared<ImagePixels>(*image.pixels);
  ImagePixels& p = *image.pixels;
  p.registered = true;
  p.useCount = 1;
  p.pinned = 0;
  p.entryName = name;
  registry().entries.push_front(image.pixels);
  image.holdsEntryUse = 1;
}

}  // namespace

void registerImage(bool searchForMatch, ImageItem& image) {
  // The name takes part in the match, so it must be set on the image before registering.
  const std::string name = stringToStd(image.name);
  std::shared_ptr<ImagePixels> candidate;
  if (searchForMatch && image.pixels) candidate = findCandidate(*image.pixels, name);
  if (!candidate) return addEntry(image, name);
  candidate->useCount += 1;
  moveToHead(candidate.get());
  ImagePixels& own = *image.pixels;
  // Stored bytes matched: the entry may still lack the decoded rows the image has.
  if (own.pixelsValid && !candidate->pixelsValid && own.bytesPerRow == candidate->bytesPerRow) {
    candidate->pixels = std::move(own.pixels);
    candidate->pixelsValid = true;
  }
  // This may destroy the image's former record, which own refers to; own must not be used
  // afterwards.
  image.pixels = std::move(candidate);
  image.holdsEntryUse = 1;
}

// A record that has left the registry gives null even though the item still points to it.
ImagePixels* sharedEntry(const ImageItem& image) {
  return image.pixels && image.pixels->registered ? image.pixels.get() : nullptr;
}

void loadImagePixels(ImageItem& image, platform::StatusWord& status) {
  ImagePixels* p = image.pixels.get();
  if (!p) return;
  if (p->registered) moveToHead(p);
  // Rows that are already valid, a kind below 2 or missing bytes end the call without touching
  // status.
  if (p->pixelsValid || p->storedKind < 2 || p->storedData.empty()) return;
  decodeStoredImage(*p, status);
}

void restoreImagePixels(ImageItem& image) {
  platform::StatusWord ignored;
  loadImagePixels(image, ignored);
}

int storedJpegQuality() { return registry().jpegQuality; }
// Values outside the range are pulled to its ends: 120 becomes 100 and -5 becomes 0.
void setStoredJpegQuality(int quality) { registry().jpegQuality = std::clamp(quality, 0, 100); }

bool ensureStoredImageData(ImageItem& image, int quality) {
  if (!image.pixels) return false;
  ImagePixels& p = *image.pixels;
  if (p.registered) moveToHead(&p);
  if (p.storedKind == 0) p.storedKind = (p.colourModel == 3 || p.colourModel == 4) ? 3 : 2;
  // Existing bytes are kept whatever quality is asked for; quality matters only when a JPEG is
  // encoded below.
  if (!p.storedData.empty()) return true;
  std::vector<uint8_t> bytes;
  platform::StatusWord status;
  const bool ok = p.storedKind == 3 ? encodeJpegImage(bytes, image, quality, status)
                                    : encodePngImage(bytes, image, status);
  // storedSize is an int32_t, so a larger result counts as a failure. The kind chosen above stays
  // set in that case.
  if (!ok || bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    p.storedData.clear();
    p.storedSize = 0;
    return false;
  }
  p.storedSize = static_cast<int32_t>(bytes.size());
  p.storedData = std::move(bytes);
  return true;
}

bool ensureStoredImageDataDefault(ImageItem& image) { return ensureStoredImageData(image, storedJpegQuality()); }

// The number stays in force until the next call.
void setImageReleaseCommand(int commandNumber) { registry().command = commandNumber; }

void dropImageEntryUse(ImagePixels& entry) {
  if (!entry.registered) return;
  entry.useCount -= 1;
  if (entry.useCount > 0) return;
  const int command = registry().command;
  // Under these commands, and for a pinned entry, the count is left at zero or below while the
  // record stays registered with its data, so a re-created item can take a use again.
  if (command == kGroupCommand || command == kTransformCommand) return;
  if (entry.pinned != 0) return;
  auto it = findEntry(&entry);
  entry.registered = false;
  entry.useCount = 0;
  freeImageUnlessUsed(entry);
  // Erasing comes last because the list may hold the final owner, and entry would then be
  // destroyed. A caller that needs the record afterwards must own it too.
  if (it != registry().entries.end()) registry().entries.erase(it);
}

void removeImageEntry(ImagePixels& entry) {
  auto it = findEntry(&entry);
  entry.registered = false;
  entry.useCount = 0;
  if (it != registry().entries.end()) registry().entries.erase(it);
}

void releaseImageReference(ImageItem& image) {
  if (!image.holdsEntryUse) return;
  // Clearing the flag first makes a second release of the same item do nothing.
  image.holdsEntryUse = 0;
  if (ImagePixels* entry = sharedEntry(image)) dropImageEntryUse(*entry);
}

void takeImageEntryUse(ImageItem& image) {
  ImagePixels* entry = sharedEntry(image);
  if (!entry || image.holdsEntryUse) return;
  entry->useCount += 1;
  image.holdsEntryUse = 1;
}

void releaseImageItems(Item** list) {
  Item* item = list ? *list : nullptr;
  while (item) {
    // The successor is read before the item is freed, and the link is cut so that freeItem
    // receives this item alone.
    Item* next = item->next;
    if (ImageItem* image = asImage(item)) releaseImageReference(*image);
    item->next = nullptr;
    freeItem(&item);
    item = next;
  }
  if (list) *list = nullptr;
}

void copyImageData(const ImageItem& source, ImageItem& target) {
  // Only the pointer is shared: neither the use count nor target.holdsEntryUse changes. A target
  // that holds a use of another entry has to release it beforehand, since its flag would then
  // refer to the new record.
  target.pixels = source.pixels;
  target.sourceSize = source.sourceSize;
  target.sourceWindow = source.sourceWindow;
  freeString(&target.name);
  target.name = copyString(source.name);
}

bool imagesNearlyEqual(ImageItem& a, ImageItem& b) {
  platform::StatusWord ignored;
  loadImagePixels(a, ignored);
  loadImagePixels(b, ignored);
  const ImagePixels* p = a.pixels.get();
  const ImagePixels* q = b.pixels.get();
  if (!p || !q || p->width != q->width || p->height != q->height || p->bytesPerRow != q->bytesPerRow ||
      p->bytesPerRow < 3 * static_cast<int64_t>(p->width) || p->height <= 0 ||
      static_cast<int64_t>(p->pixels.size()) < fullPixelBytes(*p) ||
      static_cast<int64_t>(q->pixels.size()) < fullPixelBytes(*q))
    return false;
  int64_t differ = 0, equal = 0;
  const size_t compared = 3 * static_cast<size_t>(p->width);
  for (int32_t r = 0; r < p->height; ++r) {
    const size_t base = static_cast<size_t>(r) * static_cast<size_t>(p->bytesPerRow);
    for (size_t i = 0; i < compared; ++i) (p->pixels[base + i] == q->pixels[base + i] ? equal : differ) += 1;
  }
  // The division is in whole numbers: 1000 equal bytes allow at most 9 differing ones, and with
  // fewer than 100 equal bytes the bound is 0 and the result is false.
  return differ < equal / 100;
}

void finishNewImage(ImageItem& image, int16_t origin, float sourceWidth, float sourceHeight,
                    bool searchForMatch) {
  resetImageCorners(image);
  // Validity and the empty name must be in place before registerImage, whose search relies on
  // both; a match is therefore found only among unnamed entries.
  if (image.pixels) image.pixels->pixelsValid = true;
  setImageAttributes(image, origin, "", sourceWidth, sourceHeight);
  registerImage(searchForMatch, image);
}

void adjustImageUseCounts(int delta) {
  // Entries may leave the list on the way: walk a snapshot.
  std::vector<std::shared_ptr<ImagePixels>> entries(registry().entries.begin(), registry().entries.end());
  for (const auto& entry : entries) {
    if (!entry->registered) continue;
    if (delta >= 0) {
      entry->useCount += delta;
      continue;
    }
    // All but one of the uses are taken off here, and dropImageEntryUse takes the last, so its
    // command and pin rules apply. With count 3 and delta -2 the count goes to 2, then 1.
    entry->useCount += delta + 1;
    dropImageEntryUse(*entry);
  }
}

size_t imageRegistrySize() { return registry().entries.size(); }

void clearImageRegistry() {
  // Items may still share these records, so the marks are reset first; later releases then find no
  // entry and do nothing. The quality and command settings are kept.
  for (auto& e : registry().entries) {
    e->registered = false;
    e->useCount = 0;
  }
  registry().entries.clear();
}

}  // namespace engine
