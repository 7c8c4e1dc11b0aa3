#pragma once
// The memory streams the image codecs write encoded bytes into and read them
// from: a growable block (first 65536 bytes, growing by 65536) that is
// locked while the encoder writes, and a read cursor over a plain block.
#include <cstddef>
#include <cstdint>

namespace engine {

// How the write stream gets, grows and gives back its block; the default
// uses the process heap. A grow that fails answers null and leaves the old
// block as it was.
struct ImageBlockAllocator {
  void* (*allocate)(size_t bytes);
  void* (*reallocate)(void* block, size_t bytes);
  void (*release)(void* block);
};
const ImageBlockAllocator& heapImageBlockAllocator();

inline constexpr uint64_t kImageMemoryBlockStep = 65536;

struct ImageMemoryBuffer {
  void* handle = nullptr;          // the block; null: none
  uint8_t* base = nullptr;         // the block while locked
  uint8_t* writePointer = nullptr;
  uint64_t capacity = 0;
  uint64_t length = 0;
  bool growthFailed = false;       // a write stopped because the block could not grow
  const ImageBlockAllocator* allocator = nullptr;
};

// A block of 65536 bytes; 1, or 0 when it cannot be had.
int initImageMemoryBuffer(ImageMemoryBuffer& buffer,
                          const ImageBlockAllocator& allocator = heapImageBlockAllocator());
// False when the block is already locked or there is none; else true with
// base and write pointer at its start.
bool lockImageMemoryBuffer(ImageMemoryBuffer& buffer);
// Appends `count` bytes, growing the block as needed, and answers the count
// appended: fewer (with growthFailed set) when the block could not grow or
// is not locked. Nothing is written past the block.
size_t writeImageMemoryBuffer(ImageMemoryBuffer& buffer, const void* bytes, size_t count);
// Copies the `length` bytes written so far to `destination`.
void copyImageMemoryBuffer(const ImageMemoryBuffer& buffer, void* destination);
void unlockImageMemoryBuffer(ImageMemoryBuffer& buffer);
// Gives the block back and clears every field.
void freeImageMemoryBuffer(ImageMemoryBuffer& buffer);

struct MemoryImageSource {
  int64_t position = 0;
  const uint8_t* start = nullptr;
  const uint8_t* readPointer = nullptr;
  size_t size = 0;
  int32_t spare = 0;
};

void initMemoryImageSource(const uint8_t* block, size_t size, MemoryImageSource& source);
// Copies the next bytes, at most `count` and never past the block's end, and
// advances; answers the count copied (0 at the end), so a decoder asking for
// more than remains sees a short read.
size_t readMemoryImageSource(MemoryImageSource& source, void* destination, size_t count);

}  // namespace engine
