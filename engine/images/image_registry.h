#pragma once
// The image registry: one set of picture data per distinct picture, shared
// by the image items that show it, engine-wide and most recently used
// first. An entry is the picture record (ImagePixels) the items share through
// ImageItem::pixels; it counts the items that hold a use of it (useCount),
// remembers the name of the item that registered it, and is removed, its
// data freed, when the last use is dropped (unless pinned). Items that share
// a removed record see an empty picture, never freed memory.
//
// Lazy decoding: a picture read with its compressed bytes gets its pixels
// on first use (loadImagePixels). Stored bytes: a picture read from a JPEG
// file keeps the file's bytes; others get bytes when first needed
// (ensureStoredImageData).
//
// Engine thread only: the registry has no lock of its own.
#include <cstddef>
#include <cstdint>

#include "platform/status_word.h"

namespace engine {

struct Item;
struct ImageItem;
struct ImagePixels;

// Links the image to an entry and counts its use. With a search, an entry
// with the same height, width, bits per pixel and name whose stored bytes
// (same kind and size) or, when the image has valid pixels, whose rows are
// equal is shared: the image takes its data. Otherwise the image's picture
// becomes a new entry (a picture already in the registry is copied first).
void registerImage(bool searchForMatch, ImageItem& image);
// The registry entry an image uses, or null.
ImagePixels* sharedEntry(const ImageItem& image);

// Makes the image's pixels hold the decoded picture: stored bytes not
// decoded yet are decoded now. Data that do not decode leave the picture
// without valid pixels and the status in the out word (not the engine's).
void loadImagePixels(ImageItem& image, platform::StatusWord& status);
// As loadImagePixels, for the workspace reader after reading an image.
void restoreImagePixels(ImageItem& image);

// Makes sure the picture has stored bytes: a kind of 0 becomes 3 (JPEG) for
// colour models 3 and 4 and 2 (PNG) for the others; missing bytes are
// encoded from the pixels (JPEG at `quality`). False, with no stored bytes,
// when encoding fails.
[[nodiscard]] bool ensureStoredImageData(ImageItem& image, int quality);
[[nodiscard]] bool ensureStoredImageDataDefault(ImageItem& image);
// The JPEG quality of stored bytes (the engine setting, 80 unless changed).
int storedJpegQuality();
void setStoredJpegQuality(int quality);

// Drops the image's use of its entry; at the last use the entry's data are
// freed and the entry removed, unless it is pinned or the command being
// executed frees and re-creates items (GROUP, TRAnsform). An image without
// an entry, or one that holds no use of it (a copy), has nothing to drop.
void releaseImageReference(ImageItem& image);
// The same for an entry directly.
void dropImageEntryUse(ImagePixels& entry);
// Takes the entry out of the registry (its data stay with the items).
void removeImageEntry(ImagePixels& entry);
// Gives an item that shares a registered picture but holds no use of it
// (a copy) a use of its own; an item that holds one keeps just that one.
// The item store calls it when it places an image item into a section tree.
void takeImageEntryUse(ImageItem& image);
// Drops the uses of the image items of a list and frees every item of it;
// *list is null afterwards.
void releaseImageItems(Item** list);
// Commands whose releases keep the last use's data (they re-create items).
inline constexpr int kGroupCommand = 141;
inline constexpr int kTransformCommand = 364;
// The command being executed, as the dispatcher reports it (0: none).
void setImageReleaseCommand(int commandNumber);

// Target shares the source's picture (kind, bytes, pixels, palette, colour
// model) and takes its source size and window and a copy of its name.
void copyImageData(const ImageItem& source, ImageItem& target);
// Whether two RGB-row pictures are nearly equal: same size and bytes per row
// (at least 3 * width), and over the first 3 * width bytes of every row the
// differing bytes d and equal bytes e give d < e / 100.
bool imagesNearlyEqual(ImageItem& a, ImageItem& b);
// For a picture a producer has just filled: corners from size, valid pixels,
// attributes (origin, no name, source size), registered.
void finishNewImage(ImageItem& image, int16_t origin, float sourceWidth, float sourceHeight,
                    bool searchForMatch);

// Entries in the registry; engine stop empties it.
// Adds delta to the use count of every registered picture. A command that
// copies items out of a design it then closes takes one extra use of every
// picture first, so the closing does not drop the pictures its copies show,
// and gives it back afterwards (-1): a picture whose count then falls to 0
// or below leaves the registry, unless pinned.
void adjustImageUseCounts(int delta);
size_t imageRegistrySize();
void clearImageRegistry();

}  // namespace engine
