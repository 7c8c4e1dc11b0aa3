/*
 * Collects written bytes in a block that grows in fixed steps, and reads bytes back from a plain
 * block through a cursor. A write stream is initialised, locked, written, copied out, unlocked and
 * freed; writing without the lock stores nothing. The handle owns the block, while the base and
 * write pointer hold only during the lock and are rebuilt after a grow. The read cursor owns
 * nothing, so its block must outlive it.
 */
#include "engine/images/image_memory_streams.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

void* heapAllocate(size_t bytes) { return std::malloc(bytes); }
void* heapReallocate(void* block, size_t bytes) { return std::realloc(block, bytes); }
void heapRelease(void* block) { std::free(block); }

}  // namespace

const ImageBlockAllocator& heapImageBlockAllocator() {
  // Static because buffers keep a pointer to the allocator until they are freed.
  static const ImageBlockAllocator heap{heapAllocate, heapReallocate, heapRelease};
  return heap;
}

int initImageMemoryBuffer(ImageMemoryBuffer& buffer, const ImageBlockAllocator& allocator) {
  // Overwrites the fields without releasing anything, so a buffer that still owns a block must be
  // freed first.
  buffer = ImageMemoryBuffer{};
  buffer.allocator = &allocator;
  buffer.handle = allocator.allocate(kImageMemoryBlockStep);
  if (!buffer.handle) return 0;
  buffer.capacity = kImageMemoryBlockStep;
  return 1;
}

bool lockImageMemoryBuffer(ImageMemoryBuffer& buffer) {
  if (buffer.base || !buffer.handle) return false;
  buffer.base = static_cast<uint8_t*>(buffer.handle);
  buffer.writePointer = buffer.base;
  return true;
}

size_t writeImageMemoryBuffer(ImageMemoryBuffer& buffer, const void* bytes, size_t count) {
  const auto* from = static_cast<const uint8_t*>(bytes);
  size_t left = count;
  if (!buffer.base) {
    buffer.growthFailed = left > 0;
    return 0;
  }
  while (left > 0) {
    // With 65000 bytes held and 1024 to write, 536 fit, the block grows to 131072 and the next
    // pass writes the other 488.
    const uint64_t room = buffer.capacity - buffer.length;
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(room, left));
    std::memcpy(buffer.writePointer, from, piece);
    buffer.length += piece;
    buffer.writePointer += piece;
    from += piece;
    left -= piece;
    if (left == 0) break;
    // Unlocked while it moves; a failed grow keeps the old block locked
    // again with what it holds, and the write stops there.
    buffer.base = nullptr;
    void* grown = buffer.allocator->reallocate(buffer.handle, buffer.capacity + kImageMemoryBlockStep);
    if (!grown) {
      buffer.base = static_cast<uint8_t*>(buffer.handle);
      buffer.writePointer = buffer.base + buffer.length;
      buffer.growthFailed = true;
      break;
    }
    // The handle is replaced only after success; the block may have moved, so both pointers are
    // derived anew.
    buffer.handle = grown;
    buffer.capacity += kImageMemoryBlockStep;
    buffer.base = static_cast<uint8_t*>(grown);
    buffer.writePointer = buffer.base + buffer.length;
  }
  return count - left;
}

void copyImageMemoryBuffer(const ImageMemoryBuffer& buffer, void* destination) {
  // Reads through the handle, so it works locked or unlocked; the destination must have room for
  // `length` bytes.
  if (buffer.handle && buffer.length > 0)
    std::memcpy(destination, buffer.handle, static_cast<size_t>(buffer.length));
}

void unlockImageMemoryBuffer(ImageMemoryBuffer& buffer) {
  buffer.base = nullptr;
  buffer.writePointer = nullptr;
}

void freeImageMemoryBuffer(ImageMemoryBuffer& buffer) {
  // A second call finds a null handle and releases nothing.
  if (buffer.handle && buffer.allocator) buffer.allocator->release(buffer.handle);
  buffer = ImageMemoryBuffer{};
}

void initMemoryImageSource(const uint8_t* block, size_t size, MemoryImageSource& source) {
  source = MemoryImageSource{};
  source.start = block;
  source.readPointer = block;
  // A null block counts as empty, whatever size was passed.
  source.size = block ? size : 0;
}

size_t readMemoryImageSource(MemoryImageSource& source, void* destination, size_t count) {
  const size_t used = static_cast<size_t>(source.readPointer - source.start);
  // The cursor never passes the end, so the subtraction cannot wrap: size 10 with 8 used gives 2
  // for a request of 4.
  const size_t n = std::min(count, source.size - used);
  if (n > 0) std::memcpy(destination, source.readPointer, n);
  source.readPointer += n;
  source.position += static_cast<int64_t>(n);
  return n;
}

}  // namespace engine
